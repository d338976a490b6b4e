#!/usr/bin/env python3
"""Writes the templates of the screens behind the main menu into content/templates/ui/.

    python3 tools/ui/make_menu_screens.py

The settings panel (SettingsPanel.json) holds the settings root and a copy of each other screen:
MapPanel.json, MapNamePanel.json, VehiclePanel.json, AudioPanel.json, CreditsPanel.json and the
question before a reset of the progress, ResetPanel.json; the consent panel (GdprPanel.json), which
the settings' privacy button shows again, shares the look of that question. Every screen is a panel
of its own on the settings panel's menu stack (MenuStack, MenuScreen), with its own component
(SettingsRootScreen, MapScreen, ...); its back button pops it. The
screens share one look with the main menu: a dimmed backdrop, a dark plate under the framed box,
orange buttons with an icon and a caption. Writing them from code keeps the buttons, the sizes and
the two mirrored layouts of the vehicle statistics (left to right and right to left) in step.

Coordinates are reference pixels of the 1920 x 1080 canvas, y up; a box's children are placed from
the box's centre.
"""

import json
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FOLDER = ROOT / "content" / "templates" / "ui"

WHITE = "#ffffff"
CYAN = "#8fe6ff"
GOLD = "#ffd45a"
INK = "#1b1d2a"
DIM = "#05081aa6"
PLATE = "#121838"
FIELD = "#0a0f2a"


# ---------------------------------------------------------------- building blocks

def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None, stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "anchoredPosition": [pos[0], pos[1]], "sizeDelta": [size[0], size[1]]}
    p = pivot if pivot is not None else anchor
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(p),
            "anchoredPosition": [pos[0], pos[1]], "sizeDelta": [size[0], size[1]]}


def obj(name, components, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    o["components"] = components
    if children:
        o["children"] = children
    return o


def image(sprite=None, color=None, slice_border=None, aspect=False, raycast=False):
    c = {"type": "UIImage"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if slice_border:
        c["sliceBorder"] = slice_border
    if aspect:
        c["preserveAspect"] = True
    c["raycastTarget"] = raycast
    return c


def label(size, color=WHITE, align="Center", text=None, wrap=None, enabled=None):
    c = {"type": "TextLabel", "fontSize": size, "color": color, "alignment": align}
    if text is not None:
        c["text"] = text
    if wrap is not None:
        c["wordWrap"] = wrap
    if enabled is not None:
        c["enabled"] = enabled
    return c


def localized(key):
    return {"type": "LocalizedLabel", "LocalizationKey": key}


# Each localised label shapes its right-to-left texts with the options of its own FixArabicLabel.
SHAPER = {"type": "FixArabicLabel"}


def text(name, pos, size, font, key=None, color=WHITE, align="Center", value=None, wrap=None, anchor=(0.5, 0.5)):
    comps = [rect(pos, size, anchor), label(font, color, align, value if key is None else None, wrap)]
    if key:
        comps += [localized(key), SHAPER]
    return obj(name, comps)


def button(name, pos, size, on_click, icon=None, key=None, font=40, extra=None, caption=None, pad=26):
    """An orange button: an icon at its left and a caption, both lifted above the button's lip."""
    w, h = size
    lift = round(0.1 * h, 1)
    comps = [rect(pos, size), image("ui/button.svg", slice_border=34, raycast=True),
             {"type": "UIButton", "normalSprite": "ui/button.svg", "hoverSprite": "ui/button_hover.svg",
              "pressedSprite": "ui/button_pressed.svg", "onClick": on_click}]
    children = []
    left, right = pad, pad
    if icon:
        s = round(0.62 * h, 1)
        children.append(obj(name + "Icon", [rect((26, lift), (s, s), (0, 0.5), (0, 0.5)),
                                            image(icon, aspect=True)]))
        left = 26 + s + 14
    bottom, top = round(0.23 * h, 1), round(0.03 * h, 1)
    if key or caption is not None:
        comps_text = [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                       "anchoredPosition": [round((left - right) / 2, 1), round((bottom - top) / 2, 1)],
                       "sizeDelta": [-(left + right), -(bottom + top)]},
                      label(font, INK, "Center", caption if key is None else None)]
        if key:
            comps_text += [localized(key), SHAPER]
        children.append(obj(name + "Text", comps_text))
    if extra:
        children.extend(extra)
    return obj(name, comps, children)


def arrow_button(name, pos, side, on_click, size=112):
    lift = round(0.1 * size, 1)
    s = round(0.6 * size, 1)
    return obj(name, [rect(pos, (size, size)), image("ui/button.svg", slice_border=34, raycast=True),
                      {"type": "UIButton", "normalSprite": "ui/button.svg", "hoverSprite": "ui/button_hover.svg",
                       "pressedSprite": "ui/button_pressed.svg", "onClick": on_click}],
               [obj(name + "Icon", [rect((0, lift), (s, s)), image(f"ui/arrow_{side}.svg", aspect=True)])])


def screen(overlay=False, backdrop=True):
    """A screen of the settings' menu stack: an overlay leaves the screen beneath in sight."""
    c = {"type": "MenuScreen"}
    if overlay:
        c["overlay"] = True
    if not backdrop:
        c["backdrop"] = False
    return c


POP = ["MenuStack.Pop"]


def focus(default, cancel, types_text=False):
    """Keyboard and gamepad reach the screen's buttons; Escape and gamepad B press CANCEL."""
    c = {"type": "UIPanel", "defaultButton": default, "cancelButton": cancel}
    if types_text:
        c["typesText"] = True
    return c


def boxed_screen(name, size, children, title_key, active=None, components=None, extra_before=None):
    """A screen: the framed box and its plate, centred."""
    w, h = size
    kids = list(extra_before or [])
    kids.append(obj(name + "Plate", [rect((0, 0), (w - 28, h - 28)), image(color=PLATE)]))
    title = text(name + "Title", (0, h / 2 - 90), (w - 560, 100), 68, title_key)
    kids.append(obj(name + "Box", [rect((0, 0), (w, h)), image("ui/panel.svg", slice_border=30)],
                    [title] + children))
    comps = [rect(stretch=True, size=(0, 0))] + (components or [])
    return obj(name, comps, kids, active)


def coins(name, pos, label_name):
    """The coin balance: the coin and the number, at the top right of a box."""
    return obj(name, [rect(pos, (300, 80)), image(color="#0a0f2ac0", raycast=False)], [
        obj(name + "Icon", [rect((12, 0), (60, 60), (0, 0.5), (0, 0.5)), image("ui/icon_coin.svg", aspect=True)]),
        obj(label_name, [rect((84, 0), (206, 70), (0, 0.5), (0, 0.5)), label(44, GOLD, "Left", "0", False)]),
    ])


# ---------------------------------------------------------------- the screens

BOX = (1400, 900)
BACK_POS = (340, -320)
ACTION_POS = (-340, -320)
BUTTON = (520, 130)


def back_button(name, on_click):
    return button(name, BACK_POS, BUTTON, on_click, "ui/icon_menu.svg", "Settings.Back", 44)


ROOT_BOX = (1400, 1000)


def settings_root():
    cols, rows, size = (-310, 310), (60, -56, -172, -288, -404), (560, 104)
    buttons = [
        button("SignInButton", (cols[0], rows[0]), size, ["SettingsRootScreen.SignIn"], "ui/icon_play.svg",
               "Settings.SignIn", 40),
        button("AchievementsButton", (cols[1], rows[0]), size, ["SettingsRootScreen.ShowAchievementsUI"],
               "ui/icon_trophy.svg", "Settings.Achievements", 40),
        button("LeaderboardsButton", (cols[0], rows[1]), size, ["SettingsRootScreen.ShowLeaderboardUI"],
               "ui/icon_trophy.svg", "Settings.Leaderboards", 40),
        button("SoundButton", (cols[1], rows[1]), size, ["SettingsPanel.ShowAudioPanel"],
               "ui/icon_settings.svg", "Settings.Sound", 40),
        button("CreditsButton", (cols[0], rows[2]), size, ["SettingsPanel.ShowCreatorsPanel"],
               "ui/icon_play.svg", "Settings.Credits", 40),
        # The keys' card, shown at once over this screen (see KeyHint).
        button("ShowKeysButton", (cols[1], rows[2]), size, ["KeyHint.ShowNow"], "ui/icon_keys.svg",
               "Keys.ShowButton", 40),
        # The consent panel again, to change the answer given at the first start (see GDPR).
        button("PrivacyButton", (cols[0], rows[3]), size, ["GDPR.ShowChoices"], "ads/icon_shield.svg",
               "Settings.Privacy", 40),
        # Asks first (ResetPanel.json).
        button("ResetProgressButton", (cols[1], rows[3]), size, ["ResetPanel.Show"], "ui/icon_restart.svg",
               "Settings.ResetProgress", 36),
        button("SettingsBackButton", (0, rows[4]), size, POP, "ui/icon_menu.svg",
               "Settings.MainMenu", 40),
    ]
    info = []
    for i, (cap, key, value_name) in enumerate([("CurrentMapCaption", "Settings.CurrentMap", "CurrentMap"),
                                                ("CurrentVehicleCaption", "Settings.CurrentVehicle",
                                                 "CurrentVehicle")]):
        x = -420 + i * 420
        info.append(text(cap, (x, 340), (380, 44), 30, key, CYAN))
        info.append(text(value_name, (x, 290), (380, 60), 42, None, WHITE, value="", wrap=False))
    info.append(text("SettingsCoinsCaption", (420, 340), (300, 44), 30, "Settings.Coins", CYAN))
    info.append(obj("SettingsCoins", [rect((420, 290), (260, 64))], [
        obj("SettingsCoinsIcon", [rect((0, 0), (56, 56), (0, 0.5), (0, 0.5)), image("ui/icon_coin.svg", aspect=True)]),
        obj("SettingsCash", [rect((70, 0), (190, 64), (0, 0.5), (0, 0.5)), label(44, GOLD, "Left", "0", False)]),
    ]))
    ly = 175
    language = [
        text("LanguageCaption", (-450, ly), (360, 60), 36, "Settings.Language", CYAN, "Right"),
        arrow_button("LanguagePreviousButton", (-200, ly), "left", ["LanguageChooser.PrevLanguage"], 96),
        obj("LanguageFlag", [rect((-85, ly), (100, 68)), image("ui/flags/english.svg", aspect=True)]),
        text("LanguageText", (70, ly), (200, 60), 36, None, WHITE, value="English", wrap=False),
        arrow_button("LanguageNextButton", (230, ly), "right", ["LanguageChooser.NextLanguage"], 96),
        button("LanguageApplyButton", (470, ly), (320, 110), ["LanguageChooser.ChangeLanguage"], None,
               "Settings.ApplyLanguage", 40),
    ]
    s = "Screens/SettingsMenu/SettingsMenuBox/"
    root = {"type": "SettingsRootScreen", "currentMap": s + "CurrentMap", "currentVehicle": s + "CurrentVehicle",
            "cashInMenuPanel": s + "SettingsCoins/SettingsCash",
            "achievementsButtonText": s + "AchievementsButton/AchievementsButtonText",
            "leaderboardButtonText": s + "LeaderboardsButton/LeaderboardsButtonText",
            "signInButtonText": s + "SignInButton/SignInButtonText",
            "audioButtonText": s + "SoundButton/SoundButtonText",
            "creditsText": s + "CreditsButton/CreditsButtonText",
            "backText": s + "SettingsBackButton/SettingsBackButtonText"}
    chooser = {"type": "LanguageChooser", "languageText": s + "LanguageText", "languageFlag": s + "LanguageFlag"}
    return obj("SettingsMenu", [rect(stretch=True, size=(0, 0)), screen(), root, chooser,
                                focus(s + "SoundButton", s + "SettingsBackButton")], [
        obj("SettingsMenuPlate", [rect((0, 0), (ROOT_BOX[0] - 28, ROOT_BOX[1] - 28)), image(color=PLATE)]),
        obj("SettingsMenuBox", [rect((0, 0), ROOT_BOX), image("ui/panel.svg", slice_border=30)],
            [text("SettingsTitle", (0, ROOT_BOX[1] / 2 - 80), (840, 100), 68, "Settings.Title")] + info + language
            + buttons),
    ], active=False)


def map_panel():
    buy_extra = [
        obj("MapBuyLock", [rect((26, 13), (80, 80), (0, 0.5), (0, 0.5)), image("ui/icon_lock.svg", aspect=True)]),
        obj("MapPriceIcon", [rect((-190, 13), (64, 64), (1, 0.5), (1, 0.5)), image("ui/icon_coin.svg", aspect=True)]),
        obj("MapPrice", [rect((-26, 13), (156, 80), (1, 0.5), (1, 0.5)), label(42, INK, "Left", "", False)]),
    ]
    buy = button("MapBuyButton", ACTION_POS, BUTTON, ["MapScreen.BuyMap"], None, None, 44, buy_extra)
    buy["children"].insert(0, obj("MapBuyText", [rect((26, 13), (250, 90), (0, 0.5), (0, 0.5)),
                                                 label(44, INK, "Center"), localized("Maps.Buy"), SHAPER]))
    select = button("MapSelectButton", ACTION_POS, BUTTON, ["MapScreen.SelectMap"], "ui/icon_play.svg",
                    "Maps.Select", 44)
    children = [
        coins("MapCoins", (520, 360), "MapCash"),
        arrow_button("MapPreviousButton", (-560, 140), "left", ["MapScreen.PreviousMap"], 120),
        obj("MapImageFrame", [rect((0, 140), (560, 300)), image(color=FIELD)], [
            obj("MapImage", [rect((0, 0), (540, 280)), image("ui/map_icon_classic.svg", aspect=True)])]),
        arrow_button("MapNextButton", (560, 140), "right", ["MapScreen.NextMap"], 120),
        text("MapName", (0, -50), (900, 80), 56, None, WHITE, value="", wrap=False),
        arrow_button("MapPrevDifficultyButton", (-330, -140), "left", ["MapScreen.PrevDifficulty"], 96),
        text("MapDifficulty", (0, -140), (480, 80), 50, None, GOLD, value="", wrap=False),
        arrow_button("MapNextDifficultyButton", (330, -140), "right", ["MapScreen.NextDifficulty"], 96),
        text("MapLockedText", (0, -225), (1200, 50), 30, "Maps.Locked", CYAN),
        buy,
        select,
        back_button("MapBackButton", POP),
    ]
    m = "MapPanelBox/"
    maps = {"type": "MapScreen", "mapName": m + "MapName", "mapImage": m + "MapImageFrame/MapImage",
            "mapDifficulty": m + "MapDifficulty", "mapPrice": m + "MapBuyButton/MapPrice",
            "cashInMapPanel": m + "MapCoins/MapCash", "mapBuyButton": m + "MapBuyButton",
            "mapBuyText": m + "MapBuyButton/MapBuyText", "mapLockedText": m + "MapLockedText",
            "mapLockedIcon": m + "MapBuyButton/MapBuyLock", "mapSelectButton": m + "MapSelectButton",
            "mapSelectText": m + "MapSelectButton/MapSelectButtonText"}
    return boxed_screen("MapPanel", BOX, children, "Maps.Title", active=False,
                        components=[screen(), maps, focus(m + "MapSelectButton", m + "MapBackButton")])


KEY_ROWS = ["QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"]


def map_name_panel():
    keys = []
    size, gap = 92, 10
    for r, row in enumerate(KEY_ROWS):
        width = len(row) * size + (len(row) - 1) * gap
        for i, letter in enumerate(row):
            x = -width / 2 + size / 2 + i * (size + gap)
            y = 40 - r * (size + gap)
            keys.append(button(f"Key{letter}", (round(x, 1), y), (size, size),
                               [f"MapNamePanel.KeyPressed({ord(letter.lower())})"], None, None, 42, caption=letter,
                               pad=12))
    y = 40 - 3 * (size + gap)
    keys.append(button("KeySpace", (-110, y), (420, size), ["MapNamePanel.KeyPressed(32)"], None, "MapName.Space", 38))
    keys.append(button("KeyDelete", (230, y), (240, size), ["MapNamePanel.KeyPressed(8)"], None, "MapName.Delete", 38))
    children = [
        obj("MapNameImage", [rect((-560, 400), (180, 100)), image("ui/map_icon_classic.svg", aspect=True)]),
        text("MapNameInMap", (-560, 320), (240, 50), 36, None, GOLD, value="", wrap=False),
        text("MapNameHint", (0, 285), (1000, 90), 30, "MapName.Hint", CYAN),
        obj("MapNameField", [rect((0, 180), (900, 110)), image(color=FIELD)], [
            text("MapNameSEED", (0, 0), (860, 100), 48, None, WHITE, value="________", wrap=False)]),
    ] + keys + [
        button("MapNameBackButton", (-340, -395), (420, 110), POP, "ui/icon_menu.svg",
               "Settings.Back", 40),
        button("MapNamePlayButton", (340, -395), (420, 110), ["GameManager.NewGame"], "ui/icon_play.svg",
               "Menu.Play", 44),
    ]
    return boxed_screen("MapNamePanel", (1400, 1000), children, "MapName.Title", active=False,
                        components=[screen(),
                                    {"type": "MapNameScreen", "mapNameInMap": "MapNamePanelBox/MapNameInMap",
                                     "mapNameImage": "MapNamePanelBox/MapNameImage"},
                                    {"type": "MapNamePanel", "mapNameSEED": "MapNamePanelBox/MapNameField/MapNameSEED",
                                     "maxSize": 16},
                                    focus("MapNamePanelBox/MapNamePlayButton", "MapNamePanelBox/MapNameBackButton",
                                          types_text=True)])


STATS = [("Speed", "Vehicles.Speed"), ("Jump", "Vehicles.Jump"), ("FireRange", "Vehicles.FireRange"),
         ("FireRate", "Vehicles.FireRate")]
STAT_ROWS = [230, 130, 30, -70]
TRACK_X = 380
TRACK = (320, 40)
VEHICLE_BOX = (1600, 900)


def vehicle_panel():
    tracks = []
    for (name, _), y in zip(STATS, STAT_ROWS):
        tracks.append(obj(f"Vehicle{name}Track", [rect((TRACK_X, y), TRACK), image("ui/bar_frame.svg", slice_border=15)], [
            obj(f"Vehicle{name}", [rect((-145, 0), (300, 24), (0.5, 0.5), (0, 0.5)),
                                   image("ui/bar_fill.svg", slice_border=12)])]))

    def captions(side):
        kids = []
        for (name, key), y in zip(STATS, STAT_ROWS):
            x = TRACK_X - TRACK[0] / 2 - 15 - 100 if side == "ltr" else TRACK_X + TRACK[0] / 2 + 15 + 100
            align = "Right" if side == "ltr" else "Left"
            kids.append(text(f"Vehicle{name}Caption{side.upper()}", (x, y), (200, 76), 30, key, CYAN, align))
        return obj("LeftToRight" if side == "ltr" else "RightToLeft", [rect(stretch=True, size=(0, 0))], kids,
                   active=(side == "ltr"))

    buy_extra = [
        obj("VehiclePriceIcon", [rect((-190, 13), (64, 64), (1, 0.5), (1, 0.5)), image("ui/icon_coin.svg", aspect=True)]),
        obj("VehiclePrice", [rect((-26, 13), (156, 80), (1, 0.5), (1, 0.5)), label(42, INK, "Left", "", False)]),
    ]
    buy = button("VehicleBuyButton", ACTION_POS, BUTTON, ["VehicleScreen.BuyVehicle"], None, None, 44, buy_extra)
    buy["children"].insert(0, obj("VehicleBuyText", [rect((26, 13), (250, 90), (0, 0.5), (0, 0.5)),
                                                     label(44, INK, "Center"), localized("Vehicles.Buy"), SHAPER]))
    children = [
        coins("VehicleCoins", (VEHICLE_BOX[0] / 2 - 180, 360), "VehicleCash"),
        arrow_button("VehiclePreviousButton", (-690, 110), "left", ["VehicleScreen.PreviousVehicle"], 104),
        obj("VehicleImageFrame", [rect((-430, 140), (380, 280)), image(color=FIELD)], [
            obj("VehicleImage", [rect((0, 0), (350, 250)), image("vehicle/icon_vehicle_1.svg", aspect=True)])]),
        arrow_button("VehicleNextButton", (-170, 110), "right", ["VehicleScreen.NextVehicle"], 104),
        text("VehicleName", (-430, -70), (600, 76), 50, None, WHITE, value="", wrap=False),
        captions("ltr"),
        captions("rtl"),
    ] + tracks + [
        buy,
        button("VehicleSelectButton", ACTION_POS, BUTTON, ["VehicleScreen.SelectVehicle"], "ui/icon_play.svg",
               "Vehicles.Select", 44),
        back_button("VehicleBackButton", POP),
    ]
    v = "VehiclePanelBox/"
    vehicles = {"type": "VehicleScreen", "vehicleName": v + "VehicleName",
                "vehicleImage": v + "VehicleImageFrame/VehicleImage",
                "vehicleSpeed": v + "VehicleSpeedTrack/VehicleSpeed", "vehicleJump": v + "VehicleJumpTrack/VehicleJump",
                "vehicleFireRange": v + "VehicleFireRangeTrack/VehicleFireRange",
                "vehicleFireRate": v + "VehicleFireRateTrack/VehicleFireRate",
                "vehiclePrice": v + "VehicleBuyButton/VehiclePrice", "cashInVehiclePanel": v + "VehicleCoins/VehicleCash",
                "vehicleBuyButton": v + "VehicleBuyButton", "vehicleSelectButton": v + "VehicleSelectButton",
                "rtl": v + "RightToLeft", "ltr": v + "LeftToRight"}
    return boxed_screen("VehiclePanel", VEHICLE_BOX, children, "Vehicles.Title", active=False,
                        components=[screen(), vehicles, focus(v + "VehicleSelectButton", v + "VehicleBackButton")])


SLIDERS = [("Master", "Sound.Master", "AudioManager.SetMasterVolume", "MASTER"),
           ("Music", "Sound.Music", "AudioManager.SetMusicVolume", "MUSIC"),
           ("Effects", "Sound.Effects", "AudioManager.SetSFXVolume", "SFX")]


def audio_panel():
    rows = []
    for i, (name, key, setter, channel) in enumerate(SLIDERS):
        y = 180 - i * 150
        rows.append(text(f"{name}VolumeCaption", (-420, y), (320, 80), 42, key, CYAN, "Right"))
        rows.append(button(f"{name}VolumeDown", (-190, y), (96, 96), [f"SoundScreen.StepVolume({i}, -5)"], None,
                           None, 52, caption="\u2212"))
        rows.append(button(f"{name}VolumeUp", (450, y), (96, 96), [f"SoundScreen.StepVolume({i}, 5)"], None, None,
                           52, caption="+"))
        rows.append(obj(f"{name}Volume", [rect((130, y), (460, 64)),
                                           {"type": "UISlider", "minValue": -40, "maxValue": 0, "value": 0,
                                            "wholeNumbers": True, "fillRect": f"AudioPanelBox/{name}Volume/{name}VolumeFill",
                                            "handleRect": f"AudioPanelBox/{name}Volume/{name}VolumeHandle",
                                            "onValueChanged": [setter]}], [
            obj(f"{name}VolumeFrame", [rect(stretch=True, size=(0, 0)), image("ui/bar_frame.svg", slice_border=15)]),
            obj(f"{name}VolumeFill", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                       "pivot": [0, 0.5], "anchoredPosition": [6, 0], "sizeDelta": [-12, -16]},
                                      image("ui/bar_fill.svg", slice_border=12)]),
            # The word that the channel is off, inside the empty track (MutedLabel).
            obj(f"{name}VolumeMuted", [rect(stretch=True, size=(-120, -8)), label(34, CYAN, "Center", enabled=False),
                                       localized("Sound.Muted"), SHAPER, {"type": "MutedLabel", "channel": channel}]),
            obj(f"{name}VolumeHandle", [{"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
                                         "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [56, 96]},
                                        image("ui/button.svg", slice_border=20)]),
        ]))
    children = rows + [
        button("AudioBackButton", (0, -290), BUTTON, POP, "ui/icon_menu.svg", "Settings.Back", 44),
    ]
    a = "AudioPanelBox/"
    sound = {"type": "SoundScreen", "masterVolume": a + "MasterVolume", "musicVolume": a + "MusicVolume",
             "sfxVolume": a + "EffectsVolume"}
    return boxed_screen("AudioPanel", (1300, 820), children, "Sound.Title", active=False,
                        components=[screen(), sound, focus(a + "MusicVolumeUp", a + "AudioBackButton")])


CREDITS = [
    ("Game design", ["The Regolith team"]),
    ("Programming", ["The Regolith team"]),
    ("Art and animation", ["The Regolith team"]),
    ("Sound and music", ["The Regolith team"]),
    ("Translations", ["The Regolith team"]),
    ("Built with free software", [
        "SDL2 (zlib licence)",
        "SDL2_image, SDL2_mixer, SDL2_ttf (zlib licence)",
        "FreeType (FreeType licence)",
        "Box2D (MIT licence)",
        "nlohmann-json (MIT licence)",
        "GNU FriBidi (LGPL 2.1 or later)",
        "SQLite (public domain)",
        "spdlog (MIT licence)",
        "{fmt} (MIT licence)",
        "DejaVu fonts (Bitstream Vera licence)",
        "Noto fonts (SIL Open Font License 1.1)",
    ]),
    ("Thank you for playing!", ["Regolith"]),
]


def credits_panel():
    items = [{"title": t, "names": n} for t, n in CREDITS]
    children = [
        text("CreditsRollTitle", (0, 120), (1300, 90), 56, None, GOLD, value="", wrap=False),
        text("CreditsRollName", (0, -10), (1300, 110), 52, None, WHITE, value="", wrap=False),
        button("CreditsBackButton", (0, -220), BUTTON, POP, "ui/icon_menu.svg", "Settings.Back", 44),
    ]
    comps = [screen(backdrop=False), {"type": "CreditsPanel", "items": items, "title": "CreditsPanelBox/CreditsRollTitle",
              "name": "CreditsPanelBox/CreditsRollName"},
             focus("CreditsPanelBox/CreditsBackButton", "CreditsPanelBox/CreditsBackButton")]
    return boxed_screen("CreditsPanel", (1400, 640), children, "Credits.Title", active=False, components=comps)


def question(name, size, title, body, buttons, default, cancel=None, components=None):
    """A panel that must be answered: a dimmed backdrop that takes every press, the framed box with
    an icon, a title and a text above a row of buttons. The box mirrors in right-to-left languages."""
    w, h = size
    base = f"{name}Window/{name}Box/"
    window_comps = [rect(stretch=True, size=(0, 0)), screen(overlay=True), {"type": "ModalPanel"},
                    {"type": "UIPanel", "defaultButton": base + default, **({"cancelButton": base + cancel} if cancel else {})}]
    box = obj(name + "Box", [rect((0, 0), size), image("ui/panel.svg", slice_border=30),
                             {"type": "RightToLeftLayout"}], title + body + buttons)
    window = obj(name + "Window", window_comps, [
        obj(name + "Dim", [rect(stretch=True, size=(0, 0)), image(color="#05081ad0", raycast=True)]),
        obj(name + "Plate", [rect((0, 0), (w - 28, h - 28)), image(color=PLATE)]),
        box,
    ], active=False)
    return obj(name, [rect(stretch=True, size=(0, 0))] + (components or []), [window])


CONSENT_BOX = (1320, 960)


def consent_panel():
    """The advertising consent: asked at the first start, and again from the settings' privacy button.
    Decline and Accept side by side, alike in size and reach; Decline has the focus at first."""
    w, h = CONSENT_BOX
    top = h / 2
    title = [obj("GdprIcon", [rect((0, top - 30 - 55), (110, 110)), image("ads/icon_shield.svg", aspect=True)]),
             text("GdprTitle", (0, top - 146 - 45), (1200, 90), 68, "Gdpr.Title", wrap=False)]
    body = [text("GdprText", (0, top - 244 - 170), (1200, 340), 32, "Gdpr.Text", "#e8ecf2")]
    row_y = -top + 48 + 70
    # The policy button sits well above the row, so that the arrows go straight from one answer
    # to the other.
    buttons = [
        button("GdprPrivacyPolicy", (0, -top + 320), (500, 92), ["GDPR.ShowPrivatePolicy"], "ui/icon_menu.svg",
               "Gdpr.PrivacyPolicy", 36),
        button("GdprDecline", (-290, row_y), (520, 140), ["GDPR.Decline"], "ads/icon_close.svg", "Gdpr.Decline", 48),
        button("GdprAccept", (290, row_y), (520, 140), ["GDPR.Accept"], "ui/icon_play.svg", "Gdpr.Accept", 48),
    ]
    base = "GdprWindow/GdprBox/"
    gdpr = {"type": "GDPR", "GdprWindow": "GdprWindow", "acceptButton": base + "GdprAccept",
            "declineButton": base + "GdprDecline"}
    return question("Gdpr", CONSENT_BOX, title, body, buttons, "GdprDecline", components=[gdpr])


RESET_BOX = (1240, 720)


def reset_panel():
    """The question before the progress is reset: what is lost, then Cancel (focused, and pressed by
    Escape) beside Reset."""
    w, h = RESET_BOX
    top = h / 2
    title = [obj("ResetIcon", [rect((0, top - 30 - 50), (100, 100)), image("ui/icon_restart.svg", aspect=True)]),
             text("ResetTitle", (0, top - 140 - 45), (1120, 90), 64, "Settings.ResetTitle", "#ff6a5a", wrap=False)]
    body = [text("ResetText", (0, top - 240 - 115), (1120, 230), 34, "Settings.ResetText", "#e8ecf2")]
    row_y = -top + 48 + 65
    buttons = [
        button("ResetCancelButton", (-280, row_y), (500, 130), ["ResetPanel.Cancel"], "ads/icon_close.svg",
               "Settings.ResetCancel", 44),
        button("ResetConfirmButton", (280, row_y), (500, 130), ["ResetPanel.Confirm"], "ui/icon_restart.svg",
               "Settings.ResetConfirm", 44),
    ]
    return question("Reset", RESET_BOX, title, body, buttons, "ResetCancelButton", "ResetCancelButton",
                    components=[{"type": "ResetPanel", "window": "ResetWindow"}])


def settings_panel():
    screens = obj("Screens", [rect(stretch=True, size=(0, 0))], [
        obj("SettingsBackground", [rect(stretch=True, size=(0, 0)), image(color=DIM, raycast=True)]),
        settings_root(),
        {"name": "MapPanel", "template": "ui/MapPanel", "active": False},
        {"name": "MapNamePanel", "template": "ui/MapNamePanel", "active": False},
        {"name": "VehiclePanel", "template": "ui/VehiclePanel", "active": False},
        {"name": "AudioPanel", "template": "ui/AudioPanel", "active": False},
        {"name": "CreditsPanel", "template": "ui/CreditsPanel", "active": False},
        {"name": "ResetPanel", "template": "ui/ResetPanel"},
    ], active=False)
    panel = {"type": "SettingsPanel", "settingsMenuPanel": "Screens/SettingsMenu", "mapPanel": "Screens/MapPanel",
             "mapNamePanel": "Screens/MapNamePanel", "vehiclePanel": "Screens/VehiclePanel",
             "audioPanel": "Screens/AudioPanel", "creditsPanel": "Screens/CreditsPanel",
             "fontAssetEuropean": "European", "fontAssetArabic": "Arabic"}
    # One screen shown at a time (and a question over it), the backdrop behind them.
    stack = {"type": "MenuStack", "backdrop": "Screens/SettingsBackground"}
    return obj("SettingsPanel", [rect(stretch=True, size=(0, 0)), stack, panel, SHAPER], [screens])


# ---------------------------------------------------------------- writing

def dump_object(o, indent):
    pad = " " * indent
    head = {k: v for k, v in o.items() if k not in ("components", "children")}
    s = json.dumps(head)[:-1]
    if "template" in o:
        return pad + s + "}"
    s = pad + s + ', "components": [\n'
    s += ",\n".join(pad + "   " + json.dumps(c) for c in o["components"])
    s += "\n" + pad + "  ]"
    if o.get("children"):
        s += ', "children": [\n' + ",\n".join(dump_object(c, indent + 4) for c in o["children"])
        s += "\n" + pad + "  ]"
    return s + "}"


def write(name, root):
    text = '{"version": 1, "root":\n' + dump_object(root, 2) + "\n}\n"
    (FOLDER / f"{name}.json").write_text(text)


def main():
    write("SettingsPanel", settings_panel())
    write("MapPanel", map_panel())
    write("MapNamePanel", map_name_panel())
    write("VehiclePanel", vehicle_panel())
    write("AudioPanel", audio_panel())
    write("CreditsPanel", credits_panel())
    write("ResetPanel", reset_panel())
    write("GdprPanel", consent_panel())
    print(f"menu screens written to {FOLDER}")


if __name__ == "__main__":
    main()
