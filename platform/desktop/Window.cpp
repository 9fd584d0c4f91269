#include "platform/desktop/Window.h"
#include "platform/GameClock.h"
#include "platform/Events.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Stage.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/SdlAppHost.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace fd {

namespace {

struct Sdl {
    SDL_Window* window = nullptr;
    // The screen is the window's own surface when it can be (no GPU driver at all), else a
    // texture of a renderer.
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Cursor* arrow = nullptr;
    SDL_Cursor* hand = nullptr;
    bool video = false;
    ~Sdl() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (hand) SDL_FreeCursor(hand);
        if (arrow) SDL_FreeCursor(arrow);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

class Loop {
  public:
    Loop(Runtime& rt, const WindowOptions& o, Sdl& sdl)
        : rt_(rt), opt_(o), sdl_(sdl), clock_(rt.scheduler(), [freq = double(SDL_GetPerformanceFrequency())] {
              return double(SDL_GetPerformanceCounter()) * 1000.0 / freq;
          }) {}

    int run() {
        if (!openScreen()) return 3;
        int code = opt_.play ? opt_.play([this](double ms) { return runFor(ms); }) : loop();
        // Closing is going away for good: the game keeps what it keeps when sent away (a level's
        // time up to now).
        setActive(false, false);
        return lostScreen_ ? 3 : code;
    }

  private:
    int loop() {
        while (!quit_) {
            SDL_Event ev;
            while (!quit_ && SDL_PollEvent(&ev))
                handle(ev);
            if (quit_) break;
            rt_.scheduler().advanceTo(now());
            if (exitAsked()) break;
            frame();
            wait();
        }
        return 0;
    }

    // The loop for a while, on the real clock.
    bool runFor(double ms) {
        const double end = now() + ms;
        do {
            SDL_Event ev;
            while (!quit_ && SDL_PollEvent(&ev))
                handle(ev);
            if (quit_) break;
            rt_.scheduler().advanceTo(std::min(now(), end));
            if (exitAsked()) return false;
            frame();
            wait(end);
        } while (!quit_ && now() < end);
        return !quit_;
    }

    double now() { return clock_.now(); }

    bool exitAsked() {
        auto& app = rt_.services().app;
        return app && app->exitRequested();
    }

    // The window surface first: presenting a rectangle of it is a plain copy, with no GPU driver
    // and its threads in the process. FD_PRESENT=texture asks for the renderer's texture.
    bool openScreen() {
        const char* asked = SDL_getenv("FD_PRESENT");
        bool texture = asked && std::string(asked) == "texture";
        if (!texture && makeSurface()) return true;
        if (!sdl_.renderer) {
            sdl_.renderer = SDL_CreateRenderer(sdl_.window, -1, 0);
            if (!sdl_.renderer) sdl_.renderer = SDL_CreateRenderer(sdl_.window, -1, SDL_RENDERER_SOFTWARE);
            if (!sdl_.renderer) {
                logError(std::string("cannot draw into the window: ") + SDL_GetError());
                return false;
            }
        }
        return makeTexture();
    }

    bool makeSurface() {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl_.surface = SDL_GetWindowSurface(sdl_.window);
        if (!sdl_.surface || sdl_.surface->format->BytesPerPixel != 4) {
            if (sdl_.surface) logWarn("the window surface is not 32 bits a pixel: drawing through a texture");
            sdl_.surface = nullptr;
            return false;
        }
        renderer_.resize(sdl_.surface->w, sdl_.surface->h);
        whole_ = true;
        return true;
    }

    // After a resize or a lost device: the same kind of screen again, at the new size.
    bool remakeScreen() { return sdl_.surface ? makeSurface() || openScreen() : makeTexture(); }

    bool makeTexture() {
        if (sdl_.texture) SDL_DestroyTexture(sdl_.texture);
        sdl_.texture = nullptr;
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(sdl_.renderer, &w, &h) != 0 || w <= 0 || h <= 0)
            SDL_GetWindowSize(sdl_.window, &w, &h);
        // The same clamp as the renderer's, so that texture and pixels always match.
        w = std::clamp(w, 1, 8192), h = std::clamp(h, 1, 8192);
        // Cairo's ARGB32 is SDL's ARGB8888 in native byte order.
        sdl_.texture =
            SDL_CreateTexture(sdl_.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!sdl_.texture) {
            logError(std::string("cannot create the screen texture: ") + SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(sdl_.texture, SDL_BLENDMODE_NONE);
        renderer_.resize(w, h);
        whole_ = true;
        return true;
    }

    void frame() {
        if (renderer_.render(rt_.stage(), rt_.library())) {
            for (auto& r : renderer_.damaged())
                pending_.push_back({r.x, r.y, r.w, r.h});
            if (opt_.onDrawn) opt_.onDrawn(renderer_);
        }
        if (sdl_.surface)
            presentSurface();
        else
            presentTexture();
        bool hand = rt_.stage().handCursorAtPointer();
        if (hand != handShown_ && sdl_.hand && sdl_.arrow) {
            SDL_SetCursor(hand ? sdl_.hand : sdl_.arrow);
            handShown_ = hand;
        }
    }

    // Only what was drawn goes to the window.
    void presentSurface() {
        if (whole_) pending_ = {SDL_Rect{0, 0, renderer_.width(), renderer_.height()}};
        if (pending_.empty() && !expose_) return;
        SDL_Surface* s = sdl_.surface;
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        for (auto& r : pending_) {
            SDL_Rect c;
            SDL_Rect all{0, 0, std::min(s->w, renderer_.width()), std::min(s->h, renderer_.height())};
            if (!SDL_IntersectRect(&r, &all, &c)) continue;
            const unsigned char* from =
                renderer_.pixels() + size_t(c.y) * size_t(renderer_.stride()) + size_t(c.x) * 4;
            auto* to =
                static_cast<unsigned char*>(s->pixels) + size_t(c.y) * size_t(s->pitch) + size_t(c.x) * 4;
            SDL_ConvertPixels(c.w, c.h, SDL_PIXELFORMAT_ARGB8888, from, renderer_.stride(), s->format->format,
                              to, s->pitch);
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        if (whole_ || expose_)
            SDL_UpdateWindowSurface(sdl_.window);
        else
            SDL_UpdateWindowSurfaceRects(sdl_.window, pending_.data(), int(pending_.size()));
        pending_.clear();
        whole_ = expose_ = false;
    }

    // The damaged parts of the texture are uploaded; the renderer presents it whole.
    void presentTexture() {
        if (whole_) {
            SDL_UpdateTexture(sdl_.texture, nullptr, renderer_.pixels(), renderer_.stride());
        } else {
            for (auto& r : pending_) {
                const unsigned char* from =
                    renderer_.pixels() + size_t(r.y) * size_t(renderer_.stride()) + size_t(r.x) * 4;
                SDL_UpdateTexture(sdl_.texture, &r, from, renderer_.stride());
            }
        }
        if (!whole_ && !expose_ && pending_.empty()) return;
        SDL_RenderClear(sdl_.renderer);
        SDL_RenderCopy(sdl_.renderer, sdl_.texture, nullptr, nullptr);
        SDL_RenderPresent(sdl_.renderer);
        pending_.clear();
        whole_ = expose_ = false;
    }

    // Sleeps until the next input or the next due timer (or `until`); a still screen costs nothing.
    void wait(double until = INFINITY) {
        double next = std::min(rt_.scheduler().nextDue(), until);
        SDL_Event ev;
        int got;
        if (!std::isfinite(next) || !clock_.active()) {
            got = SDL_WaitEvent(&ev);
        } else {
            double ms = std::ceil(next - now());
            if (ms <= 0) return;
            got = SDL_WaitEventTimeout(&ev, int(std::min(ms, double(INT_MAX))));
        }
        if (got) handle(ev);
    }

    // Window pixels to design coordinates: the exact fit stretches both axes independently.
    Point design(double wx, double wy) const {
        // Mouse positions come in window units, not output pixels, so the window size is the right
        // divisor even on a high-DPI screen. In a window 640 wide, x = 160 lands at a quarter of
        // Stage::WIDTH.
        int w = 1, h = 1;
        SDL_GetWindowSize(sdl_.window, &w, &h);
        return {wx * Stage::WIDTH / std::max(1, w), wy * Stage::HEIGHT / std::max(1, h)};
    }

    void pointer(const char* kind, Point p) {
        // Timers due before the input run first, so the stage is up to date when the press reaches
        // it. key() and setActive() do the same.
        rt_.scheduler().advanceTo(now());
        Stage& st = rt_.stage();
        if (kind[0] == 'd')
            st.pointerDown(p.x, p.y);
        else if (kind[0] == 'u')
            st.pointerUp(p.x, p.y);
        else
            st.pointerMove(p.x, p.y);
        if (opt_.onInput) opt_.onInput(kind, p.x, p.y, 0, rt_.scheduler().now());
    }

    void key(int code) {
        rt_.scheduler().advanceTo(now());
        Point p = rt_.stage().pointer();
        // Reported before the stage sees the key, whereas pointer() reports after the stage has
        // reacted.
        if (opt_.onInput) opt_.onInput("key", p.x, p.y, code, rt_.scheduler().now());
        bool cancelled = rt_.stage().keyDown(code);
        // The back key quits unless the game took it (the quit confirmation does).
        if (code == KEY_BACK && !cancelled) quit_ = true;
    }

    // `asInput`: the player's own doing, which a recording keeps (the window closing is not).
    void setActive(bool on, bool asInput = true) {
        if (!clock_.setActive(on)) return;
        if (opt_.onInput && asInput)
            opt_.onInput(on ? "activate" : "deactivate", 0, 0, 0, rt_.scheduler().now());
        if (on)
            rt_.stage().activate();
        else
            rt_.stage().deactivate();
    }

    void handle(const SDL_Event& ev) {
        switch (ev.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            pointer(ev.type == SDL_MOUSEBUTTONDOWN ? "down" : "up", design(ev.button.x, ev.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer("move", design(ev.motion.x, ev.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // One finger plays; others are ignored until it lifts.
            if (ev.type == SDL_FINGERDOWN) {
                if (finger_) break;
                finger_ = true;
                fingerId_ = ev.tfinger.fingerId;
            } else if (!finger_ || ev.tfinger.fingerId != fingerId_) {
                break;
            }
            if (ev.type == SDL_FINGERUP) finger_ = false;
            Point p{std::clamp(double(ev.tfinger.x), 0.0, 1.0) * Stage::WIDTH,
                    std::clamp(double(ev.tfinger.y), 0.0, 1.0) * Stage::HEIGHT};
            pointer(ev.type == SDL_FINGERDOWN ? "down" : ev.type == SDL_FINGERUP ? "up" : "move", p);
            break;
        }
        case SDL_KEYDOWN:
            if (ev.key.repeat) break;
            if (ev.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                key(KEY_BACK);
            else if (ev.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)
                key(KEY_ENTER);
            else
                key(int(ev.key.keysym.sym));
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                setActive(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                setActive(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (!remakeScreen()) quit_ = lostScreen_ = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                expose_ = true;
                break;
            default:
                break;
            }
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            setActive(true);
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            setActive(false);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (sdl_.renderer && !makeTexture()) quit_ = lostScreen_ = true;
            break;
        default:
            break;
        }
    }

    Runtime& rt_;
    const WindowOptions& opt_;
    Sdl& sdl_;
    Renderer renderer_;
    GameClock clock_;
    Uint64 start_ = 0;
    bool quit_ = false, handShown_ = false;
    // The whole screen is to be shown (a new screen), or shown again as it is (exposed).
    bool whole_ = true, expose_ = false;
    std::vector<SDL_Rect> pending_; // drawn, not yet shown
    bool finger_ = false;
    // The window can no longer be drawn into: the run ends as one that never got a window.
    bool lostScreen_ = false;
    SDL_FingerID fingerId_ = 0;
};

// Xlib's own handler ends the process on any protocol error; a late request to a window the
// server has already dropped (seen while the window closes) is worth a log line, not an exit.
int xError(Display* d, XErrorEvent* e) {
    char text[128] = {};
    XGetErrorText(d, e->error_code, text, sizeof text);
    logWarn(std::string("X11 error ignored: ") + text + " (request " + std::to_string(e->request_code) + ")");
    return 0;
}

// Drivers that draw into memory and show nothing: SDL falls back on them without a display.
bool showsNothing(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// libwayland cannot connect without a runtime folder (and says so on stderr).
bool waylandReachable() {
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    return SDL_getenv("WAYLAND_SOCKET") || SDL_getenv("XDG_RUNTIME_DIR") || (display && display[0] == '/');
}

} // namespace

bool openDisplay() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Touches arrive as touches and the mouse as the mouse, never both for one press.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    XSetErrorHandler(xError);
    // Unless SDL_VIDEODRIVER names one, only drivers that show a window are tried: a game running
    // unseen on the offscreen driver would never end.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool chosen = asked && *asked;
    if (!chosen) {
        std::string drivers;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            std::string d = SDL_GetVideoDriver(i);
            if (showsNothing(d) || (d == "wayland" && !waylandReachable())) continue;
            drivers += (drivers.empty() ? "" : ",") + d;
        }
        if (drivers.empty()) {
            logError(
                "no display found (no video driver here shows a window); use --headless to play without one");
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!chosen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!up) {
        logError(std::string("no display found (") + SDL_GetError() +
                 "); use --headless to play without one");
        return false;
    }
    logInfo(std::string("display on the '") + SDL_GetCurrentVideoDriver() + "' video driver");
    return true;
}

int runWindow(Runtime& rt, const WindowOptions& opt) {
    Sdl sdl;
    if (!openDisplay()) return 3;
    sdl.video = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    int w = opt.width > 0 ? opt.width : 1280, h = opt.height > 0 ? opt.height : 768;
    flags |= opt.windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl.window =
        SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!sdl.window) {
        logError(std::string("cannot open a window: ") + SDL_GetError());
        return 3;
    }
    SDL_DisableScreenSaver();
    if (auto* host = dynamic_cast<SdlAppHost*>(rt.services().app.get())) {
        // A window asked for on the command line stays a window whatever the game asks.
        if (opt.windowed) host->allowFullScreen = false;
        host->attachWindow(sdl.window);
    }
    sdl.arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    sdl.hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    int rc = Loop(rt, opt, sdl).run();
    if (auto* host = dynamic_cast<SdlAppHost*>(rt.services().app.get())) host->attachWindow(nullptr);
    return rc;
}

} // namespace fd
