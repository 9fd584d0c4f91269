# Painted backgrounds and furniture for level 2: a haunted house at night.
from svg import *
import math, random

WALL1, WALL2 = "#3a2358", "#1c1236"
FLOOR1, FLOOR2 = "#2a1d30", "#120c18"
WOOD, WOOD2 = "#6a3f24", "#3a2012"

def room(wall=(WALL1, WALL2), floor_y=520, window=None, sconces=(), accent="#5a3a7a", seed=1):
    random.seed(seed)
    b = [R(0, 0, 1280, 768, lg(*wall), 0, None)]
    for x in range(0, 1280, 64):
        b.append(R(x + 28, 0, 8, floor_y, accent, 0, None, 0, 0.25))
        for y in range(40, floor_y - 120, 96):
            b.append(P(f"M{x+32} {y} l10 14 l-10 14 l-10 -14z", accent, None, 0, 0.35))
    # wainscot
    b.append(R(0, floor_y - 120, 1280, 120, lg("#4a2c3c", "#2a1624"), 0, OUT, 3))
    for x in range(20, 1280, 160):
        b.append(R(x, floor_y - 104, 130, 88, "none", 0, "#1c0e18", 3))
    b.append(R(0, floor_y - 128, 1280, 12, lg("#6a4050", "#3a2030"), 0, OUT, 2))
    # floor
    b.append(R(0, floor_y, 1280, 768 - floor_y, lg(FLOOR1, FLOOR2), 0, None))
    for i in range(-8, 9):
        b.append(L(640 + i * 40, floor_y, 640 + i * 160, 768, "#0a0610", 2, 0.7))
    for y in (floor_y + 40, floor_y + 100, floor_y + 180):
        b.append(L(0, y, 1280, y, "#0a0610", 1.5, 0.5))
    if window:
        wx, wy, ww, wh = window
        b.append(R(wx - 14, wy - 14, ww + 28, wh + 28, lg("#4a3020", "#2a1810"), 6))
        b.append(R(wx, wy, ww, wh, lg("#1a2a5e", "#0a1030"), 0, OUT, 3))
        b.append(C(wx + ww * 0.65, wy + wh * 0.32, min(ww, wh) * 0.18, rg("#fffbe8", "#dfe8ff", 1, 1), None))
        b.append(C(wx + ww * 0.65, wy + wh * 0.32, min(ww, wh) * 0.42, rg("#dfe8ff", "#dfe8ff", 0.35, 0), None))
        for i in range(6):
            b.append(C(wx + random.random() * ww, wy + random.random() * wh * 0.7, 1.6, "#ffffff", None, 0, 0.8))
        b.append(L(wx + ww / 2, wy, wx + ww / 2, wy + wh, OUT, 5))
        b.append(L(wx, wy + wh / 2, wx + ww, wy + wh / 2, OUT, 5))
        b.append(P(f"M{wx-30} {wy-20} q30 {wh*0.6} 10 {wh+40} h-20 v{-wh-60}z", lg("#6a1a3a", "#3a0a20"), OUT, 3))
        b.append(P(f"M{wx+ww+30} {wy-20} q-30 {wh*0.6} -10 {wh+40} h20 v{-wh-60}z", lg("#6a1a3a", "#3a0a20"), OUT, 3))
        # moonlight on the floor
        b.append(P(f"M{wx} {floor_y+10} L{wx+ww} {floor_y+10} L{wx+ww+120} {floor_y+150} L{wx+60} {floor_y+150}z", "#bcd0ff", None, 0, 0.08))
    for (sx, sy) in sconces:
        b += sconce(sx, sy)
    # cobweb in the top corners
    b.append(P("M0 0 L120 0 M0 0 L0 110 M0 0 L95 75 M30 0 Q28 22 0 28 M70 0 Q62 50 0 64 M0 95 Q50 70 110 0", "none", "#cfc6e8", 1.4, 0.35))
    b.append(P("M1280 0 L1160 0 M1280 0 L1280 110 M1280 0 L1185 75 M1250 0 Q1252 22 1280 28 M1210 0 Q1218 50 1280 64", "none", "#cfc6e8", 1.4, 0.35))
    return b

def vignette():
    return [R(0, 0, 1280, 768, rg("#000000", "#05020a", 0, 0.55), 0, None)]

def sconce(x, y):
    return [C(x, y - 30, 70, rg("#ffcf6a", "#ff9f3a", 0.35, 0), None),
            P(f"M{x-16} {y+10} h32 l-8 16 h-16z", lg("#e8b545", "#a8741e")), R(x - 6, y - 26, 12, 36, "#fff4dc", 2, OUT, 2.5),
            P(f"M{x} {y-46} q9 12 0 20 q-9 -8 0 -20z", lg("#fff2a0", "#ff9a2e"), OUT, 2)]

def candle_on(x, y, s=1):
    return [C(x, y - 30 * s, 46 * s, rg("#ffcf6a", "#ff9f3a", 0.4, 0), None),
            R(x - 7 * s, y - 22 * s, 14 * s, 30 * s, "#fff4dc", 2, OUT, 2.5),
            P(f"M{x} {y-40*s} q{8*s} {10*s} 0 {18*s} q{-8*s} {-8*s} 0 {-18*s}z", lg("#fff2a0", "#ff9a2e"), OUT, 2)]

def desk(x, y, w=260, h=200, drawer_open=False):
    b = [R(x, y, w, 24, lg("#8a5230", "#5a3018"), 4), R(x + 10, y + 24, w - 20, h - 24, lg(WOOD, WOOD2), 2),
         R(x + 24, y + 40, w - 48, 50, lg("#7a4a2a", "#4a2a16"), 3), C(x + w / 2, y + 65, 7, lg("#e8b545", "#a8741e"), OUT, 2.5),
         R(x + 24, y + 104, (w - 60) / 2, h - 120, lg("#7a4a2a", "#4a2a16"), 3), R(x + 36 + (w - 60) / 2, y + 104, (w - 60) / 2, h - 120, lg("#7a4a2a", "#4a2a16"), 3)]
    b += candle_on(x + 40, y, 0.9)
    b.append(R(x + w - 90, y - 30, 60, 30, lg("#d8cfb8", "#9a8f7a"), 2, OUT, 2))
    return b

def bookshelf(x, y, w=150, h=360):
    b = [R(x, y, w, h, lg(WOOD, WOOD2), 3)]
    cols = ["#7a2a2a", "#2a4a7a", "#4a6a2a", "#6a4a8a", "#8a6a2a", "#2a6a6a"]
    random.seed(x)
    for sy in range(y + 20, y + h - 40, 90):
        b.append(R(x + 8, sy + 70, w - 16, 10, lg("#8a5230", "#5a3018"), 1, OUT, 2))
        bx = x + 12
        while bx < x + w - 30:
            bw = random.randint(10, 18); bh = random.randint(40, 62)
            b.append(R(bx, sy + 70 - bh, bw, bh, random.choice(cols), 1, OUT, 2))
            bx += bw + 2
    return b

def pillar(x, y, w, h):
    return [R(x, y, w, h, lg("#6a6a8a", "#3a3a55", False), 2), R(x - 8, y - 10, w + 16, 20, lg("#7a7a9a", "#4a4a65"), 3),
            R(x - 8, y + h - 20, w + 16, 20, lg("#7a7a9a", "#4a4a65"), 3)] + [L(x + 10 + i * (w - 20) / 3, y + 20, x + 10 + i * (w - 20) / 3, y + h - 24, "#2a2a40", 2) for i in range(4)]

def gargoyle(cx, cy, s=1.0, eyes=None, mouth=0.0, coin=False):
    # a stone gargoyle head; eyes: None or (colour); mouth 0 shut .. 1 open
    b = [P(f"M{cx-38*s} {cy-10*s} L{cx-52*s} {cy-44*s} L{cx-22*s} {cy-30*s}z", lg("#8a8aa8", "#4a4a68"), OUT, 3),
         P(f"M{cx+38*s} {cy-10*s} L{cx+52*s} {cy-44*s} L{cx+22*s} {cy-30*s}z", lg("#8a8aa8", "#4a4a68"), OUT, 3),
         E(cx, cy, 42 * s, 38 * s, lg("#9a9ab8", "#55557a"))]
    for ex in (-16, 16):
        if eyes: b += [C(cx + ex * s, cy - 8 * s, 9 * s, lg("#ffffff", "#c9c3d8")), C(cx + ex * s + 2 * s, cy - 8 * s, 4.5 * s, eyes, OUT, 1.5)]
        else: b.append(C(cx + ex * s, cy - 8 * s, 9 * s, "#140c20", OUT, 3))
    b.append(P(f"M{cx-30*s} {cy-22*s} L{cx-6*s} {cy-14*s} M{cx+30*s} {cy-22*s} L{cx+6*s} {cy-14*s}", "none", OUT, 4 * s))
    b.append(E(cx, cy + 6 * s, 9 * s, 7 * s, lg("#7a7a98", "#45456a")))
    jaw = 6 + mouth * 26
    b.append(P(f"M{cx-24*s} {cy+16*s} Q{cx} {cy+(16+jaw)*s} {cx+24*s} {cy+16*s} Q{cx} {cy+22*s} {cx-24*s} {cy+16*s}z", "#1a0a14", OUT, 3))
    for tx in (-14, 0, 14):
        b.append(P(f"M{cx+(tx-4)*s} {cy+18*s} l{4*s} {8*s} l{4*s} {-8*s}z", "#f2ead2", OUT, 1.5))
    return b

def gate_bars(x, y, w, h, open_t=0.0):
    # iron double gate; open_t 0 shut .. 1 open (leaves fold to the sides)
    b = []
    leaf = w / 2 * (1 - 0.82 * open_t)
    for side in (0, 1):
        lx = x if side == 0 else x + w - leaf
        b.append(R(lx, y, leaf, 12, lg("#4a5068", "#22263a"), 2, OUT, 2.5))
        b.append(R(lx, y + h - 40, leaf, 12, lg("#4a5068", "#22263a"), 2, OUT, 2.5))
        n = max(2, int(leaf / 26))
        for i in range(n + 1):
            bx = lx + i * leaf / n
            b.append(L(bx, y, bx, y + h, OUT, 9)); b.append(L(bx, y, bx, y + h, "#4a5068", 5))
            b.append(P(f"M{bx-6} {y} l6 -16 l6 16z", "#4a5068", OUT, 2))
        b.append(P(f"M{lx+8} {y+h*0.45} q{leaf/2-8} -40 {leaf-16} 0", "none", "#4a5068", 5))
    return b

def padlock(cx, cy, s=1.0, col=("#5b6475", "#2e3442")):
    return [P(f"M{cx-14*s} {cy} v-16 a14 14 0 0 1 {28*s} 0 v16", "none", OUT, 9 * s), P(f"M{cx-14*s} {cy} v-16 a14 14 0 0 1 {28*s} 0 v16", "none", "#9aa2b8", 5 * s),
            R(cx - 22 * s, cy - 2 * s, 44 * s, 38 * s, lg(*col), 5 * s), C(cx, cy + 12 * s, 5 * s, "#0a0612", None), R(cx - 2 * s, cy + 14 * s, 4 * s, 12 * s, "#0a0612", 0, None)]

def doorway(x, y, w, h, col="#0a0612"):
    return [P(f"M{x} {y+h} V{y+w/2} A{w/2} {w/2} 0 0 1 {x+w} {y+w/2} V{y+h}z", col, OUT, 4),
            P(f"M{x-10} {y+h} V{y+w/2} A{w/2+10} {w/2+10} 0 0 1 {x+w+10} {y+w/2} V{y+h}", "none", "#6a6a8a", 8)]

def door(x, y, w, h, col=("#5a3a2a", "#2a1810"), accent="#e8b545", open_t=0.0):
    if open_t > 0:
        b = [R(x, y, w, h, lg("#0e1838", "#04060e"), 4)]
        b.append(C(x + w * 0.5, y + h * 0.3, w * 0.12, "#fffbe8", None)); b.append(C(x + w * 0.5, y + h * 0.3, w * 0.3, rg("#dfe8ff", "#dfe8ff", 0.4, 0), None))
        b.append(P(f"M{x} {y+h*0.78} Q{x+w/2} {y+h*0.7} {x+w} {y+h*0.78} V{y+h} H{x}z", "#142a1e", OUT, 2))
        b.append(P(f"M{x} {y} L{x-w*0.35} {y+30} L{x-w*0.35} {y+h+10} L{x} {y+h}z", lg(*col), OUT, 4))
        return b
    b = [R(x, y, w, h, lg(*col), 6), R(x + w * 0.12, y + h * 0.08, w * 0.76, h * 0.36, "none", 4, "#1a0c08", 3),
         R(x + w * 0.12, y + h * 0.52, w * 0.76, h * 0.4, "none", 4, "#1a0c08", 3),
         C(x + w * 0.82, y + h * 0.5, w * 0.06, lg(accent, "#6a4a1a"), OUT, 3), R(x + w * 0.79, y + h * 0.55, w * 0.06, w * 0.1, "#0a0612", 1, None)]
    return b

def pedestal(x, y, w, h):
    return [R(x, y, w, 16, lg("#7a7a9a", "#4a4a65"), 2), R(x + 10, y + 16, w - 20, h - 32, lg("#6a6a8a", "#3a3a55", False), 2),
            R(x - 4, y + h - 16, w + 8, 16, lg("#7a7a9a", "#4a4a65"), 2)]

def shelf(x, y, w):
    return [R(x, y, w, 12, lg("#8a5230", "#5a3018"), 2), P(f"M{x+10} {y+12} l10 22 l4 -22 M{x+w-10} {y+12} l-10 22 l-4 -22", lg(WOOD, WOOD2), OUT, 2.5)]

def chest(x, y, w, h, lid_t=0.0, lock=True):
    # lid_t 0 shut .. 1 fully open
    b = [R(x, y + h * 0.3, w, h * 0.7, lg("#7a4a2a", "#3a2010"), 6)]
    for fx in (0.08, 0.5, 0.92):
        b.append(R(x + w * fx - 8, y + h * 0.3, 16, h * 0.7, lg("#9aa2b8", "#4a5068"), 2, OUT, 2.5))
    if lid_t < 0.05:
        b.append(P(f"M{x-4} {y+h*0.32} Q{x+w/2} {y-h*0.12} {x+w+4} {y+h*0.32}z", lg("#8a5230", "#4a2814"), OUT, 3.5))
    else:
        lift = h * 0.55 * lid_t
        b.append(R(x + 8, y + h * 0.26, w - 16, h * 0.12, "#1a0c08", 2, None))
        b.append(P(f"M{x} {y+h*0.3} L{x+8} {y+h*0.3-lift} Q{x+w/2} {y+h*0.3-lift-h*0.3} {x+w-8} {y+h*0.3-lift} L{x+w} {y+h*0.3}z", lg("#8a5230", "#4a2814"), OUT, 3.5, 0.95))
        b.append(P(f"M{x+14} {y+h*0.3-2} L{x+18} {y+h*0.3-lift+10} H{x+w-18} L{x+w-14} {y+h*0.3-2}z", "#2a140a", OUT, 2))
    if lock:
        b += padlock(x + w / 2, y + h * 0.42, w / 500)
    return b

def coffin(x, y, w, h, lid_t=0.0):
    pts = lambda dx, dy, ww, hh: f"M{dx+ww*0.18} {dy} L{dx+ww*0.82} {dy} L{dx+ww} {dy+hh*0.35} L{dx+ww*0.9} {dy+hh} L{dx+ww*0.1} {dy+hh} L{dx} {dy+hh*0.35}z"
    b = [R(x + w * 0.1, y + h + 2, 18, 70, lg(WOOD, WOOD2), 2), R(x + w * 0.85, y + h + 2, 18, 70, lg(WOOD, WOOD2), 2),
         P(pts(x, y + 10, w, h), lg("#3a2420", "#1a0e0c"), OUT, 4), P(pts(x + 16, y + 22, w - 32, h - 24), "#2a0e1a", OUT, 2)]
    if lid_t < 0.99:
        off = w * 0.55 * lid_t
        b.append(P(pts(x + off, y - 6 - 10 * lid_t, w, h), lg("#5a3a2a", "#2a1810"), OUT, 4))
        b.append(P(f"M{x+off+w*0.5} {y+h*0.2} v{h*0.55} M{x+off+w*0.42} {y+h*0.38} h{w*0.16}", "none", "#c9a060", 6))
    return b

def clock(x, y, w, h, t=0.0, door_open=False, pendulum=False):
    b = [R(x, y + 60, w, h - 60, lg("#5a3020", "#2a140a"), 6), P(f"M{x-10} {y+70} L{x+w/2} {y} L{x+w+10} {y+70}z", lg("#6a3a24", "#3a1c0e"), OUT, 3.5),
         C(x + w / 2, y + 120, w * 0.36, lg("#f2ead2", "#c9bfa4")), C(x + w / 2, y + 120, w * 0.36, "none", "#a8741e", 5)]
    cx, cy, r = x + w / 2, y + 120, w * 0.36
    for i in range(12):
        a = i * math.pi / 6
        b.append(L(cx + (r - 12) * math.cos(a), cy + (r - 12) * math.sin(a), cx + (r - 4) * math.cos(a), cy + (r - 4) * math.sin(a), OUT, 3))
    ah = -math.pi / 2 + t * math.pi * 2; am = -math.pi / 2 + t * math.pi * 24
    b.append(L(cx, cy, cx + r * 0.5 * math.cos(ah), cy + r * 0.5 * math.sin(ah), OUT, 5))
    b.append(L(cx, cy, cx + r * 0.8 * math.cos(am), cy + r * 0.8 * math.sin(am), OUT, 3))
    # pendulum window
    wx, wy, ww, wh = x + w * 0.2, y + 220, w * 0.6, h - 330
    b.append(R(wx, wy, ww, wh, "#140a10", 4, OUT, 3))
    if pendulum:
        sw = math.sin(t * math.pi * 8) * 0.3
        px, py = wx + ww / 2 + math.sin(sw) * wh * 0.7, wy + math.cos(sw) * wh * 0.7
        b.append(L(wx + ww / 2, wy + 6, px, py, "#a8741e", 5)); b.append(C(px, py, ww * 0.22, lg("#ffe38a", "#a8741e")))
    else:
        b.append(L(wx + ww / 2 - 6, wy + 6, wx + ww / 2 + 6, wy + 6, "#a8741e", 4))
    # small door at the base
    dx, dy, dw, dh = x + w * 0.25, y + h - 100, w * 0.5, 80
    if door_open:
        b.append(R(dx, dy, dw, dh, "#0a0408", 3, OUT, 3)); b.append(P(f"M{dx} {dy} L{dx-dw*0.5} {dy+10} V{dy+dh+6} L{dx} {dy+dh}z", lg("#6a3a24", "#3a1c0e"), OUT, 3))
    else:
        b.append(R(dx, dy, dw, dh, lg("#6a3a24", "#3a1c0e"), 3)); b.append(C(dx + dw - 12, dy + dh / 2, 5, "#e8b545", OUT, 2))
    return b

def dumbwaiter(x, y, w, h, lift=0.0, crank=False, tray=False):
    b = [R(x - 16, y - 16, w + 32, h + 32, lg("#5a3a2a", "#2a1810"), 6), R(x, y, w, h, "#0a0608", 2, OUT, 3)]
    ropes_x = (x + w * 0.2, x + w * 0.8)
    for rx in ropes_x:
        b.append(L(rx, y, rx, y + h, "#a08060", 3))
    cy = y + h - (h * 0.75) * lift - 40
    b.append(R(x + 10, cy, w - 20, 40, lg("#7a4a2a", "#3a2010"), 3))
    b.append(R(x + 10, cy - 80, w - 20, 8, lg("#7a4a2a", "#3a2010"), 2, OUT, 2))
    # crank box at the side
    bx, by = x + w + 30, y + h * 0.45
    b.append(R(bx, by, 60, 60, lg("#6a6a8a", "#3a3a55"), 6)); b.append(C(bx + 30, by + 30, 10, "#0a0612", "#9aa2b8", 3))
    if crank:
        b.append(P(f"M{bx+30} {by+30} l40 -10 l0 -44", "none", OUT, 12)); b.append(P(f"M{bx+30} {by+30} l40 -10 l0 -44", "none", "#5b6475", 7))
        b.append(R(bx + 60, by - 40, 20, 30, lg("#8a5a2a", "#4a2a10"), 5, OUT, 2.5))
    return b, (x + 10, cy)

def safe(x, y, w, h, door_t=0.0, inner_t=0.0, dial=False, key=False):
    b = [R(x, y, w, h, lg("#4a5068", "#1e2232"), 8)]
    if door_t < 1:
        b.append(R(x + 16, y + 16, w - 32, h - 32, lg("#5b6478", "#2e3446"), 6))
        b.append(C(x + w * 0.5, y + h * 0.45, w * 0.14, "#0a0612" if not dial else lg("#d6dbe6", "#8a93a8"), OUT, 4))
        if dial: b.append(L(x + w * 0.5, y + h * 0.45 - w * 0.14, x + w * 0.5, y + h * 0.45 - w * 0.06, "#ff6a4a", 5))
        b.append(R(x + w * 0.7, y + h * 0.42, w * 0.16, 16, lg("#d6dbe6", "#8a93a8"), 4, OUT, 2.5))
        for hy in (0.2, 0.8):
            b.append(R(x + 6, y + h * hy - 16, 14, 32, lg("#9aa2b8", "#4a5068"), 3, OUT, 2))
        if door_t > 0:
            b.append(R(x + 16, y + 16, (w - 32) * door_t, h - 32, "#0a0612", 0, None, 0, 0.85))
        return b
    # outer door open: inner door with keyhole, swinging by inner_t
    b.append(R(x + 16, y + 16, w - 32, h - 32, "#140c18", 6, OUT, 3))
    if inner_t < 1:
        iw = (w - 64) * (1 - inner_t)
        b.append(R(x + 32, y + 32, iw, h - 64, lg("#8a7a5a", "#4a3e2a"), 4))
        if inner_t == 0:
            b.append(C(x + w * 0.5, y + h * 0.46, 16, "#0a0612", "#e0a84a", 4))
            b.append(R(x + w * 0.5 - 5, y + h * 0.46, 10, 26, "#0a0612", 2, None))
            if key:
                b.append(G([x2 for x2 in []], 0, 0))
    b.append(P(f"M{x+16} {y+16} L{x-w*0.25} {y+36} V{y+h-36} L{x+16} {y+h-16}z", lg("#5b6478", "#2e3446"), OUT, 4))
    return b

def altar(x, y, w, h):
    return [R(x, y + 40, w, h - 40, lg("#5a5a7a", "#2e2e48"), 4), R(x - 14, y + 20, w + 28, 26, lg("#7a7a9a", "#44445e"), 4),
            E(x + w / 2, y + 20, w * 0.22, 18, lg("#9a9ab8", "#55557a")), E(x + w / 2, y + 14, w * 0.16, 8, "#140c20", None)] + \
           [L(x + 30 + i * (w - 60) / 4, y + 60, x + 30 + i * (w - 60) / 4, y + h - 14, "#22223a", 3) for i in range(5)]

def lamp(x, y, w, h, lit):
    b = [L(x + w / 2, 0, x + w / 2, y + 20, "#3a3a4a", 4)]
    b.append(P(f"M{x+w*0.2} {y+30} h{w*0.6} l{w*0.1} {h*0.55} h{-w*0.8}z", lg("#5b6475", "#2e3442"), OUT, 3))
    glass = lg("#fff2a0", "#ffb84a") if lit else lg("#4a5a7a", "#22283a")
    b.append(P(f"M{x+w*0.25} {y+40} h{w*0.5} l{w*0.05} {h*0.42} h{-w*0.6}z", glass, OUT, 2))
    if lit:
        b.insert(0, C(x + w / 2, y + h * 0.4, w * 1.6, rg("#cff6ff", "#8ad8ff", 0.55, 0), None))
        for i in range(3):
            b.append(C(x + w * (0.35 + i * 0.15), y + h * 0.5, 6, "#ffffff", None, 0, 0.9))
    b.append(R(x + w * 0.05, y + h * 0.6, w * 0.9, 12, lg("#5b6475", "#2e3442"), 3, OUT, 2.5))
    return b

def rocking_chair(x, y, w, h):
    return [P(f"M{x} {y+h} Q{x+w/2} {y+h+30} {x+w} {y+h}", "none", OUT, 10), P(f"M{x} {y+h} Q{x+w/2} {y+h+30} {x+w} {y+h}", "none", WOOD, 6),
            R(x + w * 0.15, y, w * 0.14, h * 0.7, lg(WOOD, WOOD2), 3), R(x + w * 0.75, y + h * 0.35, w * 0.1, h * 0.55, lg(WOOD, WOOD2), 3),
            R(x + w * 0.1, y + h * 0.58, w * 0.8, 18, lg("#8a5230", "#5a3018"), 3), R(x + w * 0.17, y + h * 0.05, w * 0.1, h * 0.5, "#6a1a3a", 2, OUT, 2)]

def chalk_circle(cx, cy, rx, ry, glow="#c9e4ff"):
    b = [E(cx, cy, rx * 1.2, ry * 1.3, rg(glow, glow, 0.25, 0), None), E(cx, cy, rx, ry, "none", "#f2f2ff", 4, 0.9),
         E(cx, cy, rx * 0.78, ry * 0.78, "none", "#f2f2ff", 2.5, 0.8)]
    for i in range(8):
        a = i * math.pi / 4
        b.append(C(cx + rx * 0.89 * math.cos(a), cy + ry * 0.89 * math.sin(a), 5, "#f2f2ff", None, 0, 0.9))
    b.append(E(cx, cy, rx * 0.2, ry * 0.25, "#f2f2ff", None, 0, 0.25))
    return b

def ghost(cx, cy, s, col, op=1.0):
    body = (f"M{cx-40*s} {cy+70*s} Q{cx-50*s} {cy-20*s} {cx} {cy-70*s} Q{cx+50*s} {cy-20*s} {cx+40*s} {cy+70*s} "
            f"q{-10*s} {-14*s} {-20*s} 0 q{-10*s} {-14*s} {-20*s} 0 q{-10*s} {-14*s} {-20*s} 0 q{-10*s} {-14*s} {-20*s} 0z")
    return [G([C(cx, cy, 110 * s, rg(col, col, 0.45, 0), None), P(body, lg("#ffffff", col), OUT, 3, 0.92),
               E(cx - 14 * s, cy - 20 * s, 8 * s, 11 * s, "#1a1030", None), E(cx + 14 * s, cy - 20 * s, 8 * s, 11 * s, "#1a1030", None),
               E(cx, cy + 8 * s, 7 * s, 10 * s, "#1a1030", None),
               P(f"M{cx-40*s} {cy+10*s} q{-26*s} {-10*s} {-34*s} {-30*s} M{cx+40*s} {cy+10*s} q{26*s} {-10*s} {34*s} {-30*s}", "none", "#ffffff", 8 * s, 0.9)], op=op)]

def automaton(x, y, s, pose):
    # a clockwork butler: pose 'slump', 'wake', 'stand', 'reach', 'walk1', 'walk2', 'lift'
    b = []
    head_dy = 22 if pose == "slump" else 0
    cx = x + 60 * s
    legs = {"walk1": (-14, 14), "walk2": (14, -14)}.get(pose, (0, 0))
    for i, dx in enumerate((-16, 16)):
        lx = cx + dx * s + legs[i] * s
        b.append(R(lx - 9 * s, y + 160 * s, 18 * s, 90 * s, lg("#3a3a5a", "#1a1a2a"), 4 * s))
        b.append(E(lx, y + 252 * s, 16 * s, 8 * s, "#0a0612"))
    b.append(P(f"M{cx-40*s} {y+60*s} h{80*s} l{-6*s} {110*s} h{-68*s}z", lg("#2a2a4a", "#121224"), OUT, 3))
    b.append(P(f"M{cx-12*s} {y+60*s} l{12*s} {40*s} l{12*s} {-40*s}z", "#f2ead2", OUT, 2))
    b.append(P(f"M{cx-6*s} {y+64*s} h{12*s} l{-6*s} {8*s}z", "#c0394a", OUT, 1.5))
    b.append(C(cx + 20 * s, y + 110 * s, 12 * s, lg("#e8b545", "#a8741e"), OUT, 2))  # winding gear on the chest
    arm = {"slump": (40, 40), "wake": (30, 30), "stand": (20, 20), "reach": (20, -70), "walk1": (20, -40), "walk2": (20, -40), "lift": (-60, -60)}[pose]
    for sgn, ang in ((-1, arm[0]), (1, arm[1])):
        ax, ay = cx + sgn * 40 * s, y + 66 * s
        ex = ax + sgn * math.sin(math.radians(abs(ang))) * 70 * s * (1 if ang >= 0 else 1)
        ey = ay + math.cos(math.radians(ang)) * 70 * s
        if ang < 0: ex, ey = ax + sgn * 20 * s, ay - math.sin(math.radians(-ang)) * 60 * s + 10 * s
        b.append(L(ax, ay, ex, ey, OUT, 16 * s)); b.append(L(ax, ay, ex, ey, "#2a2a4a", 11 * s))
        b.append(C(ex, ey, 9 * s, "#f2ead2", OUT, 2))
    hx, hy = cx, y + 30 * s + head_dy * s
    b.append(R(hx - 6 * s, hy + 18 * s, 12 * s, 16 * s, "#9aa2b8", 2, OUT, 2))
    b.append(E(hx, hy, 26 * s, 30 * s, lg("#d6dbe6", "#8a93a8")))
    lit = pose != "slump"
    for ex in (-10, 10):
        b.append(C(hx + ex * s, hy - 4 * s, 6 * s, "#ffcf6a" if lit else "#2a2a3a", OUT, 2))
    b.append(R(hx - 10 * s, hy + 12 * s, 20 * s, 4 * s, "#2a2a3a", 1, None))
    b.append(R(hx - 24 * s, hy - 34 * s, 48 * s, 8 * s, "#1a1a2a", 2, OUT, 2)); b.append(R(hx - 16 * s, hy - 62 * s, 32 * s, 30 * s, "#1a1a2a", 3, OUT, 2))
    return b

def chains(x, y, w, h):
    b = []
    for (x1, y1, x2, y2) in ((x, y, x + w, y + h), (x + w, y, x, y + h)):
        n = 14
        for i in range(n):
            t = i / n
            cx, cy = x1 + (x2 - x1) * t, y1 + (y2 - y1) * t
            ang = math.degrees(math.atan2(y2 - y1, x2 - x1))
            b.append(f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="14" ry="8" fill="none" stroke="{OUT}" stroke-width="7" transform="rotate({ang:.0f} {cx:.1f} {cy:.1f})"/>')
            b.append(f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="14" ry="8" fill="none" stroke="#8a93a8" stroke-width="4" transform="rotate({ang:.0f} {cx:.1f} {cy:.1f})"/>')
    b += padlock(x + w / 2, y + h / 2 - 10, 1.2)
    return b

def bricks(x, y, w, h, missing):
    b = [R(x, y, w, h, "#140c10", 2, OUT, 3)]
    rows = [(0, 0), (1, 0), (0, 1), (1, 1)]
    bw, bh = w / 2, h / 2
    for i, (cx, cy) in enumerate(rows):
        if i < 4 - 0 and i in missing: continue
        b.append(R(x + cx * bw + 2, y + cy * bh + 2, bw - 4, bh - 4, lg("#7a5a5a", "#4a3030"), 3, OUT, 2.5))
    return b

def arrow(direction):
    d = "M8 28 L44 4 V18 H72 V38 H44 V52z" if direction == "left" else "M72 28 L36 4 V18 H8 V38 H36 V52z"
    return [P(d, lg("#ffe7a8", "#e0a040"), OUT, 4), P(d, "none", "#fff6d8", 1.5, 0.6)]
