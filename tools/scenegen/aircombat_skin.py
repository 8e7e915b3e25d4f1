"""The air-combat module's GUI skin (content/skins/AirCombat.json): navy plates in a brass frame
for its buttons and boxes, drawn from the generated art in content/art/textures_aircombat.json,
and cream labels that stay on one line. The title screen, the HUD with its pause and game-over
screens, and the plane's option buttons all draw with it."""
import os

NAME = "AirCombat"

CREAM = "#f4ead0ff"
BRASS = "#f2d98aff"
# Pixels of each edge of the button and panel pictures kept unstretched: the frame and its
# rounded corners.
FRAME = 14


def edges(left, right=None, top=None, bottom=None):
    right = left if right is None else right
    top = left if top is None else top
    bottom = top if bottom is None else bottom
    return {"left": left, "right": right, "top": top, "bottom": bottom}


def skin():
    return {
        "box": {"name": "box",
                "normal": {"background": "ac_panel", "textColor": CREAM},
                "border": edges(FRAME), "padding": edges(10, 10, 8, 8),
                "alignment": "UpperCenter"},
        "button": {"name": "button",
                   "normal": {"background": "ac_button", "textColor": CREAM},
                   "hover": {"background": "ac_button_hover", "textColor": "#ffffffff"},
                   "active": {"background": "ac_button_pressed", "textColor": BRASS},
                   "border": edges(FRAME), "padding": edges(8, 8, 4, 4),
                   "fontSize": 18, "fontStyle": "Bold", "alignment": "MiddleCenter"},
        # The band across the screen under the logo of the pause and game-over screens.
        "customStyles": [
            {"name": "heading", "normal": {"background": "ac_banner", "textColor": BRASS},
             "border": edges(154, 154, 0, 0), "fontSize": 24, "fontStyle": "Bold",
             "alignment": "MiddleCenter"}],
        # The HUD's help line is wider than its box; it runs on rather than breaking in two.
        "label": {"name": "label", "normal": {"textColor": CREAM},
                  "padding": edges(2), "wordWrap": False},
    }


def write(content_dir, dump):
    folder = os.path.join(content_dir, "skins")
    os.makedirs(folder, exist_ok=True)
    dump(os.path.join(folder, NAME + ".json"), skin(),
         "The air-combat module's GUI skin: brass-framed navy buttons and boxes, cream labels.")
