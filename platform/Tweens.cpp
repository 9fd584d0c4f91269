/*
 * Moves, scales and fades display objects over time on the scheduler's clock. to() records the
 * start values and sets an end timer; update() draws the steps between, and finishRun() applies
 * the final values whether or not a frame fell on them. A yoyo run then swaps direction and sets a
 * new end timer, while a plain one is removed and calls its completion handler. Objects are held
 * weakly, so a tween doesn't keep its object alive.
 */
#include "platform/Tweens.h"
#include "platform/Stage.h"

#include <algorithm>
#include <vector>

namespace fd {

namespace {
// Starts fast and slows towards the end: half the time (0.5) gives 0.75 of the way.
double easeOut(double f) { return 1 - (1 - f) * (1 - f); }
double lerp(double a, double b, double f) { return a + (b - a) * f; }
bool overlaps(const TweenTo& a, const TweenTo& b) {
    return (a.x && b.x) || (a.y && b.y) || (a.scaleX && b.scaleX) || (a.scaleY && b.scaleY) ||
           (a.alpha && b.alpha);
}
// The screen area a run sweeps. Position and scale move each corner of the object's box along a
// line, so every step of the run lies inside the box spanning the boxes at its two ends.
Rect sweptBounds(const DisplayObject& o, const TweenTo& from, const TweenTo& to) {
    Rect now = o.stageBounds();
    Matrix g = o.globalMatrix();
    // Without a box or an inverse the object's own box can't be recovered, so the current area has
    // to do.
    if (now.empty() || !g.invertible()) return now;
    Rect local = g.inverted().mapRect(now);
    Matrix parent = o.parent() ? o.parent()->globalMatrix() : Matrix{};
    auto at = [&](const TweenTo& v) {
        // Properties the tween leaves alone keep their current values.
        Matrix m =
            Matrix::fromTransform(v.x.value_or(o.x()), v.y.value_or(o.y()), v.scaleX.value_or(o.scaleX()),
                                  v.scaleY.value_or(o.scaleY()), o.rotation());
        return (parent * m).mapRect(local);
    };
    return now.united(at(from)).united(at(to));
}
} // namespace

template <class Pred> void Tweens::killWhere(Pred matches) {
    for (auto it = live_.begin(); it != live_.end();) {
        if (matches(it->second)) {
            // The end timer goes with its entry, so no timer is left behind for a tween that was
            // dropped.
            sched_.clear(it->second.endTimer);
            it = live_.erase(it);
        } else {
            ++it;
        }
    }
}

TweenId Tweens::to(const DisplayObject::Ptr& obj, double seconds, TweenTo target, TweenOptions opt) {
    if (!obj) return 0;
    // A new tween replaces those driving the same property of this object: a new x tween ends an
    // old x tween but leaves an alpha tween running. The replaced one drops all its properties
    // where they are and never calls onComplete.
    killWhere([&](const Live& t) { return t.key == obj.get() && overlaps(t.to, target); });
    TweenId id = next_++;
    Live t;
    t.obj = obj;
    t.key = obj.get();
    t.owner = obj->owner();
    t.to = target;
    // `from` is filled for exactly the properties set in `target`; apply() relies on this when it
    // dereferences both ends.
    if (target.x) t.from.x = obj->x();
    if (target.y) t.from.y = obj->y();
    if (target.scaleX) t.from.scaleX = obj->scaleX();
    if (target.scaleY) t.from.scaleY = obj->scaleY();
    if (target.alpha) t.from.alpha = obj->alpha();
    t.start = sched_.now();
    t.durationMs = std::max(0.0, seconds * 1000.0);
    t.opt = std::move(opt);
    live_[id] = std::move(t);
    scheduleEnd(id);
    return id;
}

void Tweens::scheduleEnd(TweenId id) {
    auto& t = live_[id];
    double endAt = t.start + t.durationMs;
    // The start may lie ahead after a repeat delay: at 1000 with a 200 ms delay and a 500 ms run,
    // start is 1200 and the timer is set for 700 ms.
    t.endTimer = sched_.setTimeout(t.owner, endAt - sched_.now(), [this, id] { finishRun(id); });
}

void Tweens::apply(Live& t, double f) {
    auto obj = t.obj.lock();
    if (!obj) return;
    // On the way back the two ends trade places, so the easing also slows towards the original
    // values.
    const TweenTo& a = t.forward ? t.from : t.to;
    const TweenTo& b = t.forward ? t.to : t.from;
    double e = f >= 1 ? 1 : easeOut(f);
    if (t.to.x) obj->setX(lerp(*a.x, *b.x, e));
    if (t.to.y) obj->setY(lerp(*a.y, *b.y, e));
    if (t.to.scaleX) obj->setScaleX(lerp(*a.scaleX, *b.scaleX, e));
    if (t.to.scaleY) obj->setScaleY(lerp(*a.scaleY, *b.scaleY, e));
    if (t.to.alpha) obj->setAlpha(lerp(*a.alpha, *b.alpha, e));
}

void Tweens::finishRun(TweenId id) {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    Live& t = it->second;
    apply(t, 1.0);
    if (t.obj.expired()) {
        live_.erase(it);
        return;
    }
    if (!t.opt.yoyoForever) {
        // The handler is moved out and the entry erased before the call, because it may start or
        // kill tweens, and `t` would not survive that.
        auto done = std::move(t.opt.onComplete);
        live_.erase(it);
        if (done) done();
        return;
    }
    t.forward = !t.forward;
    t.start = sched_.now() + t.opt.repeatDelayMs;
    // A paused tween wants no frames, so the clock would sleep through the next run to its
    // end timer: wake it when the pause is over so that the frames of the run are drawn.
    if (t.opt.repeatDelayMs > 0) sched_.setTimeout(t.owner, t.opt.repeatDelayMs, [] {});
    scheduleEnd(id);
}

void Tweens::kill(TweenId id) {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    sched_.clear(it->second.endTimer);
    live_.erase(it);
}

void Tweens::killOf(const DisplayObject* obj) {
    // The key is only compared, not dereferenced, so it needs no living object.
    killWhere([&](const Live& t) { return t.key == obj; });
}

void Tweens::cancelOwner(const Owner& owner) {
    killWhere([&](const Live& t) { return t.owner == owner; });
}

size_t Tweens::countOf(const DisplayObject* obj) const {
    return size_t(std::count_if(live_.begin(), live_.end(), [&](auto& kv) { return kv.second.key == obj; }));
}

void Tweens::update() {
    double now = sched_.now();
    for (auto& [id, t] : live_) {
        if (now < t.start) continue; // pausing between repeats
        // A run without length counts as finished, which also avoids dividing by zero. Otherwise,
        // 250 ms into a 500 ms run f is 0.5, and an x going from 0 to 100 stands at 75 after
        // easing.
        double f = t.durationMs <= 0 ? 1 : std::min(1.0, (now - t.start) / t.durationMs);
        apply(t, f);
    }
}

bool Tweens::wantsFrames() const {
    // Frames are asked for only while a run is under way, its object is shown and the area it
    // sweeps touches the screen. Other tweens still finish through their end timers.
    double now = sched_.now();
    Rect screen{0, 0, Stage::WIDTH, Stage::HEIGHT};
    for (auto& [id, t] : live_) {
        if (now < t.start) continue;
        auto obj = t.obj.lock();
        // Something flying in from off the screen is seen on the way.
        if (obj && obj->shownOnStage() && sweptBounds(*obj, t.from, t.to).intersects(screen)) return true;
    }
    return false;
}

} // namespace fd
