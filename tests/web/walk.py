"""A script's taps, drags, back keys and waits played in the page as touches on the real clock,
at the design points the desktop program finds for them."""
import os
import re
import subprocess
import tempfile


def steps_of(text):
    """The pointer, key and wait commands of a script, in order, as (verb, args)."""
    out = []
    for raw in text.splitlines():
        words = raw.split('#', 1)[0].split()
        if words and words[0] in ('tap', 'down', 'move', 'up', 'key', 'wait'):
            out.append((words[0], words[1:]))
    return out


def desktop_points(binary, script_text, out, tag, store=None):
    """Plays the script headless (with its expectations) and returns the design point of every
    pointer command, in order, and the path of a screenshot of where it ended."""
    lines = []
    for raw in script_text.splitlines():
        words = raw.split('#', 1)[0].split()
        if words and words[0] in ('tap', 'down', 'move', 'up') and len(words) == 2:
            lines.append('where ' + words[1])
        lines.append(raw)
    final = os.path.join(out, 'desktop_%s_end.png' % tag)
    lines.append('screenshot ' + final)
    script = os.path.join(out, 'walk_%s.txt' % tag)
    with open(script, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    with tempfile.TemporaryDirectory(prefix='fivedoors-bench-') as st:
        if store:
            with open(store) as src, open(os.path.join(st, 'Keydra.json'), 'w') as dst:
                dst.write(src.read())
        r = subprocess.run([binary, '--headless', '--ads', 'none', '--store', st, '--script', script],
                           capture_output=True, text=True, timeout=600)
    if r.returncode != 0:
        raise RuntimeError('the desktop run of %s failed: %s%s' % (tag, r.stdout, r.stderr))
    where = iter((float(m.group(1)), float(m.group(2)))
                 for m in re.finditer(r'^\S+ (\S+) (\S+)$', r.stdout, re.M))
    points = []
    for verb, args in steps_of(script_text):
        if verb in ('tap', 'down', 'move', 'up'):
            points.append(next(where) if len(args) == 1 else (float(args[0]), float(args[1])))
    return points, final


def play_in_page(chrome, script_text, points, width, height):
    """The script's taps, drags, back keys and waits as touches on the page's real clock."""
    pts = iter(points)
    for verb, args in steps_of(script_text):
        if verb == 'wait':
            chrome.sleep(float(args[0]))
        elif verb == 'key':
            for t in ('keyDown', 'keyUp'):
                chrome.send('Input.dispatchKeyEvent', type=t, key='Escape', code='Escape', windowsVirtualKeyCode=27)
        else:
            x, y = next(pts)
            x, y = x * width / 1280, y * height / 768
            if verb == 'tap':
                chrome.touch(x, y)
            else:
                kind = {'down': 'touchStart', 'move': 'touchMove', 'up': 'touchEnd'}[verb]
                chrome.send('Input.dispatchTouchEvent', type=kind,
                            touchPoints=[] if verb == 'up' else [{'x': x, 'y': y}])
