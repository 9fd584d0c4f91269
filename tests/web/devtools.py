"""A small client of Chromium's DevTools protocol over --remote-debugging-pipe, and a static
server for the site: enough to drive the web build headless with real touch input."""
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import base64
import select
import time


class Site:
    """Serves `root` on 127.0.0.1, and `extra` folders under their URL prefixes."""

    def __init__(self, root, extra=None):
        extra = extra or {}

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                  **{'.wasm': 'application/wasm', '.js': 'text/javascript',
                                     '.webmanifest': 'application/manifest+json', '.woff2': 'font/woff2',
                                     '.data': 'application/octet-stream'})

            def translate_path(self, path):
                for prefix, folder in extra.items():
                    if path.startswith(prefix):
                        return os.path.join(folder, path[len(prefix):].split('?')[0])
                return super().translate_path(path)

            def log_message(self, *a):
                pass

        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=root))
        self.url = 'http://127.0.0.1:%d/' % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Chromium:
    """One headless Chromium with one page, driven over a pipe (no network port)."""

    def __init__(self, binary='chromium'):
        self.profile = tempfile.mkdtemp(prefix='fivedoors-chromium-')
        to_chrome_r, self._to_chrome = os.pipe()
        self._from_chrome, from_chrome_w = os.pipe()

        def fds():
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)

        self.proc = subprocess.Popen(
            [shutil.which(binary) or binary, '--headless=new', '--remote-debugging-pipe', '--no-sandbox',
             '--disable-gpu', '--no-first-run', '--no-default-browser-check', '--disable-extensions',
             '--mute-audio', '--autoplay-policy=user-gesture-required', '--hide-scrollbars',
             '--user-data-dir=' + self.profile, 'about:blank'],
            pass_fds=(3, 4), preexec_fn=fds, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._buf = b''
        self._id = 0
        self.events = []
        page = next(t for t in self.call('Target.getTargets')['targetInfos'] if t['type'] == 'page')
        self.session = self.call('Target.attachToTarget', targetId=page['targetId'], flatten=True)['sessionId']
        for domain in ('Page', 'Runtime'):
            self.send(domain + '.enable')

    def _read(self, deadline):
        while b'\0' not in self._buf:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._from_chrome], [], [], left)[0]:
                raise RuntimeError('Chromium did not answer in time')
            chunk = os.read(self._from_chrome, 1 << 20)
            if not chunk:
                raise RuntimeError('Chromium closed the pipe')
            self._buf += chunk
        msg, self._buf = self._buf.split(b'\0', 1)
        return json.loads(msg)

    def call(self, method, session=None, timeout=60, **params):
        self._id += 1
        deadline = time.monotonic() + timeout
        msg = {'id': self._id, 'method': method, 'params': params}
        if session:
            msg['sessionId'] = session
        os.write(self._to_chrome, json.dumps(msg).encode() + b'\0')
        while True:
            r = self._read(deadline)
            if r.get('id') == self._id:
                if 'error' in r:
                    raise RuntimeError('%s: %s' % (method, r['error']))
                return r.get('result', {})
            self.events.append(r)

    def send(self, method, timeout=60, **params):
        return self.call(method, self.session, timeout, **params)

    def evaluate(self, expression, await_promise=True, timeout=60):
        r = self.send('Runtime.evaluate', timeout=timeout, expression=expression, awaitPromise=await_promise,
                      returnByValue=True)
        if 'exceptionDetails' in r:
            raise RuntimeError('page error: %s' % json.dumps(r['exceptionDetails'])[:500])
        return r['result'].get('value')

    def viewport(self, width, height, touch, scale=1):
        self.send('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=scale,
                  mobile=touch, screenOrientation={'type': 'landscapePrimary', 'angle': 90} if touch else
                  {'type': 'landscapePrimary', 'angle': 0})
        self.send('Emulation.setTouchEmulationEnabled', enabled=touch, maxTouchPoints=1 if touch else 0)

    def history_url(self):
        """The address the page's history stands at (asked of the browser, not of the page)."""
        h = self.send('Page.getNavigationHistory')
        return h['entries'][h['currentIndex']]['url']

    def navigate(self, url):
        self.send('Page.navigate', url=url)

    def wait_for(self, expression, timeout_ms=30000):
        """Waits in the page until `expression` is truthy; returns its value."""
        return self.evaluate('''new Promise((ok, fail) => {
            const t0 = performance.now();
            (function poll() {
                let v; try { v = (%s); } catch (e) { v = undefined; }
                if (v) ok(v); else if (performance.now() - t0 > %d) fail(new Error('timed out waiting for %s'));
                else setTimeout(poll, 50);
            })();
        })''' % (expression, timeout_ms, expression.replace("'", "")), timeout=timeout_ms / 1000 + 30)

    def sleep(self, ms):
        self.evaluate('new Promise(ok => setTimeout(ok, %d))' % ms)

    def touch(self, x, y):
        """A finger down and up at viewport coordinates."""
        self.send('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': x, 'y': y}])
        self.send('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])

    def click(self, x, y):
        for t in ('mousePressed', 'mouseReleased'):
            self.send('Input.dispatchMouseEvent', type=t, x=x, y=y, button='left', clickCount=1)

    def settle(self):
        """Waits until the page has drawn what is due: two animation frames."""
        self.evaluate('new Promise(ok => requestAnimationFrame(() => requestAnimationFrame(ok)))')

    def screenshot(self, path):
        self.settle()
        data = self.send('Page.captureScreenshot', format='png')['data']
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.call('Browser.close')
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        os.close(self._to_chrome)
        os.close(self._from_chrome)
        shutil.rmtree(self.profile, ignore_errors=True)
