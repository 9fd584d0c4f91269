// The browser side of the web backend: canvas drawing, text, pictures, sound, local storage,
// the page's input and its timers. The C++ side walks the display tree and calls these.
mergeInto(LibraryManager.library, {
    // Maps do not survive the library's serialisation of this object: made when it is defined.
    $FDPage__postset: 'FDPage.images = new Map(); FDPage.rasters = new Map(); FDPage.layouts = new Map(); ' +
                      'FDPage.buffers = new Map(); FDPage.channels = new Map();',
    $FDPage: {
        canvas: null,
        layers: [], // [{canvas, ctx, x, y}], the screen first
        serial: 0,
        images: null,  // file path -> {img, state: 0 loading, 1 ready, -1 failed}
        rasters: null, // key -> {canvas, bytes, used}
        rasterBytes: 0,
        rasterBudget: 0, // set with the canvas's size (fitCanvas)
        // The canvas's backing store holds at most this many pixels (1920x1152), whatever the
        // pixel ratio: a phone at 3 would otherwise fill nine times its CSS pixels every frame.
        maxCanvasPixels: 1920 * 1152,
        // The picture cache keeps this many screens of the backing store's pixels (4 bytes
        // each), and never less than the floor: memory follows the pixels drawn, not the ratio.
        cacheScreens: 8,
        minCacheBytes: 16 * 1024 * 1024,
        rasterisations: 0,
        layouts: null, // layout key -> laid-out lines
        measurer: null,
        audio: null,
        buffers: null, // file path -> AudioBuffer, or a promise of one
        channels: null,
        nextChannel: 1,
        timer: 0,
        frame: 0,
        unlocked: false,
        wantFullScreen: false,
        wakeLock: null,
        wantAwake: false,
        pushed: false,
        missing: false, // a picture of this frame was still loading
        clipped: false, // drawing inside one damaged rectangle
        // The served copies of the fonts the game names; the same fallback order as the desktop.
        fontNames: {
            'DejaVu Sans': 'FD DejaVu Sans',
            'WenQuanYi Micro Hei': 'FD WenQuanYi Micro Hei',
            'Lohit Devanagari': 'FD Lohit Devanagari',
            'Loma': 'FD Loma'
        },
        fallback: ['DejaVu Sans', 'WenQuanYi Micro Hei', 'Lohit Devanagari', 'Loma'],

        ctx: function() { return FDPage.layers[FDPage.layers.length - 1].ctx; },
        top: function() { return FDPage.layers[FDPage.layers.length - 1]; },
        colour: function(rgb) { return '#' + (rgb >>> 0 & 0xFFFFFF).toString(16).padStart(6, '0'); },
        makeCanvas: function(w, h) {
            if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(w, h);
            var c = document.createElement('canvas');
            c.width = w;
            c.height = h;
            return c;
        },
        family: function(font) {
            var list = [font].concat(FDPage.fallback), out = [];
            for (var i = 0; i < list.length; ++i) {
                var f = list[i];
                if (!f) continue;
                var served = FDPage.fontNames[f];
                if (served && out.indexOf('"' + served + '"') < 0) out.push('"' + served + '"');
            }
            if (!FDPage.fontNames[font] && font) out.unshift('"' + font + '"');
            out.push('sans-serif');
            return out.join(', ');
        },
        cssFont: function(font, bold, size) { return (bold ? 'bold ' : '') + size + 'px ' + FDPage.family(font); },
        setLang: function(ctx, lang) {
            if ('lang' in ctx) ctx.lang = lang || 'inherit';
        },
        rtlText: function(s) {
            // The paragraph's direction comes from its first strong letter, left to right otherwise.
            var m = s.match(/[\p{L}]/u);
            return !!m && /[\p{Script=Arabic}\p{Script=Hebrew}\p{Script=Syriac}\p{Script=Thaana}\p{Script=Nko}]/u.test(m[0]);
        },
        // Lays a text out as lines, as the desktop's layout does: explicit breaks, then (when a
        // width is given) words, and letters of a word too long for a line.
        layout: function(text, font, bold, size, wrapW, align, lang) {
            var key = [text, font, bold, size, wrapW, align, lang].join('\u0001');
            var hit = FDPage.layouts.get(key);
            if (hit) return hit;
            if (!FDPage.measurer) FDPage.measurer = FDPage.makeCanvas(8, 8).getContext('2d');
            var ctx = FDPage.measurer;
            ctx.font = FDPage.cssFont(font, bold, size);
            FDPage.setLang(ctx, lang);
            var metrics = ctx.measureText('Hg');
            var ascent = metrics.fontBoundingBoxAscent, lineH = ascent + metrics.fontBoundingBoxDescent;
            var width = function(s) { return ctx.measureText(s).width; };
            var lines = [];
            var paragraphs = text.split('\n');
            for (var p = 0; p < paragraphs.length; ++p) {
                var para = paragraphs[p], rtl = FDPage.rtlText(para);
                ctx.direction = rtl ? 'rtl' : 'ltr';
                if (wrapW < 0 || width(para) <= wrapW) {
                    lines.push({t: para, w: width(para), rtl: rtl});
                    continue;
                }
                var words = Array.from(new Intl.Segmenter(lang || undefined, {granularity: 'word'}).segment(para),
                                       function(s) { return s.segment; });
                var line = '';
                var flush = function() {
                    var t = line.replace(/\s+$/u, '');
                    lines.push({t: t, w: width(t), rtl: rtl});
                    line = '';
                };
                for (var i = 0; i < words.length; ++i) {
                    var wd = words[i];
                    if (line && width((line + wd).replace(/\s+$/u, '')) > wrapW) {
                        flush();
                        if (/^\s+$/u.test(wd)) continue;
                    }
                    if (!line && width(wd) > wrapW) {
                        var letters = Array.from(new Intl.Segmenter(lang || undefined, {granularity: 'grapheme'}).segment(wd),
                                                 function(s) { return s.segment; });
                        for (var k = 0; k < letters.length; ++k) {
                            if (line && width(line + letters[k]) > wrapW) flush();
                            line += letters[k];
                        }
                        continue;
                    }
                    line += wd;
                }
                if (line || !lines.length) flush();
            }
            var maxW = 0;
            for (var j = 0; j < lines.length; ++j) maxW = Math.max(maxW, lines[j].w);
            var room = wrapW >= 0 ? wrapW : maxW, minX = Infinity;
            for (var n = 0; n < lines.length; ++n) {
                var L = lines[n], a = align;
                // A right-to-left paragraph puts "left" at its start, on the right.
                if (L.rtl && a !== 1) a = a === 0 ? 2 : 0;
                L.x = a === 1 ? (room - L.w) / 2 : a === 2 ? room - L.w : 0;
                minX = Math.min(minX, L.x);
            }
            var out = {lines: lines, ascent: ascent, lineH: lineH, x: lines.length ? minX : 0, w: maxW,
                       h: lineH * lines.length, rtl: lines.length > 0 && lines[0].rtl,
                       font: ctx.font, lang: lang};
            if (FDPage.layouts.size > 4000) FDPage.layouts.clear();
            FDPage.layouts.set(key, out);
            return out;
        },
        image: function(path) {
            var e = FDPage.images.get(path);
            if (e) return e;
            e = {img: null, state: 0};
            FDPage.images.set(path, e);
            try {
                var bytes = FS.readFile(path);
                var type = /\.svg$/i.test(path) ? 'image/svg+xml' : 'image/png';
                var url = URL.createObjectURL(new Blob([bytes], {type: type}));
                var img = new Image();
                img.onload = function() {
                    e.state = 1;
                    URL.revokeObjectURL(url);
                    Module['_fd_page_picture_ready']();
                };
                img.onerror = function() {
                    e.state = -1;
                    URL.revokeObjectURL(url);
                    console.error('fivedoors: picture ' + path + ' cannot be read');
                };
                img.src = url;
                e.img = img;
            } catch (err) {
                e.state = -1;
                console.error('fivedoors: picture ' + path + ' cannot be read: ' + err);
            }
            return e;
        },
        // The picture rasterised once into pw x ph pixels for a box of boxW x boxH design units:
        // an SVG fitted into the box keeping its proportions, then stretched with the box.
        raster: function(path, pw, ph, boxW, boxH) {
            var key = path + '|' + pw + '|' + ph + '|' + Math.round(boxW * 16) + '|' + Math.round(boxH * 16);
            var r = FDPage.rasters.get(key);
            if (r) {
                r.used = FDPage.serial;
                return r.canvas;
            }
            var e = FDPage.image(path);
            if (e.state !== 1) return e.state;
            var c = FDPage.makeCanvas(pw, ph), g = c.getContext('2d');
            g.imageSmoothingQuality = 'high';
            if (/\.svg$/i.test(path)) {
                var nw = e.img.naturalWidth || boxW, nh = e.img.naturalHeight || boxH;
                var s = Math.min(boxW / nw, boxH / nh), dw = nw * s, dh = nh * s;
                var sx = pw / boxW, sy = ph / boxH;
                g.drawImage(e.img, (boxW - dw) / 2 * sx, (boxH - dh) / 2 * sy, dw * sx, dh * sy);
            } else {
                g.drawImage(e.img, 0, 0, pw, ph);
            }
            ++FDPage.rasterisations;
            r = {canvas: c, bytes: pw * ph * 4, used: FDPage.serial};
            FDPage.rasters.set(key, r);
            FDPage.rasterBytes += r.bytes;
            FDPage.evict();
            return c;
        },
        evict: function() {
            while (FDPage.rasterBytes > FDPage.rasterBudget && FDPage.rasters.size > 1) {
                var oldKey = null, old = null;
                FDPage.rasters.forEach(function(v, k) {
                    if (v.used < FDPage.serial && (!old || v.used < old.used)) old = v, oldKey = k;
                });
                if (!old) return; // everything is on screen now
                FDPage.rasterBytes -= old.bytes;
                FDPage.rasters.delete(oldKey);
            }
        },
        roundRect: function(g, x, y, w, h, r) {
            g.moveTo(x + w - r, y);
            g.arc(x + w - r, y + r, r, -Math.PI / 2, 0);
            g.arc(x + w - r, y + h - r, r, 0, Math.PI / 2);
            g.arc(x + r, y + h - r, r, Math.PI / 2, Math.PI);
            g.arc(x + r, y + r, r, Math.PI, 3 * Math.PI / 2);
            g.closePath();
        },
        channelDone: function(ch) {
            var c = FDPage.channels.get(ch);
            if (c) c.ended = true;
        },
        startChannel: function(ch, buffer) {
            var c = FDPage.channels.get(ch);
            if (!c || c.ended) return;
            var a = FDPage.audio, src = a.createBufferSource();
            src.buffer = buffer;
            src.connect(a.destination);
            // `loops` counts plays; the largest number plays without end.
            if (c.loops > 1) src.loop = true;
            src.onended = function() { FDPage.channelDone(ch); };
            src.start();
            if (c.loops > 1 && c.loops < 2147483647) src.stop(a.currentTime + buffer.duration * c.loops);
            c.src = src;
        },
        leave: function() {
            // The back key's default: leaving the game, as quitting leaves it on a phone. The tap
            // or key that asked for it finishes first.
            setTimeout(function() {
                if (FDPage.pushed) history.go(-2);
                else history.back();
            }, 0);
        },
        firstGesture: function() {
            if (FDPage.unlocked) return;
            FDPage.unlocked = true;
            if (FDPage.audio && FDPage.audio.state === 'suspended') FDPage.audio.resume();
            var root = document.documentElement;
            if (FDPage.wantFullScreen && root.requestFullscreen && !document.fullscreenElement) {
                root.requestFullscreen().then(function() {
                    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function() {});
                }).catch(function() {});
            }
        },
        designPoint: function(e) {
            var r = FDPage.canvas.getBoundingClientRect();
            return [(e.clientX - r.left) * 1280 / Math.max(1, r.width), (e.clientY - r.top) * 768 / Math.max(1, r.height)];
        },
        fitCanvas: function() {
            var c = FDPage.canvas, cw = Math.max(1, c.clientWidth), ch = Math.max(1, c.clientHeight);
            var scale = Math.min(window.devicePixelRatio || 1, Math.sqrt(FDPage.maxCanvasPixels / (cw * ch)));
            var w = Math.max(1, Math.min(8192, Math.floor(cw * scale)));
            var h = Math.max(1, Math.min(8192, Math.floor(ch * scale)));
            FDPage.rasterBudget = Math.max(FDPage.minCacheBytes, FDPage.cacheScreens * w * h * 4);
            FDPage.evict();
            if (c.width !== w || c.height !== h) {
                c.width = w;
                c.height = h;
                return true;
            }
            return false;
        },
        requestWake: function() {
            if (!FDPage.wantAwake || !navigator.wakeLock || document.visibilityState !== 'visible') return;
            navigator.wakeLock.request('screen').then(function(l) { FDPage.wakeLock = l; }).catch(function() {});
        }
    },

    // --- the page

    fd_page_attach__deps: ['$FDPage'],
    fd_page_attach: function() {
        var c = document.getElementById('screen');
        FDPage.canvas = c;
        FDPage.layers = [{canvas: c, ctx: c.getContext('2d', {alpha: false}), x: 0, y: 0}];
        FDPage.fitCanvas();
        var primary = null;
        c.addEventListener('pointerdown', function(e) {
            FDPage.firstGesture();
            if (primary !== null && primary !== e.pointerId) return; // one finger plays
            primary = e.pointerId;
            try { c.setPointerCapture(e.pointerId); } catch (err) {}
            var p = FDPage.designPoint(e);
            Module['_fd_page_pointer'](0, p[0], p[1]);
            e.preventDefault();
        });
        c.addEventListener('pointermove', function(e) {
            if (primary !== null && primary !== e.pointerId) return;
            if (primary === null && e.pointerType !== 'mouse') return;
            var p = FDPage.designPoint(e);
            Module['_fd_page_pointer'](1, p[0], p[1]);
        });
        var up = function(e) {
            if (primary !== e.pointerId) return;
            primary = null;
            var p = FDPage.designPoint(e);
            Module['_fd_page_pointer'](2, p[0], p[1]);
            e.preventDefault();
        };
        c.addEventListener('pointerup', up);
        c.addEventListener('pointercancel', up);
        c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
        window.addEventListener('keydown', function(e) {
            if (e.repeat) return;
            if (e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack') {
                e.preventDefault();
                if (!Module['_fd_page_key'](0x1000004)) FDPage.leave();
            } else if (e.key === 'Enter') {
                // "Yes" to the question on view; otherwise the key is the browser's.
                if (Module['_fd_page_key'](13)) e.preventDefault();
            }
        });
        // The browser's back gesture is the back key: a history entry of ours takes it.
        history.pushState({fivedoors: 1}, '');
        FDPage.pushed = true;
        window.addEventListener('popstate', function() {
            if (Module['_fd_page_key'](0x1000004)) {
                history.pushState({fivedoors: 1}, '');
            } else {
                FDPage.pushed = false;
                history.back();
            }
        });
        document.addEventListener('visibilitychange', function() {
            var on = document.visibilityState === 'visible';
            if (FDPage.audio && FDPage.unlocked) {
                if (on) FDPage.audio.resume(); else FDPage.audio.suspend();
            }
            if (on) FDPage.requestWake();
            Module['_fd_page_active'](on ? 1 : 0);
        });
        window.addEventListener('resize', function() {
            if (FDPage.fitCanvas()) Module['_fd_page_resized']();
        });
    },
    fd_page_width__deps: ['$FDPage'],
    fd_page_width: function() { return FDPage.canvas.width; },
    fd_page_height__deps: ['$FDPage'],
    fd_page_height: function() { return FDPage.canvas.height; },
    fd_page_now: function() { return performance.now(); },
    fd_page_wake_at__deps: ['$FDPage'],
    fd_page_wake_at: function(ms) {
        if (FDPage.timer) clearTimeout(FDPage.timer);
        FDPage.timer = 0;
        if (ms >= 0) {
            FDPage.timer = setTimeout(function() {
                FDPage.timer = 0;
                Module['_fd_page_wake']();
            }, ms);
        }
    },
    fd_page_request_frame__deps: ['$FDPage'],
    fd_page_request_frame: function() {
        if (FDPage.frame) return;
        FDPage.frame = requestAnimationFrame(function() {
            FDPage.frame = 0;
            Module['_fd_page_frame']();
        });
    },
    fd_page_cursor__deps: ['$FDPage'],
    fd_page_cursor: function(hand) { FDPage.canvas.style.cursor = hand ? 'pointer' : 'default'; },
    fd_page_query__deps: ['malloc'],
    fd_page_query: function(name) {
        var v = new URLSearchParams(location.search).get(UTF8ToString(name));
        if (v === null) return 0;
        var n = lengthBytesUTF8(v) + 1, p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    },
    fd_page_script_done: function(code, message, output) {
        window.fdScriptResult = {code: code, message: UTF8ToString(message), output: UTF8ToString(output)};
        var s = document.getElementById('status');
        if (s) {
            s.textContent = code === 0 ? 'script passed' : 'script failed: ' + UTF8ToString(message);
            s.style.display = 'block';
        }
    },
    // The live region reads the screen's name out; its label stays on it for the page's tests.
    fd_page_screen: function(label, name, lang) {
        var live = document.getElementById('screen-name');
        if (!live) return;
        live.lang = UTF8ToString(lang);
        live.dataset.screen = UTF8ToString(label);
        live.textContent = UTF8ToString(name);
    },

    // --- drawing

    fd_draw_begin__deps: ['$FDPage'],
    fd_draw_begin: function() {
        ++FDPage.serial;
        FDPage.missing = false;
        FDPage.layers.length = 1;
    },
    // One damaged rectangle of the frame (the whole canvas when `whole`): cleared, and what
    // is drawn until fd_draw_area_end stays inside it.
    fd_draw_area_begin__deps: ['$FDPage'],
    fd_draw_area_begin: function(x, y, w, h, whole) {
        var c = FDPage.canvas, g = FDPage.layers[0].ctx;
        g.setTransform(1, 0, 0, 1, 0, 0);
        g.globalAlpha = 1;
        g.fillStyle = '#000000';
        FDPage.clipped = !whole;
        if (whole) {
            g.fillRect(0, 0, c.width, c.height);
            return;
        }
        g.save();
        g.beginPath();
        g.rect(x, y, w, h);
        g.clip();
        g.fillRect(x, y, w, h);
    },
    fd_draw_area_end__deps: ['$FDPage'],
    fd_draw_area_end: function() {
        if (FDPage.clipped) FDPage.layers[0].ctx.restore();
        FDPage.clipped = false;
    },
    fd_draw_end__deps: ['$FDPage'],
    fd_draw_end: function() {
        FDPage.evict();
        // For the benchmark: the first frame, and the first with every picture in it.
        if (!window.fdFirstFrame) window.fdFirstFrame = performance.now();
        if (!window.fdFirstFullFrame && !FDPage.missing) window.fdFirstFullFrame = performance.now();
    },
    fd_draw_transform__deps: ['$FDPage'],
    fd_draw_transform: function(a, b, c, d, e, f) {
        var L = FDPage.top();
        L.ctx.setTransform(a, b, c, d, e - L.x, f - L.y);
    },
    fd_draw_shape__deps: ['$FDPage'],
    fd_draw_shape: function(kind, x, y, w, h, radius, fill, fillAlpha, stroke, strokeWidth, alpha) {
        var g = FDPage.ctx();
        g.beginPath();
        if (kind === 1) {
            g.ellipse(x + w / 2, y + h / 2, w / 2, h / 2, 0, 0, 2 * Math.PI);
        } else if (kind === 2 && radius > 0) {
            FDPage.roundRect(g, x, y, w, h, Math.min(radius, w / 2, h / 2));
        } else {
            g.rect(x, y, w, h);
        }
        if (fillAlpha > 0) {
            g.globalAlpha = fillAlpha * alpha;
            g.fillStyle = FDPage.colour(fill);
            g.fill();
        }
        if (strokeWidth > 0) {
            g.globalAlpha = alpha;
            g.strokeStyle = FDPage.colour(stroke);
            g.lineWidth = strokeWidth;
            g.lineJoin = 'round';
            g.stroke();
        }
    },
    // 1 drawn, 0 still loading, -1 the picture cannot be read.
    fd_draw_picture__deps: ['$FDPage'],
    fd_draw_picture: function(path, pw, ph, x, y, w, h, alpha) {
        var r = FDPage.raster(UTF8ToString(path), pw, ph, w, h);
        if (typeof r === 'number') {
            FDPage.missing = true;
            return r;
        }
        var g = FDPage.ctx();
        g.globalAlpha = alpha;
        g.imageSmoothingEnabled = true;
        g.imageSmoothingQuality = 'high';
        g.drawImage(r, x, y, w, h);
        return 1;
    },
    fd_draw_checkbox__deps: ['$FDPage'],
    fd_draw_checkbox: function(s, selected, alpha, fill, line, tick) {
        var g = FDPage.ctx(), inset = Math.max(1, s * 0.06), r = s * 0.18;
        g.globalAlpha = alpha;
        g.beginPath();
        FDPage.roundRect(g, inset, inset, s - 2 * inset, s - 2 * inset, r);
        g.fillStyle = FDPage.colour(fill);
        g.fill();
        g.strokeStyle = FDPage.colour(line);
        g.lineWidth = Math.max(1, s * 0.08);
        g.lineJoin = 'miter';
        g.stroke();
        if (selected) {
            g.beginPath();
            g.moveTo(s * 0.24, s * 0.52);
            g.lineTo(s * 0.43, s * 0.72);
            g.lineTo(s * 0.78, s * 0.28);
            g.lineWidth = s * 0.13;
            g.lineCap = 'round';
            g.lineJoin = 'round';
            g.strokeStyle = FDPage.colour(tick);
            g.stroke();
            g.lineCap = 'butt';
        }
    },
    fd_draw_save__deps: ['$FDPage'],
    fd_draw_save: function() { FDPage.ctx().save(); },
    fd_draw_restore__deps: ['$FDPage'],
    fd_draw_restore: function() { FDPage.ctx().restore(); },
    fd_draw_clip__deps: ['$FDPage'],
    fd_draw_clip: function(x, y, w, h) {
        var g = FDPage.ctx();
        g.beginPath();
        g.rect(x, y, w, h);
        g.clip();
    },
    // An off-screen layer over the device rectangle (x, y, w, h), drawn into until it ends.
    fd_layer_begin__deps: ['$FDPage'],
    fd_layer_begin: function(x, y, w, h) {
        var c = FDPage.makeCanvas(w, h);
        FDPage.layers.push({canvas: c, ctx: c.getContext('2d'), x: x, y: y, w: w, h: h});
    },
    fd_layer_end__deps: ['$FDPage'],
    fd_layer_end: function(alpha) {
        var L = FDPage.layers.pop(), g = FDPage.ctx(), P = FDPage.top();
        g.save();
        g.setTransform(1, 0, 0, 1, 0, 0);
        g.globalAlpha = alpha;
        // At whole pixels: a copy, whatever smoothing the frame's pictures left set.
        g.imageSmoothingEnabled = false;
        g.drawImage(L.canvas, L.x - P.x, L.y - P.y);
        g.restore();
    },
    // The top layer's pixels as premultiplied ARGB32 words, for effects computed in C++.
    fd_layer_read__deps: ['$FDPage'],
    fd_layer_read: function(ptr) {
        var L = FDPage.top(), d = L.ctx.getImageData(0, 0, L.w, L.h).data;
        var out = HEAPU32, base = ptr >> 2;
        for (var i = 0, n = L.w * L.h; i < n; ++i) {
            var a = d[4 * i + 3];
            var r = (d[4 * i] * a + 127) / 255 | 0, gg = (d[4 * i + 1] * a + 127) / 255 | 0, b = (d[4 * i + 2] * a + 127) / 255 | 0;
            out[base + i] = ((a << 24) | (r << 16) | (gg << 8) | b) >>> 0;
        }
    },
    fd_layer_write__deps: ['$FDPage'],
    fd_layer_write: function(ptr) {
        var L = FDPage.top(), img = L.ctx.createImageData(L.w, L.h), d = img.data, src = HEAPU32, base = ptr >> 2;
        for (var i = 0, n = L.w * L.h; i < n; ++i) {
            var p = src[base + i], a = p >>> 24;
            if (!a) continue;
            d[4 * i] = Math.min(255, Math.round(((p >>> 16) & 255) * 255 / a));
            d[4 * i + 1] = Math.min(255, Math.round(((p >>> 8) & 255) * 255 / a));
            d[4 * i + 2] = Math.min(255, Math.round((p & 255) * 255 / a));
            d[4 * i + 3] = a;
        }
        L.ctx.putImageData(img, 0, 0);
    },
    fd_draw_stats__deps: ['$FDPage'],
    fd_draw_stats: function(out) {
        HEAPF64[out >> 3] = FDPage.rasters.size;
        HEAPF64[(out >> 3) + 1] = FDPage.rasterBytes;
        HEAPF64[(out >> 3) + 2] = FDPage.rasterisations;
    },

    // --- text

    // Lays out at one size; out: x, y, w, h of the logical rectangle, and 1 for right to left.
    fd_text_measure__deps: ['$FDPage'],
    fd_text_measure: function(text, font, bold, size, wrapW, align, lang, out) {
        var L = FDPage.layout(UTF8ToString(text), UTF8ToString(font), bold, size, wrapW, align, UTF8ToString(lang));
        var o = out >> 3;
        HEAPF64[o] = L.x;
        HEAPF64[o + 1] = 0;
        HEAPF64[o + 2] = L.w;
        HEAPF64[o + 3] = L.h;
        HEAPF64[o + 4] = L.rtl ? 1 : 0;
    },
    fd_text_draw__deps: ['$FDPage'],
    fd_text_draw: function(text, font, bold, size, wrapW, align, lang, ox, oy, colour, alpha) {
        var L = FDPage.layout(UTF8ToString(text), UTF8ToString(font), bold, size, wrapW, align, UTF8ToString(lang));
        var g = FDPage.ctx();
        g.font = L.font;
        FDPage.setLang(g, L.lang);
        g.fillStyle = FDPage.colour(colour);
        g.globalAlpha = alpha;
        g.textAlign = 'left';
        g.textBaseline = 'alphabetic';
        for (var i = 0; i < L.lines.length; ++i) {
            var line = L.lines[i];
            g.direction = line.rtl ? 'rtl' : 'ltr';
            g.fillText(line.t, ox + line.x, oy + i * L.lineH + L.ascent);
        }
        g.direction = 'ltr';
    },

    // --- sound

    fd_sound_play__deps: ['$FDPage'],
    fd_sound_play: function(path, loops) {
        var file = UTF8ToString(path);
        if (!FDPage.audio) {
            var AC = window.AudioContext || window.webkitAudioContext;
            if (!AC) return 0;
            FDPage.audio = new AC();
            if (FDPage.unlocked) FDPage.audio.resume();
        }
        var ch = FDPage.nextChannel++;
        FDPage.channels.set(ch, {loops: loops, ended: false, src: null});
        var buf = FDPage.buffers.get(file);
        if (buf instanceof AudioBuffer) {
            FDPage.startChannel(ch, buf);
        } else {
            if (!buf) {
                var bytes = FS.readFile(file);
                buf = FDPage.audio.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
                buf.then(function(b) { FDPage.buffers.set(file, b); },
                         function(e) { console.error('fivedoors: sound ' + file + ' cannot be decoded: ' + e); });
                FDPage.buffers.set(file, buf);
            }
            buf.then(function(b) { FDPage.startChannel(ch, b); }, function() { FDPage.channelDone(ch); });
        }
        return ch;
    },
    fd_sound_stop_all__deps: ['$FDPage'],
    fd_sound_stop_all: function() {
        FDPage.channels.forEach(function(c) {
            c.ended = true;
            if (c.src) try { c.src.stop(); } catch (e) {}
        });
        FDPage.channels.clear();
    },
    fd_sound_playing__deps: ['$FDPage'],
    fd_sound_playing: function(ch) {
        var c = FDPage.channels.get(ch);
        return c && !c.ended ? 1 : 0;
    },
    fd_sound_active__deps: ['$FDPage'],
    fd_sound_active: function() {
        var n = 0;
        FDPage.channels.forEach(function(c) { if (!c.ended) ++n; });
        return n;
    },

    // --- local storage: the text of a store, or 0 when none was saved

    fd_store_get__deps: ['malloc'],
    fd_store_get: function(key) {
        var v = null;
        try { v = window.localStorage.getItem(UTF8ToString(key)); } catch (e) {}
        if (v === null) return 0;
        var n = lengthBytesUTF8(v) + 1, p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    },
    fd_store_set: function(key, text) {
        try {
            window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
            return 1;
        } catch (e) {
            console.warn('fivedoors: the store was not saved: ' + e);
            return 0;
        }
    },
    fd_store_remove: function(key) {
        try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
    },

    // --- the application around the game

    fd_app_open_url: function(url) {
        window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
        return 0;
    },
    fd_app_exit__deps: ['$FDPage'],
    fd_app_exit: function() { FDPage.leave(); },
    fd_app_keep_awake__deps: ['$FDPage'],
    fd_app_keep_awake: function() {
        FDPage.wantAwake = true;
        if (!FDPage.wakeLock) FDPage.requestWake();
    },
    fd_app_full_screen__deps: ['$FDPage'],
    fd_app_full_screen: function(on) {
        // Browsers allow full screen only during a gesture: asked for now, it comes with the first tap.
        FDPage.wantFullScreen = !!on;
        if (!on && document.fullscreenElement) document.exitFullscreen().catch(function() {});
    },
    fd_app_bytes: function() { return Module['fdBytes'] || 1; },
    fd_app_languages__deps: ['malloc'],
    fd_app_languages: function() {
        var list = navigator.languages && navigator.languages.length ? navigator.languages
                 : (navigator.language ? [navigator.language] : []);
        var v = Array.prototype.join.call(list, ',');
        var n = lengthBytesUTF8(v) + 1, p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    }
});
