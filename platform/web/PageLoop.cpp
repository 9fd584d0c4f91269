/*
 * Drives the game from the browser's events through one global loop, which exists from runPage on.
 * The exported functions at the end pass each event to it and do nothing before then. Pointer and
 * key input first brings the scheduler up to the present, then acts on the stage and ends in
 * wake(), which asks for a frame if one is needed and sets the next wake-up. A frame draws and
 * then goes through wake() as well.
 */
#include "platform/web/PageLoop.h"
#include "platform/GameClock.h"
#include "platform/Events.h"
#include "platform/Library.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Stage.h"
#include "platform/web/CanvasRenderer.h"
#include "platform/web/Page.h"

#include <cmath>
#include <emscripten.h>
#include <memory>
#include <utility>

namespace fd {

namespace {

class Loop {
  public:
    Loop(Runtime& rt, std::function<void()> afterTurn)
        : rt_(rt), afterTurn_(std::move(afterTurn)), clock_(rt.scheduler(), [] { return fd_page_now(); }) {
        renderer_.resize(fd_page_width(), fd_page_height());
    }

    double now() { return clock_.now(); }

    // Runs what is due, asks for a frame when the screen changed, and sleeps until the next due
    // step: a still page has no timer and no frame pending.
    void wake() {
        rt_.scheduler().advanceTo(now());
        if (afterTurn_) afterTurn_();
        if (renderer_.needsRedraw()) fd_page_request_frame();
        double next = rt_.scheduler().nextDue();
        // Rounded up, so a step due in 12.3 ms wakes the loop after 13 and not after 12, when it
        // would not be due yet. An overdue step gives 0, because a negative delay means no
        // wake-up; that is what -1 asks for when nothing is due or the clock is not active.
        fd_page_wake_at(std::isfinite(next) && clock_.active() ? std::max(0.0, std::ceil(next - now())) : -1);
    }

    void frame() {
        renderer_.render(rt_.stage(), rt_.library());
        bool hand = rt_.stage().handCursorAtPointer();
        if (hand != hand_) fd_page_cursor(hand_ = hand);
        wake();
    }

    void pointer(int kind, double x, double y) {
        // Steps already due run first, so the pointer meets the stage as it stands now, not as the
        // last wake-up left it.
        rt_.scheduler().advanceTo(now());
        Stage& st = rt_.stage();
        if (kind == 0)
            st.pointerDown(x, y);
        else if (kind == 2)
            st.pointerUp(x, y);
        else
            st.pointerMove(x, y);
        wake();
    }

    bool key(int code) {
        rt_.scheduler().advanceTo(now());
        bool cancelled = rt_.stage().keyDown(code);
        wake();
        return cancelled;
    }

    void setActive(bool on) {
        if (!clock_.setActive(on)) return;
        if (on)
            rt_.stage().activate();
        else
            rt_.stage().deactivate();
        wake();
    }

    void resized() {
        renderer_.resize(fd_page_width(), fd_page_height());
        wake();
    }

    void pictureArrived() {
        renderer_.pictureArrived();
        // Due steps need no run here: frame() ends in wake().
        fd_page_request_frame();
    }

    CanvasRenderer& renderer() { return renderer_; }

  private:
    Runtime& rt_;
    std::function<void()> afterTurn_;
    CanvasRenderer renderer_;
    GameClock clock_;
    bool hand_ = false;
};

std::unique_ptr<Loop> g_loop;

} // namespace

void runPage(Runtime& rt, std::function<void()> afterTurn) {
    fd_page_attach();
    // g_loop is set before the first wake(), so afterTurn can already reach the renderer through
    // pageRenderer().
    g_loop = std::make_unique<Loop>(rt, std::move(afterTurn));
    g_loop->wake();
}

CanvasRenderer* pageRenderer() { return g_loop ? &g_loop->renderer() : nullptr; }

} // namespace fd

// Called by the page (platform/web/page.js).
extern "C" {
EMSCRIPTEN_KEEPALIVE void fd_page_pointer(int kind, double x, double y) {
    if (fd::g_loop) fd::g_loop->pointer(kind, x, y);
}
EMSCRIPTEN_KEEPALIVE int fd_page_key(int code) { return fd::g_loop && fd::g_loop->key(code) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void fd_page_active(int on) {
    if (fd::g_loop) fd::g_loop->setActive(on != 0);
}
EMSCRIPTEN_KEEPALIVE void fd_page_resized() {
    if (fd::g_loop) fd::g_loop->resized();
}
EMSCRIPTEN_KEEPALIVE void fd_page_picture_ready() {
    if (fd::g_loop) fd::g_loop->pictureArrived();
}
EMSCRIPTEN_KEEPALIVE void fd_page_wake() {
    if (fd::g_loop) fd::g_loop->wake();
}
EMSCRIPTEN_KEEPALIVE void fd_page_frame() {
    if (fd::g_loop) fd::g_loop->frame();
}
}
