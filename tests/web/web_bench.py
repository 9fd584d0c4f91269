#!/usr/bin/python3
"""Figures of the web build (a benchmark, not a test): what a player downloads, how soon the first
frame shows, what a redraw costs and how much CPU a still page takes, in headless Chromium.

Usage: web_bench.py SITE_DIR"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Chromium, Site  # noqa: E402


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


def main():
    site = sys.argv[1]
    raw, br, gz = site_size(site)
    print('site: %.2f MB, sent as %.2f MB brotli-compressed or %.2f MB gzip-compressed' % (raw / 1e6, br / 1e6, gz / 1e6))
    server = Site(site)
    chrome = Chromium()
    try:
        chrome.send('Performance.enable')
        for w, h in ((844, 390), (1280, 768)):
            chrome.viewport(w, h, touch=True)
            t0 = time.time()
            chrome.navigate(server.url + '?nosw&ads=none')
            first = chrome.wait_for('window.fdFirstFrame')
            full = chrome.wait_for('window.fdFirstFullFrame')
            print('%dx%d: first frame %.0f ms, first with all its pictures %.0f ms after navigation start '
                  '(%s cache; %.2f s wall)' % (w, h, first, full, 'cold' if w == 844 else 'warm', time.time() - t0))
            chrome.sleep(12000)  # past the loading screen, on the title
            for name in ('title',):
                # Each redraw is flushed to pixels (a read-back), so the canvas cannot defer the work.
                cost = chrome.evaluate('''(() => {
                    const g = document.getElementById('screen').getContext('2d');
                    Module._fd_bench_redraw(1); g.getImageData(0, 0, 1, 1);
                    const t0 = performance.now();
                    for (let i = 0; i < 30; ++i) { Module._fd_bench_redraw(1); g.getImageData(0, 0, 1, 1); }
                    return (performance.now() - t0) / 30; })()''')
                print('%dx%d: redraw of the %s screen %.2f ms' % (w, h, name, cost))
            # A still page: nothing due, nothing drawn.
            t_before, s_before = task_ms(chrome)
            wall = time.time()
            time.sleep(10)
            t_after, s_after = task_ms(chrome)
            span = (time.time() - wall) * 1000
            print('%dx%d: title page over %.1f s: main-thread busy %.1f ms (%.2f%%), script %.1f ms' % (
                w, h, span / 1000, t_after - t_before, 100 * (t_after - t_before) / span, s_after - s_before))
    finally:
        chrome.close()
        server.close()


if __name__ == '__main__':
    main()
