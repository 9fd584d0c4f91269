# Draws the shell's pictures (assets/art/shell_*.svg, ui_*.svg): run it after changing a picture here.
import math, random, os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")
INK = "#140a1e"  # the dark outline

_files = {}


def svg(name, w, h, body, defs=""):
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'<defs>{defs}</defs>\n{body}\n</svg>\n')
    _files[name] = text
    return name


def write_all():
    os.makedirs(OUT, exist_ok=True)
    for n, t in _files.items():
        with open(os.path.join(OUT, n + ".svg"), "w") as f:
            f.write(t)


def lin(id, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, a in [(st + (None,))[:3] for st in stops])
    return f'<linearGradient id="{id}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rad(id, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, a in [(st + (None,))[:3] for st in stops])
    f = f' fx="{fx}" fy="{fy}"' if fx is not None else ""
    return f'<radialGradient id="{id}" cx="{cx}" cy="{cy}" r="{r}"{f}>{s}</radialGradient>'


def blur(id, sd):
    return (f'<filter id="{id}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{sd}"/></filter>')


def stars(rng, n, w, h, maxy):
    out = []
    for _ in range(n):
        x, y = rng.uniform(0, w), rng.uniform(0, maxy) ** 1.0
        r = rng.choice([0.8, 1.0, 1.2, 1.6, 2.2])
        a = rng.uniform(0.35, 0.95)
        out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r}" fill="#fff6d8" opacity="{a:.2f}"/>')
    return "".join(out)


def moon(cx, cy, r, idp):
    defs = (rad(idp + "mg", [(0, "#fff7d6", 0.55), (0.45, "#f3d98a", 0.18), (1, "#f3d98a", 0)]) +
            rad(idp + "mf", [(0, "#fffbea"), (0.7, "#f6e7b0"), (1, "#e2c981")], cx=0.4, cy=0.38, r=0.7))
    body = (f'<circle cx="{cx}" cy="{cy}" r="{r * 3.2}" fill="url(#{idp}mg)"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#{idp}mf)" stroke="#cdb06a" stroke-width="2"/>'
            f'<circle cx="{cx - r * 0.3}" cy="{cy + r * 0.2}" r="{r * 0.16}" fill="#e0c47c" opacity="0.6"/>'
            f'<circle cx="{cx + r * 0.28}" cy="{cy - r * 0.25}" r="{r * 0.11}" fill="#e0c47c" opacity="0.55"/>'
            f'<circle cx="{cx + r * 0.15}" cy="{cy + r * 0.42}" r="{r * 0.08}" fill="#e0c47c" opacity="0.5"/>')
    return defs, body


def bat(x, y, s):
    return (f'<path transform="translate({x},{y}) scale({s})" fill="{INK}" d="M0,0 C-6,-8 -14,-10 -22,-6 '
            f'C-18,-4 -17,0 -18,3 C-14,0 -10,1 -8,5 C-6,2 -3,2 0,4 C3,2 6,2 8,5 C10,1 14,0 18,3 C17,0 18,-4 22,-6 '
            f'C14,-10 6,-8 0,0 Z"/>')


def tree(x, y, s, rng, color=INK):
    # a bare, crooked tree: trunk and forked branches
    parts = [f'<g transform="translate({x},{y}) scale({s})" stroke="{color}" stroke-linecap="round" fill="none">']
    parts.append('<path d="M0,0 C4,-40 -6,-80 2,-130" stroke-width="16"/>')

    def branch(x0, y0, ang, ln, wd, depth):
        if depth == 0 or ln < 6:
            return
        x1 = x0 + math.cos(ang) * ln
        y1 = y0 + math.sin(ang) * ln
        mx = (x0 + x1) / 2 + rng.uniform(-6, 6)
        my = (y0 + y1) / 2 + rng.uniform(-6, 6)
        parts.append(f'<path d="M{x0:.1f},{y0:.1f} Q{mx:.1f},{my:.1f} {x1:.1f},{y1:.1f}" stroke-width="{wd:.1f}"/>')
        for d in (-0.5, 0.45):
            branch(x1, y1, ang + d + rng.uniform(-0.2, 0.2), ln * rng.uniform(0.6, 0.75), wd * 0.62, depth - 1)

    branch(2, -128, -math.pi / 2 - 0.5, 50, 9, 4)
    branch(2, -128, -math.pi / 2 + 0.55, 55, 9, 4)
    branch(0, -80, -math.pi / 2 - 1.1, 40, 6, 3)
    parts.append("</g>")
    return "".join(parts)


def window(x, y, w, h, lit=True, arch=True):
    fill = "url(#winlit)" if lit else "#1d1030"
    top = f'M{x},{y + h} L{x},{y + w / 2} A{w / 2},{w / 2} 0 0 1 {x + w},{y + w / 2} L{x + w},{y + h} Z' if arch else \
        f'M{x},{y} h{w} v{h} h{-w} Z'
    s = f'<path d="{top}" fill="{fill}" stroke="{INK}" stroke-width="3"/>'
    s += f'<path d="M{x + w / 2},{y + (w / 2 if arch else 0) * 0.3} V{y + h} M{x},{y + h * 0.58} H{x + w}" stroke="{INK}" stroke-width="2.5"/>'
    if lit:
        s += f'<ellipse cx="{x + w / 2}" cy="{y + h / 2}" rx="{w * 1.3}" ry="{h * 0.95}" fill="url(#winglow)"/>'
    return s


def house(x, y, s, lit=True):
    # The haunted house: main block, tower, gables, a crooked porch and lit windows.
    b = [f'<g transform="translate({x},{y}) scale({s})">']
    body = "#241538"
    roof = "#150c24"
    b.append(f'<path d="M-190,0 V-170 H190 V0 Z" fill="{body}" stroke="{INK}" stroke-width="5"/>')
    b.append(f'<path d="M-215,-165 L-120,-265 L-25,-165 Z" fill="{roof}" stroke="{INK}" stroke-width="5"/>')
    b.append(f'<path d="M-40,-165 L70,-280 L215,-165 Z" fill="{roof}" stroke="{INK}" stroke-width="5"/>')
    b.append(f'<path d="M120,-200 V-330 H185 V-200 Z" fill="{body}" stroke="{INK}" stroke-width="5"/>')
    b.append(f'<path d="M108,-325 L152,-410 L197,-325 Z" fill="{roof}" stroke="{INK}" stroke-width="5"/>')
    b.append(f'<path d="M152,-410 V-440" stroke="{INK}" stroke-width="5"/>')
    b.append(f'<path d="M-150,-265 V-300 H-120 V-250" fill="{roof}" stroke="{INK}" stroke-width="4"/>')
    # boards and shingles
    for i in range(6):
        b.append(f'<path d="M-190,{-20 - i * 28} H190" stroke="#1a0f2a" stroke-width="2" opacity="0.7"/>')
    b.append(window(-160, -140, 44, 70, lit))
    b.append(window(-90, -140, 44, 70, False))
    b.append(window(55, -140, 44, 70, lit))
    b.append(window(125, -140, 44, 70, lit))
    b.append(window(-142, -235, 40, 52, lit))
    b.append(window(50, -240, 40, 56, False))
    b.append(window(133, -300, 38, 56, lit))
    # the front door, slightly glowing
    b.append(f'<path d="M-28,0 V-75 A28,28 0 0 1 28,-75 V0 Z" fill="#3b1f12" stroke="{INK}" stroke-width="4"/>')
    b.append(f'<circle cx="16" cy="-38" r="4" fill="#f2c25a"/>')
    b.append(f'<path d="M-60,0 V-95 H60 V0" fill="none" stroke="{INK}" stroke-width="5"/>')
    b.append(f'<path d="M-70,-95 H70 L58,-110 H-58 Z" fill="{roof}" stroke="{INK}" stroke-width="4"/>')
    b.append("</g>")
    return "".join(b)


HOUSE_DEFS = (rad("winglow", [(0, "#ffcf6b", 0.45), (1, "#ffcf6b", 0)]) +
              lin("winlit", [(0, "#ffe7a0"), (1, "#f0a43a")]))


def sky(w, h, idp, top="#070720", mid="#1c1248", low="#47286a"):
    return lin(idp, [(0, top), (0.55, mid), (1, low)]), f'<rect width="{w}" height="{h}" fill="url(#{idp})"/>'


def fog(rng, w, y, n=7):
    s = ""
    for i in range(n):
        cx = rng.uniform(0, w)
        s += f'<ellipse cx="{cx:.0f}" cy="{y + rng.uniform(-20, 20):.0f}" rx="{rng.uniform(160, 320):.0f}" ry="{rng.uniform(18, 34):.0f}" fill="#c9b8ff" opacity="0.05"/>'
    return s


# ---------------------------------------------------------------- backgrounds

def bg_title():
    rng = random.Random(3)
    d1, sk = sky(1280, 768, "sky")
    d2, mo = moon(1040, 150, 70, "t")
    defs = d1 + d2 + HOUSE_DEFS + lin("hill", [(0, "#1b1030"), (1, "#0c0618")])
    b = sk + stars(rng, 140, 1280, 768, 430) + mo
    b += f'<path d="M0,560 C220,520 360,470 640,480 C900,488 1060,530 1280,520 V768 H0 Z" fill="#150b28"/>'
    b += house(640, 520, 0.95)
    b += tree(130, 640, 1.6, rng) + tree(1160, 650, 1.3, rng)
    b += f'<path d="M0,600 C300,570 500,540 640,540 C820,540 1000,585 1280,590 V768 H0 Z" fill="url(#hill)" stroke="{INK}" stroke-width="3"/>'
    # path to the door
    b += f'<path d="M610,540 C600,600 560,680 520,768 H760 C720,680 680,600 670,540 Z" fill="#2a1a3a" opacity="0.9"/>'
    # fence
    for i in range(18):
        x = 40 + i * 30
        if 470 < x < 820: continue
        b += f'<path d="M{x},{640 - (i % 3) * 3} v-56 l7,-12 l7,12 v56 Z" fill="#0e0719" stroke="{INK}" stroke-width="2"/>'
    for i in range(16):
        x = 830 + i * 30
        b += f'<path d="M{x},{650 - (i % 2) * 4} v-56 l7,-12 l7,12 v56 Z" fill="#0e0719" stroke="{INK}" stroke-width="2"/>'
    b += f'<path d="M30,612 H470 M30,632 H470 M825,620 H1280 M825,640 H1280" stroke="#0e0719" stroke-width="5"/>'
    b += fog(rng, 1280, 660, 5)
    b += bat(300, 220, 1.4) + bat(370, 180, 1.0) + bat(880, 260, 1.2) + bat(950, 90, 0.8)
    # pumpkins by the path
    for x, s in ((470, 1.0), (820, 0.85)):
        b += (f'<g transform="translate({x},690) scale({s})"><ellipse cx="0" cy="0" rx="34" ry="26" fill="#d8741e" stroke="{INK}" stroke-width="3"/>'
              f'<path d="M-12,-24 C-16,0 -16,10 -12,24 M12,-24 C16,0 16,10 12,24" stroke="#9c4a10" stroke-width="3" fill="none"/>'
              f'<path d="M-2,-26 l2,-12 l6,2 l-3,10" fill="#3a6b22" stroke="{INK}" stroke-width="2"/>'
              f'<path d="M-16,-6 l6,-6 l6,6 Z M4,-6 l6,-6 l6,6 Z M-14,8 q14,10 28,0 l-6,6 l-5,-4 l-6,4 l-5,-4 Z" fill="#ffd66e"/></g>')
    return svg("shell_bg_title", 1280, 768, b, defs)


def bg_loading():
    rng = random.Random(7)
    d1, sk = sky(1280, 768, "sky", "#05051a", "#140d38", "#2c1a4e")
    d2, mo = moon(640, 250, 110, "l")
    defs = d1 + d2 + HOUSE_DEFS
    b = sk + stars(rng, 160, 1280, 768, 560) + mo
    b += f'<path d="M0,640 C300,600 500,610 640,600 C820,592 1000,620 1280,610 V768 H0 Z" fill="#0e0719" stroke="{INK}" stroke-width="3"/>'
    b += tree(170, 660, 1.3, rng) + tree(1110, 650, 1.5, rng)
    b += fog(rng, 1280, 640, 8)
    b += bat(420, 160, 1.2) + bat(840, 130, 1.0) + bat(900, 200, 0.7)
    return svg("shell_bg_loading", 1280, 768, b, defs)


def wallpaper_defs():
    return ('<pattern id="wp" width="80" height="80" patternUnits="userSpaceOnUse">'
            '<rect width="80" height="80" fill="#2b1742"/>'
            '<path d="M40,8 C52,22 52,34 40,46 C28,34 28,22 40,8 Z M0,48 C12,62 12,74 0,86 M80,48 C68,62 68,74 80,86" fill="#342050" />'
            '<circle cx="40" cy="62" r="3" fill="#3d2660"/><circle cx="0" cy="22" r="3" fill="#3d2660"/><circle cx="80" cy="22" r="3" fill="#3d2660"/>'
            '</pattern>' +
            lin("floor", [(0, "#3a2114"), (1, "#1c0f09")]) +
            rad("candlelight", [(0, "#ffcf6b", 0.42), (1, "#ffcf6b", 0)]) +
            lin("wainscot", [(0, "#2a160c"), (1, "#160b06")]) +
            rad("vign", [(0.55, "#000000", 0), (1, "#05020a", 0.75)], r=0.75))


def sconce(x, y):
    return (f'<ellipse cx="{x}" cy="{y - 10}" rx="120" ry="140" fill="url(#candlelight)"/>'
            f'<path d="M{x - 22},{y + 40} Q{x},{y + 60} {x + 22},{y + 40} L{x + 8},{y + 30} H{x - 8} Z" fill="#8a6a2a" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="{x - 4}" y="{y + 10}" width="8" height="24" fill="#8a6a2a" stroke="{INK}" stroke-width="2"/>'
            f'<rect x="{x - 9}" y="{y - 26}" width="18" height="40" rx="3" fill="#efe2c4" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M{x},{y - 52} C{x + 9},{y - 40} {x + 7},{y - 30} {x},{y - 27} C{x - 7},{y - 30} {x - 9},{y - 40} {x},{y - 52} Z" fill="#ffc93f" stroke="#e0781e" stroke-width="2"/>')


def bg_levels():
    defs = wallpaper_defs()
    b = '<rect width="1280" height="768" fill="url(#wp)"/>'
    b += '<rect y="560" width="1280" height="208" fill="url(#floor)"/>'
    for i in range(9):
        b += f'<path d="M{i * 160 - 40},768 L{i * 160 + 60},560" stroke="#140a06" stroke-width="3"/>'
    b += f'<rect y="470" width="1280" height="92" fill="url(#wainscot)" stroke="{INK}" stroke-width="4"/>'
    for i in range(16):
        b += f'<rect x="{i * 80 + 10}" y="482" width="60" height="68" rx="4" fill="none" stroke="#3c2214" stroke-width="3"/>'
    b += f'<rect y="462" width="1280" height="12" fill="#4a2a16" stroke="{INK}" stroke-width="3"/>'
    b += sconce(200, 150) + sconce(1080, 150)
    # a long rug down the hall
    b += f'<path d="M380,768 L520,575 H760 L900,768 Z" fill="#5a1a2a" stroke="{INK}" stroke-width="3"/>'
    b += '<path d="M410,760 L532,585 H748 L870,760 Z" fill="none" stroke="#b0853a" stroke-width="4" stroke-dasharray="14 8"/>'
    # cobwebs in the corners
    for sx, x in ((1, 0), (-1, 1280)):
        b += (f'<g transform="translate({x},0) scale({sx},1)" stroke="#cfc4e8" stroke-width="1.5" fill="none" opacity="0.45">'
              '<path d="M0,0 L150,120 M0,0 L90,160 M0,0 L170,50"/>'
              '<path d="M40,32 Q52,42 24,52 M80,64 Q96,84 48,104 M120,96 Q130,120 70,140"/>'
              '<path d="M56,18 Q70,40 40,32 M112,36 Q130,70 80,64"/></g>')
    b += '<rect width="1280" height="768" fill="url(#vign)"/>'
    return svg("shell_bg_levels", 1280, 768, b, defs)


def tall_window(x, y):
    # a tall window with the moon and a curtain, light falling into the room
    b = f'<rect x="{x - 8}" y="{y - 8}" width="176" height="336" rx="10" fill="#3a2214" stroke="{INK}" stroke-width="5"/>'
    b += f'<path d="M{x},{y + 320} V{y + 80} A80,80 0 0 1 {x + 160},{y + 80} V{y + 320} Z" fill="url(#night)" stroke="{INK}" stroke-width="4"/>'
    b += f'<circle cx="{x + 100}" cy="{y + 90}" r="34" fill="#f6e7b0" stroke="#cdb06a" stroke-width="2"/>'
    b += f'<path d="M{x + 80},{y} V{y + 320} M{x},{y + 170} H{x + 160}" stroke="{INK}" stroke-width="6"/>'
    b += f'<path d="M{x - 20},{y - 20} C{x + 30},{y + 60} {x + 10},{y + 200} {x + 30},{y + 340} H{x - 24} Z" fill="#6a1a32" stroke="{INK}" stroke-width="4"/>'
    b += f'<path d="M{x - 40},{y - 30} H{x + 200}" stroke="#8a6a2a" stroke-width="10" stroke-linecap="round"/>'
    return b


def bg_complete():
    defs = wallpaper_defs() + lin("night", [(0, "#101040"), (1, "#3a2a6a")]) + rad("moonfall", [(0, "#cfd8ff", 0.22), (1, "#cfd8ff", 0)])
    b = '<rect width="1280" height="768" fill="url(#wp)"/>'
    b += '<rect y="600" width="1280" height="168" fill="url(#floor)"/>'
    b += f'<rect y="590" width="1280" height="14" fill="#4a2a16" stroke="{INK}" stroke-width="3"/>'
    for i in range(9):
        b += f'<path d="M{i * 160 - 40},768 L{i * 160 + 40},604" stroke="#140a06" stroke-width="3"/>'
    b += tall_window(50, 150) + tall_window(1070, 150)
    b += '<path d="M60,470 L0,768 H330 L210,470 Z" fill="url(#moonfall)"/><path d="M1080,470 L950,768 H1280 L1230,470 Z" fill="url(#moonfall)"/>'
    b += sconce(640, 60)
    b += '<rect width="1280" height="768" fill="url(#vign)"/>'
    return svg("shell_bg_complete", 1280, 768, b, defs)


def gold_key():
    defs = lin("gold", [(0, "#fff0b0"), (0.5, "#f0c050"), (1, "#b07a1a")]) + rad("kg", [(0, "#ffd98a", 0.5), (1, "#ffd98a", 0)])
    b = '<circle cx="60" cy="60" r="58" fill="url(#kg)"/>'
    b += f'<g transform="rotate(-35 60 60)"><circle cx="34" cy="60" r="20" fill="url(#gold)" stroke="{INK}" stroke-width="4"/>'
    b += f'<circle cx="34" cy="60" r="8" fill="#3a1f5c" stroke="{INK}" stroke-width="3"/>'
    b += f'<path d="M52,54 H108 V66 H52 Z" fill="url(#gold)" stroke="{INK}" stroke-width="4"/>'
    b += f'<path d="M92,66 V80 H100 V66 M78,66 V76 H86 V66" fill="url(#gold)" stroke="{INK}" stroke-width="3"/></g>'
    return svg("shell_key_gold", 120, 120, b, defs)


def trophy():
    defs = lin("gold", [(0, "#fff0b0"), (0.5, "#f0c050"), (1, "#b07a1a")]) + rad("kg", [(0, "#ffd98a", 0.5), (1, "#ffd98a", 0)])
    b = '<circle cx="60" cy="60" r="58" fill="url(#kg)"/>'
    b += f'<path d="M30,20 H90 V40 C90,66 74,76 60,78 C46,76 30,66 30,40 Z" fill="url(#gold)" stroke="{INK}" stroke-width="4"/>'
    b += f'<path d="M30,28 H16 C14,48 24,58 36,58 M90,28 H104 C106,48 96,58 84,58" fill="none" stroke="{INK}" stroke-width="8"/>'
    b += f'<path d="M30,28 H16 C14,48 24,58 36,58 M90,28 H104 C106,48 96,58 84,58" fill="none" stroke="#f0c050" stroke-width="4"/>'
    b += f'<path d="M54,78 H66 V92 H54 Z M38,92 H82 V106 H38 Z" fill="url(#gold)" stroke="{INK}" stroke-width="4"/>'
    b += f'<path d="M60,32 l4,9 10,1 -8,6 3,10 -9,-6 -9,6 3,-10 -8,-6 10,-1 Z" fill="#fff6d0" stroke="{INK}" stroke-width="2"/>'
    return svg("shell_trophy", 120, 120, b, defs)


def bg_dawn():
    rng = random.Random(11)
    defs = (lin("dsky", [(0, "#120c3a"), (0.45, "#3b2462"), (0.75, "#a05a7a"), (1, "#f0a868")]) +
            rad("sun", [(0, "#fff0c0", 0.9), (0.3, "#ffc878", 0.5), (1, "#ffc878", 0)]) + HOUSE_DEFS)
    b = '<rect width="1280" height="768" fill="url(#dsky)"/>'
    b += stars(rng, 70, 1280, 768, 260)
    b += '<ellipse cx="640" cy="640" rx="700" ry="300" fill="url(#sun)"/>'
    b += f'<path d="M0,600 C260,560 420,580 640,570 C880,560 1040,590 1280,580 V768 H0 Z" fill="#2a1836" stroke="{INK}" stroke-width="3"/>'
    b += house(1010, 585, 0.55, lit=False)
    b += tree(120, 650, 1.2, rng) + tree(300, 640, 0.8, rng)
    b += f'<path d="M0,660 C300,630 600,650 900,640 C1060,636 1180,650 1280,648 V768 H0 Z" fill="#1a0f24" stroke="{INK}" stroke-width="3"/>'
    b += bat(700, 170, 1.0) + bat(760, 140, 0.7)
    return svg("shell_bg_dawn", 1280, 768, b, defs)


# ---------------------------------------------------------------- ui pieces

WOOD = lin("wood", [(0, "#a06a34"), (0.5, "#7a4a20"), (1, "#5a3416")])


def plaque(name, w, h, tone=("#a06a34", "#7a4a20", "#4e2c12")):
    defs = lin("wood", [(0, tone[0]), (0.55, tone[1]), (1, tone[2])]) + lin("shine", [(0, "#ffffff", 0.22), (1, "#ffffff", 0)])
    r = min(22, h / 3)
    b = f'<rect x="4" y="8" width="{w - 8}" height="{h - 10}" rx="{r}" fill="#000000" opacity="0.35"/>'
    b += f'<rect x="3" y="3" width="{w - 6}" height="{h - 9}" rx="{r}" fill="url(#wood)" stroke="{INK}" stroke-width="4"/>'
    for i in range(3):
        y = 16 + i * (h - 30) / 3
        b += f'<path d="M{18},{y + 6:.0f} C{w * 0.3:.0f},{y:.0f} {w * 0.6:.0f},{y + 12:.0f} {w - 18},{y + 4:.0f}" stroke="#3e220c" stroke-width="2" fill="none" opacity="0.45"/>'
    b += f'<rect x="9" y="8" width="{w - 18}" height="{(h - 9) * 0.42:.0f}" rx="{r - 4}" fill="url(#shine)"/>'
    for x in (16, w - 16):
        b += f'<circle cx="{x}" cy="{h / 2 - 3:.0f}" r="4" fill="#d8b25a" stroke="{INK}" stroke-width="1.5"/>'
    return svg(name, w, h, b, defs)


def icon(name, body, defs=""):
    return svg(name, 64, 64, body, defs)


def icons():
    g = lin("gold", [(0, "#ffe9a6"), (1, "#d99a2b")])
    icon("ui_icon_next", f'<path d="M10,22 H34 V10 L58,32 L34,54 V42 H10 Z" fill="url(#gold)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>', g)
    icon("ui_icon_replay", f'<path d="M32,10 A22,22 0 1 1 11,38" fill="none" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>'
         f'<path d="M32,10 A22,22 0 1 1 11,38" fill="none" stroke="url(#gold)" stroke-width="6" stroke-linecap="round"/>'
         f'<path d="M20,2 L36,10 L22,22 Z" fill="url(#gold)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>', g)
    icon("ui_icon_doors", f'<path d="M6,58 V20 A11,11 0 0 1 28,20 V58 Z M36,58 V20 A11,11 0 0 1 58,20 V58 Z" fill="#7a3f1c" stroke="{INK}" stroke-width="4"/>'
         f'<circle cx="23" cy="40" r="3" fill="#ffd66e"/><circle cx="53" cy="40" r="3" fill="#ffd66e"/>'
         f'<path d="M10,58 V24 M32,58 V24" stroke="#4e240e" stroke-width="2"/>')
    icon("ui_icon_house", f'<path d="M6,30 L32,8 L58,30 Z" fill="#2a1840" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
         f'<path d="M12,30 V58 H52 V30 Z" fill="#4a2e6a" stroke="{INK}" stroke-width="4"/>'
         f'<rect x="18" y="36" width="10" height="10" fill="#ffd66e" stroke="{INK}" stroke-width="2"/>'
         f'<path d="M36,58 V42 H46 V58" fill="#2a1408" stroke="{INK}" stroke-width="3"/>'
         f'<path d="M44,16 V6 H50 V21" fill="#2a1840" stroke="{INK}" stroke-width="3"/>')
    icon("ui_icon_film", f'<rect x="4" y="12" width="56" height="40" rx="6" fill="#2a1840" stroke="{INK}" stroke-width="4"/>'
         + "".join(f'<rect x="{8 + i * 12}" y="15" width="6" height="5" fill="#cbb8ec"/><rect x="{8 + i * 12}" y="44" width="6" height="5" fill="#cbb8ec"/>' for i in range(5))
         + f'<path d="M25,23 V41 L42,32 Z" fill="url(#gold)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>', g)
    teeth = "".join(
        f'<rect x="27" y="2" width="10" height="14" rx="2" transform="rotate({a} 32 32)" fill="url(#gold)" stroke="{INK}" stroke-width="3"/>'
        for a in range(0, 360, 45))
    icon("ui_icon_gear", teeth + f'<circle cx="32" cy="32" r="19" fill="url(#gold)" stroke="{INK}" stroke-width="4"/>'
         f'<circle cx="32" cy="32" r="7" fill="#3a2054" stroke="{INK}" stroke-width="3"/>', g)
    spk = f'<path d="M6,24 H18 L34,10 V54 L18,40 H6 Z" fill="url(#gold)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    icon("ui_icon_sound_on", spk + f'<path d="M42,22 Q48,32 42,42 M48,14 Q60,32 48,50" fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>'
         f'<path d="M42,22 Q48,32 42,42 M48,14 Q60,32 48,50" fill="none" stroke="#ffe9a6" stroke-width="4" stroke-linecap="round"/>', g)
    icon("ui_icon_sound_off", spk + f'<path d="M42,22 L58,42 M58,22 L42,42" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>'
         f'<path d="M42,22 L58,42 M58,22 L42,42" stroke="#e0504a" stroke-width="5" stroke-linecap="round"/>', g)
    icon("ui_icon_covers", f'<rect x="20" y="4" width="34" height="44" rx="4" transform="rotate(12 37 26)" fill="#3a6a8a" stroke="{INK}" stroke-width="3"/>'
         f'<rect x="14" y="10" width="34" height="44" rx="4" fill="#8a3a5a" stroke="{INK}" stroke-width="3"/>'
         f'<rect x="6" y="16" width="34" height="44" rx="4" transform="rotate(-10 23 38)" fill="#4a2e6a" stroke="{INK}" stroke-width="3"/>'
         f'<circle cx="22" cy="34" r="7" fill="#f6e7b0"/><path d="M10,54 L22,44 L34,54" fill="#120a1e"/>')


def round_button(name, d, body_fn, tone=("#6a3f9a", "#3a1f5c")):
    defs = rad("rb", [(0, tone[0]), (1, tone[1])], cx=0.4, cy=0.35, r=0.7) + lin("gold", [(0, "#ffe9a6"), (1, "#d99a2b")])
    r = d / 2
    b = f'<circle cx="{r}" cy="{r + 3}" r="{r - 4}" fill="#000" opacity="0.35"/>'
    b += f'<circle cx="{r}" cy="{r}" r="{r - 4}" fill="url(#rb)" stroke="{INK}" stroke-width="4"/>'
    b += f'<circle cx="{r}" cy="{r}" r="{r - 10}" fill="none" stroke="#d8b25a" stroke-width="2.5" opacity="0.8"/>'
    b += body_fn(r)
    return svg(name, d, d, b, defs)


def arrows():
    def arrow(r, direction):
        rot = {"left": 180, "right": 0, "up": -90, "down": 90}[direction]
        return (f'<g transform="rotate({rot} {r} {r})"><path d="M{r - r * 0.42},{r - r * 0.22} H{r + r * 0.02} V{r - r * 0.5} L{r + r * 0.52},{r} '
                f'L{r + r * 0.02},{r + r * 0.5} V{r + r * 0.22} H{r - r * 0.42} Z" fill="url(#gold)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/></g>')
    for dname in ("left", "right", "up", "down"):
        round_button(f"ui_arrow_{dname}", 110, lambda r, dn=dname: arrow(r, dn))

    def cross(r):
        k = r * 0.36
        return (f'<path d="M{r - k},{r - k} L{r + k},{r + k} M{r + k},{r - k} L{r - k},{r + k}" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
                f'<path d="M{r - k},{r - k} L{r + k},{r + k} M{r + k},{r - k} L{r - k},{r + k}" stroke="#ffe2d0" stroke-width="7" stroke-linecap="round"/>')
    round_button("ui_close", 80, cross, tone=("#c04a3a", "#6a1a1a"))


def play_button():
    defs = (lin("wood", [(0, "#b07a3a"), (0.55, "#84501f"), (1, "#4e2c12")]) + lin("gold", [(0, "#ffe9a6"), (1, "#d99a2b")]) +
            rad("halo", [(0, "#ffcf6b", 0.5), (1, "#ffcf6b", 0)]) + lin("shine", [(0, "#ffffff", 0.25), (1, "#ffffff", 0)]))
    w, h = 340, 120
    b = f'<rect x="6" y="12" width="{w - 12}" height="{h - 14}" rx="30" fill="#000" opacity="0.4"/>'
    b += f'<rect x="4" y="4" width="{w - 8}" height="{h - 12}" rx="30" fill="url(#wood)" stroke="{INK}" stroke-width="5"/>'
    b += f'<rect x="14" y="10" width="{w - 28}" height="44" rx="22" fill="url(#shine)"/>'
    b += f'<circle cx="62" cy="{(h - 8) / 2}" r="40" fill="url(#halo)"/>'
    b += f'<circle cx="62" cy="{(h - 8) / 2}" r="34" fill="#3a1f5c" stroke="{INK}" stroke-width="4"/>'
    b += f'<path d="M50,{h / 2 - 26} V{h / 2 + 18} L86,{h / 2 - 4} Z" fill="url(#gold)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    for x in (w - 22,):
        b += f'<circle cx="{x}" cy="{(h - 8) / 2}" r="5" fill="#d8b25a" stroke="{INK}" stroke-width="1.5"/>'
    return svg("ui_btn_play", w, h, b, defs)


def title_banner():
    defs = lin("rib", [(0, "#5a2a7a"), (1, "#2e1246")]) + lin("ribd", [(0, "#3a1656"), (1, "#1c0a2c")])
    w, h = 800, 170
    b = f'<path d="M20,60 L110,50 L100,100 L110,150 L10,140 L40,100 Z" fill="url(#ribd)" stroke="{INK}" stroke-width="4"/>'
    b += f'<path d="M780,60 L690,50 L700,100 L690,150 L790,140 L760,100 Z" fill="url(#ribd)" stroke="{INK}" stroke-width="4"/>'
    b += f'<path d="M90,30 Q400,0 710,30 L710,130 Q400,100 90,130 Z" fill="url(#rib)" stroke="{INK}" stroke-width="5"/>'
    b += f'<path d="M106,44 Q400,16 694,44 M106,118 Q400,90 694,118" stroke="#d8b25a" stroke-width="2.5" fill="none" opacity="0.8"/>'
    return svg("shell_title_banner", w, h, b, defs)


def board(name, w, h):
    defs = (lin("parch", [(0, "#3a2358"), (1, "#1e1030")]) + lin("frame", [(0, "#8a5a2a"), (1, "#4a2a12")]))
    b = f'<rect x="6" y="14" width="{w - 12}" height="{h - 16}" rx="26" fill="#000" opacity="0.45"/>'
    b += f'<rect x="4" y="4" width="{w - 8}" height="{h - 12}" rx="26" fill="url(#frame)" stroke="{INK}" stroke-width="5"/>'
    b += f'<rect x="22" y="22" width="{w - 44}" height="{h - 48}" rx="16" fill="url(#parch)" stroke="{INK}" stroke-width="4"/>'
    b += f'<rect x="32" y="32" width="{w - 64}" height="{h - 68}" rx="12" fill="none" stroke="#d8b25a" stroke-width="2" opacity="0.55" stroke-dasharray="10 6"/>'
    for x, y in ((14, 14), (w - 14, 14), (14, h - 22), (w - 14, h - 22)):
        b += f'<circle cx="{x}" cy="{y}" r="6" fill="#d8b25a" stroke="{INK}" stroke-width="2"/>'
    return svg(name, w, h, b, defs)


def combo():
    defs = lin("cb", [(0, "#4a2e6a"), (1, "#26143c")])
    w, h = 300, 64
    b = f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="14" fill="url(#cb)" stroke="{INK}" stroke-width="4"/>'
    b += f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="10" fill="none" stroke="#d8b25a" stroke-width="1.5" opacity="0.6"/>'
    b += f'<path d="M{w - 42},26 H{w - 18} L{w - 30},42 Z" fill="#f6e7b0" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
    return svg("shell_combo", w, h, b, defs)


def quit_panel():
    defs = lin("qp", [(0, "#3e2560"), (1, "#1c0e2e")]) + lin("frame", [(0, "#8a5a2a"), (1, "#4a2a12")])
    w, h = 560, 340
    b = f'<rect x="8" y="16" width="{w - 16}" height="{h - 18}" rx="30" fill="#000" opacity="0.5"/>'
    b += f'<rect x="4" y="4" width="{w - 8}" height="{h - 12}" rx="30" fill="url(#frame)" stroke="{INK}" stroke-width="5"/>'
    b += f'<rect x="20" y="20" width="{w - 40}" height="{h - 44}" rx="20" fill="url(#qp)" stroke="{INK}" stroke-width="4"/>'
    # a small ghost peeking over the top edge: the house asks whether you leave
    b += (f'<path d="M250,24 C250,-6 310,-6 310,24 L310,40 L300,34 L290,40 L280,34 L270,40 L260,34 L250,40 Z" fill="#efeaff" stroke="{INK}" stroke-width="3"/>'
          f'<circle cx="270" cy="16" r="4" fill="{INK}"/><circle cx="290" cy="16" r="4" fill="{INK}"/>')
    return svg("shell_quit_panel", w, h, b, defs)


def small_btn(name, tone):
    return plaque(name, 200, 84, tone)


def options_board():
    return board("shell_options_board", 660, 380)


def candle():
    defs = (rad("flame", [(0, "#fff6c8"), (0.5, "#ffc93f"), (1, "#e0781e")], cy=0.65) +
            rad("glow", [(0, "#ffcf6b", 0.55), (1, "#ffcf6b", 0)]) + lin("wax", [(0, "#fff6e2"), (1, "#d8c7a0")], 0, 0, 1, 0))
    w, h = 200, 300
    b = f'<ellipse cx="100" cy="90" rx="100" ry="100" fill="url(#glow)"/>'
    b += f'<ellipse cx="100" cy="270" rx="80" ry="18" fill="#6a4a1c" stroke="{INK}" stroke-width="4"/>'
    b += f'<path d="M30,268 Q100,300 170,268 L160,280 Q100,306 40,280 Z" fill="#4a3010" stroke="{INK}" stroke-width="3"/>'
    b += f'<path d="M66,120 H134 V262 H66 Z" fill="url(#wax)" stroke="{INK}" stroke-width="4"/>'
    b += f'<path d="M66,124 Q80,136 90,124 Q92,150 98,152 Q102,130 110,124 Q122,140 134,124" fill="#fffaf0" stroke="{INK}" stroke-width="2"/>'
    b += f'<path d="M100,120 V100" stroke="{INK}" stroke-width="3"/>'
    b += f'<path d="M100,38 C122,66 118,92 100,104 C82,92 78,66 100,38 Z" fill="url(#flame)" stroke="#c8601a" stroke-width="2"/>'
    return svg("shell_candle", w, h, b, defs)


def cover_stack():
    defs = lin("gold", [(0, "#ffe9a6"), (1, "#d99a2b")])
    w, h = 200, 170
    b = ""
    for i, (col, rot, dx) in enumerate((("#3a6a8a", 14, 40), ("#8a3a5a", 4, 20), ("#4a2e6a", -8, 0))):
        b += (f'<g transform="rotate({rot} 100 90)"><rect x="{40 + dx}" y="20" width="110" height="140" rx="10" fill="{col}" stroke="{INK}" stroke-width="4"/>'
              f'<circle cx="{95 + dx}" cy="70" r="22" fill="#f6e7b0" opacity="0.9"/>'
              f'<path d="M{48 + dx},150 L{85 + dx},110 L{110 + dx},130 L{142 + dx},100 V152 H{48 + dx} Z" fill="#120a1e"/></g>')
    b += f'<circle cx="160" cy="140" r="26" fill="#3a1f5c" stroke="{INK}" stroke-width="4"/>'
    b += f'<path d="M148,126 V154 L174,140 Z" fill="url(#gold)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
    return svg("shell_try_covers", w, h, b, defs)


def rate_badge():
    defs = rad("rb", [(0, "#6a3f9a"), (1, "#2a1444")], cx=0.4, cy=0.35, r=0.7) + lin("gold", [(0, "#fff0b0"), (1, "#e0a020")])
    w = 150
    b = f'<circle cx="75" cy="79" r="70" fill="#000" opacity="0.35"/>'
    b += f'<circle cx="75" cy="75" r="70" fill="url(#rb)" stroke="{INK}" stroke-width="4"/>'
    b += f'<circle cx="75" cy="75" r="62" fill="none" stroke="#d8b25a" stroke-width="2.5" opacity="0.8"/>'

    def star(cx, cy, r):
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
        return f'<polygon points="{" ".join(pts)}" fill="url(#gold)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
    b += star(75, 52, 30) + star(36, 66, 16) + star(114, 66, 16)
    return svg("shell_rate_badge", w, w, b, defs)


def door(level, open_):
    tones = ["#7a3f1c", "#3f5a7a", "#6a2a4a", "#2f6a4a", "#5a3a8a", "#4a4a4a", "#4a4a4a", "#4a4a4a"]
    emb = level
    c = tones[level - 1]
    defs = (lin("dw", [(0, c), (1, "#1a0e0a")], 0, 0, 1, 0) + lin("stone", [(0, "#5a5068"), (1, "#2c2438")]) +
            lin("light", [(0, "#fff4c8"), (1, "#ffb84a")]) + rad("glow", [(0, "#ffd98a", 0.6), (1, "#ffd98a", 0)]) +
            lin("gold", [(0, "#ffe9a6"), (1, "#d99a2b")]))
    w, h = 240, 360
    b = ""
    if open_:
        b += f'<ellipse cx="120" cy="220" rx="150" ry="200" fill="url(#glow)"/>'
    # stone arch
    b += f'<path d="M10,356 V110 A110,110 0 0 1 230,110 V356 Z" fill="url(#stone)" stroke="{INK}" stroke-width="5"/>'
    for i, y in enumerate(range(140, 350, 42)):
        b += f'<path d="M10,{y} H34 M206,{y} H230" stroke="{INK}" stroke-width="2.5"/>'
    b += f'<path d="M34,356 V116 A86,86 0 0 1 206,116 V356 Z" fill="#0c0614" stroke="{INK}" stroke-width="4"/>'
    # keystone emblem: a different small sign per door, so each level has its own face
    emblems = [
        lambda: f'<circle cx="120" cy="30" r="13" fill="#f6e7b0" stroke="{INK}" stroke-width="3"/><circle cx="126" cy="26" r="11" fill="url(#stone)"/>',
        lambda: f'<path d="M120,16 l4,9 10,1 -8,6 3,10 -9,-6 -9,6 3,-10 -8,-6 10,-1 Z" fill="url(#gold)" stroke="{INK}" stroke-width="2"/>',
        lambda: f'<path d="M108,38 C108,18 132,18 132,38 L128,34 L124,38 L120,34 L116,38 L112,34 Z" fill="#efeaff" stroke="{INK}" stroke-width="2.5"/><circle cx="115" cy="28" r="2.5" fill="{INK}"/><circle cx="125" cy="28" r="2.5" fill="{INK}"/>',
        lambda: f'<path d="M120,14 C130,26 126,36 120,40 C114,36 110,26 120,14 Z" fill="#ffc93f" stroke="#c8601a" stroke-width="2"/>',
        lambda: f'<circle cx="113" cy="28" r="8" fill="none" stroke="url(#gold)" stroke-width="4"/><path d="M120,28 H136 M130,28 V36 M135,28 V34" stroke="url(#gold)" stroke-width="4"/>',
    ]
    b += f'<path d="M104,8 H136 L130,46 H110 Z" fill="#6a607a" stroke="{INK}" stroke-width="3"/>'
    if emb <= 5:
        b += emblems[emb - 1]()
    if open_:
        b += f'<path d="M34,356 V116 A86,86 0 0 1 206,116 V356 Z" fill="url(#light)"/>'
        # the door swung inward, seen edge-on at the left
        b += f'<path d="M34,356 V118 Q50,100 82,96 V340 Z" fill="url(#dw)" stroke="{INK}" stroke-width="4"/>'
        b += f'<circle cx="70" cy="240" r="7" fill="url(#gold)" stroke="{INK}" stroke-width="2"/>'
        b += f'<path d="M34,356 L0,360 H240 L206,356 Z" fill="#ffd98a" opacity="0.5"/>'
    else:
        b += f'<path d="M40,356 V118 A80,80 0 0 1 200,118 V356 Z" fill="url(#dw)" stroke="{INK}" stroke-width="4"/>'
        for x in (80, 120, 160):
            b += f'<path d="M{x},{70 if x == 120 else 84} V356" stroke="{INK}" stroke-width="2.5" opacity="0.6"/>'
        b += f'<path d="M40,170 H200 M40,300 H200" stroke="#2a160a" stroke-width="10"/><path d="M40,170 H200 M40,300 H200" stroke="#58402a" stroke-width="4"/>'
        b += f'<circle cx="172" cy="236" r="8" fill="#8a7a5a" stroke="{INK}" stroke-width="2"/>'
        # chains and padlock
        b += f'<path d="M44,150 L196,320 M196,150 L44,320" stroke="{INK}" stroke-width="11" stroke-dasharray="16 5"/>'
        b += f'<path d="M44,150 L196,320 M196,150 L44,320" stroke="#9a94a8" stroke-width="6" stroke-dasharray="16 5"/>'
        b += f'<path d="M104,228 V214 A16,16 0 0 1 136,214 V228" fill="none" stroke="{INK}" stroke-width="10"/>'
        b += f'<path d="M104,228 V214 A16,16 0 0 1 136,214 V228" fill="none" stroke="#b8b0c8" stroke-width="5"/>'
        b += f'<rect x="94" y="226" width="52" height="44" rx="8" fill="#c89a3a" stroke="{INK}" stroke-width="4"/>'
        b += f'<circle cx="120" cy="244" r="6" fill="{INK}"/><path d="M120,246 V258" stroke="{INK}" stroke-width="4"/>'
    return svg(f"shell_door{level}_{'open' if open_ else 'locked'}", w, h, b, defs)


def games_panel_parts():
    defs = lin("col", [(0, "#2a1840"), (1, "#160c24")]) + lin("frame", [(0, "#8a5a2a"), (1, "#4a2a12")], 0, 0, 1, 0)
    svg("shell_gp_back", 240, 768, f'<rect x="2" y="0" width="236" height="768" fill="url(#col)" stroke="{INK}" stroke-width="4"/>', defs)
    top = (f'<rect x="2" y="0" width="236" height="150" fill="url(#frame)" stroke="{INK}" stroke-width="4"/>'
           f'<path d="M10,146 H230" stroke="#d8b25a" stroke-width="3"/>')
    svg("shell_gp_cap_top", 240, 150, top, defs)
    bot = (f'<rect x="2" y="0" width="236" height="138" fill="url(#frame)" stroke="{INK}" stroke-width="4"/>'
           f'<path d="M10,4 H230" stroke="#d8b25a" stroke-width="3"/>')
    svg("shell_gp_cap_bottom", 240, 138, bot, defs)


def cover(k):
    # the maker's other games, each a little cover with its own picture
    rng = random.Random(100 + k)
    palettes = [("#1c3a5a", "#0a1424"), ("#4a2a5a", "#180a20"), ("#2a5a5a", "#0a1c20"), ("#1a2a4a", "#060a18"),
                ("#3a2a6a", "#100a24"), ("#5a3a2a", "#1c0e08"), ("#22224a", "#08081a"), ("#3a1a2a", "#12060c"),
                ("#4a2a1a", "#140a04"), ("#4a1a4a", "#160616"), ("#2a4a2a", "#0a160a"), ("#3a3a4a", "#101018"),
                ("#5a1a22", "#1a0608"), ("#1a4a5a", "#06141a"), ("#4a4a6a", "#14142a"), ("#3a4a22", "#10160a"),
                ("#1a1a4a", "#06061a")]
    top, bot = palettes[k - 1]
    defs = lin("cv", [(0, top), (1, bot)]) + lin("gold", [(0, "#ffe9a6"), (1, "#d99a2b")]) + rad("gl", [(0, "#ffd98a", 0.6), (1, "#ffd98a", 0)])
    w, h = 180, 140
    b = f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="12" fill="url(#cv)" stroke="{INK}" stroke-width="4"/>'
    b += stars(rng, 14, w, h, 60)
    motif = [
        # 1 lighthouse
        f'<path d="M80,128 L86,50 H100 L106,128 Z" fill="#e8e0f0" stroke="{INK}" stroke-width="3"/><path d="M82,80 H104 M84,104 H104" stroke="#c04a3a" stroke-width="8"/><rect x="82" y="36" width="22" height="16" fill="#ffd66e" stroke="{INK}" stroke-width="3"/><path d="M104,44 L170,24 V64 Z" fill="#ffe9a6" opacity="0.45"/>',
        # 2 clock
        f'<circle cx="90" cy="74" r="40" fill="#e8d8b0" stroke="{INK}" stroke-width="4"/><path d="M90,74 V46 M90,74 L110,84" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>',
        # 3 greenhouse
        f'<path d="M40,128 V80 L90,44 L140,80 V128 Z" fill="#bfe8f0" opacity="0.6" stroke="{INK}" stroke-width="3"/><path d="M90,44 V128 M40,100 H140 M65,62 V128 M115,62 V128" stroke="{INK}" stroke-width="2"/>',
        # 4 books
        f'<rect x="42" y="60" width="22" height="68" fill="#8a3a3a" stroke="{INK}" stroke-width="3"/><rect x="66" y="50" width="26" height="78" fill="#3a6a8a" stroke="{INK}" stroke-width="3"/><rect x="94" y="66" width="20" height="62" fill="#6a8a3a" stroke="{INK}" stroke-width="3"/><rect x="116" y="56" width="24" height="72" transform="rotate(10 128 92)" fill="#8a6a2a" stroke="{INK}" stroke-width="3"/>',
        # 5 chapel
        f'<path d="M50,128 V76 L90,46 L130,76 V128 Z" fill="#3a2a4a" stroke="{INK}" stroke-width="3"/><path d="M90,46 V18 M80,28 H100" stroke="#e8d8b0" stroke-width="4"/><path d="M80,128 V96 A10,10 0 0 1 100,96 V128" fill="#ffd66e" stroke="{INK}" stroke-width="3"/>',
        # 6 mill
        f'<path d="M74,128 L80,68 H100 L106,128 Z" fill="#6a4a2a" stroke="{INK}" stroke-width="3"/><g stroke="{INK}" stroke-width="3" fill="#e8d8b0"><path d="M90,64 L60,24 L52,32 Z"/><path d="M90,64 L130,34 L136,44 Z"/><path d="M90,64 L122,100 L112,106 Z"/><path d="M90,64 L50,88 L46,78 Z"/></g>',
        # 7 observatory
        f'<path d="M46,128 V92 H134 V128 Z" fill="#4a4a5a" stroke="{INK}" stroke-width="3"/><path d="M50,92 A40,40 0 0 1 130,92 Z" fill="#8a8aa0" stroke="{INK}" stroke-width="3"/><path d="M90,72 L130,36" stroke="{INK}" stroke-width="10"/>',
        # 8 raven manor
        f'<path d="M36,128 V84 L66,60 L96,84 L126,60 L150,84 V128 Z" fill="#2a1a3a" stroke="{INK}" stroke-width="3"/><path d="M104,40 C112,30 126,30 134,38 L146,36 L136,44 C130,52 114,52 104,40 Z" fill="{INK}"/>',
        # 9 candle
        f'<ellipse cx="90" cy="60" rx="50" ry="50" fill="url(#gl)"/><rect x="76" y="64" width="28" height="64" fill="#efe2c4" stroke="{INK}" stroke-width="3"/><path d="M90,30 C100,44 98,56 90,62 C82,56 80,44 90,30 Z" fill="#ffc93f" stroke="#c8601a" stroke-width="2"/>',
        # 10 carousel
        f'<path d="M40,60 L90,30 L140,60 Z" fill="#c04a5a" stroke="{INK}" stroke-width="3"/><path d="M50,60 V120 M90,60 V120 M130,60 V120" stroke="#e8d8b0" stroke-width="4"/><rect x="36" y="118" width="108" height="12" fill="#8a6a2a" stroke="{INK}" stroke-width="3"/><ellipse cx="90" cy="96" rx="16" ry="10" fill="#efeaff" stroke="{INK}" stroke-width="2"/>',
        # 11 orchard
        f'<circle cx="90" cy="66" r="36" fill="#3a6a2a" stroke="{INK}" stroke-width="3"/><path d="M90,100 V128" stroke="#5a3a1a" stroke-width="10"/><circle cx="76" cy="60" r="6" fill="#e04a3a"/><circle cx="102" cy="72" r="6" fill="#e04a3a"/><circle cx="92" cy="48" r="6" fill="#e04a3a"/>',
        # 12 iron tower
        f'<path d="M70,128 L86,30 H94 L110,128 Z" fill="none" stroke="#9a9ab0" stroke-width="5"/><path d="M76,96 H104 M80,70 H100 M84,48 H96" stroke="#9a9ab0" stroke-width="4"/>',
        # 13 theatre
        f'<path d="M20,20 H160 V40 H20 Z" fill="#c04a3a" stroke="{INK}" stroke-width="3"/><path d="M20,40 C40,80 40,110 30,128 H20 Z M160,40 C140,80 140,110 150,128 H160 Z" fill="#a02a2a" stroke="{INK}" stroke-width="3"/><ellipse cx="90" cy="100" rx="24" ry="18" fill="#efeaff" stroke="{INK}" stroke-width="2"/>',
        # 14 aquarium
        f'<rect x="36" y="40" width="108" height="84" rx="8" fill="#4ab0d0" opacity="0.55" stroke="{INK}" stroke-width="3"/><path d="M70,82 C82,66 104,66 112,82 C104,98 82,98 70,82 Z M112,82 L126,70 V94 Z" fill="#ffb84a" stroke="{INK}" stroke-width="2"/>',
        # 15 paper castle
        f'<path d="M40,128 V70 H54 V60 H66 V70 H80 V54 H100 V70 H114 V60 H126 V70 H140 V128 Z" fill="#efe8d8" stroke="{INK}" stroke-width="3"/><path d="M82,128 V104 A8,8 0 0 1 98,104 V128" fill="#3a2a4a"/>',
        # 16 hollow oak
        f'<path d="M70,128 C76,100 70,80 60,60 C80,70 84,50 90,30 C96,50 100,70 120,60 C110,80 104,100 110,128 Z" fill="#4a3a1a" stroke="{INK}" stroke-width="3"/><ellipse cx="90" cy="100" rx="10" ry="14" fill="#120a06"/>',
        # 17 starlight station
        f'<rect x="30" y="96" width="120" height="10" fill="#6a6a7a" stroke="{INK}" stroke-width="2"/><rect x="46" y="66" width="64" height="30" rx="6" fill="#4a6a9a" stroke="{INK}" stroke-width="3"/><rect x="110" y="76" width="24" height="20" fill="#4a6a9a" stroke="{INK}" stroke-width="3"/><circle cx="62" cy="100" r="7" fill="{INK}"/><circle cx="96" cy="100" r="7" fill="{INK}"/><rect x="54" y="72" width="14" height="12" fill="#ffd66e"/><rect x="76" y="72" width="14" height="12" fill="#ffd66e"/>',
    ][k - 1]
    b += motif
    return svg(f"shell_cover{k}", w, h, b, defs)


# ---------------------------------------------------------------- flags (60 x 40)

def flags():
    W, H = 60, 40

    def f(label, body):
        svg(f"ui_flag_{label}", W, H, f'<g>{body}</g><rect x="1" y="1" width="{W - 2}" height="{H - 2}" rx="3" fill="none" stroke="{INK}" stroke-width="2.5"/>',
            "")

    def hstripes(cols):
        n = len(cols)
        return "".join(f'<rect x="0" y="{i * H / n:.2f}" width="{W}" height="{H / n + 0.5:.2f}" fill="{c}"/>' for i, c in enumerate(cols))

    def vstripes(cols):
        n = len(cols)
        return "".join(f'<rect x="{i * W / n:.2f}" y="0" width="{W / n + 0.5:.2f}" height="{H}" fill="{c}"/>' for i, c in enumerate(cols))

    def star(cx, cy, r, col):
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.4
            pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
        return f'<polygon points="{" ".join(pts)}" fill="{col}"/>'

    def nordic(bg, cross, inner=None):
        s = f'<rect width="{W}" height="{H}" fill="{bg}"/><rect x="16" y="0" width="10" height="{H}" fill="{cross}"/><rect x="0" y="15" width="{W}" height="10" fill="{cross}"/>'
        if inner:
            s += f'<rect x="19" y="0" width="4" height="{H}" fill="{inner}"/><rect x="0" y="18" width="{W}" height="4" fill="{inner}"/>'
        return s

    f("en", f'<rect width="{W}" height="{H}" fill="#1f3a8a"/>'
            f'<path d="M0,0 L60,40 M60,0 L0,40" stroke="#fff" stroke-width="8"/><path d="M0,0 L60,40 M60,0 L0,40" stroke="#c8202a" stroke-width="3"/>'
            f'<path d="M30,0 V40 M0,20 H60" stroke="#fff" stroke-width="12"/><path d="M30,0 V40 M0,20 H60" stroke="#c8202a" stroke-width="7"/>')
    f("pt", f'<rect width="24" height="{H}" fill="#1a6a2a"/><rect x="24" width="36" height="{H}" fill="#d0202a"/>'
            f'<circle cx="24" cy="20" r="9" fill="#f2c23a" stroke="{INK}" stroke-width="1"/><rect x="20" y="15" width="8" height="10" rx="2" fill="#fff" stroke="#d0202a" stroke-width="1.5"/>')
    f("ru", hstripes(["#ffffff", "#1f4aa8", "#d0202a"]))
    f("ro", vstripes(["#1f3a8a", "#f2c23a", "#d0202a"]))
    f("rm", hstripes(["#1a1a1a", "#d0202a", "#f2c23a"]))
    f("it", vstripes(["#1a8a3a", "#ffffff", "#d0202a"]))
    f("jb", f'<rect width="{W}" height="{H}" fill="#ffffff"/><circle cx="30" cy="20" r="11" fill="#c8202a"/>')
    f("fr", vstripes(["#1f3a8a", "#ffffff", "#d0202a"]))
    f("ch", f'<rect width="{W}" height="{H}" fill="#d82a20"/>' + star(12, 12, 7, "#ffd42a") +
      star(24, 5, 2.6, "#ffd42a") + star(28, 10, 2.6, "#ffd42a") + star(28, 16, 2.6, "#ffd42a") + star(24, 21, 2.6, "#ffd42a"))
    f("ar", f'<rect x="15" width="45" height="14" fill="#1a8a3a"/><rect x="15" y="13" width="45" height="14" fill="#ffffff"/><rect x="15" y="26" width="45" height="14" fill="#1a1a1a"/><rect width="15" height="{H}" fill="#d0202a"/>')
    f("in", hstripes(["#d0202a", "#ffffff"]))
    f("sp", f'<rect width="{W}" height="{H}" fill="#c8202a"/><rect y="10" width="{W}" height="20" fill="#f2c23a"/>'
            f'<rect x="14" y="14" width="9" height="11" rx="2" fill="#c8202a" stroke="#8a5a1a" stroke-width="1"/>')
    f("hi", hstripes(["#f08a2a", "#ffffff", "#1a8a3a"]) + f'<circle cx="30" cy="20" r="5" fill="none" stroke="#1a2a8a" stroke-width="1.5"/><circle cx="30" cy="20" r="1.3" fill="#1a2a8a"/>')
    f("ne", hstripes(["#b0202a", "#ffffff", "#1f3a8a"]))
    f("ko", f'<rect width="{W}" height="{H}" fill="#ffffff"/><circle cx="30" cy="20" r="9" fill="#1f3a8a"/>'
            f'<path d="M21,20 A9,9 0 0 1 39,20 A4.5,4.5 0 0 1 30,20 A4.5,4.5 0 0 0 21,20 Z" fill="#c8202a"/>'
            + "".join(f'<g transform="rotate({a} 30 20)"><rect x="9" y="{14 + j * 4}" width="7" height="2.4" fill="#1a1a1a"/></g>' for a in (33, -33, 147, -147) for j in range(3)))
    f("cz", f'<rect width="{W}" height="20" fill="#ffffff"/><rect y="20" width="{W}" height="20" fill="#d0202a"/><path d="M0,0 L28,20 L0,40 Z" fill="#1f4a8a"/>')
    f("po", hstripes(["#ffffff", "#d0202a"]))
    f("sv", nordic("#1f5aa8", "#f2c23a"))
    f("da", nordic("#c8202a", "#ffffff"))
    f("he", f'<rect width="{W}" height="{H}" fill="#ffffff"/><rect y="4" width="{W}" height="5" fill="#1f4aa8"/><rect y="31" width="{W}" height="5" fill="#1f4aa8"/>'
            f'<path d="M30,12 L37,24 H23 Z M30,28 L23,16 H37 Z" fill="none" stroke="#1f4aa8" stroke-width="1.8"/>')
    f("tr", f'<rect width="{W}" height="{H}" fill="#d82a20"/><circle cx="22" cy="20" r="10" fill="#ffffff"/><circle cx="25" cy="20" r="8" fill="#d82a20"/>' + star(36, 20, 5, "#ffffff"))
    f("vi", f'<rect width="{W}" height="{H}" fill="#d82a20"/>' + star(30, 21, 11, "#ffd42a"))
    f("ea", hstripes(["#2a6ac8", "#1a1a1a", "#ffffff"]))
    f("fp", f'<rect width="{W}" height="20" fill="#1f3aa8"/><rect y="20" width="{W}" height="20" fill="#d0202a"/><path d="M0,0 L32,20 L0,40 Z" fill="#ffffff"/>'
            f'<circle cx="11" cy="20" r="4.5" fill="#f2c23a"/>' + star(4, 6, 2.4, "#f2c23a") + star(4, 34, 2.4, "#f2c23a") + star(24, 20, 2.4, "#f2c23a"))
    f("gk", "".join(f'<rect y="{i * H / 9:.2f}" width="{W}" height="{H / 9 + 0.3:.2f}" fill="{"#1f5ab0" if i % 2 == 0 else "#ffffff"}"/>' for i in range(9)) +
      f'<rect width="22" height="{H * 5 / 9:.2f}" fill="#1f5ab0"/><rect x="8.5" width="5" height="{H * 5 / 9:.2f}" fill="#ffffff"/><rect y="{H * 5 / 18 - 2.5:.2f}" width="22" height="5" fill="#ffffff"/>')
    f("kh", hstripes(["#d0202a", "#ffffff", "#1a8a3a"]) + "".join(
        f'<path d="M30,20 L{30 + 9 * math.cos(a):.1f},{20 + 9 * math.sin(a):.1f}" stroke="#f2c23a" stroke-width="2"/>' for a in [i * math.pi / 8 for i in range(16)]) +
      f'<circle cx="30" cy="20" r="5" fill="#f2c23a"/>')
    f("la", f'<rect width="{W}" height="{H}" fill="#9a2030"/><rect y="16" width="{W}" height="8" fill="#ffffff"/>')
    f("my", "".join(f'<rect y="{i * H / 14:.2f}" width="{W}" height="{H / 14 + 0.3:.2f}" fill="{"#c8202a" if i % 2 == 0 else "#ffffff"}"/>' for i in range(14)) +
      f'<rect width="30" height="{H * 8 / 14:.2f}" fill="#1a2a8a"/><circle cx="12" cy="11.5" r="7" fill="#f2c23a"/><circle cx="14.5" cy="11.5" r="6" fill="#1a2a8a"/>' + star(23, 11.5, 5, "#f2c23a"))
    f("pn", hstripes(["#1a9a3a", "#ffffff", "#d0202a"]) + f'<path d="M27,16 C25,20 26,23 30,25 C34,23 35,20 33,16 C32,19 31,21 30,22 C29,21 28,19 27,16 Z" fill="#d0202a"/>')
    f("sa", hstripes(["#c8202a", "#1f3a8a", "#ffffff"]) + f'<path d="M13,9 H25 V22 C25,28 19,31 19,31 C19,31 13,28 13,22 Z" fill="#c8202a" stroke="#f2c23a" stroke-width="1.5"/><path d="M19,13 V27 M15,18 H23" stroke="#ffffff" stroke-width="2"/>')
    f("sk", hstripes(["#ffffff", "#1f4aa8", "#d0202a"]) + f'<path d="M12,9 H28 V22 C28,29 20,33 20,33 C20,33 12,29 12,22 Z" fill="#d0202a" stroke="#ffffff" stroke-width="1.8"/><path d="M20,12 V28 M15,17 H25 M16,21 H24" stroke="#ffffff" stroke-width="2"/>')
    f("ti", f'<rect width="{W}" height="{H}" fill="#c8202a"/><rect y="6.6" width="{W}" height="26.8" fill="#ffffff"/><rect y="13.3" width="{W}" height="13.4" fill="#1f2a6a"/>')
    f("un", hstripes(["#1f5ab0", "#f2d22a"]))


def build_all():
    bg_title(); bg_loading(); bg_levels(); bg_complete(); bg_dawn()
    icons(); arrows(); play_button(); title_banner(); combo(); quit_panel(); candle(); cover_stack(); rate_badge()
    plaque("ui_plaque", 300, 96)
    plaque("ui_plaque_purple", 300, 96, ("#7a4aa0", "#4a2a6a", "#26123a"))
    gold_key(); trophy()
    plaque("ui_plaque_small", 190, 72)
    small_btn("ui_btn_yes", ("#c89a3a", "#9a6a1a", "#5a3a0a"))
    small_btn("ui_btn_no", ("#7a4aa0", "#4a2a6a", "#26123a"))
    board("shell_board", 760, 470)
    options_board()
    for lv in range(1, 9):
        door(lv, False)
        door(lv, True)
    games_panel_parts()
    for k in range(1, 18):
        cover(k)
    flags()
    write_all()


if __name__ == "__main__":
    build_all()
