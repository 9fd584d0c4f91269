# Level 2's items, 80 by 80, drawn as the objects they are.
from svg import *
import math

GOLD = "#e8b545"; GOLD2 = "#a8741e"; WOOD = "#7a4a2a"; WOOD2 = "#4a2a16"
IRON = "#5b6475"; IRON2 = "#2e3442"; SILVER = "#d6dbe6"; SILVER2 = "#8a93a8"

def key(col, col2, bow="ring", length=52, bits=2):
    # a key lying diagonally: bow top-left, bit bottom-right
    b = []
    shaft = P(f"M24 24 L{24+length*0.7:.0f} {24+length*0.7:.0f}", "none", OUT, 9)
    b.append(shaft)
    b.append(P(f"M24 24 L{24+length*0.7:.0f} {24+length*0.7:.0f}", "none", col, 5))
    ex, ey = 24 + length * 0.7, 24 + length * 0.7
    for i in range(bits):
        t = 0.55 + i * 0.2
        px, py = 24 + length * 0.7 * t, 24 + length * 0.7 * t
        b.append(P(f"M{px:.0f} {py:.0f} l8 -8 l5 5 l-8 8z", lg(col, col2), OUT, 2.5))
    if bow == "ring":
        b.append(C(20, 20, 13, lg(col, col2)))
        b.append(C(20, 20, 6, "#1d1430"))
    elif bow == "gear":
        teeth = "".join(f'<rect x="17" y="3" width="6" height="8" fill="{col}" stroke="{OUT}" stroke-width="2" transform="rotate({a} 20 20)"/>' for a in range(0, 360, 45))
        b.append(teeth)
        b.append(C(20, 20, 12, lg(col, col2)))
        b.append(C(20, 20, 4, "#1d1430"))
    elif bow == "heart":
        b.append(P("M20 34 C4 22 8 6 20 14 C32 6 36 22 20 34z", lg(col, col2)))
        b.append(C(20, 20, 3.5, "#1d1430"))
    elif bow == "trefoil":
        for (x, y) in ((20, 9), (10, 24), (30, 24)):
            b.append(C(x, y, 8, lg(col, col2)))
        b.append(C(20, 19, 5, "#1d1430"))
    return b

def gem(cx, cy, r, c1, c2):
    return [P(f"M{cx} {cy-r} L{cx+r} {cy-r*0.2} L{cx+r*0.6} {cy+r} L{cx-r*0.6} {cy+r} L{cx-r} {cy-r*0.2}z", lg(c1, c2)),
            P(f"M{cx-r*0.5} {cy-r*0.35} L{cx} {cy-r*0.75} L{cx+r*0.3} {cy-r*0.35}z", "#ffffff", None, 0, 0.7)]

def moonstone(c1, c2):
    return [E(40, 42, 22, 26, lg(c1, c2)), E(33, 32, 8, 10, "#ffffff", None, 0, 0.55),
            E(46, 52, 6, 5, "#ffffff", None, 0, 0.25)]

def eye(iris):
    return [C(40, 40, 27, lg("#ffffff", "#c9c3d8")), P("M20 30 q8 -4 12 2 M52 54 q8 2 10 -6", "none", "#c0394a", 1.5),
            C(46, 38, 13, lg(iris, "#1a2a4a")), C(47, 38, 6, "#0a0612"), C(42, 33, 3.5, "#ffffff", None, 0)]

def coin(emboss):
    b = [C(40, 40, 28, lg("#ffe38a", GOLD2)), C(40, 40, 21, "none", GOLD2, 2)]
    if emboss == "moon":
        b.append(P("M46 26 a15 15 0 1 0 0 28 a11 11 0 1 1 0 -28z", "#f7d46a", GOLD2, 2))
    else:
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = 14 if i % 2 == 0 else 6
            pts.append(f"{40+r*math.cos(a):.1f} {40+r*math.sin(a):.1f}")
        b.append(P("M" + " L".join(pts) + "z", "#f7d46a", GOLD2, 2))
    return b

def flame(cx, cy, s, c1, c2, glow=True):
    b = []
    if glow: b.append(C(cx, cy, 18 * s, rg(c1, c1, 0.6, 0), None, 0))
    b.append(P(f"M{cx} {cy-14*s} C{cx+8*s} {cy-4*s} {cx+7*s} {cy+6*s} {cx} {cy+7*s} C{cx-7*s} {cy+6*s} {cx-8*s} {cy-4*s} {cx} {cy-14*s}z", lg(c2, c1), OUT, 2))
    b.append(E(cx, cy + 2 * s, 2.5 * s, 4 * s, "#ffffff", None, 0, 0.8))
    return b

FLAMES = {2: ("#ff9a2e", "#fff2a0"), 3: ("#3f8cff", "#c9e4ff"), 4: ("#36d67a", "#d4ffe2"),
          5: ("#b05cff", "#f0d8ff"), 6: ("#ff5a2e", "#ffd2a0")}

def candle(frame):
    b = [E(40, 70, 24, 6, lg(GOLD, GOLD2)), R(27, 64, 26, 6, lg(GOLD, GOLD2), 2, OUT, 2.5),
         R(30, 28, 20, 38, lg("#fff8e8", "#d9cdb6", False), 3),
         P("M30 34 q4 6 0 12", "none", "#cdbfa4", 2), L(40, 28, 40, 21, OUT, 2.5)]
    if frame >= 2:
        c1, c2 = FLAMES[frame]
        b += flame(40, 16, 1.0, c1, c2)
    return b

def jar(wisps):
    b = [R(26, 10, 28, 8, lg("#9a6a3a", "#5a3a1e"), 3, OUT, 2.5),
         P("M24 20 h32 q6 4 6 14 v26 q0 12 -12 12 h-20 q-12 0 -12 -12 v-26 q0 -10 6 -14z", lg("#b6d0f0", "#5f7ca8"), OUT, 3, 0.85),
         P("M30 26 q-3 10 0 30", "none", "#ffffff", 3, 0.6)]
    spots = [(36, 52), (48, 44), (38, 36), (50, 58)]
    for i in range(wisps):
        x, y = spots[i]
        b.append(C(x, y, 8, rg("#e9fbff", "#7fe0ff", 1, 0), None, 0))
        b.append(C(x, y, 3.5, "#ffffff", None, 0))
    return b

def musicbox(state):
    # state 1 closed, 2..4 winding, 5 open
    b = [R(12, 38, 56, 30, lg("#8a4f2c", "#4e2914"), 4), R(12, 60, 56, 8, lg(GOLD, GOLD2), 2, OUT, 2),
         C(40, 52, 5, "#2a1810", GOLD2, 2)]
    if state < 5:
        b.append(R(10, 28, 60, 12, lg("#a8643a", "#6a3a1c"), 4))
        b.append(R(34, 30, 12, 6, lg(GOLD, GOLD2), 2, OUT, 2))
    else:
        b.append(P("M12 38 L20 10 L72 14 L68 38z", lg("#a8643a", "#6a3a1c")))
        b.append(P("M20 14 L66 17 L64 34 L18 34z", "#3a1f4e", None, 0, 0.8))
        b.append(C(40, 32, 4, "#ffd9f0", OUT, 2))
        b.append(P("M40 36 L34 46 h12z", "#ff9bd0", OUT, 2))
        b.append(P("M56 8 v10 a3 3 0 1 1 -2 -2", "none", "#ffe38a", 2.5))
        b.append(P("M62 4 v10 a3 3 0 1 1 -2 -2", "none", "#ffe38a", 2.5))
    if 2 <= state <= 4:
        b.append(G(windkey_small(), 70, 52, 0.5, (state - 2) * 60 - 30))
    return b

def windkey_small():
    return [P("M-4 -2 h-14 a9 9 0 1 1 0 -1 M4 -2 h14 a9 9 0 1 0 0 -1", lg("#ffe38a", GOLD2), OUT, 3), R(-4, -6, 8, 20, lg(GOLD, GOLD2), 2, OUT, 2.5)]

def windkey():
    return [R(36, 40, 8, 30, lg(GOLD, GOLD2), 2, OUT, 2.5),
            P("M40 42 C20 54 6 36 14 22 C22 10 36 22 40 38 C44 22 58 10 66 22 C74 36 60 54 40 42z", lg("#ffe38a", GOLD2)),
            C(26, 30, 4, "#1d1430"), C(54, 30, 4, "#1d1430")]

def casket(state):
    b = [R(10, 40, 60, 30, lg("#6a2a7a", "#3a1246"), 4)]
    for x in (10, 62):
        b.append(R(x, 40, 8, 30, lg(GOLD, GOLD2), 1, OUT, 2))
    if state <= 2:
        b.append(P("M8 42 Q40 14 72 42z", lg("#7e3a90", "#4a1a58")))
        b.append(gem(40, 30, 6, "#bfe6ff", "#4c7ab8") if state == 2 else [C(40, 30, 6, "#1d1430", GOLD2, 2)])
        b.append(R(34, 48, 12, 12, lg(GOLD, GOLD2), 2, OUT, 2))
        b.append(P("M40 51 v5", "none", "#1d1430", 3))
        if state == 2:
            b.append(P("M40 54 L58 72", "none", OUT, 6)); b.append(P("M40 54 L58 72", "none", GOLD, 3))
    else:
        b.append(P("M10 40 L18 12 L70 12 L70 40z", lg("#7e3a90", "#4a1a58")))
        b.append(R(16, 36, 48, 8, "#240a2c", None, 0))
    return [x for y in b for x in (y if isinstance(y, list) else [y])]

def book(state):
    if state == 1:
        return [R(14, 12, 50, 58, lg("#7a2a2a", "#3e1010"), 4), R(14, 12, 8, 58, "#2e0a0a", OUT, 2),
                R(58, 34, 14, 14, lg(GOLD, GOLD2), 2, OUT, 2.5), C(40, 40, 11, "none", GOLD, 2),
                P("M40 33 l3 6 l6 1 l-5 4 l2 6 l-6 -3 l-6 3 l2 -6 l-5 -4 l6 -1z", GOLD, None, 0)]
    b = [P("M6 18 L40 24 L74 18 L74 66 L40 72 L6 66z", lg("#7a2a2a", "#3e1010")),
         P("M10 21 L38 26 L38 68 L10 63z", "#f2e6c8", OUT, 2), P("M70 21 L42 26 L42 68 L70 63z", "#f2e6c8", OUT, 2)]
    if state == 2:
        b.append(P("M54 54 C40 44 44 32 54 38 C64 32 68 44 54 54z", "#8a6a4a", OUT, 2))
    elif state < 7:
        b.append(P("M54 54 C40 44 44 32 54 38 C64 32 68 44 54 54z", "#d0233f", OUT, 2))
    else:
        b.append(R(46, 34, 18, 22, "#3a2412", OUT, 2))
    for y in (34, 42, 50):
        b.append(L(14, y, 34, y + 3, "#b9a98a", 1.5))
    return b

def watch():
    return [L(40, 6, 40, 14, GOLD2, 4), C(40, 8, 5, "none", GOLD, 3), C(40, 44, 26, lg(GOLD, GOLD2)),
            C(40, 44, 20, "#f8f2e2", OUT, 2), L(40, 44, 40, 30, OUT, 2.5), L(40, 44, 50, 48, OUT, 2.5)]

def reliquary(state):
    b = [R(8, 36, 64, 34, lg("#6b4a8a", "#33204a"), 4)]
    if state < 7:
        b.append(R(6, 22, 68, 16, lg("#7e5ca0", "#45306a"), 4))
        # outlines: key, feather, bone, gem socket
        b.append(P("M14 30 h12 m-12 0 a3 3 0 1 1 0 .1", "none", "#c9b8ff" if state < 2 else GOLD, 2.5))
        b.append(P("M32 34 q4 -10 12 -10", "none", "#c9b8ff" if state < 5 else "#1a1a2a", 3 if state >= 5 else 2))
        b.append(P("M50 30 h10 m-12 -2 a2 2 0 1 0 2 4 m10 -4 a2 2 0 1 1 -2 4", "none", "#c9b8ff" if state < 6 else "#f2ead2", 2.5))
        b.append(C(40, 52, 7, "#1d1430", GOLD2, 2))
    else:
        b.append(P("M8 36 L14 8 L66 8 L72 36z", lg("#7e5ca0", "#45306a")))
        b.append(R(14, 34, 52, 8, "#1a0c24", None, 0))
        b.append(gem(40, 52, 6, "#bfe6ff", "#4c7ab8"))
    if state >= 6:
        b.append(gem(40, 52, 6, "#bfe6ff", "#4c7ab8") if state == 6 else [])
    out = []
    for y in b: out += (y if isinstance(y, list) else [y])
    return out

def pouch():
    return [P("M22 30 Q10 70 40 72 Q70 70 58 30z", lg("#8a2a5a", "#4a1030")),
            P("M24 30 Q40 22 56 30", "none", GOLD, 3), P("M34 26 L30 14 M46 26 L50 14", "none", GOLD, 2.5)]

def crowbar():
    return [P("M18 66 L60 18 q6 -6 12 0 q2 3 -2 6", "none", OUT, 10), P("M18 66 L60 18 q6 -6 12 0 q2 3 -2 6", "none", "#c43a2a", 6),
            P("M18 66 l-6 2 l2 -6", "none", OUT, 5)]

def pendulum():
    return [R(37, 4, 6, 50, lg(GOLD, GOLD2, False), 2, OUT, 2.5), C(40, 58, 16, lg("#ffe38a", GOLD2)),
            C(40, 58, 9, "none", GOLD2, 2), C(35, 53, 3, "#ffffff", None, 0, 0.7)]

def heart():
    return [P("M40 68 C8 46 12 14 40 28 C68 14 72 46 40 68z", lg("#ff4a6a", "#8a0a24")),
            P("M28 30 q-6 6 -2 14", "none", "#ffffff", 3, 0.6)]

def dial():
    teeth = "".join(f'<rect x="37" y="6" width="6" height="10" fill="{SILVER2}" stroke="{OUT}" stroke-width="2" transform="rotate({a} 40 40)"/>' for a in range(0, 360, 30))
    return [teeth, C(40, 40, 26, lg(SILVER, SILVER2)), C(40, 40, 16, lg("#3a4052", "#1e2230")),
            P("M40 18 v12", "none", "#ff6a4a", 4)]

def coffer(state):
    b = [R(10, 34, 60, 36, lg("#5a6a8a", "#2a3450"), 4)]
    if state < 3:
        b.append(R(8, 24, 64, 14, lg("#6a7a9a", "#3a4460"), 4))
        b.append(R(20, 28, 14, 4, "#0a0612", None, 0)); b.append(R(46, 28, 14, 4, "#0a0612", None, 0))
        if state == 2: b.append(E(27, 26, 7, 3, GOLD, OUT, 1.5))
        b.append(R(34, 46, 12, 12, lg(GOLD, GOLD2), 2, OUT, 2))
    else:
        b.append(P("M10 34 L16 6 L64 6 L70 34z", lg("#6a7a9a", "#3a4460")))
        b.append(R(16, 32, 48, 8, "#12182a", None, 0))
    return b

def crank():
    return [P("M18 62 L18 34 L58 34 L58 18", "none", OUT, 10), P("M18 62 L18 34 L58 34 L58 18", "none", IRON, 6),
            R(11, 56, 14, 18, lg("#8a5a2a", "#4a2a10"), 4, OUT, 2.5), R(53, 8, 10, 14, lg(SILVER, SILVER2), 2, OUT, 2.5)]

def feather():
    return [P("M16 70 C20 40 40 14 66 8 C62 30 44 54 16 70z", lg("#3a3a5a", "#101020")),
            P("M12 74 L56 20", "none", "#9aa0c0", 2), P("M30 50 l-8 -4 M38 40 l-8 -5 M46 30 l-7 -5", "none", "#6a6a90", 1.5)]

def bone():
    return [P("M22 58 L58 22", "none", OUT, 13), P("M22 58 L58 22", "none", "#f2ead2", 8),
            C(16, 56, 7, "#f2ead2"), C(24, 64, 7, "#f2ead2"), C(56, 16, 7, "#f2ead2"), C(64, 24, 7, "#f2ead2")]

def doll(state):
    b = [P("M24 74 L30 40 h20 L56 74z", lg("#e8a0c0", "#a05080")), C(40, 26, 14, lg("#fbf2ec", "#d8c8c0")),
         P("M26 22 Q28 8 40 10 Q52 8 54 22 Q48 14 40 16 Q32 14 26 22z", "#5a3a20", OUT, 2),
         C(35, 26, 2.5, "#1a2a4a", None, 0), C(45, 26, 2.5, "#1a2a4a", None, 0), P("M36 33 q4 3 8 0", "none", "#c0394a", 2),
         P("M48 18 l-5 8", "none", "#9a8a84", 1.2)]
    if state == 1:
        b.append(P("M35 48 C31 44 34 40 40 44 C46 40 49 44 45 48 L40 53z", "#fff0f5", OUT, 1.5))
    else:
        b.append(R(32, 44, 16, 14, "#3a1020", OUT, 2))
    return b

def item(n, state=1):
    if n == 1: return musicbox(state)
    if n == 2: return casket(state)
    if n == 3: return book(state)
    if n == 4: return watch()
    if n == 5: return reliquary(state)
    if n == 6: return pouch()
    if n == 7: return eye("#3a7aff")
    if n == 8: return eye("#2ab070")
    if n == 9: return key(IRON, IRON2, "trefoil", 64, 3)
    if n == 10: return moonstone("#e6f6ff", "#6aa0d8")
    if n == 11: return moonstone("#f2e6ff", "#9a7ad8")
    if n == 12: return key("#e0a84a", "#8a5a1a", "gear", 50, 2)
    if n == 13: return candle(state)
    if n == 14: return crowbar()
    if n == 15: return windkey()
    if n == 16: return key("#b06a3a", "#5a2e14", "ring", 54, 2)
    if n == 17: return coin("moon")
    if n == 18: return pendulum()
    if n == 19: return heart()
    if n == 20: return dial()
    if n == 21: return jar(state - 1)
    if n == 22: return key("#ffe38a", GOLD2, "heart", 40, 1)
    if n == 23: return coin("star")
    if n == 24: return coffer(state)
    if n == 25: return crank()
    if n == 26: return feather()
    if n == 27: return bone()
    if n == 28: return key(SILVER, SILVER2, "ring", 50, 2)
    if n == 29: return doll(state)
    raise ValueError(n)

def flat(b):
    out = []
    for y in b:
        if isinstance(y, list): out += flat(y)
        else: out.append(y)
    return out
