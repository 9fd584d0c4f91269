/*
 * Finds the object under the pointer, turns pointer and key input into events, and drives the
 * per-frame work of the display tree. Pointer input passes through asInput, is hit-tested from the
 * topmost child down, and is then dispatched from the target up its parents. A press remembers its
 * target so that the release can tell whether it was a click. On a tick, playing clips advance
 * first, then enter-frame listeners fire, and the extra frame work comes last.
 */
#include "platform/Stage.h"
#include "platform/MovieClip.h"
#include "platform/Shape.h"

namespace fd {

Stage::Stage() { name = "stage"; }

namespace {

// The topmost pointer target under p inside `o`, or null. Plain art belongs to its parent;
// an object that takes no pointer input lets taps fall through to what lies below it.
DisplayObject* findTarget(DisplayObject* o, Point p) {
    if (!o->visible()) return nullptr;
    auto& kids = o->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject* c = it->get();
        if (!c->visible()) continue;
        if (dynamic_cast<Shape*>(c)) {
            // If the parent takes no pointer input, its art does not block the tap and the search
            // goes on below it.
            if (c->ownHit(p) && o->mouseEnabled) return o;
            continue;
        }
        // With mouseChildren off, a hit anywhere inside a child counts as a hit on this object
        // itself.
        if (o->mouseChildren) {
            if (auto* t = findTarget(c, p)) return t;
        } else if (o->mouseEnabled && c->hitDeep(p)) {
            return o;
        }
    }
    if (o->mouseEnabled && o->ownHit(p)) return o;
    return nullptr;
}

} // namespace

DisplayObject* Stage::hitTarget(Point p) const {
    auto* self = const_cast<Stage*>(this);
    auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (auto* t = findTarget(it->get(), p)) return t;
    // Falls back to the stage, so the result is never null and callers use it unchecked.
    return self;
}

bool Stage::handCursorAtPointer() const {
    for (auto* o = hitTarget(pointer_); o; o = o->parent())
        if (o->handCursor()) return true;
    return false;
}

// Taps the centre of the object's visible part, but only if the hit test there finds the object or
// something inside it. False means no tap was sent, for instance because another object covers
// that point.
bool Stage::tapIfReachable(DisplayObject& obj) {
    if (!obj.shownOnStage()) return false;
    auto c = obj.visibleCentre();
    if (!c) return false;
    DisplayObject* t = hitTarget(*c);
    if (t != &obj && !obj.contains(t)) return false;
    Ptr keep = obj.self();
    pointerDown(c->x, c->y);
    pointerUp(c->x, c->y);
    return true;
}

void Stage::dispatchPointer(EventType t, DisplayObject* target, Point p) {
    if (!target) target = this;
    // Hold the whole chain: a handler may take the target off the display.
    std::vector<Ptr> chain;
    for (auto* o = target; o; o = o->parent())
        chain.push_back(o->self());
    Event e{t};
    e.target = target;
    e.stageX = p.x;
    e.stageY = p.y;
    for (auto& o : chain) {
        o->fire(e);
        if (e.propagationStopped || !eventBubbles(t)) break;
    }
}

void Stage::updateHover(Point p) {
    DisplayObject* now = hitTarget(p);
    auto old = hover_.lock();
    // Moving about within one target sends no events.
    if (old.get() == now) return;
    Ptr keepNow = now->self();
    // Stored before the events go out, so that a handler causing another hover update is compared
    // with the new target.
    hover_ = keepNow;
    // An object that left the display hears nothing more, not even the pointer leaving it.
    if (old && old->onStage()) dispatchPointer(EventType::PointerOut, old.get(), p);
    dispatchPointer(EventType::PointerOver, keepNow.get(), p);
}

template <class F> auto Stage::asInput(const StageInput& in, F&& handle) {
    // Input can nest: a press during a drag calls pointerMove inside pointerDown. Only the
    // outermost call runs the before and after hooks, so such a press is reported once, as a
    // press.
    bool outer = inputDepth_++ == 0;
    if (outer && inputBefore_) inputBefore_();
    struct Done {
        Stage& st;
        bool outer;
        const StageInput& in;
        // A destructor, so that the depth is restored and the after hook runs even when a handler
        // throws.
        ~Done() {
            --st.inputDepth_;
            if (outer && st.inputAfter_) st.inputAfter_(in);
        }
    } done{*this, outer, in};
    return handle();
}

void Stage::pointerDown(double x, double y) {
    asInput({0, x, y, 0}, [&] {
        pointer_ = {x, y};
        // Brings the dragged object to the new point first, so that the hit test below sees it
        // there.
        if (drag_) pointerMove(x, y);
        updateHover(pointer_);
        DisplayObject* t = hitTarget(pointer_);
        downTarget_ = t->self();
        downAnswered_ = false;
        // Stops short of the stage: a listener on the stage itself does not make the press count
        // as answered.
        for (auto* o = t; o && o != this; o = o->parent())
            if (o->handCursor() || o->hasEventListener(EventType::PointerDown) ||
                o->hasEventListener(EventType::PointerUp) || o->hasEventListener(EventType::Click))
                downAnswered_ = true;
        dispatchPointer(EventType::PointerDown, t, pointer_);
    });
}

void Stage::pointerMove(double x, double y) {
    asInput({1, x, y, 0}, [&] {
        pointer_ = {x, y};
        dragToPointer();
        updateHover(pointer_);
        dispatchPointer(EventType::PointerMove, hitTarget(pointer_), pointer_);
    });
}

void Stage::pointerUp(double x, double y) {
    asInput({2, x, y, 0}, [&] {
        pointer_ = {x, y};
        if (drag_) pointerMove(x, y);
        DisplayObject* t = hitTarget(pointer_);
        Ptr keep = t->self();
        auto down = downTarget_.lock();
        downTarget_.reset();
        dispatchPointer(EventType::PointerUp, t, pointer_);
        // Pressing on a button and releasing beside it gives a PointerUp but no Click. The same
        // holds when the pressed object no longer exists.
        if (down && down.get() == t) dispatchPointer(EventType::Click, t, pointer_);
    });
}

bool Stage::keyDown(int keyCode) {
    return asInput({3, pointer_.x, pointer_.y, keyCode}, [&] {
        Event e{EventType::KeyDown};
        e.target = this;
        e.keyCode = keyCode;
        fire(e);
        return e.defaultPrevented;
    });
}

namespace {
void broadcast(DisplayObject* o, Event& e) {
    auto keep = o->self();
    o->fire(e);
    // Walks a copy of the children, because a handler may add or remove some while the loop runs.
    for (auto& c : std::vector<DisplayObject::Ptr>(o->children()))
        broadcast(c.get(), e);
}
} // namespace

void Stage::activate() {
    if (active_) return;
    active_ = true;
    Event e{EventType::Activate};
    e.target = this;
    broadcast(this, e);
}

void Stage::deactivate() {
    if (!active_) return;
    active_ = false;
    Event e{EventType::Deactivate};
    e.target = this;
    broadcast(this, e);
}

void Stage::startDrag(const DisplayObject::Ptr& obj) {
    drag_ = obj;
    dragToPointer();
}

void Stage::dragToPointer() {
    if (!drag_) return;
    Point local = pointer_;
    // Positions are relative to the parent, so the pointer is converted from stage coordinates
    // first.
    if (auto* par = drag_->parent()) local = par->globalToLocal(pointer_);
    drag_->setPosition(local.x, local.y);
}

void Stage::stopDrag() { drag_.reset(); }

namespace {
bool advancesOnTick(const DisplayObject* o) {
    auto* mc = dynamic_cast<const MovieClip*>(o);
    // A clip with a single frame has nowhere to go, so it does not keep the frame tick running
    // even while it plays.
    return mc && mc->isPlaying() && mc->totalFrames() > 1;
}

// Asked whenever the clock plans its next wake-up, so it stops at the first hit.
bool anyFrameWork(const DisplayObject* o) {
    if (advancesOnTick(o) || o->hasEventListener(EventType::EnterFrame)) return true;
    for (auto& c : o->children())
        if (anyFrameWork(c.get())) return true;
    return false;
}
} // namespace

void Stage::collectFrameWork(DisplayObject* o, std::vector<Ptr>& clips, std::vector<Ptr>& listeners) const {
    if (advancesOnTick(o)) clips.push_back(o->self());
    if (o->hasEventListener(EventType::EnterFrame)) listeners.push_back(o->self());
    for (auto& c : o->children())
        collectFrameWork(c.get(), clips, listeners);
}

bool Stage::wantsFrames() const { return anyFrameWork(this) || (frameWanted_ && frameWanted_()); }

void Stage::tick() {
    // Gathered before anything runs, so a clip or listener added during this tick waits for the
    // next one.
    std::vector<Ptr> clips, listeners;
    collectFrameWork(this, clips, listeners);
    for (auto& c : clips) {
        auto* mc = static_cast<MovieClip*>(c.get());
        // A clip taken off the display by an earlier clip's script this tick stands still.
        if (mc->onStage() && mc->isPlaying()) mc->advance();
    }
    Event e{EventType::EnterFrame};
    for (auto& l : listeners) {
        e.target = l.get();
        if (l->onStage()) l->fire(e);
    }
    if (frameWork_) frameWork_();
}

} // namespace fd
