/*
 * Moves a glow from target to target while a hint runs, and puts a target's own filter back
 * afterwards. start() notes the current step and follow() looks for the thing to tap, waiting in
 * short turns while it is not on display. Whatever stops the hint goes through end(), which does
 * no harm when none is running.
 */
#include "shell/HintGlow.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"

#include <algorithm>

namespace fd {

namespace {
constexpr double GLOW_MS = 3000;
// The next thing may still be on its way (a lid lifting, a drawer sliding out): the hint
// looks again a few times before it gives up.
constexpr double WAIT_MS = 300;
constexpr int MAX_WAITS = 20;
constexpr double CUE_GAP = 4;
} // namespace

const GlowFilter HintGlow::glow = [] {
    GlowFilter g;
    g.color = 0xFFE27A;
    g.blurX = g.blurY = 14;
    g.strength = 3;
    return g;
}();

void HintGlow::start() {
    end();
    size_t s = src_.step();
    if (s >= src_.steps()) return;
    step_ = s;
    // Told before follow(), which may end the hint at once and so call listen(false).
    if (src_.listen) src_.listen(true);
    follow();
}

void HintGlow::follow() {
    if (!active()) return;
    if (size_t next = src_.step(); next != step_) {
        if (next >= src_.steps() || !src_.carryOn || !src_.carryOn()) {
            end();
            return;
        }
        step_ = next;
    }
    auto t = src_.target();
    if (!t || !t->shownOnStage()) {
        // Twenty waits of 300 ms give a target about 6 seconds to appear; finding one resets the
        // count.
        if (waits_ < MAX_WAITS) {
            ++waits_;
            unglow();
            host_.after(WAIT_MS, [this] { follow(); });
            return;
        }
        end();
        return;
    }
    waits_ = 0;
    if (t != glowing_.lock()) glowOn(t);
}

void HintGlow::unglow() {
    if (timer_ && Runtime::exists()) Runtime::get().scheduler().clear(timer_);
    timer_ = 0;
    // A filter that something else has set meanwhile is left alone.
    if (auto o = glowing_.lock(); o && o->glow() == glow) o->setGlow(before_);
    glowing_.reset();
    if (auto c = cue_.lock()) c->removeFromParent();
    cue_.reset();
}

void HintGlow::showCue(Cue c, const DisplayObject& t) {
    if (c == Cue::None || !Runtime::exists()) return;
    const char* symbol = c == Cue::Tap ? "HintTapCue" : "HintBackCue";
    auto& lib = Runtime::get().library();
    if (!lib.find(symbol)) return;
    auto arrow = lib.create(symbol);
    if (!arrow) return;
    arrow->name = c == Cue::Tap ? "hintTap" : "hintBack";
    arrow->mouseEnabled = arrow->mouseChildren = false;
    // Centred over the target, just above it; kept on the screen.
    Rect at = t.stageBounds(), size = arrow->stageBounds();
    // A target at x 100, 80 wide, puts an arrow 20 wide at x 130. With the target at y 20 and an
    // arrow 30 high, y would be -14 and becomes 4.
    Point p{at.x + (at.w - size.w) / 2, std::max(CUE_GAP, at.y - size.h - CUE_GAP)};
    p = host_.globalToLocal(p);
    arrow->setPosition(p.x - size.x, p.y - size.y);
    host_.addChild(arrow);
    cue_ = arrow;
}

void HintGlow::glowOn(const DisplayObject::Ptr& t) {
    unglow();
    glowing_ = t;
    before_ = t->glow();
    t->setGlow(glow);
    if (src_.cue) showCue(src_.cue(t), *t);
    timer_ = host_.after(GLOW_MS, [this] {
        // Zeroed first, so unglow() does not clear the timer that is just firing.
        timer_ = 0;
        end();
    });
}

void HintGlow::end() {
    unglow();
    waits_ = 0;
    if (!active()) return;
    step_ = NONE;
    if (src_.listen) src_.listen(false);
}

} // namespace fd
