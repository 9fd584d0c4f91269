#!/usr/bin/python3
"""Figures of the web build (a benchmark, not a test): what a player downloads, how soon the first
frame shows, what a redraw costs and how much CPU a still page takes, in headless Chromium; then,
at device pixel ratios 1 and 3, what a frame costs while level 3's main view animates by itself,
how busy that view keeps the main thread, the frames of a walkthrough played in the page by
touches on the real clock, and the picture cache's size.

Usage: web_bench.py SITE_DIR [--build DESKTOP_BUILD_DIR] [--json FILE] [--ratios-only] [--run WxH@R] [--keep DIR]"""
import argparse
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Chromium, Site  # noqa: E402
from walk import desktop_points, play_in_page  # noqa: E402
from web_test import mean_diff  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WALKTHROUGHS = os.path.join(SOURCE, 'tests', 'walkthroughs')

# From a fresh store to level 3's main view, where the hearth's fire loops by itself.
TO_LEVEL3 = 'wait 11000\ntap play_btn\nwait 1000\ntap levl3\nwait 2500\n'
WALKTHROUGH = 'level3.txt'
# (CSS width, height, device pixel ratio): a phone and the design size.
RUNS = [(844, 390, 1), (844, 390, 3), (1280, 768, 1), (1280, 768, 3)]

# Every frame the page draws is timed from the call into the game to its pixels (a one-pixel
# read-back flushes the canvas), with the picture cache's peak alongside.
FRAME_PROBE = '''(() => {
    if (window.fdBench) return;
    const g = FDPage.canvas.getContext('2d'), frame = Module._fd_page_frame;
    window.fdBench = {frames: [], peakBytes: FDPage.rasterBytes};
    Module._fd_page_frame = function() {
        const serial = FDPage.serial, t0 = performance.now();
        frame();
        if (FDPage.serial === serial) return; // nothing was drawn
        g.getImageData(0, 0, 1, 1);
        fdBench.frames.push(performance.now() - t0);
        fdBench.peakBytes = Math.max(fdBench.peakBytes, FDPage.rasterBytes);
    };
})()'''


def site_size(site):
    """What a player downloads: every file but the compressed copies and the installer's
    screenshots; raw, and as sent from the copies beside them (brotli, gzip), the file itself
    where there is none."""
    raw = br = gz = 0
    for folder, _, files in os.walk(site):
        if os.path.relpath(folder, site).split(os.sep)[0] == 'screenshots':
            continue
        for f in files:
            path = os.path.join(folder, f)
            if f.endswith(('.gz', '.br')):
                continue
            size = os.path.getsize(path)
            raw += size
            br += os.path.getsize(path + '.br') if os.path.exists(path + '.br') else size
            gz += os.path.getsize(path + '.gz') if os.path.exists(path + '.gz') else size
    return raw, br, gz


def task_ms(chrome):
    m = {x['name']: x['value'] for x in chrome.send('Performance.getMetrics')['metrics']}
    return m['TaskDuration'] * 1000, m['ScriptDuration'] * 1000


def busy_share(chrome, seconds):
    """The main thread's busy share over a stretch of real time, in percent, and script ms."""
    t_before, s_before = task_ms(chrome)
    wall = time.time()
    time.sleep(seconds)
    t_after, s_after = task_ms(chrome)
    span = (time.time() - wall) * 1000
    return 100 * (t_after - t_before) / span, s_after - s_before


def percentile(values, p):
    if not values:
        return 0.0
    v = sorted(values)
    return v[min(len(v) - 1, int(p * len(v)))]


def median(values):
    return percentile(values, 0.5)


def take_frames(chrome):
    got = chrome.evaluate('(() => { const f = fdBench.frames; fdBench.frames = []; return f; })()')
    return got or []


def mib(n):
    return round(n / (1024 * 1024), 1)


def ratio_run(server, binary, out, width, height, scale):
    """Level 3's main view left alone, then level 3's walkthrough, at one device pixel ratio."""
    tag = '%dx%d@%d' % (width, height, scale)
    row = {'viewport': [width, height], 'device_pixel_ratio': scale}
    to_l3, _ = desktop_points(binary, TO_LEVEL3, out, 'to_level3')
    walk = open(os.path.join(WALKTHROUGHS, WALKTHROUGH)).read()
    walk_points, walk_end = desktop_points(binary, walk, out, 'walk')

    chrome = Chromium()
    try:
        chrome.send('Performance.enable')
        chrome.viewport(width, height, touch=True, scale=scale)
        chrome.navigate(server.url + '?nosw&ads=none')
        chrome.wait_for('window.fdStarted')
        row['canvas'] = chrome.evaluate('[FDPage.canvas.width, FDPage.canvas.height]')
        play_in_page(chrome, TO_LEVEL3, to_l3, width, height)
        chrome.sleep(3000)  # the first visit's pictures settled
        chrome.evaluate(FRAME_PROBE)
        take_frames(chrome)
        chrome.sleep(5000)
        frames = take_frames(chrome)
        row['animated_frame_ms'] = round(median(frames), 2)
        row['animated_frame_ms_worst'] = round(max(frames or [0]), 2)
        row['animated_frames_per_s'] = round(len(frames) / 5, 1)
        busy, script = busy_share(chrome, 10)
        row['idle_main_thread_percent'] = round(busy, 2)
        row['idle_script_ms_per_s'] = round(script / 10, 2)
        row['picture_cache_mib_level3'] = mib(chrome.evaluate('FDPage.rasterBytes'))
    finally:
        chrome.close()

    chrome = Chromium()
    try:
        chrome.viewport(width, height, touch=True, scale=scale)
        chrome.navigate(server.url + '?nosw&ads=none')
        chrome.wait_for('window.fdStarted')
        chrome.evaluate(FRAME_PROBE)
        t0 = time.time()
        play_in_page(chrome, walk, walk_points, width, height)
        chrome.sleep(500)
        row['walkthrough_s'] = round(time.time() - t0, 1)
        frames = chrome.evaluate('fdBench.frames')
        row['walkthrough_frames'] = len(frames)
        row['walkthrough_frame_ms_p95'] = round(percentile(frames, 0.95), 2)
        row['walkthrough_frame_ms_median'] = round(median(frames), 2)
        row['walkthrough_frame_ms_worst'] = round(max(frames or [0]), 2)
        row['walkthrough_frames_over_16ms'] = sum(1 for f in frames if f > 16)
        row['picture_cache_mib_peak'] = mib(chrome.evaluate('fdBench.peakBytes'))
        row['picture_cache_budget_mib'] = mib(chrome.evaluate('FDPage.rasterBudget'))
        shot = os.path.join(out, 'web_%s_end.png' % tag)
        chrome.screenshot(shot)
        # A walkthrough played on the real clock can drift from the virtual one: say whether it
        # ended where the desktop's did.
        row['walkthrough_end_diff'] = round(mean_diff(shot, walk_end), 2)
    finally:
        chrome.close()

    print('%s (canvas %dx%d): level 3 main view: animated_frame_ms %.2f (worst %.2f, %.1f frames/s), '
          'idle main thread %.2f%% busy (script %.2f ms/s), picture cache %.1f MiB' % (
              tag, row['canvas'][0], row['canvas'][1], row['animated_frame_ms'], row['animated_frame_ms_worst'],
              row['animated_frames_per_s'], row['idle_main_thread_percent'], row['idle_script_ms_per_s'],
              row['picture_cache_mib_level3']))
    print('%s: %s played by touches: %d frames in %.1f s, p95 %.2f ms, median %.2f, worst %.2f, %d over 16 ms; '
          'picture cache peak %.1f MiB (budget %.1f); end screen differs from the desktop\'s by %.2f' % (
              tag, WALKTHROUGH, row['walkthrough_frames'], row['walkthrough_s'], row['walkthrough_frame_ms_p95'],
              row['walkthrough_frame_ms_median'], row['walkthrough_frame_ms_worst'],
              row['walkthrough_frames_over_16ms'], row['picture_cache_mib_peak'], row['picture_cache_budget_mib'],
              row['walkthrough_end_diff']), flush=True)
    return row


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('site')
    ap.add_argument('--build', default=os.path.join(SOURCE, 'build'), help='the desktop build (for tap points)')
    ap.add_argument('--json', help='also write the figures here')
    ap.add_argument('--ratios-only', action='store_true', help='only the runs at each device pixel ratio')
    ap.add_argument('--run', action='append', help='only this run, as WIDTHxHEIGHT@RATIO (again for more)')
    ap.add_argument('--keep', help='keep the screenshots of where the walkthroughs ended in this folder')
    a = ap.parse_args()
    site = a.site
    doc = {}
    server = Site(site)
    out = a.keep or tempfile.mkdtemp(prefix='fivedoors-webbench-')
    os.makedirs(out, exist_ok=True)
    try:
        runs = [r for r in RUNS if not a.run or '%dx%d@%d' % r in a.run]
        if not a.ratios_only and not a.run:
            raw, br, gz = site_size(site)
            doc['site_bytes'], doc['site_bytes_brotli'], doc['site_bytes_gzip'] = raw, br, gz
            print('site: %.2f MB, sent as %.2f MB brotli-compressed or %.2f MB gzip-compressed'
                  % (raw / 1e6, br / 1e6, gz / 1e6))
            chrome = Chromium()
            try:
                chrome.send('Performance.enable')
                for w, h in ((844, 390), (1280, 768)):
                    chrome.viewport(w, h, touch=True)
                    t0 = time.time()
                    chrome.navigate(server.url + '?nosw&ads=none')
                    first = chrome.wait_for('window.fdFirstFrame')
                    full = chrome.wait_for('window.fdFirstFullFrame')
                    print('%dx%d: first frame %.0f ms, first with all its pictures %.0f ms after navigation '
                          'start (%s cache; %.2f s wall)' % (w, h, first, full, 'cold' if w == 844 else 'warm',
                                                             time.time() - t0))
                    chrome.sleep(12000)  # past the loading screen, on the title
                    # Each redraw is flushed to pixels (a read-back), so the canvas cannot defer the work.
                    cost = chrome.evaluate('''(() => {
                        const g = document.getElementById('screen').getContext('2d');
                        Module._fd_bench_redraw(1); g.getImageData(0, 0, 1, 1);
                        const t0 = performance.now();
                        for (let i = 0; i < 30; ++i) { Module._fd_bench_redraw(1); g.getImageData(0, 0, 1, 1); }
                        return (performance.now() - t0) / 30; })()''')
                    print('%dx%d: redraw of the title screen %.2f ms' % (w, h, cost))
                    # A still page: nothing due, nothing drawn.
                    busy, script = busy_share(chrome, 10)
                    print('%dx%d: title page over 10 s: main-thread busy %.2f%%, script %.1f ms' % (
                        w, h, busy, script))
                    doc['title_%dx%d' % (w, h)] = {'first_frame_ms': round(first), 'first_full_frame_ms': round(full),
                                                   'redraw_ms': round(cost, 2), 'idle_main_thread_percent':
                                                   round(busy, 2)}
            finally:
                chrome.close()
        binary = os.path.join(a.build, 'fivedoors')
        doc['ratios'] = [ratio_run(server, binary, out, w, h, s) for w, h, s in runs]
    finally:
        server.close()
        if not a.keep:
            shutil.rmtree(out, ignore_errors=True)
    if a.json:
        with open(a.json, 'w') as f:
            json.dump(doc, f, indent=1)
            f.write('\n')


if __name__ == '__main__':
    main()
