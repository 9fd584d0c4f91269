# Small SVG toolkit for level 2's art: flat shapes, soft gradients, dark outline.
OUT = "#120a1c"
_defs = []
_gid = [0]

def reset():
    _defs.clear(); _gid[0] = 0

def lg(c1, c2, vertical=True, c3=None):
    _gid[0] += 1; i = f"g{_gid[0]}"
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    stops = f'<stop offset="0" stop-color="{c1}"/>'
    if c3: stops += f'<stop offset="0.5" stop-color="{c2}"/><stop offset="1" stop-color="{c3}"/>'
    else: stops += f'<stop offset="1" stop-color="{c2}"/>'
    _defs.append(f'<linearGradient id="{i}" x1="0" y1="0" x2="{x2}" y2="{y2}">{stops}</linearGradient>')
    return f"url(#{i})"

def rg(c1, c2, o1=1.0, o2=0.0):
    _gid[0] += 1; i = f"g{_gid[0]}"
    _defs.append(f'<radialGradient id="{i}"><stop offset="0" stop-color="{c1}" stop-opacity="{o1}"/>'
                 f'<stop offset="1" stop-color="{c2}" stop-opacity="{o2}"/></radialGradient>')
    return f"url(#{i})"

def st(fill, stroke, sw, op):
    s = f'fill="{fill}"'
    if stroke: s += f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"'
    if op != 1: s += f' opacity="{op}"'
    return s

def R(x, y, w, h, fill, rx=0, stroke=OUT, sw=3, op=1):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" {st(fill, stroke, sw, op)}/>'

def E(cx, cy, rx, ry, fill, stroke=OUT, sw=3, op=1):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" {st(fill, stroke, sw, op)}/>'

def C(cx, cy, r, fill, stroke=OUT, sw=3, op=1):
    return E(cx, cy, r, r, fill, stroke, sw, op)

def P(d, fill, stroke=OUT, sw=3, op=1):
    return f'<path d="{d}" {st(fill, stroke, sw, op)}/>'

def L(x1, y1, x2, y2, stroke=OUT, sw=3, op=1):
    o = f' opacity="{op}"' if op != 1 else ""
    return f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{stroke}" stroke-width="{sw}" stroke-linecap="round"{o}/>'

def G(body, tx=0, ty=0, s=1, rot=0, op=1):
    t = f"translate({tx} {ty})"
    if rot: t += f" rotate({rot})"
    if s != 1: t += f" scale({s})"
    o = f' opacity="{op}"' if op != 1 else ""
    return f'<g transform="{t}"{o}>{"".join(body) if isinstance(body, list) else body}</g>'

def doc(w, h, body):
    b = "".join(body) if isinstance(body, list) else body
    d = "".join(_defs)
    reset()
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<defs>{d}</defs>{b}</svg>\n')
