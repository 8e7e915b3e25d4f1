#!/usr/bin/env python3
"""Writes content/ui/SettingsScreen.json, the desktop settings screen (look, sound, display and
key bindings) that the main menu's settings panel and the pause screen open over the game. Its
rows repeat, so it is written from here: edit this file and run it
(python3 tools/uigen/settings_screen.py)."""
import pathlib

from main_menu import (GOLD, MUTED, SLICE24, binding, button, dump, image, label, node, rect,
                       strip_none, text)

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "ui" / "SettingsScreen.json"

SCREEN = "#root"
COMPONENT = "SettingsScreen"

# (store name, what the row says, kind): kind "step" has - and + buttons, "switch" one button.
LEFT = [
    ("LOOK", [("MouseSensitivity", "MOUSE SENSITIVITY", "step"),
              ("InvertY", "INVERT LOOK Y", "switch"),
              ("GamepadLookSpeed", "GAMEPAD LOOK SPEED", "step")]),
    ("SOUND", [("MasterVolume", "MASTER VOLUME", "step"),
               ("MusicVolume", "MUSIC", "step"),
               ("EffectsVolume", "EFFECTS", "step")]),
    ("DISPLAY", [("Fullscreen", "FULLSCREEN", "switch"),
                 ("WindowSize", "WINDOW SIZE", "step"),
                 ("VSync", "VERTICAL SYNC", "switch"),
                 ("GraphicsQuality", "GRAPHICS QUALITY", "step")]),
]

# In the order of the game's actions; the names are the ones the bindings are stored under.
ACTIONS = [("Fire", "FIRE"), ("Scope", "SCOPE"), ("ZoomIn", "ZOOM IN"), ("ZoomOut", "ZOOM OUT"),
           ("Reload", "RELOAD"), ("StrafeLeft", "STRAFE LEFT"), ("StrafeRight", "STRAFE RIGHT"),
           ("WalkForward", "FORWARD"), ("WalkBack", "BACK"), ("HoldBreath", "HOLD BREATH"),
           ("MovePosition", "MOVE POSITION"), ("Pause", "PAUSE / BACK")]

ROW = 44
SECTION = 50
LEFT_X = -300
RIGHT_X = 260


def call(method, arg=None):
    return binding(SCREEN, COMPONENT, method, arg)


def small(name, caption, pos, size, method, arg, caption_id=None):
    return button(name, caption, pos, size, [call(method, arg)], font=20, caption_id=caption_id)


def header(value, y, x):
    return label(value.title() + "Header", value, (x, y), (520, 40), size=26, color=GOLD,
                 bold=True, align="MiddleLeft")


def setting_row(key, caption, kind, y):
    items = [label(key + "Label", caption, (LEFT_X - 110, y), (300, ROW), size=21,
                   align="MiddleLeft")]
    if kind == "switch":
        items.append(small("btn" + key, "", (LEFT_X + 170, y), (170, 38), "Toggle", key,
                           caption_id=None))
        # The button's caption is the value, named so the screen finds it.
        items[-1]["children"] = [node(key + "Value", [rect(stretch=True),
                                                      text("", 20, bold=True)])]
    else:
        items.append(small("btn" + key + "Down", "-", (LEFT_X + 85, y), (44, 38), "Adjust",
                           key + "-"))
        items.append(label(key + "Value", "", (LEFT_X + 170, y), (130, ROW), size=21,
                           bold=True))
        items.append(small("btn" + key + "Up", "+", (LEFT_X + 255, y), (44, 38), "Adjust",
                           key + "+"))
    return items


def left_column():
    items, y = [], 250
    for title_text, rows in LEFT:
        items.append(header(title_text, y, LEFT_X))
        y -= SECTION
        for key, caption, kind in rows:
            items.extend(setting_row(key, caption, kind, y))
            y -= ROW
        y -= SECTION - ROW
    return items


def key_row(action, caption, y):
    value = "Key" + action + "Value"
    first = button("btnKey" + action, None, (RIGHT_X + 110, y), (170, 36),
                   [call("Rebind", action)],
                   children=[node(value, [rect(stretch=True), text("", 19, bold=True)])])
    second = button("btnKey" + action + "2", None, (RIGHT_X + 280, y), (150, 36),
                    [call("Rebind", action + "+")],
                    children=[node(value + "2", [rect(stretch=True), text("", 19, bold=True)])])
    return [label("Key" + action + "Label", caption, (RIGHT_X - 120, y), (240, 40), size=20,
                  align="MiddleLeft"), first, second]


def right_column():
    items = [header("KEYS", 250, RIGHT_X),
             label("KeysHint", "CLICK, THEN PRESS A KEY (ESC CANCELS)", (RIGHT_X + 60, 250),
                   (420, 40), size=15, color=MUTED, align="MiddleRight")]
    y = 250 - SECTION
    for action, caption in ACTIONS:
        items.extend(key_row(action, caption, y))
        y -= 40
    return items


def settings_screen():
    panel = node("Panel", [rect((0, 0), (1240, 690)),
                           image("panel_military", "#ffffffff", SLICE24, raycast=True)], [
        label("Title", "SETTINGS", (0, 305), (600, 56), size=40, color=GOLD, bold=True),
        *left_column(),
        *right_column(),
        # Under the keys: the display rows reach the bottom of the left column.
        button("btnResetDefaults", "RESET TO DEFAULTS", (190, -305), (320, 50),
               [call("ResetDefaults")], font=22),
        button("btnCloseSettings", "BACK", (470, -305), (220, 50), [call("Close")], font=22),
    ])
    return {
        "id": "root", "name": "SettingsScreen", "layer": "UI",
        "components": [{"type": "ui::Canvas", "sortingOrder": 60}, rect(stretch=True),
                       {"type": "ui::CanvasGroup"}, {"type": COMPONENT}],
        "children": [node("Backdrop", [rect(stretch=True), image(None, "#000000c8",
                                                                 raycast=True)]), panel],
    }


HEADER = """// Generated by tools/uigen/settings_screen.py: edit that script and run it, not this file.
// The desktop settings screen: look, sound, display and key bindings, over whatever is showing.
"""

if __name__ == "__main__":
    OUT.write_text(HEADER + dump(strip_none(settings_screen())) + "\n")
    print(f"wrote {OUT.relative_to(ROOT)}")
