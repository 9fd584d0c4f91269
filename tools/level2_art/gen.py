# Builds level 2's art (assets/art/l2_*.svg) and symbol library (assets/library/level2.json).
# Run from anywhere: python3 tools/level2_art/gen.py [REPO]
import json, os, re, sys
from svg import *
import items as IT
from scene_art import *

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ART = {}      # picture name -> svg text
SYM = {}      # symbol name -> symbol dict

def art(name, w, h, body):
    ART[name] = doc(w, h, IT.flat(body))
    return name

def thin(svgtext, f):
    return re.sub(r'stroke-width="([0-9.]+)"', lambda m: f'stroke-width="{float(m.group(1))*f:.2f}"', svgtext)

def item_pic(n, s=1):
    name = f"l2_item{n}" + (f"_s{s}" if s != 1 or n in (1, 2, 3, 5, 13, 21, 24, 29) else "")
    if name not in ART: art(name, 80, 80, IT.item(n, s))
    return name

def big_item(n, s, w, h):
    # a close-up of an item: the same drawing, larger, with finer outlines
    name = f"l2_big{n}_s{s}"
    if name not in ART:
        sc = min(w, h) / 80
        ART[name] = thin(doc(w, h, [G(IT.flat(IT.item(n, s)), (w - 80 * sc) / 2, (h - 80 * sc) / 2, sc)]), 0.45)
    return name

def A(pic, x, y, w, h, **kw):
    d = {"art": pic, "x": x, "y": y, "w": w, "h": h}; d.update(kw); return d

def sym(name, frames=1, labels=None, items=()):
    s = {"frames": frames}
    if labels: s["labels"] = labels
    s["items"] = list(items)
    SYM[name] = s
    return name

def inst(name, symbol, x=0, y=0, **kw):
    d = {"name": name, "symbol": symbol, "x": x, "y": y}; d.update(kw); return d

# --- interactive markers
def zone(name, x, y, w, h, **kw):
    s = f"level2_zone_{w}x{h}"
    if s not in SYM:
        sym(s, 1, None, [{"shape": "roundrect", "w": w, "h": h, "radius": 16, "fill": "#fff3c4", "fillAlpha": 0.08,
                          "stroke": "#d9c8ff", "strokeWidth": 3}])
    return inst(name, s, x, y, **kw)

def ring(name, x, y, w, h, kind="use", **kw):
    col = "#ffd27a" if kind == "use" else "#9fe0ff"
    s = f"level2_{kind}ring_{w}x{h}"
    if s not in SYM:
        sym(s, 1, None, [{"shape": "ellipse", "w": w, "h": h, "fill": col, "fillAlpha": 0.18, "stroke": col, "strokeWidth": 4}])
    return inst(name, s, x, y, **kw)

def thing(n, x, y, scale=1.0, picture=False, **kw):
    s = f"level2_thing{n}"
    if s not in SYM:
        sym(s, 1, None, [A(item_pic(n), -40, -40, 80, 80)])
    d = inst(f"thing{n}", s, x, y, scale=scale, **kw)
    if picture: d["mouseEnabled"] = False
    return d

# --- items in the inventory
MIRROR = {1: 5, 2: 5, 3: 7, 5: 7, 24: 3, 29: 2}
for n in range(1, 30):
    its = []
    if n in MIRROR:
        frames = MIRROR[n]
        sym(f"level2_obj{n}", frames, None, [A(item_pic(n, f), -40, -40, 80, 80, frames=f) for f in range(1, frames + 1)])
        its.append(inst(f"obj{n}", f"level2_obj{n}"))
        sym(f"level2_stobj{n}", 1, None, its)
    elif n == 21:
        sym("level2_stobj21", 5, None, [A(item_pic(21, f), -40, -40, 80, 80, frames=f) for f in range(1, 6)])
    elif n == 13:
        sym("level2_stobj13", 6, None, [A(item_pic(13, f), -40, -40, 80, 80, frames=f) for f in range(1, 7)])
    elif n == 6:
        sym("level2_mini10", 1, None, [A(item_pic(10), -40, -40, 80, 80)])
        sym("level2_mini11", 1, None, [A(item_pic(11), -40, -40, 80, 80)])
        sym("level2_stobj6", 1, None, [A(item_pic(6), -40, -40, 80, 80),
                                      inst("thing10", "level2_mini10", -12, 8, scale=0.3, mouseEnabled=False),
                                      inst("thing11", "level2_mini11", 12, 8, scale=0.3, mouseEnabled=False)])
    elif n == 12:
        sym("level2_stobj12", 1, None, [A(item_pic(12), -40, -40, 80, 80),
                                       {"name": "txt1", "x": 4, "y": 14, "text": {"w": 34, "h": 24, "size": 18, "color": "#ffffff", "bold": True, "align": "right"}}])
    else:
        sym(f"level2_stobj{n}", 1, None, [A(item_pic(n), -40, -40, 80, 80)])

# --- scenes
SCENES = ["bg1", "zoom3", "zoom4", "zoom5", "zoom6", "zoom8", "zoom9", "zoom13", "zoom14", "zoom15", "zoom17", "zoom20",
          "zoom24", "zoom28", "zoom29", "zoom30", "zoom32", "zoom37", "zoom39", "zoom41", "zoom43", "zoom47", "zoom50"]
FRAME = {l: i + 1 for i, l in enumerate(SCENES)}
SCENE_ITEMS = {l: [] for l in SCENES}

def put(label, *objs):
    for o in objs:
        o = dict(o); o["frames"] = FRAME[label]; SCENE_ITEMS[label].append(o)

def bg(label, body):
    put(label, A(art(f"l2_bg_{label}", 1280, 768, body + vignette()), 0, 0, 1280, 768, hit="none"))

def over(label, name, body):
    # decoration drawn above the scene's instances (bars in front of things)
    put(label, A(art(name, 1280, 768, body), 0, 0, 1280, 768, hit="none"))

# ===== bg1: the entrance hall
b = room(window=(150, 70, 180, 200), sconces=[(470, 250), (1160, 260)], seed=1)
b += desk(70, 400)
b += bookshelf(580, 110)
b += [R(790, 150, 290, 480, lg("#120a22", "#06040c"), 0, None)]
b += [R(790, 460, 290, 170, lg("#24182e", "#100a16"), 0, None)]
b += doorway(880, 230, 100, 250, "#05030a")
b += pedestal(800, 440, 70, 140)
b += shelf(990, 335, 80)
b += pillar(735, 120, 55, 510) + pillar(1080, 120, 55, 510)
b += [P("M790 150 Q935 60 1080 150", "none", OUT, 30), P("M790 150 Q935 60 1080 150", "none", "#6a6a8a", 22)]
bg("bg1", b)
art("l2_chest_far", 200, 140, chest(0, 0, 200, 140, 0, lock=True))
art("l2_chest_far_open", 200, 140, chest(0, 0, 200, 140, 1, lock=False))
sym("level2_view1", 8, None, [A("l2_chest_far", 0, 0, 200, 140, frames=[1, 7], hit="none"),
                             A("l2_chest_far_open", 0, 0, 200, 140, frames=8, hit="none"),
                             zone("zss1", 30, 0, 140, 50, frames=8),
                             thing(2, 70, 40, 0.5, frames=8), thing(22, 130, 44, 0.42, frames=8)])
SYM["level2_view1"]["items"][2]["frames"] = 8
# the gate and its heads
for f, t in ((1, 0), (2, 0.35), (3, 0.7), (4, 1.0)):
    art(f"l2_gate_{f}", 400, 540, gate_bars(60, 60, 290, 470, t))
art("l2_head_plain", 80, 90, gargoyle(40, 50, 0.8))
for f, (eyes, mouth) in {1: (None, 0), 2: ("#3a7aff", 0), 3: ("#3a7aff", 0.5), 4: ("#3a7aff", 1)}.items():
    art(f"l2_head_{f}", 80, 90, gargoyle(40, 50, 0.8, eyes, mouth))
sym("level2_head", 4, None, [A(f"l2_head_{f}", 0, 0, 80, 90, frames=f, hit="none") for f in range(1, 5)])
sym("level2_place2", 4, None, [
    A("l2_gate_1", 0, 0, 400, 540, frames=1, hit="none"), A("l2_gate_2", 0, 0, 400, 540, frames=2, hit="none"),
    A("l2_gate_3", 0, 0, 400, 540, frames=3, hit="none"), A("l2_gate_4", 0, 0, 400, 540, frames=4, hit="none"),
    A("l2_head_plain", 0, 0, 80, 90, frames=[1, 3], hit="none"), A("l2_head_plain", 340, 0, 80, 90, frames=[1, 3], hit="none"),
    A(art("l2_gate_lock", 80, 90, padlock(40, 40, 1.3)), 165, 300, 80, 90, frames=[1, 3], hit="none"),
    ring("hitstobj2", 160, 290, 90, 100, frames=1),
    inst("head2", "level2_head", 0, 0, frames=4), inst("head1", "level2_head", 340, 0, frames=4),
    zone("zss2", -5, -5, 90, 100, frames=4), zone("zss3", 150, 410, 110, 100, frames=4)])
put("bg1", zone("hit1", 60, 380, 280, 230), zone("hit2", 350, 450, 220, 175), inst("view1", "level2_view1", 360, 470, mouseEnabled=False),
    zone("hit3", 572, 100, 166, 380),
    thing(6, 655, 300, 0.6, True), thing(16, 250, 392, 0.55, True), thing(5, 835, 415, 0.6, True),
    thing(7, 1012, 318, 0.34, True), thing(8, 1046, 318, 0.34, True),
    inst("man", "level2_man", 985, 330, scale=0.42, mouseEnabled=False, mouseChildren=False),
    inst("place2", "level2_place2", 730, 90),
    zone("hit4", 800, 170, 270, 200), zone("hit5", 872, 222, 116, 266), zone("hit6", 792, 372, 86, 222), zone("hit7", 984, 280, 92, 76),
    zone("hit8", 1065, 85, 90, 100),
    inst("next1", "level2_arrow_right", 1040, 640), inst("next2", "level2_arrow_left", 170, 640))
sym("level2_arrow_right", 1, None, [A(art("l2_arrow_right", 80, 56, arrow("right")), 0, 0, 80, 56)])
sym("level2_arrow_left", 1, None, [A(art("l2_arrow_left", 80, 56, arrow("left")), 0, 0, 80, 56)])

# ===== zoom3: the east corridor with the four ghost rooms
b = room(wall=("#2a2a5a", "#141430"), window=None, sconces=[(205, 130), (860, 130)], accent="#4a4a8a", seed=3)
b += [R(600, 480, 170, 16, lg("#8a5230", "#5a3018"), 3), R(615, 496, 14, 100, lg(WOOD, WOOD2), 2), R(741, 496, 14, 100, lg(WOOD, WOOD2), 2)]
bg("zoom3", b)
for k, col in ((9, "#3f8cff"), (10, "#36d67a"), (11, "#b05cff"), (12, "#ff7a3a")):
    nm = f"l2_ghostdoor_{k}"
    art(nm, 130, 330, [C(65, 60, 30, rg(col, col, 0.7, 0), None)] + door(5, 5, 120, 320, ("#4a3050", "#20142a"), col) +
        [C(65, 60, 16, col, OUT, 3, 0.9), C(65, 60, 7, "#ffffff", None, 0, 0.8)])
    sym(f"level2_ghostdoor{k}", 1, None, [A(nm, 0, 0, 130, 330)])
art("l2_altar_far", 150, 190, altar(10, 40, 130, 150))
art("l2_safe_far", 180, 150, safe(0, 0, 180, 150))
art("l2_safe_far_open", 180, 150, safe(0, 0, 180, 150, 1.0, 1.0))
art("l2_safe_far_inner", 180, 150, safe(0, 0, 180, 150, 1.0, 0.0))
sym("level2_view8", 5, None, [A("l2_altar_far", 0, 0, 150, 190, frames=[1, 4], hit="none"),
                             A(art("l2_altar_far_lit", 150, 190, [C(75, 60, 70, rg("#cff6ff", "#8ad8ff", 0.6, 0), None)] + altar(10, 40, 130, 150)), 0, 0, 150, 190, frames=5, hit="none")])
sym("level2_view9", 21, None, [A("l2_safe_far", 0, 0, 180, 150, frames=[1, 5], hit="none"),
                              A("l2_safe_far_inner", 0, 0, 180, 150, frames=[6, 20], hit="none"),
                              A("l2_safe_far_open", 0, 0, 180, 150, frames=21, hit="none"),
                              thing(1, 60, 100, 0.6, frames=21)])
put("zoom3", inst("zss9", "level2_ghostdoor9", 90, 170), inst("zss10", "level2_ghostdoor10", 240, 170),
    zone("zss7", 405, 365, 170, 220), inst("view8", "level2_view8", 415, 380, mouseEnabled=False),
    zone("zss8", 590, 150, 200, 170), inst("view9", "level2_view9", 600, 160, mouseEnabled=False),
    thing(24, 685, 448, 0.9),
    inst("zss11", "level2_ghostdoor11", 800, 170), inst("zss12", "level2_ghostdoor12", 950, 170))

# ===== zoom4: the west parlour
b = room(wall=("#3a1f3a", "#1a0e1c"), window=(520, 60, 200, 180), sconces=[(400, 200), (800, 200)], accent="#6a3a5a", seed=4)
b += coffin(420, 380, 380, 150)
bg("zoom4", b)
art("l2_dumb_far", 200, 300, dumbwaiter(20, 30, 110, 240)[0])
art("l2_dumb_far_up", 200, 300, dumbwaiter(20, 30, 110, 240, 1.0, True)[0])
sym("level2_view5", 4, None, [A("l2_dumb_far", 0, 0, 200, 300, frames=[1, 3], hit="none"), A("l2_dumb_far_up", 0, 0, 200, 300, frames=4, hit="none"),
                             thing(14, 75, 85, 0.6, frames=4)])
art("l2_clock_far", 150, 480, clock(10, 10, 130, 460))
art("l2_clock_far_run", 150, 480, clock(10, 10, 130, 460, 0.3, True, True))
sym("level2_view7", 10, None, [A("l2_clock_far", 0, 0, 150, 480, frames=[1, 9], hit="none"), A("l2_clock_far_run", 0, 0, 150, 480, frames=10, hit="none"),
                              thing(28, 75, 420, 0.5, frames=10)])
put("zoom4", zone("zss4", 100, 160, 230, 320), inst("view5", "level2_view5", 110, 170, mouseEnabled=False),
    zone("zss5", 400, 350, 420, 260), zone("zss6", 850, 100, 170, 500), inst("view7", "level2_view7", 860, 110, mouseEnabled=False))

# ===== zoom5: the desk drawer
b = [R(0, 0, 1280, 768, lg("#4a2a18", "#1e100a"), 0, None), R(160, 120, 960, 90, lg("#8a5230", "#5a3018"), 6),
     R(220, 260, 840, 380, lg("#6a3f24", "#3a2012"), 6), R(250, 290, 780, 320, "#1e0e08", 4, OUT, 3),
     R(300, 330, 300, 200, "#e8dcc0", 2, OUT, 2), R(560, 360, 280, 200, "#d8ccb0", 2, OUT, 2),
     C(640, 660, 18, lg("#e8b545", "#a8741e"), OUT, 3)] + candle_on(1000, 120, 1.6)
bg("zoom5", b)
put("zoom5", thing(16, 660, 450, 2.2))

# ===== zoom6: the chest (place1)
bg("zoom6", room(wall=("#3a2358", "#1c1236"), floor_y=560, window=None, sconces=[(150, 240), (1130, 240)], seed=6))
for f in range(1, 8):
    t = 0 if f == 1 else (f - 1) / 6
    art(f"l2_chest_{f}", 700, 460, chest(30, 60, 640, 380, t, lock=(f == 1)))
sym("level2_place1", 7, None, [A(f"l2_chest_{f}", 0, 0, 700, 460, frames=f, hit="none") for f in range(1, 8)] +
    [ring("hitstobj1", 290, 170, 120, 120, frames=1), thing(2, 250, 150, 1.6, frames=7), thing(22, 450, 160, 1.3, frames=7)])
put("zoom6", inst("place1", "level2_place1", 290, 150))

# ===== zoom8: inside the open chest
bg("zoom8", [R(0, 0, 1280, 768, lg("#2a140a", "#0e0604"), 0, None), R(120, 100, 1040, 560, lg("#4a2a16", "#1a0c06"), 10),
             R(170, 150, 940, 460, lg("#5a1a2a", "#2a0a14"), 8, OUT, 3), P("M170 150 L1110 150 L1060 200 L220 200z", "#3a0a18", None, 0, 0.7)])
put("zoom8", thing(2, 520, 400, 2.4), thing(22, 800, 420, 1.8))

# ===== zoom9: the bookshelf
b = [R(0, 0, 1280, 768, lg("#2a140a", "#0e0604"), 0, None)] + bookshelf(240, 40, 800, 680)
bg("zoom9", b)
put("zoom9", thing(6, 640, 350, 2.0))

# ===== zoom13: through the bars
b = [R(0, 0, 1280, 768, lg("#120a22", "#06040c"), 0, None), R(0, 500, 1280, 268, lg("#24182e", "#100a16"), 0, None)]
b += pedestal(360, 500, 140, 220) + shelf(640, 400, 240) + doorway(540, 160, 180, 340, "#05030a")
bg("zoom13", b)
put("zoom13", thing(5, 430, 470, 1.4, True), thing(7, 710, 372, 0.8, True), thing(8, 800, 372, 0.8, True))
over("zoom13", "l2_bars_close", gate_bars(-20, 0, 1320, 768, 0))

# ===== zoom14: the reliquary on its pedestal
b = [R(0, 0, 1280, 768, lg("#1e1430", "#0a0614"), 0, None)] + pedestal(470, 420, 340, 340) + candle_on(300, 420, 1.6) + candle_on(980, 420, 1.6)
bg("zoom14", b)
put("zoom14", thing(5, 640, 330, 2.6))

# ===== zoom15: the shelf with the glass eyes
b = [R(0, 0, 1280, 768, lg("#2a1a36", "#0e0818"), 0, None)] + shelf(280, 470, 720) + [R(280, 200, 720, 270, "#1a1024", 6, OUT, 3, 0.6)]
bg("zoom15", b)
put("zoom15", thing(7, 540, 400, 1.9), thing(8, 760, 400, 1.9))

# ===== zoom17: the alcove seen from the gate
b = [R(0, 0, 1280, 768, lg("#160e26", "#06040c"), 0, None), R(0, 520, 1280, 248, lg("#2a1e34", "#100a16"), 0, None)]
b += pedestal(330, 520, 140, 200) + shelf(720, 360, 260) + doorway(540, 150, 160, 370, "#05030a") + pillar(60, 60, 90, 640) + pillar(1120, 60, 90, 640)
bg("zoom17", b)
put("zoom17", thing(5, 400, 485, 1.5, True), thing(7, 800, 332, 0.9, True), thing(8, 890, 332, 0.9, True))

# ===== gargoyle close-ups: zoom20 (place3, head2) and zoom47 (place4, head1)
def head_room(label, seed):
    b = room(wall=("#2a2a48", "#12122a"), floor_y=600, sconces=[(140, 220)], accent="#4a4a6a", seed=seed)
    b += pillar(300, 60, 460, 700)
    bg(label, b)
for f, (eyes, mouth) in {1: (None, 0), 2: ("#3a7aff", 0), 3: ("#3a7aff", 0.5), 4: ("#3a7aff", 1)}.items():
    art(f"l2_gargoyle_{f}", 460, 420, gargoyle(230, 200, 4.0, eyes, mouth))
for k, (tnum, btn, coin) in {3: (3, "zs2", 17), 4: (4, "zs1", 23)}.items():
    sym(f"level2_place{k}", 4, None, [A(f"l2_gargoyle_{f}", 0, 0, 460, 420, frames=f, hit="none") for f in range(1, 5)] +
        [ring(f"hitstobj{tnum}", 120, 120, 220, 110, frames=1), ring(btn, 120, 240, 220, 120, "tap", frames=[2, 3]),
         thing(coin, 230, 300, 1.0, frames=4)])
head_room("zoom20", 20)
for f, missing in {1: [], 2: [0], 3: [0, 3], 4: [0, 1, 2, 3]}.items():
    art(f"l2_bricks_{f}", 220, 200, bricks(0, 0, 220, 200, missing))
sym("level2_threetap", 4, None, [A(f"l2_bricks_{f}", 0, 0, 220, 200, frames=f, hit="none") for f in range(1, 5)] +
    [ring("zs4", 20, 20, 180, 160, "tap", frames=[1, 3]), thing(18, 110, 100, 1.2, frames=4)])
put("zoom20", inst("place3", "level2_place3", 300, 80), inst("threetap", "level2_threetap", 830, 440))
head_room("zoom47", 47)
put("zoom47", inst("place4", "level2_place4", 300, 80))

# ===== zoom24: the dumbwaiter (place5)
bg("zoom24", room(wall=("#3a1f3a", "#1a0e1c"), floor_y=640, sconces=[(160, 220)], accent="#6a3a5a", seed=24))
for f, lift in ((1, 0), (2, 0.35), (3, 0.7), (4, 1.0)):
    body, _ = dumbwaiter(60, 60, 380, 440, lift, crank=(f > 1))
    art(f"l2_dumb_{f}", 620, 560, body)
_, tray = dumbwaiter(60, 60, 380, 440, 1.0, True)
sym("level2_place5", 4, None, [A(f"l2_dumb_{f}", 0, 0, 620, 560, frames=f, hit="none") for f in range(1, 5)] +
    [ring("hitstobj5", 470, 240, 100, 100, frames=1), thing(14, tray[0] + 180, tray[1] - 20, 1.6, frames=4)])
put("zoom24", inst("place5", "level2_place5", 330, 90))

# ===== zoom28: the coffin (place6)
bg("zoom28", room(wall=("#3a1f3a", "#1a0e1c"), floor_y=520, window=(900, 60, 220, 200), sconces=[(140, 220)], accent="#6a3a5a", seed=28))
for f in range(1, 6):
    art(f"l2_coffin_{f}", 880, 420, coffin(20, 40, 840, 300, (f - 1) / 4))
sym("level2_place6", 5, None, [A(f"l2_coffin_{f}", 0, 0, 880, 420, frames=f, hit="none") for f in range(1, 6)] +
    [ring("hitstobj6", 360, 150, 240, 120, frames=1)] +
    [thing(n, x, y, 1.0, frames=5) for (n, x, y) in ((20, 200, 200), (21, 320, 190), (3, 440, 200), (15, 560, 190), (26, 680, 200), (27, 560, 290))])
put("zoom28", inst("place6", "level2_place6", 200, 200))

# ===== zoom29: the spirit altar (place8) under the lamp (li)
bg("zoom29", room(wall=("#1f2a48", "#0c1224"), floor_y=600, sconces=[(150, 240), (1130, 240)], accent="#3a4a7a", seed=29))
art("l2_lamp_1", 160, 230, lamp(0, 20, 160, 200, False)); art("l2_lamp_2", 160, 230, lamp(0, 20, 160, 200, True))
sym("level2_li", 2, None, [A("l2_lamp_1", 0, 0, 160, 230, frames=1, hit="none"), A("l2_lamp_2", 0, 0, 160, 230, frames=2, hit="none")])
for f in range(1, 6):
    b = altar(40, 60, 360, 260)
    if f >= 2:
        b = b + [G(IT.flat(IT.item(21, 5 if f < 5 else 1)), 180, 10, 1.0)]
        for i in range(min(f - 1, 3) if f < 5 else 0):
            b.append(C(200 + (i - 1) * 40, 20 - i * 30 - f * 6, 14, rg("#e9fbff", "#7fe0ff", 1, 0), None))
    if f == 5: b = [C(220, 80, 200, rg("#cff6ff", "#8ad8ff", 0.45, 0), None)] + b
    art(f"l2_altar_{f}", 440, 330, b)
sym("level2_place8", 5, None, [A(f"l2_altar_{f}", 0, 0, 440, 330, frames=f, hit="none") for f in range(1, 6)] +
    [ring("hitstobj8", 150, 40, 140, 80, frames=1)])
put("zoom29", inst("li", "level2_li", 560, 0), inst("place8", "level2_place8", 420, 300))

# ===== zoom30: the safe (place9) and the rocking chair (the item-29 holder)
bg("zoom30", room(wall=("#2a2a48", "#12122a"), floor_y=610, sconces=[(120, 220)], accent="#4a4a6a", seed=30))
safe_frames = {1: (0, 0, False), 2: (0.25, 0, True), 3: (0.5, 0, True), 4: (0.75, 0, True), 5: (0.95, 0, True), 6: (1, 0, True),
               7: (1, 0, True), 11: (1, 0.15, True), 13: (1, 0.35, True), 15: (1, 0.55, True), 17: (1, 0.75, True), 19: (1, 0.95, True), 21: (1, 1, True)}
spans = {1: 1, 2: 2, 3: 3, 4: 4, 5: 5, 6: 6, 7: [7, 10], 11: [11, 12], 13: [13, 14], 15: [15, 16], 17: [17, 18], 19: [19, 20], 21: 21}
p9 = []
for f, (dt, it, dial) in safe_frames.items():
    nm = f"l2_safe_{f}"
    art(nm, 520, 500, safe(100, 30, 360, 440, dt, it, dial))
    p9.append(A(nm, 0, 0, 520, 500, frames=spans[f], hit="none"))
art("l2_safe_key", 120, 120, IT.key("#e0a84a", "#8a5a1a", "gear", 50, 2))
p9 += [ring("hitstobj9", 215, 150, 130, 130, frames=1), ring("hitstobj10", 220, 180, 120, 120, frames=6),
       A("l2_safe_key", 235, 190, 120, 120, frames=[7, 10], hit="none"), ring("zs11", 215, 170, 150, 150, "tap", frames=7),
       thing(1, 280, 260, 1.6, frames=21)]
sym("level2_place9", 21, None, p9)
art("l2_chair", 200, 300, rocking_chair(10, 40, 180, 220))
sym("level2_holder", 2, None, [A("l2_chair", 0, 0, 200, 300, hit="none"), thing(29, 100, 150, 1.1, frames=2)])
put("zoom30", inst("place9", "level2_place9", 340, 90), inst("holder", "level2_holder", 930, 320))

# ===== zoom32: the grandfather clock (place7)
bg("zoom32", room(wall=("#3a1f3a", "#1a0e1c"), floor_y=640, window=(120, 80, 200, 220), sconces=[(1050, 220)], accent="#6a3a5a", seed=32))
for f in range(1, 11):
    art(f"l2_clock_{f}", 320, 660, clock(20, 10, 280, 640, (f - 1) / 9, door_open=(f == 10), pendulum=(f > 1)))
sym("level2_place7", 10, None, [A(f"l2_clock_{f}", 0, 0, 320, 660, frames=f, hit="none") for f in range(1, 11)] +
    [ring("hitstobj7", 90, 260, 140, 150, frames=1), thing(28, 160, 600, 0.8, frames=10)])
put("zoom32", inst("place7", "level2_place7", 480, 30))

# ===== the four ghost rooms
ROOMS = {1: ("zoom37", "#3f8cff", ("#1a2a5a", "#0a1030"), (520, 500, 240, 110)),
         2: ("zoom39", "#36d67a", ("#1a3a2e", "#0a1a14"), (520, 500, 240, 110)),
         3: ("zoom41", "#b05cff", ("#2e1a4a", "#120a24"), (520, 500, 240, 110)),
         4: ("zoom43", "#ff7a3a", ("#4a241a", "#1e0c08"), (690, 360, 170, 170))}
for k, (label, col, wall, (dx, dy, dw, dh)) in ROOMS.items():
    b = room(wall=wall, floor_y=560, window=(160, 80, 160, 180) if k != 4 else None, sconces=[(1100, 240)], accent=col, seed=37 + k)
    if k == 1: b += rocking_chair(860, 330, 180, 200)
    if k == 2: b += bookshelf(900, 150, 200, 410)
    if k == 3: b += [E(980, 470, 130, 50, lg("#d6dbe6", "#8a93a8")), R(850, 420, 260, 60, lg("#e6eaf2", "#9aa2b8"), 20)]
    if k == 4: b += [R(150, 380, 300, 180, lg("#4a2a18", "#1e100a"), 6)] + [R(170 + i * 90, 330, 70, 50, "#6a4a3a", 4, OUT, 2) for i in range(3)]
    bg(label, b)
    spot = art(f"l2_spot_{k}", dw, dh, chalk_circle(dw / 2, dh / 2, dw * 0.42, dh * 0.4, col))
    sym(f"level2_spot{k}", 1, None, [A(spot, 0, 0, dw, dh, hit="ellipse")])
    # the ghost clip: frame 3 the candle waits on the spot, frame 4 holds gh
    gx, gy = dx + dw / 2 - 140, dy + dh / 2 - 420
    candle_pic = art(f"l2_spot_candle_{k}", 120, 160, [G(IT.flat(IT.candle(k + 2)), 0, 0, 1.5)])
    gh_items = []
    for f, op, s in ((2, 0.15, 0.6), (5, 0.35, 0.75), (9, 0.6, 0.9), (14, 0.85, 1.0), (20, 1.0, 1.0), (21, 0.6, 0.6), (22, 0.3, 0.3)):
        nm = f"l2_ghost{k}_{f}"
        art(nm, 280, 360, ghost(140, 170, 1.4 * s, col, op))
        span = {2: [2, 4], 5: [5, 8], 9: [9, 13], 14: [14, 19], 20: 20, 21: 21, 22: 22}[f]
        gh_items.append(A(nm, 0, 0, 280, 360, frames=span, hit="none"))
    gh_items.append(A(art(f"l2_ghost{k}_gone", 280, 360, [C(140, 200, 60, rg(col, col, 0.35, 0), None)] +
                          [C(140 + (i - 2) * 24, 200 + (i % 2) * 20, 4, "#ffffff", None, 0, 0.8) for i in range(5)]), 0, 0, 280, 360, frames=23, hit="none"))
    gh_items.append(ring(f"hitstobj{20 + k}", 60, 60, 160, 220, frames=20))
    # where the ghost went into the jar: still the same target, no longer marked
    gh_items.append(ring(f"hitstobj{20 + k}", 60, 60, 160, 220, frames=[21, 23], alpha=0))
    sym(f"level2_gh{k}", 23, None, gh_items)
    sym(f"level2_ghost{k}", 4, None, [A(candle_pic, 80, 330, 120, 160, frames=[3, 4], hit="none"), ring("zs17", 95, 310, 90, 90, "tap", frames=3),
                                      inst("gh", f"level2_gh{k}", 0, 0, frames=4)])
    put(label, inst(f"d{k}", f"level2_spot{k}", dx, dy), inst(f"ghost{k}", f"level2_ghost{k}", gx, gy))

# ===== zoom50: the automaton and the way out
b = room(wall=("#2a1a3a", "#100818"), floor_y=620, window=(1000, 90, 150, 200), sconces=[(560, 200)], accent="#5a3a7a", seed=50)
b += [R(620, 100, 320, 540, lg("#4a3020", "#2a1810"), 6)]
bg("zoom50", b)
art("l2_door_1", 300, 520, door(0, 0, 300, 520, ("#5a2a2a", "#2a1010"), "#e8b545"))
art("l2_door_2", 300, 520, door(0, 0, 300, 520, ("#5a2a2a", "#2a1010"), "#e8b545", 1.0))
sym("level2_door", 2, None, [A("l2_door_1", 0, 0, 300, 520, frames=1, hit="none"), A("l2_door_2", 0, 0, 300, 520, frames=2, hit="none")])
art("l2_chains", 300, 260, chains(20, 20, 260, 220))
sym("level2_sh", 1, None, [A("l2_chains", 0, 0, 300, 260, hit="none")])
poses = {}
for p in ("slump", "wake", "stand", "reach", "walk1", "walk2", "lift"):
    poses[p] = art(f"l2_man_{p}", 240, 500, automaton(60, 60, 1.6, p))
man = [A(poses["slump"], 0, 0, 240, 500, frames=1, hit="none"), A(poses["wake"], 0, 0, 240, 500, frames=[2, 20], hit="none"),
       A(poses["stand"], 0, 0, 240, 500, frames=[21, 40], hit="none"), A(poses["reach"], 0, 0, 240, 500, frames=[41, 50], hit="none")]
x = 0
for i, f in enumerate(range(51, 83, 4)):
    x += 38
    man.append(A(poses["walk1" if i % 2 == 0 else "walk2"], x, 0, 240, 500, frames=[f, f + 3], hit="none"))
man.append(A(poses["lift"], x + 20, 0, 240, 500, frames=[83, 89], hit="none"))
sym("level2_man", 89, None, man)
put("zoom50", inst("door", "level2_door", 630, 110), inst("sh", "level2_sh", 630, 250), inst("man", "level2_man", 200, 150))

# ===== close-up panels
def panel(k, content, single_frame_art=None):
    its = [{"symbol": "PanelFrame"}] + content + [inst(f"close{k}", "PanelClose", 352, -150), inst("fly", "PanelFly", 80, 125)]
    sym(f"level2_panel{k}", 1, None, its)

PX, PY, PW, PH = -140, -90, 440, 440
def objj(k, n, frames, extra):
    sym(f"level2_objj{k}", frames, None, [A(big_item(n, f, PW, PH), 0, 0, PW, PH, frames=f, hit="none") for f in range(1, frames + 1)] + extra)
    return inst("objj", f"level2_objj{k}", PX, PY)

# music box: keyhole on the front
panel(1, [objj(1, 1, 5, []), ring("hitstobj11", PX + 170, PY + 240, 100, 100)])
# casket: keyhole and gem socket; item 9 inside once open
panel(2, [objj(2, 2, 5, [thing(9, 220, 240, 2.2, frames=5)]), ring("hitstobj12", PX + 150, PY + 140, 140, 200)])
# the book: a tap on the clasp opens it; the heart-shaped hollow takes item 19
panel(3, [objj(3, 3, 7, [ring("zs12", 300, 150, 110, 120, "tap", frames=1), ring("hitstobj13", 240, 180, 140, 140, frames=2),
                         thing(12, 300, 250, 1.6, frames=7)])])
sym("level2_bigwatch", 1, None, [A(big_item(4, 1, PW, PH), 0, 0, PW, PH, hit="none")])
panel(4, [inst("objj", "level2_bigwatch", PX, PY)])
panel(5, [objj(5, 5, 7, [thing(13, 220, 290, 2.2, frames=7)]), ring("hitstobj14", PX + 40, PY + 120, 360, 140)])
sym("level2_bigpouch", 1, None, [A(big_item(6, 1, PW, PH), 0, 0, PW, PH, hit="none")])
panel(6, [inst("objj", "level2_bigpouch", PX, PY), thing(10, PX + 140, PY + 400, 1.4), thing(11, PX + 300, PY + 400, 1.4)])
panel(7, [objj(7, 24, 3, [thing(25, 220, 260, 2.0, frames=3)]), ring("hitstobj18", PX + 60, PY + 120, 320, 120)])
panel(8, [objj(8, 29, 2, [ring("zs113", 170, 240, 100, 100, "tap", frames=1), thing(19, 220, 280, 1.3, frames=2)])])

# ===== the level
items = []
for label in SCENES: items += SCENE_ITEMS[label]
items += [inst("back_btn", "BackButton", 24, 664), inst("panel_stop_mc", "InputBlocker", 0, 0),
          inst("storagedevice", "StorageDevice", 1172, 16)]
items += [inst(f"panel{k}", f"level2_panel{k}", 1900, -587, visible=False) for k in range(1, 9)]
items += [inst("stop_mc", "InputBlocker", 0, 0)]
sym("level2", len(SCENES), {l: FRAME[l] for l in SCENES}, items)

os.makedirs(f"{ROOT}/assets/art", exist_ok=True)
for name, text in ART.items():
    open(f"{ROOT}/assets/art/{name}.svg", "w").write(text)
lib = {"about": "Level 2: the haunted hall with its four ghost rooms. Scenes are the labelled frames of 'level2'.",
       "symbols": {"level2": SYM.pop("level2"), **dict(sorted(SYM.items()))}}
with open(f"{ROOT}/assets/library/level2.json", "w") as f:
    f.write(json.dumps(lib, indent=1) + "\n")
print(len(ART), "pictures,", len(lib["symbols"]), "symbols")
