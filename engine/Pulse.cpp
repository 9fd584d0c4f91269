#include "engine/Pulse.h"
#include "platform/Runtime.h"
#include "platform/Tweens.h"

namespace fd {

namespace {

constexpr double GROW = 1.25, FADE = 0.5, HALF_PULSE_S = 0.5, REST_MS = 150;
const char* const KEY = "pulse";

} // namespace

void pulseUntilTapped(const DisplayObject::Ptr& control) {
    if (!control) return;
    auto& tweens = Runtime::get().tweens();
    // Wired again on a fresh entry of the view: one pulse, from the control's own look.
    if (tweens.countOf(control.get())) return;
    double x = control->x(), y = control->y(), sx = control->scaleX(), sy = control->scaleY(),
           a = control->alpha();
    // The centre in the parent's coordinates stays put while the control grows.
    Rect b = control->boundsUnder(control->localMatrix());
    Point c = b.empty() ? Point{x, y} : b.centre();
    TweenOptions opt;
    opt.yoyoForever = true;
    opt.repeatDelayMs = REST_MS;
    tweens.to(control, HALF_PULSE_S,
              {.x = c.x + (x - c.x) * GROW,
               .y = c.y + (y - c.y) * GROW,
               .scaleX = sx * GROW,
               .scaleY = sy * GROW,
               .alpha = a * FADE},
              opt);
    // The press that did its work took the control off the view (a pick-up taken, a frame
    // moved on); one that did not (no slot free) leaves it pulsing.
    std::weak_ptr<DisplayObject> weak = control;
    auto settle = [weak, x, y, sx, sy, a](Event&) {
        auto o = weak.lock();
        if (!o || o->shownOnStage() || !Runtime::get().tweens().countOf(o.get())) return;
        Runtime::get().tweens().killOf(o.get());
        o->setPosition(x, y);
        o->setScaleX(sx);
        o->setScaleY(sy);
        o->setAlpha(a);
    };
    for (EventType t : {EventType::PointerDown, EventType::Click})
        control->addEventListener(t, HandlerKey::named(control.get(), KEY), settle, weak);
}

} // namespace fd
