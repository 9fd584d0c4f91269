# Writes the shell's symbol library (assets/library/shell.json, labels.json) from the layout below.
import collections, json, os

LIB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "library")

FLAGS = ["en", "pt", "ru", "ro", "rm", "it", "jb", "fr", "ch", "ar", "in", "sp", "hi", "ne", "ko", "cz", "po", "sv",
         "da", "he", "tr", "vi", "ea", "fp", "gk", "kh", "la", "my", "pn", "sa", "sk", "ti", "un"]
NAMES = ["english", "português", "русский", "Română", "Deutsche", "italiano", "日本語", "français", "中文", "العربية",
         "Indonesian", "Español", "हिंदी", "Nederlands", "한국어", "čeština", "Polskie", "svenska", "dansk", "עִברִית", "Türk",
         "Tiếng Việt", "eesti", "Pilipino", "Ελληνικά", "Kurdî", "Latvijas", "Malay", "فارسی", "Српски", "slovenský", "ไทย",
         "український"]
CREAM = "#fbeecb"
GOLD = "#ffd870"


def art(pic, x, y, w, h, **kw):
    d = collections.OrderedDict(art=pic)
    if x or y:
        d["x"], d["y"] = x, y
    d["w"], d["h"] = w, h
    d.update(kw)
    return d


def clip(name, sym, x=0, y=0, **kw):
    d = collections.OrderedDict(name=name, symbol=sym)
    if x or y:
        d["x"], d["y"] = x, y
    d.update(kw)
    return d


def text(name, x, y, w, h, size, color=CREAM, align="center", value="", bold=True, **kw):
    t = collections.OrderedDict(w=w, h=h, size=size, color=color, align=align)
    if bold:
        t["bold"] = True
    if value:
        t["text"] = value
    d = collections.OrderedDict(name=name, text=t)
    if x or y:
        d["x"], d["y"] = x, y
    d.update(kw)
    return d


def rect(x, y, w, h, fill, alpha=1.0, **kw):
    d = collections.OrderedDict(shape="rect")
    if x or y:
        d["x"], d["y"] = x, y
    d.update(w=w, h=h, fill=fill)
    if alpha != 1:
        d["fillAlpha"] = alpha
    d.update(kw)
    return d


def roundrect(x, y, w, h, fill, radius, alpha=1.0, **kw):
    d = collections.OrderedDict(shape="roundrect")
    if x or y:
        d["x"], d["y"] = x, y
    d.update(w=w, h=h, fill=fill, radius=radius)
    if alpha != 1:
        d["fillAlpha"] = alpha
    d.update(kw)
    return d


def sym(frames=1, labels=None, items=(), about=None):
    d = collections.OrderedDict()
    if about:
        d["about"] = about
    if frames != 1:
        d["frames"] = frames
    if labels:
        d["labels"] = labels
    d["items"] = list(items)
    return d


# ---------------------------------------------------------------- labels.json

LABEL_ENGLISH = {
    "PLAY": "play", "Title": "Five Doors", "MORE_GAMES": "More Escape Games", "NEXT": "next", "OPTION": "option",
    "MENU": "menu", "LEVEL_SELECT": "level select", "WALKTHROUGH": "walkthrough", "OVER_ALL_TIME": "over all time",
    "GAME_SCORE": "game score", "LEVEL_SCORE": "Level Score", "COMING_SOON": "coming soon", "REPLAY": "replay",
    "CONGRATULATION": "congratulations", "ARE_YOU_SURE": "are you sure", "YES": "yes", "NO": "no",
    "LEVELCOM": "level 2 completed",
}


def labels():
    S = collections.OrderedDict()
    btn = dict(w=196, h=60, size=30)

    def plain(key, w, h, size, color=CREAM, value=None, about=None):
        S["Label_" + key] = sym(items=[text("txt", 0, 0, w, h, size, color, value=value or LABEL_ENGLISH[key])], about=about)

    # Controls whose text the shell itself also fills: the label symbol is the control.
    S["Label_PLAY"] = sym(about="The title screen's play button (instance play_btn): its text field is the label's.",
                          items=[art("ui_btn_play", 0, 0, 340, 120), text("txt", 112, 20, 200, 70, 46, GOLD, value="play")])
    S["Label_Title"] = sym(about="The game's title on its ribbon (instance title1).",
                           items=[art("shell_title_banner", 0, 0, 800, 170, hit="none"),
                                  text("txt", 120, 28, 560, 96, 64, GOLD, value="Five Doors")])
    S["Label_ARE_YOU_SURE"] = sym(about="The quit panel's question (instance aru).",
                                  items=[text("txt", 0, 0, 480, 80, 44, CREAM, value="are you sure")])
    S["Label_YES"] = sym(about="The quit panel's yes button (instance yes_btn).",
                         items=[art("ui_btn_yes", 0, 0, 200, 84), text("txt", 20, 10, 160, 56, 34, "#2a1408", value="yes")])
    S["Label_NO"] = sym(about="The quit panel's no button (instance no_btn).",
                        items=[art("ui_btn_no", 0, 0, 200, 84), text("txt", 20, 10, 160, 56, 34, CREAM, value="no")])
    plain("MORE_GAMES", **btn)
    plain("NEXT", **btn)
    plain("OPTION", **btn)
    plain("MENU", **btn)
    plain("LEVEL_SELECT", **btn)
    plain("WALKTHROUGH", **btn)
    S["Label_SOUND"] = sym(frames=2, about="The sound toggle's text: frame 1 while sound plays, frame 2 while muted.",
                           items=[text("txt", 0, 0, 196, 60, 30, CREAM, value="sound off", frames=1),
                                  text("txt", 0, 0, 196, 60, 30, CREAM, value="sound on", frames=2)])
    plain("OVER_ALL_TIME", 300, 56, 34)
    plain("GAME_SCORE", 300, 56, 34)
    plain("LEVEL_SCORE", 460, 56, 38)
    plain("COMING_SOON", 240, 40, 26, "#d7c6f5")
    plain("REPLAY", **btn)
    plain("CONGRATULATION", 640, 84, 58, GOLD)
    for k in range(1, 9):
        S[f"Label_LEVEL_{k}"] = sym(items=[text("txt", 0, 0, 240, 52, 36, CREAM, value=f"level {k} ")])
    S["Label_LEVELCOM"] = sym(about="The level-complete heading; its key names the level just played.",
                              items=[text("txt", 0, 0, 640, 80, 52, GOLD, value="level 2 completed")])
    return S


# ---------------------------------------------------------------- shell.json

def plaque_button(icon, label, w=300, h=96, icon_right=False):
    items = [art("ui_plaque", 0, 0, w, h)]
    if icon_right:
        items.append(art(icon, w - 84, 14, 64, 64))
        items.append(clip("label", label, 22, 16))
    else:
        items.append(art(icon, 20, 14, 64, 64))
        items.append(clip("label", label, 88, 16))
    return sym(items=items)


def shell():
    S = collections.OrderedDict()

    # --- the main timeline
    items = [
        art("shell_bg_loading", 0, 0, 1280, 768, frames=[1, 2], hit="none"),
        art("shell_bg_title", 0, 0, 1280, 768, frames=3, hit="none"),
        art("shell_bg_levels", 0, 0, 1280, 768, frames=4, hit="none"),
        rect(0, 0, 1280, 768, "#0b0716", frames=5, hit="none"),
        art("shell_bg_complete", 0, 0, 1280, 768, frames=6, hit="none"),
        art("shell_bg_dawn", 0, 0, 1280, 768, frames=[7, 8], hit="none"),
        # 1: loading
        clip("preloader_mc", "PreloaderClass", 540, 210, frames=1),
        # 3: title
        clip("title1", "Label_Title", 240, 18, frames=3),
        clip("play_btn", "Label_PLAY", 460, 556, frames=3),
        clip("Rate_mc", "RateButton", 36, 574, frames=3),
        clip("combobox", "LangCombo", 964, 16, frames=3),
        clip("langbox", "LangList", 804, 86, frames=3),
        # 4: level select
        clip("heading", "Label_LEVEL_SELECT", 444, 22, frames=4, scale=2),
        clip("coml", "LevelStrip", 0, 0, frames=4),
        clip("nextlevel", "ArrowLeft", 40, 290, frames=4),
        clip("prevlevel", "ArrowRight", 1130, 290, frames=4),
        clip("more_btn", "MoreButton", 950, 656, frames=4),
        # 5: game
        clip("cont_mc", "ContentHolder", 0, 0, frames=5),
        clip("options", "OptionsButton", 12, 12, frames=5),
        clip("ophide", "OptionsCover", 12, 12, frames=5, visible=False),
        # 6: level complete
        art("shell_board", 260, 110, 760, 470, frames=6, hit="none"),
        clip("heading", "Label_LEVELCOM", 320, 150, frames=6),
        clip("caption", "Label_LEVEL_SCORE", 410, 262, frames=6),
        text("levelscore_txt", 390, 326, 500, 96, 76, GOLD, frames=6, value="0"),
        art("shell_key_gold", 320, 320, 120, 120, frames=6, hit="none"),
        art("shell_key_gold", 840, 320, 120, 120, frames=6, hit="none"),
        clip("nextbtnn", "NextButton", 490, 470, frames=6),
        clip("Rate_mc", "RateButton", 36, 574, frames=6),
        # 7: totals
        art("shell_board", 260, 110, 760, 470, frames=7, hit="none"),
        art("shell_trophy", 580, 30, 120, 120, frames=7, hit="none"),
        clip("heading", "Label_CONGRATULATION", 320, 140, frames=7),
        clip("caption1", "Label_OVER_ALL_TIME", 330, 262, frames=7),
        text("totaltime_mc", 650, 250, 320, 80, 60, GOLD, frames=7, value="00:00"),
        clip("caption2", "Label_GAME_SCORE", 330, 362, frames=7),
        text("totalscore_mc", 650, 350, 320, 80, 60, GOLD, frames=7, value="0"),
        clip("nextbtnn1", "NextButton", 490, 470, frames=7),
        clip("more_btn", "MoreButton", 950, 656, frames=7),
        clip("Rate_mc", "RateButton", 36, 574, frames=7),
        # 8: final
        clip("heading", "Label_CONGRATULATION", 190, 16, frames=8),
        {"name": "box1", "checkbox": {"label": "All five doors opened", "checked": True, "w": 560, "box": 40, "size": 30, "color": "#ffffff"}, "x": 250, "y": 118, "frames": 8},
        {"name": "box2", "checkbox": {"label": "Every hidden key found", "checked": True, "w": 560, "box": 40, "size": 30, "color": "#ffffff"}, "x": 250, "y": 172, "frames": 8},
        {"name": "box3", "checkbox": {"label": "Play again for a better score", "checked": False, "w": 560, "box": 40, "size": 30, "color": "#ffffff"}, "x": 250, "y": 226, "frames": 8},
        clip("Again_btn", "ReplayButton", 130, 300, frames=8),
        clip("level_btn", "LevelSelectButton", 470, 300, frames=8),
        clip("more_btn", "MoreButton", 300, 420, frames=8),
        clip("try_btn2", "TryCovers", 830, 250, frames=8),
        clip("try_btn", "MoreButtonPurple", 790, 440, frames=8, scale=0.8),
        clip("Rate_mc", "RateButton", 36, 574, frames=8),
        clip("gamesPanel_mc", "GamesPanel", 1040, 0, frames=8),
        # every screen: the input blocker, the options panel above it, the quit panel on top
        clip("stopPanel", "StopPanel", 0, 0, visible=False),
        clip("optionsPanel", "OptionsPanel", 554, -540.15, frames=5),
        clip("gamesClose_mc", "QuitPanel", 631, 1500, visible=False),
    ]
    S["Mainclass"] = sym(frames=8, labels={"playPage": 3, "levelpage": 4, "addlevel": 5, "escapepage": 6,
                                            "scorepage": 7, "compage": 8}, items=items,
                         about="The shell: loading, (transition), title, level select, game, level complete, totals, final.")

    S["PreloaderClass"] = sym(about="The loading screen's clip; _mc is its candle.",
                              items=[clip("_mc", "LoadingCandle", 0, 0)])
    S["LoadingCandle"] = sym(items=[art("shell_candle", 0, 0, 200, 300, hit="none")])

    # --- title screen
    S["RateButton"] = sym(about="Rate the game: the badge Rate shows the current language's frame.",
                          items=[clip("Rate", "RateBadge")])
    rb = [art("shell_rate_badge", 0, 0, 150, 150)]
    for i, fl in enumerate(FLAGS, start=1):
        rb.append(art(f"ui_flag_{fl}", 45, 96, 60, 40, frames=i, hit="none"))
    S["RateBadge"] = sym(frames=33, items=rb)
    S["Flag"] = sym(frames=33, labels={fl: i for i, fl in enumerate(FLAGS, start=1)},
                    items=[art(f"ui_flag_{fl}", 0, 0, 60, 40, frames=i) for i, fl in enumerate(FLAGS, start=1)])
    S["LangCombo"] = sym(items=[art("shell_combo", 0, 0, 300, 64), clip("flag", "Flag", 14, 12),
                                text("txt", 84, 10, 164, 44, 28, CREAM, "left", value="english")])
    rows = [roundrect(0, 0, 472, 664, "#140a22", 18, 0.94, stroke="#d8b25a", strokeWidth=2)]
    for n in range(1, 34):
        col, row = (0, n - 1) if n <= 17 else (1, n - 18)
        rows.append(clip(f"lb{n}", "LangRow", 8 + col * 232, 8 + row * 38))
    S["LangList"] = sym(about="The 33 languages in two columns; hidden until the box is touched.", items=rows)
    S["LangRow"] = sym(items=[roundrect(0, 0, 224, 35, "#2e1a48", 8, stroke="#0d0618", strokeWidth=2),
                              clip("flag", "Flag", 6, 4, scale=0.68),
                              text("txt", 52, 2, 166, 31, 22, CREAM, "left", bold=False)])

    # --- level select
    strip = []
    page_x = [None, 60, -1000, -2000, -3000]
    for k in range(1, 9):
        page = (k + 1) // 2
        screen_left = 300 if k % 2 == 1 else 740
        lx = screen_left - page_x[page]
        strip.append(clip(f"levl{k}", f"LevelDoor{k}", lx, 170))
        strip.append(clip(f"label{k}", f"Label_LEVEL_{k}", lx, 545))
        if k >= 6:
            strip.append(clip(f"soon{k}", "Label_COMING_SOON", lx, 592))
    S["LevelStrip"] = sym(about="coml: holds the strip comlevel of eight doors, two to a page.",
                          items=[clip("comlevel", "LevelDoors", 60, -24.9)])
    S["LevelDoors"] = sym(items=strip)
    for k in range(1, 9):
        S[f"LevelDoor{k}"] = sym(frames=2, about="Frame 1 locked, frame 2 open to play.",
                                 items=[art(f"shell_door{k}_locked", 0, 0, 240, 360, frames=1),
                                        art(f"shell_door{k}_open", 0, 0, 240, 360, frames=2)])
    S["ArrowLeft"] = sym(items=[art("ui_arrow_left", 0, 0, 110, 110, hit="ellipse")])
    S["ArrowRight"] = sym(items=[art("ui_arrow_right", 0, 0, 110, 110, hit="ellipse")])
    S["MoreButton"] = plaque_button("ui_icon_covers", "Label_MORE_GAMES")
    S["MoreButtonPurple"] = plaque_button("ui_icon_covers", "Label_MORE_GAMES")
    S["MoreButtonPurple"]["items"][0]["art"] = "ui_plaque_purple"

    # --- game screen
    S["ContentHolder"] = sym(about="cont_mc: the running level is added here.", items=[])
    S["OptionsButton"] = sym(items=[art("ui_plaque_small", 0, 0, 190, 72), art("ui_icon_gear", 12, 10, 52, 52),
                                    clip("label", "Label_OPTION", 60, 15, scale=0.7)])
    S["OptionsCover"] = sym(about="ophide: dims and blocks the options button while a close-up is open.",
                            items=[roundrect(0, 0, 190, 72, "#0b0716", 18, 0.6)])
    S["StopPanel"] = sym(about="The shell's input blocker over the level while the options panel is open.",
                         items=[rect(0, 0, 1280, 768, "#05020c", 0.55)])
    S["OptionsPanel"] = sym(about="Open at (554, 300), closed at (554, -540.15).",
                            items=[art("shell_options_board", -244, -250, 660, 380, hit="bounds"),
                                   clip("heading", "Label_OPTION", -61, -232, scale=1.5),
                                   clip("sound", "SoundToggle", -212, -130),
                                   clip("walk_mc", "WalkButton", 100, -130),
                                   clip("levelSelectBtn", "LevelSelectButton", -212, -10),
                                   clip("menuBtn", "MenuButton", 100, -10),
                                   clip("closeOp", "CloseButton", 352, -276)])
    S["SoundToggle"] = sym(frames=2, about="Frame 1 while sound plays (tap to mute), frame 2 while muted.",
                           items=[art("ui_plaque", 0, 0, 300, 96),
                                  art("ui_icon_sound_on", 20, 14, 64, 64, frames=1),
                                  art("ui_icon_sound_off", 20, 14, 64, 64, frames=2),
                                  clip("label", "Label_SOUND", 88, 16, frames=1),
                                  clip("label", "Label_SOUND", 88, 16, frames=2)])
    S["WalkButton"] = plaque_button("ui_icon_film", "Label_WALKTHROUGH")
    S["LevelSelectButton"] = plaque_button("ui_icon_doors", "Label_LEVEL_SELECT")
    S["MenuButton"] = plaque_button("ui_icon_house", "Label_MENU")
    S["CloseButton"] = sym(items=[art("ui_close", 0, 0, 80, 80, hit="ellipse")])

    # --- level complete, totals, final
    S["NextButton"] = plaque_button("ui_icon_next", "Label_NEXT", icon_right=True)
    S["ReplayButton"] = plaque_button("ui_icon_replay", "Label_REPLAY")
    S["TryCovers"] = sym(items=[art("shell_try_covers", 0, 0, 200, 170)])

    links = []
    for k in range(1, 18):
        links.append(clip(f"link{k}", f"GameCover{k}", 30, -1016 + (k - 1) * 162))
    S["GamesList"] = sym(about="clip_mc: 17 covers, 162 apart; the panel's caps hide what lies outside its window.",
                         items=links)
    for k in range(1, 18):
        S[f"GameCover{k}"] = sym(items=[art(f"shell_cover{k}", 0, 0, 180, 140)])
    S["GamesPanel"] = sym(about="The more-games column on the final screen: the list clip_mc scrolls between the caps.",
                          items=[art("shell_gp_back", 0, 0, 240, 768),
                                 clip("clip_mc", "GamesList", 0, 1176),
                                 art("shell_gp_cap_top", 0, 0, 240, 150),
                                 art("shell_gp_cap_bottom", 0, 630, 240, 138),
                                 clip("title", "Label_MORE_GAMES", 8, 8, scale=0.85),
                                 clip("down_mc", "ArrowUpSmall", 120, 104),
                                 clip("up_mc", "ArrowDownSmall", 120, 698),
                                 clip("close_mc", "CloseButton", 186, 4, scale=0.62)])
    S["ArrowUpSmall"] = sym(about="Centred, so that its pulse grows from the middle.",
                            items=[art("ui_arrow_up", -36, -36, 72, 72, hit="ellipse")])
    S["ArrowDownSmall"] = sym(items=[art("ui_arrow_down", -36, -36, 72, 72, hit="ellipse")])

    S["QuitPanel"] = sym(about="gamesClose_mc, centred on its origin: shown at (631, 384), parked at y 1500.",
                         items=[art("shell_quit_panel", -280, -170, 560, 340),
                                clip("aru", "Label_ARE_YOU_SURE", -240, -110),
                                clip("yes_btn", "Label_YES", -226, 30),
                                clip("no_btn", "Label_NO", 26, 30)])
    return S


def dump(path, about, symbols):
    doc = collections.OrderedDict(about=about, symbols=symbols)
    with open(path, "w") as f:
        f.write(json.dumps(doc, indent=1, ensure_ascii=False))
        f.write("\n")


if __name__ == "__main__":
    dump(os.path.join(LIB, "labels.json"),
         "The 27 label clips: each holds a text field txt that fills itself with its key's text in the current language.",
         labels())
    dump(os.path.join(LIB, "shell.json"),
         "The shell's screens (Mainclass) and every control on them, in the 1280 x 768 design area. "
         "The bottom-centre banner area (x 480..800, y 718..768) holds no control.",
         shell())
