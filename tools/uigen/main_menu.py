#!/usr/bin/env python3
"""Writes content/ui/MainMenu.json, the main menu screen with the weapon shop, the mission grid
and the briefing. The screen repeats the same few shapes (panels, buttons, rows, cards) dozens of
times, so it is written from here; edit this file and run it (python3 tools/uigen/main_menu.py)
rather than editing the JSON by hand."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "ui" / "MainMenu.json"

GOLD = "#f2d98aff"
CREAM = "#fff6dcff"
MUTED = "#d9dccfff"
COIN = "#ffd34dff"
SLICE16 = {"left": 16, "right": 16, "top": 16, "bottom": 16}
SLICE24 = {"left": 24, "right": 24, "top": 24, "bottom": 24}


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None, stretch=False):
    r = {"type": "ui::RectTransform"}
    if stretch:
        r.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
        return r
    r.update({"anchorMin": list(anchor), "anchorMax": list(anchor),
              "anchoredPosition": list(pos), "sizeDelta": list(size)})
    if pivot:
        r["pivot"] = list(pivot)
    return r


def node(name, components, children=(), id=None, active=True):
    n = {"name": name, "layer": "UI", "components": components}
    if id:
        n["id"] = id
    if not active:
        n["active"] = False
    if children:
        n["children"] = list(children)
    return n


def image(texture=None, color="#ffffffff", sliced=None, raycast=False, preserve=False):
    c = {"type": "ui::Image", "color": color, "raycastTarget": raycast}
    if texture:
        c["texture"] = texture
    if sliced:
        c["imageType"] = "Sliced"
        c["border"] = sliced
    if preserve:
        c["preserveAspect"] = True
    return c


def text(value, size=24, color=CREAM, align="MiddleCenter", bold=False, spacing=None):
    c = {"type": "ui::Text", "text": value, "fontSize": size, "color": color,
         "alignment": align}
    if bold:
        c["fontStyle"] = "Bold"
    if spacing:
        c["lineSpacing"] = spacing
    return c


def label(name, value, pos, box, id=None, **kw):
    return node(name, [rect(pos, box), text(value, **kw)], id=id)


def picture(name, texture, pos, size, id=None, color="#ffffffff", active=True, preserve=False):
    return node(name, [rect(pos, size), image(texture, color, preserve=preserve)], id=id,
                active=active)


def panel(name, pos, size, children=(), id=None, extra=(), active=True, texture="panel_military",
          color="#ffffffff"):
    return node(name, [rect(pos, size), image(texture, color, SLICE24, raycast=True), *extra],
                children, id=id, active=active)


def binding(target, component, method, arg=None, arg_type="String"):
    b = {"target": target, "component": component, "method": method}
    if arg is not None:
        b["argumentType"] = arg_type
        if arg_type == "String":
            b["stringArgument"] = arg
        elif arg_type == "Int":
            b["intArgument"] = arg
    return b


def button(name, caption, pos, size=(300, 72), bindings=(), id=None, font=28, extra=(),
           children=(), texture="button_normal", active=True, caption_id=None):
    comps = [rect(pos, size), image(texture, "#ffffffff", SLICE16, raycast=True),
             {"type": "ui::Button", "transition": "ColorTint", "onClick": list(bindings)},
             *extra]
    kids = []
    if caption is not None:
        kids.append(node("Label", [rect(stretch=True), text(caption, font, bold=True)],
                         id=caption_id))
    kids.extend(children)
    return node(name, comps, kids, id=id, active=active)


_ids = {}


def unique_id(name):
    _ids[name] = _ids.get(name, 0) + 1
    return name if _ids[name] == 1 else f"{name}{_ids[name]}"


def menu_button(name, caption, pos, size=(300, 72), id=None, **kw):
    """A button the main menu handles by its name."""
    id = id or unique_id(name)
    return button(name, caption, pos, size,
                  [binding(f"#{id}", "MainMenuBtnClick", "BtnClicked", name)], id=id,
                  extra=[{"type": "MainMenuBtnClick"}], **kw)


def back_button(name, pos, size=(220, 64)):
    """The on-screen twin of the back key."""
    return button(name, "BACK", pos, size, [binding("#root", "MainMenu", "OnBackKey")], font=24)


def backdrop():
    return node("Backdrop", [rect(stretch=True), image(None, "#000000b0", raycast=True)])


def title(value, pos, size=(700, 60), font=44):
    return label("Title", value, pos, size, size=font, color=GOLD, bold=True)


def rule(pos, width):
    return node("Rule", [rect(pos, (width, 3)), image(None, "#c9a54a99")])


def anim(controller):
    return [{"type": "Animator", "controller": controller, "updateMode": "UnscaledTime"},
            {"type": "MainMenuAnimController"}]


# The shop's guns, cheapest first. gunIndex is the gun's place in the player's weapon holder
# and equals its name's value. A won mission pays about 1500 to 2500 coins: the MP5 comes
# after one or two missions, the M134 near the end of the campaign, and upgrades cost a few
# hundred each so a mission buys two or three of them.
GUNS = [
    dict(name="AK47", index=0, price=0, picture="gun_ak47", tag="Assault rifle",
         fire=(0.8, 0.1, 0.45, 250), reload=(2.4, 0.3, 1.4, 300), zoom=(40, 5, 20, 300),
         damage=(40, 10, 80, 400)),
    dict(name="MP5", index=4, price=2500, picture="gun_mp5", tag="SMG",
         fire=(0.35, 0.05, 0.2, 300), reload=(2.0, 0.25, 1.25, 300), zoom=(55, 5, 40, 250),
         damage=(35, 10, 75, 350)),
    dict(name="G3", index=1, price=4500, picture="gun_g3", tag="Battle rifle",
         fire=(0.9, 0.1, 0.5, 350), reload=(2.8, 0.3, 1.6, 350), zoom=(30, 5, 10, 400),
         damage=(60, 10, 100, 500)),
    dict(name="G36", index=2, price=7000, picture="gun_g36", tag="Scoped rifle",
         fire=(0.6, 0.1, 0.3, 450), reload=(2.2, 0.2, 1.2, 400), zoom=(35, 5, 15, 450),
         damage=(55, 10, 95, 550)),
    dict(name="M134", index=3, price=12000, picture="gun_m134", tag="Minigun",
         fire=(0.2, 0.04, 0.08, 600), reload=(3.6, 0.4, 2.0, 600), zoom=(60, 5, 45, 500),
         damage=(70, 10, 100, 700)),
    # The three launchers are the end of the arsenal: each round blasts an area, and a new
    # one is worked in after every shot.
    dict(name="Dumy2", title="RPG-29", index=5, price=15000, picture="gun_rocket",
         tag="Rockets",
         fire=(1.4, 0.15, 0.8, 700), reload=(3.0, 0.3, 1.8, 700), zoom=(60, 5, 40, 550),
         damage=(150, 20, 250, 800)),
    dict(name="Dumy4", title="M32", index=7, price=18000, picture="gun_grenade",
         tag="Grenades",
         fire=(1.1, 0.1, 0.6, 750), reload=(3.4, 0.3, 2.2, 750), zoom=(80, 5, 60, 450),
         damage=(120, 20, 220, 850)),
    dict(name="Dumy3", title="STRELA", index=6, price=24000, picture="gun_seeker",
         tag="Seeker",
         fire=(1.6, 0.15, 1.0, 900), reload=(3.2, 0.3, 2.0, 900), zoom=(70, 5, 50, 600),
         damage=(200, 25, 325, 1000)),
]


def gun_card(i, g):
    # Eight cards fit the list at 60 apiece.
    y = 200 - i * 60
    card_id = f"card{g['name']}"
    children = [
        picture("Picture", g["picture"], (-94, 0), (112, 42), preserve=True),
        label("Name", g.get("title", g["name"]), (22, 11), (104, 28), size=21, bold=True,
              align="MiddleLeft"),
        label("Kind", g["tag"], (22, -13), (104, 22), size=14, color=MUTED, align="MiddleLeft"),
    ]
    if g["price"] > 0:
        children.append(button(
            f"btnBuy{g['name']}", None, (114, 0), (80, 48),
            [binding(f"#buy{g['name']}", "MenuWeaponClick", "btnGunPurchaseclick")],
            id=f"buy{g['name']}",
            extra=[{"type": "MenuWeaponClick", "gunItem": g["name"], "audioClip": "ui_click"}],
            children=[label("Buy", "BUY", (0, 9), (78, 22), size=16, bold=True),
                      label("Price", f"${g['price']}", (0, -11), (80, 20), size=14, color=COIN,
                            bold=True)]))
    return node(f"Gun{g['name']}", [
        rect((0, y), (320, 56)),
        image("panel_solid", "#2a3324f0", SLICE16, raycast=True),
        {"type": "ui::Button", "transition": "ColorTint",
         "onClick": [binding(f"#{card_id}", "MenuWeaponClick", "btnClick")]},
        {"type": "MenuWeaponClick", "gunItem": g["name"], "audioClip": "ui_click",
         "animatorRight": "#details:Animator", "animatorLeft": "#gunView:Animator"},
    ], children, id=card_id)


def gun_detail(g):
    f, r, z, d = g["fire"], g["reload"], g["zoom"], g["damage"]
    return {
        "gunIndex": g["index"], "name": g["name"],
        "gunFireRate": f[0], "updateGunFireRate": f[1], "maximumFireRate": f[2],
        "gunFireRatePrs": f[3],
        "gunReloadTime": r[0], "updateGunReloadTime": r[1], "maximumGunReloadTime": r[2],
        "gunReloadTimePrs": r[3],
        "gunZoom": z[0], "updateGunZoom": z[1], "maximumGunZoom": z[2], "gunZoomPrs": z[3],
        "bulletDamageRatio": d[0], "updateBulletDamageRatio": d[1],
        "maximumBulletDamageRatio": d[2], "bulletDamageRatioPrs": d[3],
        "gunImage": g["picture"], "gunPurchasingPrice": max(g["price"], 1000),
        "isPurchased": False,
        "btnPurchased": f"#buy{g['name']}" if g["price"] > 0 else None,
        "title": g.get("title", ""),
    }


PROPERTIES = [
    ("FIRE_RATE", "FIRE RATE", "fireRate", "fireRateSlider", "currentFireRate",
     "updateFireRate"),
    ("RELOAD_TIME", "RELOAD", "reloadtime", "reloadSlider", "currentReloadTime",
     "updateReloadTime"),
    ("ZOOM", "ZOOM", "zoom", "zoomSlider", "currentzoom", "updatezoom"),
    ("BULLET_DAMAGE_RATIO", "DAMAGE", "damgeRatio", "damgeSlider", "currentBulletDamge",
     "updateBulletDamge"),
]


def property_row(i, prop):
    key, caption, btn, slider, current, step = prop
    y = 100 - i * 78
    return node(f"Row{key}", [rect((0, y), (390, 70))], [
        label("Caption", caption, (-98, 16), (190, 30), size=20, bold=True, color=GOLD,
              align="MiddleLeft"),
        label("Value", "", (50, 16), (120, 30), id=current, size=20, align="MiddleRight"),
        node("Bar", [rect((-44, -14), (290, 16)),
                     {"type": "ui::Slider", "interactable": False, "backgroundColor": "#0f140cd0",
                      "fillColor": "#8cc152ff"}], id=slider),
        label("Step", "", (150, -14), (64, 26), id=step, size=18, color=COIN),
        button(f"btnUp{key}", "+", (156, 16), (48, 40),
               [binding(f"#{btn}", "gunUpdateBtn", "BtnUpdationClick")], id=btn, font=28,
               extra=[{"type": "gunUpdateBtn", "gunItemsProperty": key,
                       "audioClip": "ui_click"}]),
    ])


def shop_controller():
    return {
        "type": "MenuWeaponControlar",
        "fireRateSlider": "#fireRateSlider:ui::Slider", "reloadSlider": "#reloadSlider:ui::Slider",
        "zoomSlider": "#zoomSlider:ui::Slider", "damgeSlider": "#damgeSlider:ui::Slider",
        "currentFireRate": "#currentFireRate:ui::Text", "updateFireRate": "#updateFireRate:ui::Text",
        "currentReloadTime": "#currentReloadTime:ui::Text",
        "updateReloadTime": "#updateReloadTime:ui::Text",
        "currentzoom": "#currentzoom:ui::Text", "updatezoom": "#updatezoom:ui::Text",
        "currentBulletDamge": "#currentBulletDamge:ui::Text",
        "updateBulletDamge": "#updateBulletDamge:ui::Text",
        "updationPrice": "#updationPrice:ui::Text", "gunPurchseText": "#gunPurchseText:ui::Text",
        "Coins": "#coins:ui::Text", "selectedGunName": "#selectedGunName:ui::Text",
        "textDailog": "#textDailog:ui::Text",
        "dailogBoxPurchaseGunText": "#dailogBoxPurchaseGunText:ui::Text",
        "pricePanel": "#pricePanel", "gunPurchasePanel": "#gunPurchasePanel",
        "lockimage": "#lockimage", "DaligBox": "#DaligBox", "DaliogContinuBtn": "#btnContinue",
        "levelSelector": "#levelSelection", "dailogBoxPurchaseGun": "#purchaseDialog",
        "gun1BtnBuy": "#gun1BtnBuy", "MissionRewardPannel": "#missionObjective",
        "gunMenu": "#shop", "pricePannel": "#pricePanel:Animator",
        "Gunselected": "#gunPicture:Animator", "gunImage": "#gunPicture:ui::Image",
        "fireRate": "#fireRate:ui::Button", "reloadtime": "#reloadtime:ui::Button",
        "zoom": "#zoom:ui::Button", "damgeRatio": "#damgeRatio:ui::Button",
        "mainMenuAnimController": "#gunPicture:MainMenuAnimController",
        "guns": [gun_detail(g) for g in GUNS],
    }


def shop():
    gun_view = node("GunView", [rect((-10, 40), (440, 380)),
                                image("panel_military", "#ffffffff", SLICE24, raycast=True),
                                *anim("ShopGunView")], [
        label("Name", "", (0, 150), (400, 50), id="selectedGunName", size=38, bold=True,
              color=GOLD),
        rule((0, 120), 360),
        node("GunPicture", [rect((0, 30), (400, 150)),
                            image("gun_ak47", "#ffffffff", preserve=True),
                            *anim("ShopGunPicture")], id="gunPicture"),
        picture("Lock", "icon_lock", (0, 30), (96, 96), id="lockimage", active=False),
        node("PurchasePanel", [rect((0, -110), (380, 92)),
                               image("panel_solid", "#1a1f15e8", SLICE16),
                               *anim("ShopPricePop")], [
            label("Caption", "PRICE", (-110, 18), (140, 30), size=20, color=MUTED),
            node("CoinIcon", [rect((-40, 18), (30, 30)), image("icon_coin")]),
            label("Price", "", (60, 18), (160, 34), id="gunPurchseText", size=28, bold=True,
                  color=COIN, align="MiddleLeft"),
            label("Hint", "LOCKED  -  TAP BUY ON ITS CARD", (0, -22), (360, 28), id="gun1BtnBuy",
                  size=17, color=CREAM),
        ], id="gunPurchasePanel", active=False),
    ], id="gunView")
    details = node("Details", [rect((430, 40), (420, 380)),
                               image("panel_military", "#ffffffff", SLICE24, raycast=True),
                               *anim("ShopDetails")], [
        label("Title", "UPGRADES", (0, 152), (380, 44), size=30, bold=True, color=GOLD),
        *[property_row(i, p) for i, p in enumerate(PROPERTIES)],
    ], id="details")
    price_panel = node("PricePanel", [rect((430, -210), (420, 96)),
                                      image("panel_solid", "#1a1f15f0", SLICE16, raycast=True),
                                      *anim("ShopPricePop")], [
        label("Caption", "UPGRADE COST", (-110, 18), (190, 30), size=18, color=MUTED),
        node("CoinIcon", [rect((-110, -16), (28, 28)), image("icon_coin")]),
        label("Price", "", (-40, -16), (110, 32), id="updationPrice", size=26, bold=True,
              color=COIN, align="MiddleLeft"),
        button("btnUpgrade", "UPGRADE", (110, 0), (170, 64),
               [binding("#upgradeButton", "MenuWeaponClick", "btnUpgarde")], id="upgradeButton",
               font=24, extra=[{"type": "MenuWeaponClick", "audioClip": "ui_click"}]),
    ], id="pricePanel", active=False)
    gun_list = node("GunList", [rect((-450, 10), (350, 540)),
                                image("panel_military", "#ffffffff", SLICE24, raycast=True)], [
        label("Title", "ARSENAL", (0, 244), (300, 40), size=28, bold=True, color=GOLD),
        *[gun_card(i, g) for i, g in enumerate(GUNS)],
    ])
    return node("WeaponShop", [rect(stretch=True)], [
        title("WEAPON SHOP", (0, 285)),
        gun_list, gun_view, details, price_panel,
        menu_button("btnGoToMainMenu", "BACK", (-450, -290), (220, 64), font=24),
        button("btnContinue", "QUICK START", (-10, -210), (260, 64),
               [binding("#btnContinue", "MenuWeaponClick", "btnCountinue")], id="btnContinue",
               font=24, extra=[{"type": "MenuWeaponClick", "audioClip": "ui_click"}]),
        button("btnWeaponPlay", "SELECT MISSION", (-10, -290), (320, 70),
               [binding("#btnWeaponPlay", "MenuWeaponClick", "btnPlay")], id="btnWeaponPlay",
               extra=[{"type": "MenuWeaponClick", "audioClip": "ui_click"}]),
        # Under the upgrades: straight into the next mission with the gun just upgraded.
        button("btnUpgradePlay", "PLAY NOW", (430, -290), (260, 64),
               [binding("#btnUpgradePlay", "UpgaradeGun", "UpgardeBtn")], id="btnUpgradePlay",
               font=24, extra=[{"type": "UpgaradeGun"}]),
    ], id="shop", active=False)


def mission_grid():
    buttons, images = [], []
    kids = [title("SELECT MISSION", (0, 285))]
    board = []
    for i in range(10):
        n = i + 1
        x = -360 + (i % 5) * 180
        y = 90 if i < 5 else -90
        bid = f"mission{n}"
        buttons.append(f"#{bid}:ui::Button")
        images.append(f"#{bid}/Icon:ui::Image")
        board.append(node(f"btnMission{n}", [
            rect((x, y), (160, 150)),
            image("panel_military", "#ffffffff", SLICE24, raycast=True),
            {"type": "ui::Button", "transition": "ColorTint",
             "onClick": [binding("#levelSelection", "LevelSelector", "loadLevel", n, "Int")]},
        ], [
            label("Caption", "MISSION", (0, 50), (150, 26), size=18, color=MUTED, bold=True),
            label("Number", str(n), (0, 14), (150, 50), size=44, color=GOLD, bold=True),
            picture("Icon", "icon_play", (0, -42), (52, 52)),
        ], id=bid))
    kids.append(node("Board", [rect((0, 0), (980, 420)),
                               image("panel_military", "#ffffffff", SLICE24, raycast=True)],
                     board))
    kids.append(back_button("btnGridBack", (-450, -290)))
    fields = {"type": "LevelSelector", "DaliogContinuBtn": "#btnContinue",
              "MissionRewardPannel": "#missionObjective", "gunMenu": "#shop",
              "audioClip": "ui_click", "play": "icon_play", "lockImg": "icon_lock",
              "levelBtns": buttons, "levelImg": images}
    return node("LevelSelection", [rect(stretch=True), fields], kids, id="levelSelection",
                active=False)


def briefing():
    objective = {"type": "MissonObjective",
                 "ShowOnStartObjective": "#objectiveText:ui::Text",
                 "avlDallors": "#objectiveCoins:ui::Text",
                 "eachMissionReward": "#objectiveReward:ui::Text"}
    return node("MissionObjective", [rect(stretch=True), objective], [
        panel("Panel", (0, 10), (660, 460), [
            title("MISSION BRIEFING", (0, 180), (600, 56), 38),
            rule((0, 146), 560),
            label("Objective", "", (0, 70), (580, 130), id="objectiveText", size=30,
                  spacing=1.15),
            label("RewardLabel", "Mission Reward", (-100, -30), (240, 40), size=24, color=MUTED,
                  align="MiddleRight"),
            label("Reward", "", (120, -30), (180, 40), id="objectiveReward", size=26, bold=True,
                  color=COIN, align="MiddleLeft"),
            label("HeadLine", "Head 100   Body 70   Leg 50 per kill", (0, -72), (560, 30),
                  size=18, color=MUTED),
            node("CoinIcon", [rect((-50, -112), (34, 34)), image("icon_coin")]),
            label("Coins", "", (60, -112), (160, 40), id="objectiveCoins", size=26,
                  align="MiddleLeft"),
            button("btnStartGame", "START MISSION", (0, -178), (340, 74),
                   [binding("#btnStartGame", "MenuWeaponClick", "btnStartGameclick")],
                   id="btnStartGame",
                   extra=[{"type": "MenuWeaponClick", "loadingText": "#loading"}]),
        ]),
        back_button("btnBriefingBack", (-450, -290)),
        # Back to the weapon shop for another gun; the shop leads on to the grid again.
        button("btnChangeGun", "CHANGE GUN", (450, -290), (260, 64),
               [binding("#btnChangeGun", "ObjectController", "WaponShop")], id="btnChangeGun",
               font=24, extra=[{"type": "ObjectController", "ShowObject": ["#shop"],
                                "DestoryObject": ["#missionObjective"]}]),
        node("Loading", [rect((0, -290), (400, 50)),
                         text("LOADING...", 30, GOLD, bold=True)], id="loading", active=False),
    ], id="missionObjective", active=False)


def first_screen():
    return node("FirstMenu", [rect(stretch=True)], [
        label("Title", "TORMEVIK", (0, 200), (900, 110), size=96, bold=True, color=GOLD),
        label("Subtitle", "FRONTLINE SNIPER OPERATIONS", (0, 125), (900, 40), size=26,
              color=MUTED, bold=True),
        menu_button("btnPlay", "PLAY", (0, 30), (380, 92), font=40),
        menu_button("btnSettings", "SETTINGS", (-160, -80), (300, 70)),
        menu_button("BtnHelp", "HOW TO PLAY", (160, -80), (300, 70)),
        menu_button("rateUs", "RATE US", (-160, -165), (300, 70)),
        menu_button("btnMoreGame", "MORE GAMES", (160, -165), (300, 70)),
        # The region screen: the campaign's three regions on a map.
        menu_button("btnBackToMenu", "CAMPAIGN MAP", (-160, -255), (300, 70)),
        menu_button("btnQuite", "EXIT", (160, -255), (300, 70)),
        # The air-combat module, off to the side so the menu reads as before.
        menu_button("btnAirCombat", "AIR COMBAT", (470, -290), (240, 60), font=24),
    ], id="firstMenu")


def settings():
    return node("SettingsMenu", [rect(stretch=True), *anim("MenuSettings")], [
        panel("Panel", (0, 0), (560, 554), [
            title("SETTINGS", (0, 232), (500, 56), 40),
            rule((0, 198), 460),
            label("SoundLabel", "SOUND", (-120, 132), (200, 50), size=30, bold=True,
                  align="MiddleLeft"),
            menu_button("btnSoundOnOff", "", (120, 132), (180, 64), caption_id="soundOnOff"),
            # The desktop's own settings screen (look, volumes, display, keys).
            button("btnControls", "MORE SETTINGS", (0, 42), (340, 68),
                   [binding("#btnControls", "SettingsScreenOpener", "OpenSettings")],
                   id="btnControls",
                   extra=[{"type": "SettingsScreenOpener", "screen": "@SettingsScreen"}]),
            menu_button("Cridet", "CREDITS", (0, -42), (340, 68)),
            menu_button("rateUs", "RATE US", (0, -126), (340, 68)),
            menu_button("btnCloseSetting", "BACK", (0, -222), (260, 64), font=24),
        ]),
    ], id="settingsMenu", active=False)


def credits():
    lines = ("TORMEVIK\n\nDesign, code and art\nthe Tormevik team\n\n"
             "Built on SDL2, OpenGL, Bullet Physics,\nOpenAL Soft, SQLite, OpenSSL and libcurl\n\n"
             "Thank you for playing!")
    return node("CreditMenu", [rect(stretch=True), *anim("MenuCredits")], [
        panel("Panel", (0, 0), (620, 500), [
            title("CREDITS", (0, 205), (560, 56), 40),
            rule((0, 172), 500),
            label("Lines", lines, (0, 10), (560, 300), size=22, spacing=1.1),
            menu_button("BackSetting", "BACK", (0, -195), (260, 64), font=24),
        ]),
    ], id="credits", active=False)


def help_panel():
    lines = ("Drag on the screen (or the mouse) to aim.\n"
             "Tap FIRE (left mouse button) to shoot, ZOOM for the scope.\n"
             "Head shots pay 100, body 70, leg 50 coins.\n"
             "Shoot crates and pickups for health, fuel and coins.\n"
             "Spend your coins on new guns and upgrades in the shop.\n\n"
             "Desktop: Esc goes back, F11 switches fullscreen.")
    return node("HelpPanel", [rect(stretch=True)], [
        panel("Panel", (0, 0), (760, 480), [
            title("HOW TO PLAY", (0, 195), (700, 56), 40),
            rule((0, 162), 640),
            label("Lines", lines, (0, 10), (700, 300), size=23, spacing=1.2, align="MiddleLeft"),
            button("btnTraining", "TRAINING GROUND", (-150, -185), (300, 64),
                   [binding("#btnTraining", "TrainingGroundButton", "OpenTrainingGround")],
                   id="btnTraining", font=24, extra=[{"type": "TrainingGroundButton"}]),
            menu_button("BtnHelpBack", "BACK", (170, -185), (260, 64), font=24),
        ]),
    ], id="helpPanel", active=False)


def exit_dialog():
    return node("ExitDailog", [rect(stretch=True)], [
        backdrop(),
        panel("Panel", (0, 0), (560, 340), [
            title("QUIT GAME?", (0, 120), (500, 56), 40),
            label("Question", "Do you really want to leave the battlefield?", (0, 50),
                  (500, 60), size=24),
            menu_button("btnYes", "YES", (-130, -40), (220, 68)),
            menu_button("btnNo", "NO", (130, -40), (220, 68)),
            menu_button("btnMoreGame", "MORE GAMES", (0, -125), (300, 60), font=24),
        ]),
    ], id="exitDailog", active=False)


def purchase_dialog():
    return node("WeaponPurchaseDialog", [rect(stretch=True)], [
        backdrop(),
        panel("Panel", (0, 0), (580, 320), [
            title("BUY WEAPON", (0, 110), (500, 56), 38),
            label("Text", "", (0, 30), (520, 80), id="dailogBoxPurchaseGunText", size=26),
            button("btnPurchase", "BUY", (-130, -90), (220, 68),
                   [binding("#root", "MenuWeaponControlar", "purchaseGun")]),
            button("btnCancel", "CANCEL", (130, -90), (220, 68),
                   [binding("#root", "MenuWeaponControlar", "cancelPurchase")]),
        ]),
    ], id="purchaseDialog", active=False)


def message_box():
    return node("WeaponDialog", [rect(stretch=True)], [
        backdrop(),
        panel("Panel", (0, 0), (600, 320), [
            title("ARMORY", (0, 110), (500, 56), 38),
            label("Text", "", (0, 25), (540, 110), id="textDailog", size=25, spacing=1.1),
            button("btnBack", "OK", (0, -100), (220, 68),
                   [binding("#btnBack", "MenuWeaponClick", "dailogBoxbtn", "btnBack")],
                   id="btnBack", extra=[{"type": "MenuWeaponClick", "audioClip": "ui_click"}]),
        ]),
    ], id="DaligBox", active=False)


def rate_bonus():
    return node("RateBonus", [rect(stretch=True)], [
        backdrop(),
        panel("Panel", (0, 0), (600, 360), [
            title("ENJOYING TORMEVIK?", (0, 130), (560, 56), 36),
            node("Stars", [rect((0, 70), (260, 48))], [
                picture(f"Star{i}", "icon_star", (-104 + i * 52, 0), (46, 46)) for i in range(5)
            ]),
            label("Offer", "Rate us 5 stars and get", (0, 14), (540, 36), size=24),
            node("Reward", [rect((0, -28), (240, 48))], [
                node("CoinIcon", [rect((-70, 0), (40, 40)), image("icon_coin")]),
                label("Amount", "2000", (20, 0), (140, 48), size=38, bold=True, color=COIN),
            ]),
            menu_button("rate5StarsClicked", "RATE NOW", (-135, -115), (240, 68), font=26),
            menu_button("rate5StarsNotNowClicked", "NOT NOW", (135, -115), (240, 68), font=26),
        ]),
    ], id="rateBonus", active=False)


def error_panel():
    return node("ErrorPanel", [rect(stretch=True)], [
        backdrop(),
        panel("Panel", (0, 0), (560, 300), [
            label("Text", "", (0, 40), (500, 120), id="erroPanelText", size=28, spacing=1.15),
            menu_button("errorPanelOkBtn", "OK", (0, -90), (220, 68), id="errorPanelOkBtn"),
        ]),
    ], id="errorPanel", active=False)


def header():
    return node("CoinBar", [rect((-24, -20), (230, 56), anchor=(1, 1), pivot=(1, 1)),
                            image("hud_panel", "#ffffffff", SLICE16)], [
        node("CoinIcon", [rect((-80, 0), (38, 38)), image("icon_coin")]),
        label("Coins", "0", (24, 0), (150, 44), id="coins", size=30, bold=True, color=COIN,
              align="MiddleLeft"),
    ])


def main_menu():
    fields = {
        "type": "MainMenu",
        "firstMenu": "#firstMenu", "WeponMenu": "#shop",
        "weaponPurchaseDialog": "#purchaseDialog", "weaponDialog": "#DaligBox",
        "levelSelection": "#levelSelection", "missionObjective": "#missionObjective",
        "settingsMenu": "#settingsMenu", "creditMenu": "#credits", "cridetMenu": "#credits",
        "helpPanel": "#helpPanel", "exitDailog": "#exitDailog", "errorPanel": "#errorPanel",
        "erroPanelText": "#erroPanelText:ui::Text", "errorPanelOkBtn": "#errorPanelOkBtn",
        "settingsAnim": "#settingsMenu:Animator", "weaponDetailAnim": "#details:Animator",
        "weaponPriceAnim": "#gunView:Animator", "SettingAnim": "#credits:Animator",
        "PricePanel": "#pricePanel:Animator", "gunPurchasePanel": "#gunPurchasePanel:Animator",
        "GunSelection": "#gunPicture:Animator", "Coins": "#coins:ui::Text",
        "soundOnOffText": "#soundOnOff:ui::Text", "bg": "#bg:ui::Image",
        "btnClickSound": ["ui_click", "ui_back"],
        "rateBonusPanel": "#rateBonus",
    }
    return {
        "id": "root", "name": "MainMenu", "layer": "UI",
        "components": [
            {"type": "ui::Canvas", "sortingOrder": 10},
            rect(stretch=True),
            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0},
            fields,
            # On the root, not on the shop's panel: its routine must outlive the hidden panel.
            shop_controller(),
        ],
        "children": [
            node("bg", [rect(stretch=True),
                        {"type": "ui::Image", "texture": "camouflage", "color": "#4b5a3cff",
                         "raycastTarget": False, "enabled": False}], id="bg"),
            node("Shade", [rect(stretch=True), image("panel_gradient", "#000000a0")]),
            first_screen(), shop(), mission_grid(), briefing(), settings(), credits(),
            help_panel(), header(), exit_dialog(), purchase_dialog(), message_box(),
            rate_bonus(), error_panel(),
            # The menu's theme, for as long as the menu is up (the mission has its own cues).
            node("MenuMusic", [{"type": "AudioSource", "clip": "music_menu", "loop": True,
                                "playOnAwake": True, "volume": 0.4, "spatialBlend": 0}]),
        ],
    }


def strip_none(value):
    if isinstance(value, dict):
        return {k: strip_none(v) for k, v in value.items() if v is not None}
    if isinstance(value, list):
        return [strip_none(v) for v in value]
    return value


HEADER = """// Generated by tools/uigen/main_menu.py: edit that script and run it, not this file.
// The main menu inside every mission scene: first screen, weapon shop, mission grid, briefing,
// settings, credits, help, exit dialog, the shop's dialogs, the rate-for-bonus offer and the
// error panel. The coin balance stays in the top corner over every panel.
"""

def dump(value, indent=0):
    """JSON with every short object or list on one line, so the file reads like the others."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= 96 or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [f"{pad}{json.dumps(k)}: {dump(v, indent + 2)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


if __name__ == "__main__":
    OUT.write_text(HEADER + dump(strip_none(main_menu())) + "\n")
    print(f"wrote {OUT.relative_to(ROOT)}")
