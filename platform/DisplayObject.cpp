/*
 * Keeps the display tree together and answers questions about it: parent links, stage and owner,
 * transform and look, bounds, pointer hits and listeners. A parent holds its children by shared
 * pointer while a child points back with a plain one, so linking and unlinking must always update
 * both sides. Changes to tree or look call touch(), whose counter tells Damage::update whether a
 * frame needs listing again. Handlers may alter the tree while they run, which is why the calls
 * that lead to them hold the node alive and work on copies of the lists.
 */
#include "platform/DisplayObject.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"

#include <algorithm>
#include <cmath>

namespace fd {

const char* eventTypeName(EventType t) {
    switch (t) {
    case EventType::PointerDown:
        return "pointerDown";
    case EventType::PointerUp:
        return "pointerUp";
    case EventType::PointerMove:
        return "pointerMove";
    case EventType::Click:
        return "click";
    case EventType::PointerOver:
        return "pointerOver";
    case EventType::PointerOut:
        return "pointerOut";
    case EventType::KeyDown:
        return "keyDown";
    case EventType::EnterFrame:
        return "enterFrame";
    case EventType::Activate:
        return "activate";
    case EventType::Deactivate:
        return "deactivate";
    case EventType::AddedToStage:
        return "addedToStage";
    case EventType::RemovedFromStage:
        return "removedFromStage";
    }
    return "?";
}

// fire runs the listeners of one node without asking this; climbing to the parents is left to its
// caller.
bool eventBubbles(EventType t) {
    switch (t) {
    case EventType::PointerDown:
    case EventType::PointerUp:
    case EventType::PointerMove:
    case EventType::Click:
    case EventType::PointerOver:
    case EventType::PointerOut:
        return true;
    default:
        return false;
    }
}

bool ArtPiece::contains(Point p) const {
    switch (hit) {
    case HitShape::None:
        return false;
    case HitShape::Bounds:
        return rect.contains(p);
    case HitShape::Ellipse: {
        // An empty rectangle would make a radius zero and the divisions below meaningless.
        if (rect.empty()) return false;
        double rx = rect.w / 2, ry = rect.h / 2;
        // Scales the ellipse to a unit circle: in a 20x10 rectangle at the origin, point (15,5)
        // gives 0.25 and is inside, while the corner (20,10) gives 2 and is not.
        double dx = (p.x - (rect.x + rx)) / rx, dy = (p.y - (rect.y + ry)) / ry;
        return dx * dx + dy * dy <= 1.0;
    }
    }
    return false;
}

DisplayObject::DisplayObject() = default;
// Children can outlive the parent through pointers held elsewhere, so their plain back pointer has
// to be cleared.
DisplayObject::~DisplayObject() {
    for (auto& c : children_)
        c->parent_ = nullptr;
}

void DisplayObject::addChild(const Ptr& child) { addChildAt(child, int(children_.size())); }

void DisplayObject::addChildAt(const Ptr& child, int index) {
    if (!child || child.get() == this) return;
    // Keeps the node alive while the old parent lets go of its pointer.
    Ptr keep = child;
    if (child->parent_) {
        if (child->parent_ == this) {
            auto it = std::find(children_.begin(), children_.end(), child);
            int old = int(it - children_.begin());
            children_.erase(it);
            // index counts places before the removal, so taking the child out shifts the later
            // ones down. Moving b from 1 to 3 in a,b,c,d gives a,c,b,d: b lands just before the
            // item that was at 3. Such a move within one parent sends no stage events.
            if (index > old) --index;
            index = std::clamp(index, 0, int(children_.size()));
            children_.insert(children_.begin() + index, child);
            touch();
            return;
        }
        // Leaving the old parent comes first, so a node that was on stage hears RemovedFromStage
        // before any AddedToStage from its new place.
        child->parent_->removeChild(child);
    }
    index = std::clamp(index, 0, int(children_.size()));
    // An ordinary child slides below the flagged ones at its place: appended to a list of one
    // plain and one flagged child, it goes from index 2 to 1.
    if (!child->alwaysOnTop)
        while (index > 0 && children_[size_t(index - 1)]->alwaysOnTop)
            --index;
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    // The owner is settled before the stage is announced, because handlers run by
    // setStageRecursive may start timers through after(), which asks for the owner.
    child->inheritOwner(this);
    touch();
    if (stage_) child->setStageRecursive(stage_);
}

void DisplayObject::removeChild(const Ptr& child) { removeChild(child.get()); }

void DisplayObject::removeChild(DisplayObject* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const Ptr& p) { return p.get() == child; });
    if (it == children_.end()) return;
    // The list may hold the last pointer to the child, and its handlers still have to run. By then
    // it is out of the list and has no parent.
    Ptr keep = *it;
    children_.erase(it);
    keep->parent_ = nullptr;
    touch();
    if (keep->stage_) keep->setStageRecursive(nullptr);
}

void DisplayObject::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

int DisplayObject::childIndex(const DisplayObject* c) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == c) return int(i);
    return -1;
}

DisplayObject::Ptr DisplayObject::getChildByName(const std::string& n) const {
    // Searches from the bottom up, so among children of the same name the lowest wins;
    // findDescendant goes from the top down and may pick another.
    for (auto& c : children_)
        if (c->name == n) return c;
    return nullptr;
}

DisplayObject::Ptr DisplayObject::findDescendant(const std::string& n) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if ((*it)->name == n) return *it;
        // A child's whole subtree is searched before the sibling below it, so a deep match in an
        // upper child beats a direct child further down.
        if (auto d = (*it)->findDescendant(n)) return d;
    }
    return nullptr;
}

bool DisplayObject::contains(const DisplayObject* o) const {
    // The walk starts at the object itself, so a node contains itself.
    for (auto* p = o; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

Stage* DisplayObject::stage() const { return stage_; }

DisplayObject* DisplayObject::root() const {
    const DisplayObject* p = this;
    // Stops just below the Stage; in a detached tree it ends at the topmost node.
    while (p->parent_ && !dynamic_cast<const Stage*>(p->parent_))
        p = p->parent_;
    return const_cast<DisplayObject*>(p);
}

void DisplayObject::setStageRecursive(Stage* s) {
    Stage* old = stage_;
    // A node already on the given stage announces nothing, so each real change is reported once.
    if (old == s) return;
    Ptr keep = shared_from_this();
    stage_ = s;
    // Goes over a copy, since handlers in the subtree may add or remove children here. All of
    // these calls finish before the node's own event, so descendants hear theirs first, though
    // stage_ is already set on this node.
    for (auto& c : std::vector<Ptr>(children_))
        c->setStageRecursive(s);
    Event e{s ? EventType::AddedToStage : EventType::RemovedFromStage};
    e.target = this;
    if (s)
        onAddedToStage();
    else
        onRemovedFromStage();
    fire(e);
}

void DisplayObject::inheritOwner(const DisplayObject* parent) {
    // A node that has an owner keeps it, and the walk does not go on into its children.
    if (owner_) return;
    // Only a real owner is stamped: the children of a clip built before it has its place must
    // take the owner of the place it is put in later, not the default.
    const DisplayObject* from = parent;
    while (from && !from->owner_)
        from = from->parent_;
    if (!from) return;
    owner_ = from->owner_;
    for (auto& c : children_)
        c->inheritOwner(this);
}

const Owner& DisplayObject::owner() const {
    // The nearest owner upwards applies, then the default, so a node that was never stamped still
    // gets an answer.
    if (owner_) return owner_;
    if (parent_) return parent_->owner();
    return Runtime::get().defaultOwner();
}

TimerId DisplayObject::after(double ms, std::function<void()> fn) {
    // The callback holds a shared pointer, so the node lives at least as long as the scheduler
    // keeps the callback. The node must itself be held by a shared_ptr, otherwise shared_from_this
    // throws. The owner is the one in force at the time of this call.
    return Runtime::get().scheduler().setTimeout(owner(), ms,
                                                 [keep = shared_from_this(), fn = std::move(fn)] {
                                                     (void)keep;
                                                     fn();
                                                 });
}

void DisplayObject::setX(double v) {
    // Only a real change touches the counter, here and in the setters below; a script that writes
    // the same value every frame leaves Damage::update on its short path.
    if (v != x_) x_ = v, touch();
}
void DisplayObject::setY(double v) {
    if (v != y_) y_ = v, touch();
}
void DisplayObject::setPosition(double x, double y) { setX(x), setY(y); }
void DisplayObject::setScaleX(double v) {
    if (v != sx_) sx_ = v, touch();
}
void DisplayObject::setScaleY(double v) {
    if (v != sy_) sy_ = v, touch();
}
void DisplayObject::setRotation(double deg) {
    // Rotation reads back in -180..180 as the platform's clips do.
    double r = std::fmod(deg, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    if (r != rot_) rot_ = r, touch();
}
void DisplayObject::setAlpha(double a) {
    a = std::clamp(a, 0.0, 1.0);
    if (a != alpha_) alpha_ = a, touch();
}
void DisplayObject::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    touch();
    // The hook runs last, so an override already sees the new flag, and only when the flag really
    // changed.
    onVisibleChanged();
}
void DisplayObject::setGlow(std::optional<GlowFilter> g) {
    if (g != glow_) glow_ = g, touch();
}
void DisplayObject::setHandCursor(bool v) { handCursor_ = v; }

Matrix DisplayObject::globalMatrix() const {
    Matrix m = localMatrix();
    for (auto* p = parent_; p; p = p->parent_)
        m = p->localMatrix() * m;
    return m;
}

Rect DisplayObject::ownBounds() const {
    Rect r;
    if (auto* a = art())
        for (auto& piece : *a)
            r = r.united(piece.rect);
    return r;
}

Rect DisplayObject::boundsUnder(const Matrix& m) const {
    Rect own = ownBounds();
    // Empty own bounds are not mapped, so a node without art adds no stray position to the union.
    // Hidden children are left out below, but the node's own visible flag and the alphas are not
    // considered.
    Rect r = own.empty() ? Rect{} : m.mapRect(own);
    for (auto& c : children_)
        if (c->visible_) r = r.united(c->boundsUnder(m * c->localMatrix()));
    return r;
}

bool DisplayObject::ownHit(Point stagePoint) const {
    auto* a = art();
    if (!a || a->empty()) return false;
    Matrix m = globalMatrix();
    // A node squashed flat has no inverse to bring the point back into local coordinates, so
    // nothing of it can be hit.
    if (!m.invertible()) return false;
    Point local = m.inverted().apply(stagePoint);
    for (auto& piece : *a)
        if (piece.contains(local)) return true;
    return false;
}

bool DisplayObject::hitDeep(Point p) const {
    // Looks at the flags from this node downwards only; a hidden ancestor is not noticed, which is
    // what shownOnStage is for.
    if (!visible_) return false;
    if (ownHit(p)) return true;
    for (auto& c : children_)
        if (c->hitDeep(p)) return true;
    return false;
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    // Compares upright bounding boxes, so two round or rotated shapes can count as touching where
    // their art does not meet.
    return stageBounds().intersects(other.stageBounds());
}

bool DisplayObject::shownOnStage() const {
    if (!stage_) return false;
    for (auto* p = this; p; p = p->parent_)
        if (!p->visible_) return false;
    return true;
}

std::optional<Point> DisplayObject::visibleCentre() const {
    if (!shownOnStage()) return std::nullopt;
    Rect b = stageBounds();
    if (b.empty()) return std::nullopt;
    Point c = b.centre();
    if (hitDeep(c)) return c;
    // The bounds' centre may fall in a hole of the shape: search a grid for a covered point
    // nearest the centre.
    std::optional<Point> best;
    double bestD = 1e300;
    // 24 steps give 25 by 25 points, edges included; bounds 240 wide are sampled every 10 units.
    // If no point is covered, the plain centre is returned after all.
    const int N = 24;
    for (int i = 0; i <= N; ++i)
        for (int j = 0; j <= N; ++j) {
            Point q{b.x + b.w * i / N, b.y + b.h * j / N};
            if (!hitDeep(q)) continue;
            double d = (q.x - c.x) * (q.x - c.x) + (q.y - c.y) * (q.y - c.y);
            if (d < bestD) bestD = d, best = q;
        }
    return best ? best : std::optional<Point>(c);
}

void DisplayObject::addEventListener(EventType t, HandlerKey key, Handler fn,
                                     std::weak_ptr<const DisplayObject> receiver) {
    // A second registration of the same type and key is ignored, and the handler given first stays
    // in place.
    for (auto& l : listeners_)
        if (l.type == t && l.key == key) return;
    listeners_.push_back({t, std::move(key), std::make_shared<Handler>(std::move(fn)), std::move(receiver)});
}

void DisplayObject::removeListenersOf(const Owner& o) {
    if (!o) return;
    std::erase_if(listeners_, [&](const Listener& l) {
        // A listener without a receiver, or whose receiver is gone, locks to null and is kept.
        auto r = l.receiver.lock();
        return r && r->owner() == o;
    });
    for (auto& c : children_)
        c->removeListenersOf(o);
}

void DisplayObject::removeEventListener(EventType t, const HandlerKey& key) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Listener& l) { return l.type == t && l.key == key; }),
                     listeners_.end());
}

bool DisplayObject::hasEventListener(EventType t) const { return listenerCount(t) > 0; }

size_t DisplayObject::listenerCount(EventType t) const {
    return size_t(std::count_if(listeners_.begin(), listeners_.end(), [&](auto& l) { return l.type == t; }));
}

void DisplayObject::fire(Event& e) {
    // Works on a copy, so handlers may add or remove listeners freely; those added during the
    // dispatch wait for the next event.
    std::vector<std::pair<HandlerKey, std::shared_ptr<Handler>>> now;
    for (auto& l : listeners_)
        if (l.type == e.type) now.push_back({l.key, l.fn});
    if (now.empty()) return;
    // Unlike shared_from_this, this gives null instead of throwing when no shared_ptr holds the
    // node. Otherwise it keeps the node alive if a handler drops it.
    Ptr keep = weak_from_this().lock();
    e.currentTarget = this;
    for (auto& entry : now) {
        const auto& fn = entry.second; // named, not bound: older compilers cannot capture bindings
        // A handler removed by an earlier one in this dispatch does not run.
        bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                 [&](auto& l) { return l.type == e.type && l.fn == fn; });
        // The check compares the handler object, not the key, so a listener removed and added
        // again during the dispatch counts as new and does not run yet.
        if (still) (*fn)(e);
    }
}

std::optional<std::string> DisplayObject::field(const std::string&) const { return std::nullopt; }

} // namespace fd
