#!/usr/bin/python3
"""The web build in headless Chromium, driven by real touches at screen coordinates.

The desktop program plays the same taps headless first: it prints where each tap lands and takes
the reference screenshots. The page then gets the same taps as touch events at a phone-sized
viewport and at 1280x768; each screen must look like the desktop's (mean pixel difference below
MAX_MEAN_DIFF), turned upright too, where the game is letterboxed under the prompt to turn the
phone, and the canvas as the page drew it, only where something changed, must equal a whole
redraw of the same state (at each screen and at every fifth frame drawn on the way). The live
region names each screen, the music plays, the page is installable, and its store survives a
reload (made offline, from the service worker's cache). The precompressed copies are their files;
a second release that changes one picture downloads only the data file and the worker. Every
walkthrough must play to its end inside the page on the virtual clock.

Usage: web_test.py SITE_DIR DESKTOP_BUILD_DIR SOURCE_DIR [OUT_DIR]
Exits 77 (skipped) when the site has not been built (`make web`)."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops, ImageStat

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Chromium, Site  # noqa: E402
from walk import desktop_points, play_in_page  # noqa: E402

# Mean absolute difference per channel (0-255) between the page's screen and the desktop's.
# Pictures rasterised by another engine, text laid out by another shaper and the timing of a
# real clock stay below it (about 0.4 to 1.4 when this was written); another scene is about 30
# away, the same title in another language about 2.5. Each screen must also be nearer to its
# own reference than to any other screen of the run.
MAX_MEAN_DIFF = 2.0

ARABIC, JAPANESE = 10, 7  # rows of the language list

# The steps both runs play: ('tap', PATH), ('wait', MS), ('shot', NAME), or a key: as
# ('key', 'escape') the page gets Escape, as ('key', 'gesture') the browser's back (history), and
# the desktop its back key either way; ('key', 'enter') is Enter in both. ('screen', LABEL) or
# ('screen', (LABEL, NAME)): the shell shows that screen (the page's live region names it, NAME in
# English). ('turn', 'portrait') or ('turn', 'landscape') turns the phone (the desktop does nothing).
LANGUAGES = [('wait', 11000), ('shot', 'title'), ('screen', ('playPage', 'Five Doors')),
             ('tap', 'combobox'), ('wait', 300), ('tap', 'langbox.lb%d' % JAPANESE), ('wait', 500),
             ('shot', 'title_ja'),
             ('tap', 'combobox'), ('wait', 300), ('tap', 'langbox.lb%d' % ARABIC), ('wait', 500),
             ('shot', 'title_ar')]
LEVEL = [('tap', 'play_btn'), ('wait', 1000), ('shot', 'levels'), ('screen', 'levelpage'),
         ('tap', 'nextlevel'), ('wait', 1100), ('tap', 'levl2'), ('wait', 2000), ('shot', 'scene'),
         ('screen', 'addlevel'),
         ('tap', 'hit1'), ('tap', 'thing16'), ('wait', 600), ('shot', 'pickup'),
         ('tap', 'back_btn'), ('tap', 'hit3'), ('tap', 'thing6'), ('tap', 'back_btn'),
         ('tap', 'storagedevice.stobj6'), ('wait', 800), ('shot', 'panel'),
         ('tap', 'panel6.thing10'), ('tap', 'panel6.thing11'), ('tap', 'close6'), ('wait', 800),
         ('tap', 'hit2'), ('tap', 'storagedevice.stobj16'), ('tap', 'hitstobj1'), ('wait', 1600),
         ('shot', 'use')]
# In a close-up the back key steps back to the main view; there it asks whether to quit, and so
# does the browser's back gesture; Enter answers "yes", which leaves the page.
BACK = [('key', 'escape'), ('wait', 400), ('shot', 'stepback'), ('key', 'escape'), ('wait', 400), ('shot', 'quit'),
        ('tap', 'gamesClose_mc.no_btn'), ('wait', 800), ('shot', 'stepback'), ('key', 'gesture'), ('wait', 400),
        ('shot', 'quit'), ('key', 'enter')]

# In portrait the game is letterboxed, not stretched, under the prompt to turn the phone, and
# taps still land where they are shown; turned back, it fills the screen again.
PORTRAIT = [('turn', 'portrait'), ('shot', 'use'), ('tap', 'back_btn'), ('wait', 800), ('shot', 'back'),
            ('turn', 'landscape'), ('shot', 'back')]

# A store cut short by a crash, with an unlock count no level has: both games keep what they can
# read, and both ignore the count (all doors open would be another level select screen).
DAMAGED_STORE = '{"strloc": 1, "loc1": "english", "selectCnt": 99, "sco'

# (name, width, height, steps, the store "Keydra" at the start or None)
VIEWPORTS = [('phone', 844, 390, LANGUAGES + LEVEL + PORTRAIT, None),
             ('design', 1280, 768, [('wait', 11000), ('shot', 'title'), ('screen', ('playPage', 'Five Doors'))] +
              [s if s != ('screen', 'levelpage') else ('screen', ('levelpage', 'level select')) for s in LEVEL] +
              BACK, DAMAGED_STORE)]
VIEWPORT_STEPS = {v[0]: v[3] for v in VIEWPORTS}

failures = []


def check(ok, what):
    print(('ok   ' if ok else 'FAIL ') + what, flush=True)
    if not ok:
        failures.append(what)


def desktop_reference(binary, steps, out, store, tag):
    """Plays the steps headless; returns the design point of every tap, in order."""
    lines = []
    for kind, arg in steps:
        if kind == 'tap':
            lines += ['where ' + arg, 'tap ' + arg]
        elif kind == 'wait':
            lines.append('wait %d' % arg)
        elif kind == 'key':
            lines.append('key enter' if arg == 'enter' else 'key back')
        elif kind == 'screen':
            lines.append('expect screen ' + (arg if isinstance(arg, str) else arg[0]))
        elif kind == 'turn':
            pass
        else:
            lines.append('screenshot ' + os.path.join(out, 'desktop_%s_%s.png' % (tag, arg)))
    script = os.path.join(out, 'steps_%s.txt' % tag)
    with open(script, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    r = subprocess.run([binary, '--headless', '--ads', 'none', '--store', store, '--script', script],
                       capture_output=True, text=True, timeout=300)
    if r.returncode != 0:
        raise RuntimeError('the desktop run of the steps failed: ' + r.stdout + r.stderr)
    return [(float(m.group(1)), float(m.group(2))) for m in re.finditer(r'^\S+ (\S+) (\S+)$', r.stdout, re.M)]


def mean_diff(a_path, b_path):
    a = Image.open(a_path).convert('RGB')
    b = Image.open(b_path).convert('RGB').resize(a.size, Image.BILINEAR)
    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3


# The canvas as drawn frame by frame (only where something changed) against a whole redraw of
# the same state: the largest channel difference and the number of pixels that differ.
SAME_AS_FULL_REDRAW = '''(() => {
    const c = FDPage.canvas, g = c.getContext('2d');
    Module._fd_bench_render();
    const a = g.getImageData(0, 0, c.width, c.height).data;
    Module._fd_bench_redraw(1);
    const b = g.getImageData(0, 0, c.width, c.height).data;
    let worst = 0, off = 0;
    for (let i = 0; i < a.length; ++i) {
        const d = Math.abs(a[i] - b[i]);
        if (d) { ++off; if (d > worst) worst = d; }
    }
    return [worst, off];
})()'''

# Every fifth frame the page draws by itself is checked the same way, for the whole run.
DAMAGE_PROBE = '''(() => {
    const c = FDPage.canvas, g = c.getContext('2d'), frame = Module._fd_page_frame;
    window.fdDamage = {checked: 0, worst: 0, off: 0, drawn: 0};
    Module._fd_page_frame = function() {
        const serial = FDPage.serial;
        frame();
        if (FDPage.serial === serial || ++fdDamage.drawn % 5) return;
        // The frame has moved the clock on since it drew: what it changed is drawn first.
        Module._fd_bench_render();
        const a = g.getImageData(0, 0, c.width, c.height).data;
        Module._fd_bench_redraw(1);
        const b = g.getImageData(0, 0, c.width, c.height).data;
        let off = 0;
        for (let i = 0; i < a.length; ++i) {
            const d = Math.abs(a[i] - b[i]);
            if (d) { ++off; if (d > fdDamage.worst) fdDamage.worst = d; }
        }
        ++fdDamage.checked;
        fdDamage.off = Math.max(fdDamage.off, off);
    };
})()'''


def drawn_as_full_redraw(worst, off, what):
    # Within rounding: no channel more than one step away.
    check(worst <= 1, '%s: the canvas drawn where it changed equals a whole redraw (largest difference %d, '
          '%d channels differ)' % (what, worst, off))


def page_errors(chrome):
    errs = []
    for e in chrome.events:
        if e.get('method') == 'Runtime.exceptionThrown':
            errs.append(e['params']['exceptionDetails'].get('exception', {}).get('description', '?')[:300])
    chrome.events.clear()
    return errs


def first_tap_checks(chrome, tag):
    # The first tap asks for full screen (headless Chromium refuses it) and starts the music.
    chrome.sleep(300)
    asked = chrome.evaluate('window.fdAsked || null')
    check(asked is not None, '%s: the first tap asked for full screen (%s)' % (tag, asked))
    music = chrome.evaluate('FDPage.audio && FDPage.audio.state === "running" && '
                            '[...FDPage.channels.values()].some(c => !c.ended && c.src !== null)')
    check(music, '%s: the music plays after the first tap' % tag)
    # Decoded whole: the encoder's delay and padding are gone, or the loop would jump at its seam.
    seconds = chrome.evaluate('(b => b instanceof AudioBuffer ? b.duration : null)'
                              '(FDPage.buffers.get("/assets/sound/bgSound.mp3"))')
    check(seconds is not None and abs(seconds - 30) < 1 / 22050,
          '%s: the music decodes to its whole 30 s loop (%s s)' % (tag, seconds))


def accessibility_checks(chrome, tag):
    """What a screen reader finds: the game as a named picture and a polite live region."""
    nodes = chrome.send('Accessibility.getFullAXTree')['nodes']
    named = [n for n in nodes if n.get('role', {}).get('value') == 'image'
             and n.get('name', {}).get('value') == 'Five Doors']
    check(len(named) == 1, '%s: the game has the accessible name "Five Doors"' % tag)
    live = [n for n in nodes if any(p['name'] == 'live' and p['value'].get('value') == 'polite'
                                    for p in n.get('properties', []))]
    check(live, '%s: the page has a polite live region' % tag)


def install_checks(chrome, site, out):
    """Chromium would install the page as an app; its manifest's icons and screenshots are real."""
    errors = chrome.send('Page.getInstallabilityErrors')['installabilityErrors']
    check(errors == [], 'the page passes Chromium\'s installability check %s' % errors)
    manifest = chrome.send('Page.getAppManifest')
    check(not manifest.get('errors'), 'the manifest parses without errors %s' % manifest.get('errors'))
    with open(os.path.join(site, 'manifest.webmanifest')) as f:
        m = json.load(f)
    check(m.get('id') == 'fivedoors', 'the manifest has its id (%s)' % m.get('id'))
    for icon in m['icons']:
        if icon.get('purpose') != 'maskable':
            continue
        img = Image.open(os.path.join(site, icon['src'])).convert('RGB')
        # A home screen may cut the icon to a circle of 80% of its side: its corners are background.
        corners = {img.getpixel(p) for p in [(0, 0), (img.width - 1, 0), (0, img.height - 1), (img.width - 1, img.height - 1)]}
        check(icon['sizes'] == '%dx%d' % img.size and len(corners) == 1,
              'the maskable icon %s is %s with a full background (%s)' % (icon['src'], icon['sizes'], corners))
    shots = m.get('screenshots', [])
    check(len(shots) >= 1, 'the manifest has screenshots')
    for s in shots:
        img = Image.open(os.path.join(site, s['src']))
        check(img.format == 'PNG' and s['sizes'] == '%dx%d' % img.size, 'screenshot %s is a %s PNG' % (s['src'], s['sizes']))
    if shots:  # the first is the title screen, taken by the game itself
        d = mean_diff(os.path.join(site, shots[0]['src']), os.path.join(out, 'desktop_phone_title.png'))
        check(d <= MAX_MEAN_DIFF, 'the first screenshot shows the title screen (mean difference %.2f)' % d)


def precompressed_checks(site):
    """Each copy is its file compressed, made from the file as it is now, and the files that
    compress well all have both."""
    import brotli
    import gzip
    copies, wrong = 0, []
    for root, _, names in os.walk(site):
        for name in names:
            path = os.path.join(root, name)
            unpack = {'.gz': gzip.decompress, '.br': brotli.decompress}.get(name[-3:])
            if unpack is None:
                continue
            copies += 1
            with open(path, 'rb') as f, open(path[:-3], 'rb') as g:
                if unpack(f.read()) != g.read():
                    wrong.append(os.path.relpath(path, site))
    check(copies and not wrong, 'each of the %d compressed copies is its file %s' % (copies, wrong))
    for f in ('index.html', 'fivedoors.js', 'fivedoors.wasm', 'fivedoors.data', 'sw.js', 'manifest.webmanifest'):
        check(all(os.path.isfile(os.path.join(site, f + e)) for e in ('.gz', '.br')), '%s has .gz and .br beside it' % f)


def canvas_rect(chrome):
    return chrome.evaluate('(r => [r.left, r.top, r.width, r.height])'
                           '(document.getElementById("screen").getBoundingClientRect())')


def turn_checks(chrome, width, height, portrait, tag):
    """The game's rectangle and the turn prompt after the phone turned."""
    chrome.settle()
    x, y, w, h = canvas_rect(chrome)
    prompt = chrome.evaluate('(e => getComputedStyle(e).display === "none" ? null : '
                             '(r => [r.left, r.top, r.width, r.height])(e.getBoundingClientRect()))'
                             '(document.getElementById("turn"))')
    if portrait:
        check(abs(w / h - 1280 / 768) < 0.01 and x >= 0 and y >= 0 and x + w <= width + 0.5 and y + h <= height + 0.5,
              '%s %dx%d: the game is letterboxed in its own shape (%.0fx%.0f at %.0f,%.0f)' % (tag, width, height, w, h, x, y))
        check(prompt is not None and prompt[2] > 0 and prompt[3] > 0 and prompt[1] + prompt[3] <= y + 0.5,
              '%s %dx%d: the prompt to turn the phone shows above the game (%s)' % (tag, width, height, prompt))
    else:
        check([x, y, w, h] == [0, 0, width, height] and prompt is None,
              '%s %dx%d: the game fills the screen again, with no prompt (%s; prompt %s)' % (
                  tag, width, height, [x, y, w, h], prompt))


def screen_checks(chrome, arg, tag):
    label, name = (arg, None) if isinstance(arg, str) else arg
    live = chrome.evaluate('(e => [e.dataset.screen, e.textContent, e.lang])(document.getElementById("screen-name"))')
    check(live[0] == label and live[1] and live[2] and (name is None or live[1] == name),
          '%s: the live region says the screen %s is shown (%s)' % (tag, label, live))


def play(chrome, steps, points, width, height, out, tag, ref_tag=None, first_tap=None):
    ref_tag = ref_tag or tag
    refs = [arg for kind, arg in VIEWPORT_STEPS[ref_tag] if kind == 'shot']
    taps = iter(points)
    drawn = None
    for i, (kind, arg) in enumerate(steps):
        if i + 1 == len(steps) and kind in ('tap', 'key'):
            # A last tap or key may leave the page: what it drew is read before.
            drawn = chrome.evaluate('window.fdDamage || null')
        if kind == 'turn':
            portrait = arg == 'portrait'
            width, height = (min(width, height), max(width, height)) if portrait else \
                (max(width, height), min(width, height))
            # A phone's two device pixels to the CSS pixel, so that the small game is still drawn
            # finely enough to compare.
            chrome.viewport(width, height, touch=True, portrait=portrait, scale=2 if portrait else 1)
            turn_checks(chrome, width, height, portrait, tag)
        elif kind == 'screen':
            screen_checks(chrome, arg, tag)
        elif kind == 'tap':
            x, y = next(taps)
            cx, cy, cw, ch = canvas_rect(chrome)
            chrome.touch(cx + x * cw / 1280, cy + y * ch / 768)
            if i + 1 == len(steps):
                return drawn  # a last tap may leave the page: nothing more is asked of it
            chrome.sleep(60)
            if first_tap:
                first_tap(chrome, tag)
                first_tap = None
        elif kind == 'wait':
            chrome.sleep(arg)
        elif kind == 'key' and arg == 'escape':
            for t in ('keyDown', 'keyUp'):
                chrome.send('Input.dispatchKeyEvent', type=t, key='Escape', code='Escape', windowsVirtualKeyCode=27)
        elif kind == 'key' and arg == 'enter':
            for t in ('keyDown', 'keyUp'):
                chrome.send('Input.dispatchKeyEvent', type=t, key='Enter', code='Enter', windowsVirtualKeyCode=13)
        elif kind == 'key':
            chrome.evaluate('history.back()')
        else:
            worst, off = chrome.evaluate(SAME_AS_FULL_REDRAW)
            drawn_as_full_redraw(worst, off, '%s %s' % (tag, arg))
            shot = os.path.join(out, 'web_%s_%s_%dx%d.png' % (tag, arg, width, height))
            chrome.screenshot(shot)
            cx, cy, cw, ch = canvas_rect(chrome)
            if (cx, cy, cw, ch) != (0, 0, width, height):
                img = Image.open(shot)
                k = img.width / width
                img.crop((round(cx * k), round(cy * k), round((cx + cw) * k), round((cy + ch) * k))).save(shot + '.game.png')
                shot += '.game.png'  # the game as drawn, for the comparison
            diffs = {r: mean_diff(shot, os.path.join(out, 'desktop_%s_%s.png' % (ref_tag, r))) for r in refs}
            d = diffs[arg]
            nearest = min(diffs, key=diffs.get)
            check(d <= MAX_MEAN_DIFF and nearest == arg,
                  '%s %dx%d: %s looks as on the desktop (mean difference %.2f; nearest other screen %.2f)' % (
                      tag, width, height, arg, d, min([v for r, v in diffs.items() if r != arg] or [0])))
    return drawn if steps and steps[-1][0] in ('tap', 'key') else chrome.evaluate('window.fdDamage || null')


def worker_files(site):
    """The service worker's manifest: file -> hash."""
    with open(os.path.join(site, 'sw.js')) as f:
        return dict(re.findall(r"^    '([^']+)': '([0-9a-f]{16})',$", f.read(), re.M))


def cached_keys(chrome):
    return chrome.evaluate('caches.open("fivedoors").then(c => c.keys()).then(rs => rs.map(r => r.url))')


def service_worker_update(site, src):
    """Two releases that differ in one picture: the second downloads the data file (where the
    pictures are packed) and the worker, nothing else, and plays from the new data."""
    scratch = tempfile.mkdtemp(prefix='fivedoors-release-')
    try:
        shutil.copytree(site, scratch, dirs_exist_ok=True)
        server = Site(scratch, precompressed=True)
        chrome = Chromium()
        try:
            files = worker_files(scratch)
            chrome.navigate(server.url + '?ads=none')
            chrome.wait_for('navigator.serviceWorker.controller')
            for _ in range(100):
                if len(cached_keys(chrome)) == len(files):
                    break
                chrome.sleep(100)
            check(sorted(cached_keys(chrome)) == sorted('%s%s?sha256=%s' % (server.url, f, h) for f, h in files.items()),
                  'release 1: the worker caches each file under its hash')
            encodings = {p: e for m, p, e in server.requests if p in ('/fivedoors.data', '/fivedoors.wasm')}
            check(all(encodings.get(p) for p in ('/fivedoors.data', '/fivedoors.wasm')),
                  'the precompressed copies are what the browser got %s' % encodings)

            # Release 2: one colour of one picture changed, and the site built again from it.
            with open(os.path.join(scratch, 'fivedoors.js')) as f:
                packed = json.loads(re.search(r'loadPackage\((\{"files".*?\})\)', f.read(), re.S).group(1))
            svg = next(e for e in packed['files'] if e['filename'].endswith('.svg'))
            with open(os.path.join(scratch, 'fivedoors.data'), 'r+b') as f:
                f.seek(svg['start'])
                art = f.read(svg['end'] - svg['start'])
                at = re.search(rb'#[0-9a-fA-F]{6}', art).start() + 1
                f.seek(svg['start'] + at)
                f.write(b'0' if art[at:at + 1] != b'0' else b'1')
            subprocess.run(['cmake', '-DSITE=' + scratch, '-DTEMPLATE=' + os.path.join(src, 'packaging', 'web', 'sw.js'),
                            '-P', os.path.join(src, 'packaging', 'web', 'make_sw.cmake')], check=True)
            subprocess.run(['/usr/bin/python3', os.path.join(src, 'packaging', 'web', 'site_files.py'), 'precompress',
                            scratch], check=True)
            new_files = worker_files(scratch)
            changed = sorted(f for f in new_files if new_files[f] != files.get(f))
            check(changed == ['fivedoors.data'], 'release 2 differs in the data file alone (%s, %s)' % (changed, svg['filename']))

            del server.requests[:]
            chrome.evaluate('navigator.serviceWorker.getRegistration().then(r => r.update())')
            want = sorted('%s%s?sha256=%s' % (server.url, f, h) for f, h in new_files.items())
            for _ in range(200):
                if sorted(cached_keys(chrome)) == want:
                    break
                chrome.sleep(100)
            check(sorted(cached_keys(chrome)) == want, 'release 2: the cache holds each file of it once, by its hash')
            chrome.navigate(server.url + '?ads=none')
            chrome.wait_for('window.fdStarted')
            chrome.sleep(500)
            served = chrome.evaluate('fetch("fivedoors.data").then(r => r.arrayBuffer()).then(b => crypto.subtle.digest('
                                     '"SHA-256", b)).then(d => Array.from(new Uint8Array(d), x => x.toString(16)'
                                     '.padStart(2, "0")).join("").slice(0, 16))')
            check(served == new_files['fivedoors.data'], 'release 2 plays from its own data file')
            check(not page_errors(chrome), 'release 2: no script errors in the page')
            downloads = sorted({p for m, p, e in server.requests if m == 'GET'})
            check(downloads == ['/fivedoors.data', '/sw.js'],
                  'release 2 downloads the data file and the worker alone (%s)' % downloads)
        finally:
            chrome.close()
            server.close()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def download_checks(server, site):
    """On a slow line the page shows the data's download in figures and as a bar that grows."""
    chrome = Chromium()
    try:
        chrome.viewport(1280, 768, touch=True)
        chrome.send('Network.enable')
        chrome.send('Network.emulateNetworkConditions', offline=False, latency=20,
                    downloadThroughput=1000000, uploadThroughput=-1)
        chrome.navigate(server.url + '?nosw&ads=none')
        samples, t0 = [], time.time()
        while time.time() - t0 < 120:
            samples.append(json.loads(chrome.evaluate(
                '(function() { var s = document.getElementById("status"), d = document.getElementById("download");'
                ' return JSON.stringify({text: s ? s.textContent : "", bar: !!d && !d.hidden,'
                ' width: d ? d.firstChild.style.width : "", started: !!window.fdStarted}); })()')))
            if samples[-1]['started']:
                break
            time.sleep(0.2)
        shown = [x for x in samples if x['bar'] and re.match(r'Downloading \d+\.\d of \d+\.\d MB$', x['text'])]
        check(len(shown) >= 2, 'a slow download shows its figures and a bar (%s)' % samples[:3])
        if shown:
            total_mb = os.path.getsize(os.path.join(site, 'fivedoors.data')) / 1048576
            said = float(shown[-1]['text'].split(' of ')[1].split()[0])
            check(abs(said - total_mb) < 0.1, "the download names the data's size (%.1f MB, %s)" % (total_mb, said))
            widths = [float(x['width'].rstrip('%') or 0) for x in shown]
            check(widths == sorted(widths) and widths[0] < 100 and 0 < widths[-1] <= 100,
                  'the bar grows with the download (%s)' % widths)
        check(bool(samples) and samples[-1]['started'] and not samples[-1]['bar'],
              'the bar goes once the game starts (%s)' % samples[-1:])
    finally:
        chrome.close()


def main():
    site, build, src = sys.argv[1:4]
    if not os.path.isfile(os.path.join(site, 'index.html')):
        print('web test: no site in %s (run make web); skipped' % site)
        return 77
    keep = sys.argv[4] if len(sys.argv) > 4 else None
    out = keep or tempfile.mkdtemp(prefix='fivedoors-web-')
    os.makedirs(out, exist_ok=True)
    binary = os.path.join(build, 'fivedoors')
    server = Site(site, {'/walkthroughs/': os.path.join(src, 'tests', 'walkthroughs')})
    try:
        precompressed_checks(site)
        for tag, width, height, steps, stored_text in VIEWPORTS:
            store = tempfile.mkdtemp(prefix='fivedoors-webref-')
            if stored_text is not None:
                with open(os.path.join(store, 'Keydra.json'), 'w') as f:
                    f.write(stored_text)
            try:
                points = desktop_reference(binary, steps, out, store, tag)
            finally:
                shutil.rmtree(store, ignore_errors=True)
            chrome = Chromium()
            try:
                chrome.viewport(width, height, touch=True)
                chrome.send('Network.enable')
                phone = tag == 'phone'
                if stored_text is not None:
                    # Local storage belongs to the site's origin: set from another page of it.
                    chrome.navigate(server.url + 'manifest.webmanifest')
                    chrome.wait_for("document.readyState === 'complete'")
                    chrome.evaluate('localStorage.setItem("Keydra", %s)' % json.dumps(stored_text))
                # The phone run installs the offline copy; the other starts without it.
                chrome.navigate(server.url + ('?ads=none' if phone else '?ads=none&nosw'))
                t0 = time.time()
                chrome.wait_for('window.fdStarted')
                print('page started in %.2f s' % (time.time() - t0))
                chrome.evaluate("document.addEventListener('fullscreenchange', () => window.fdAsked = 'full screen');"
                                "document.addEventListener('fullscreenerror', () => window.fdAsked = 'refused');")
                chrome.evaluate(DAMAGE_PROBE)
                d = play(chrome, steps, points, width, height, out, tag, first_tap=first_tap_checks)
                check(d['checked'] > 0, '%s: frames drawn by themselves were compared (%d)' % (tag, d['checked']))
                drawn_as_full_redraw(d['worst'], d['off'], '%s, every fifth frame of the run' % tag)
                errs = page_errors(chrome)
                check(not errs, '%s: no script errors in the page %s' % (tag, errs[:2]))
                if steps[-1] == ('key', 'enter'):
                    before = 'about:blank' if stored_text is None else server.url + 'manifest.webmanifest'
                    for _ in range(100):
                        where = chrome.history_url()
                        if where == before:
                            break
                        time.sleep(0.1)
                    check(where == before, 'quitting leaves the page for the one before it (%s)' % where)
                if phone:
                    accessibility_checks(chrome, tag)
                    stored = json.loads(chrome.evaluate("localStorage.getItem('Keydra') || '{}'"))
                    check(stored.get('strloc') == ARABIC, 'the language chosen by touch is stored as "strloc" (%s)'
                          % stored)
                    chrome.wait_for('navigator.serviceWorker.controller')
                    install_checks(chrome, site, out)
                    cached = chrome.evaluate('''caches.keys().then(ks => Promise.all(ks.map(k => caches.open(k)
                        .then(c => c.keys())))).then(rs => rs.flat().map(r => new URL(r.url).pathname))''')
                    for f in ('/index.html', '/fivedoors.js', '/fivedoors.wasm', '/fivedoors.data',
                              '/manifest.webmanifest', '/icons/icon-512.png', '/fonts/DejaVuSans.woff2'):
                        check(f in cached, 'the service worker caches %s' % f)
                    # Offline now: the reload comes from the cache, and the store is still there.
                    chrome.send('Network.emulateNetworkConditions', offline=True, latency=0,
                                downloadThroughput=-1, uploadThroughput=-1)
                    chrome.navigate(server.url + '?ads=none')
                    chrome.wait_for('window.fdStarted')
                    chrome.sleep(11000)
                    play(chrome, [('shot', 'title_ar')], [], width, height, out, 'phone-offline-reload', 'phone')
                    check(not page_errors(chrome), 'phone: no script errors after the reload')
            finally:
                chrome.close()

        service_worker_update(site, src)
        download_checks(server, site)

        # Level 3 played by touches at a phone's pixel ratio of 3, where the fire and the
        # candles animate by themselves: the canvas keeps to its pixel budget at full CSS size,
        # and what it drew frame by frame equals a whole redraw.
        walk = open(os.path.join(src, 'tests', 'walkthroughs', 'level3.txt')).read()
        walk_points, _ = desktop_points(binary, walk, out, 'level3')
        chrome = Chromium()
        try:
            chrome.viewport(844, 390, touch=True, scale=3)
            chrome.navigate(server.url + '?ads=none&nosw')
            chrome.wait_for('window.fdStarted')
            size = chrome.evaluate('[FDPage.canvas.width, FDPage.canvas.height, FDPage.canvas.clientWidth, '
                                   'FDPage.canvas.clientHeight]')
            check(size[0] * size[1] <= 1920 * 1152 and size[0] > 844 and size[2:] == [844, 390],
                  'at a pixel ratio of 3 the canvas keeps to its budget at full CSS size (%s)' % size)
            chrome.evaluate(DAMAGE_PROBE)
            play_in_page(chrome, walk, walk_points, 844, 390)
            d = chrome.evaluate('fdDamage')
            check(d['checked'] > 0, 'level 3 by touches: frames drawn by themselves were compared (%d)' % d['checked'])
            drawn_as_full_redraw(d['worst'], d['off'], 'level 3 by touches, every fifth frame')
            worst, off = chrome.evaluate(SAME_AS_FULL_REDRAW)
            drawn_as_full_redraw(worst, off, 'level 3 by touches, at its end')
            check(not page_errors(chrome), 'level 3 by touches: no script errors in the page')
        finally:
            chrome.close()

        # Every walkthrough inside the page, on the virtual clock; level 5's from the store of
        # four levels done that lies beside them.
        walks = sorted(f for f in os.listdir(os.path.join(src, 'tests', 'walkthroughs')) if f.endswith('.txt'))
        check(len(walks) >= 6, 'the walkthroughs are found (%s)' % walks)
        for walk in walks:
            seed = walk.split('-')[0].split('.')[0] + '.store.json'
            query = '?nosw&ads=none&script=/walkthroughs/' + walk
            if os.path.exists(os.path.join(src, 'tests', 'walkthroughs', seed)):
                query += '&store=/walkthroughs/' + seed
            chrome = Chromium()
            try:
                chrome.viewport(1280, 768, touch=True)
                t0 = time.time()
                chrome.navigate(server.url + query)
                result = chrome.wait_for('window.fdScriptResult', 240000)
                check(result.get('code') == 0, '%s plays to its end inside the page (%s, %.1f s)' % (
                    walk, result.get('message') or 'passed', time.time() - t0))
                screen = chrome.evaluate('document.getElementById("status").textContent')
                check(screen == 'script passed', '%s: the page says the script passed' % walk)
            finally:
                chrome.close()

        # A first start speaks the browser's language when the game has it.
        chrome = Chromium()
        try:
            chrome.viewport(1280, 768, touch=True)
            agent = chrome.evaluate('navigator.userAgent')
            chrome.send('Emulation.setUserAgentOverride', userAgent=agent, acceptLanguage='fi-FI,es-ES,en')
            chrome.navigate(server.url + '?nosw&ads=none')
            chrome.wait_for('window.fdStarted')
            lang = chrome.wait_for('(e => e.dataset.screen === "playPage" && e.lang)'
                                   '(document.getElementById("screen-name"))', 60000)
            check(lang == 'es', 'a first start in a browser asking for fi-FI, es-ES speaks Spanish (%s, %s)'
                  % (lang, chrome.evaluate('navigator.languages')))
        finally:
            chrome.close()

        # Stored values that are none are named by the address given, not by the page's copy.
        chrome = Chromium()
        try:
            bad = '/walkthroughs/level1.txt'
            chrome.navigate(server.url + '?nosw&ads=none&script=' + bad + '&store=' + bad)
            result = chrome.wait_for('window.fdScriptResult', 60000)
            message = result.get('message') or ''
            check(result.get('code') == 2 and message.startswith(bad + ': not a JSON object'),
                  'a ?store= that holds no stored values is named as given (%s)' % message)
        finally:
            chrome.close()
    finally:
        server.close()
        if not keep:
            shutil.rmtree(out, ignore_errors=True)
    if failures:
        print('web test: %d failed' % len(failures))
        return 1
    print('web test: passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
