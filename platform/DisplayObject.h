#pragma once
#include "platform/Events.h"
#include "platform/Geometry.h"
#include "platform/Scheduler.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fd {

class Stage;
struct Symbol;
struct LibraryItem;

struct GlowFilter {
    uint32_t color = 0xFFFFFF;
    double alpha = 1, blurX = 6, blurY = 6, strength = 2;
    int quality = 1;
    bool inner = false, knockout = false;
    bool operator==(const GlowFilter&) const = default;
};

// The shape that catches the pointer for a piece of art.
enum class HitShape { Bounds, Ellipse, None };

// One piece of a clip's own art: a picture (SVG or PNG) or a plain shape, in local coordinates.
struct ArtPiece {
    std::string picture; // asset name; empty for a plain shape
    std::string shape;   // "rect", "ellipse" or "roundrect" when no picture
    uint32_t fill = 0x000000;
    double fillAlpha = 1;
    uint32_t stroke = 0;
    double strokeWidth = 0;
    double radius = 0;
    Rect rect;
    HitShape hit = HitShape::Bounds;
    bool contains(Point local) const;
    bool operator==(const ArtPiece&) const = default;
};

// A node of the display tree. Every node can hold children in stacking order (last on top).
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    using Ptr = std::shared_ptr<DisplayObject>;
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // --- identity and tree
    std::string name;
    DisplayObject* parent() const { return parent_; }
    const std::vector<Ptr>& children() const { return children_; }
    int numChildren() const { return int(children_.size()); }
    void addChild(const Ptr& child);
    void addChildAt(const Ptr& child, int index);
    void removeChild(const Ptr& child);
    void removeChild(DisplayObject* child);
    void removeFromParent();
    int childIndex(const DisplayObject* child) const;
    // A missing child is null, never a crash.
    Ptr getChildByName(const std::string& n) const;
    template <class T> std::shared_ptr<T> child(const std::string& n) const {
        return std::dynamic_pointer_cast<T>(getChildByName(n));
    }
    // Depth-first search below this node, topmost first.
    Ptr findDescendant(const std::string& n) const;
    bool contains(const DisplayObject* o) const;
    Stage* stage() const;
    DisplayObject* root() const;
    bool onStage() const { return stage() != nullptr; }
    template <class T> T* findAncestor() const {
        for (auto* p = parent_; p; p = p->parent_)
            if (auto* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }
    Ptr self() { return shared_from_this(); }

    // --- transform and look
    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return sx_; }
    double scaleY() const { return sy_; }
    double rotation() const { return rot_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v) { setScaleX(v), setScaleY(v); }
    void setRotation(double deg);
    void setAlpha(double a);
    void setVisible(bool v);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    const std::optional<GlowFilter>& glow() const { return glow_; }
    void setGlow(std::optional<GlowFilter> g);

    // --- pointer
    bool mouseEnabled = true;
    bool mouseChildren = true;
    bool tabEnabled = true;
    bool handCursor() const { return handCursor_; }
    void setHandCursor(bool v);

    // --- geometry
    Matrix localMatrix() const { return Matrix::fromTransform(x_, y_, sx_, sy_, rot_); }
    Matrix globalMatrix() const;
    Point localToGlobal(Point p) const { return globalMatrix().apply(p); }
    Point globalToLocal(Point p) const { return globalMatrix().inverted().apply(p); }
    // The area this node's own pictures cover, in its local coordinates.
    virtual Rect ownBounds() const;
    // Own art and every visible descendant, in stage coordinates.
    Rect stageBounds() const { return boundsUnder(globalMatrix()); }
    // The same area under `m`, the matrix that takes this node's coordinates to the target's.
    Rect boundsUnder(const Matrix& m) const;
    // Whether the point (stage coordinates) is over this node's own art.
    virtual bool ownHit(Point stagePoint) const;
    // Whether the point is over this node's art or any visible descendant's.
    bool hitDeep(Point stagePoint) const;
    bool hitTestObject(const DisplayObject& other) const;
    // Centre of the visible area, for taps by path; nullopt when nothing of it shows.
    std::optional<Point> visibleCentre() const;
    // Whether this node and all its ancestors are visible and it is on the stage.
    bool shownOnStage() const;

    // Art of the current state of the node (clips change it per frame).
    virtual const std::vector<ArtPiece>* art() const { return nullptr; }

    // --- events
    // `receiver` is the display object whose method handles the event, when there is one:
    // listeners are dropped with the owner group of their receiver (removeListenersOf).
    void addEventListener(EventType t, HandlerKey key, Handler fn,
                          std::weak_ptr<const DisplayObject> receiver = {});
    void removeEventListener(EventType t, const HandlerKey& key);
    bool hasEventListener(EventType t) const;
    size_t listenerCount(EventType t) const;
    template <class C> void on(EventType t, C* receiver, void (C::*method)(Event&)) {
        std::weak_ptr<DisplayObject> weak;
        if constexpr (std::is_base_of_v<DisplayObject, C>) weak = receiver->weak_from_this();
        bool tracked = !weak.expired();
        addEventListener(
            t, HandlerKey::of(receiver, method),
            [receiver, method, weak, tracked](Event& e) {
                if (tracked && weak.expired()) return;
                (receiver->*method)(e);
            },
            weak);
    }
    template <class C> void off(EventType t, C* receiver, void (C::*method)(Event&)) {
        removeEventListener(t, HandlerKey::of(receiver, method));
    }
    // Runs this node's own listeners for the event (no bubbling).
    void fire(Event& e);
    // Removes, here and in every descendant, the listeners whose receiver belongs to `o`: a
    // dropped level's screen-wide handlers go with it.
    void removeListenersOf(const Owner& o);

    // --- ownership of timers
    // The group that owns the timers this node starts; inherited from the parent at insertion.
    const Owner& owner() const;
    void setOwner(Owner o) { owner_ = std::move(o); }
    TimerId after(double ms, std::function<void()> fn);

    // --- fields that scripts and tests read by name
    virtual std::optional<std::string> field(const std::string& name) const;

    // Stays above its siblings that lack the flag (the ad layers above the game).
    bool alwaysOnTop = false;
    // Stacking of timeline children (index in the symbol's items); -1 for children added by code.
    int placementIndex = -1;

    static uint64_t changeCounter() { return s_changes; }
    static void touch() { ++s_changes; }

  protected:
    virtual void onAddedToStage() {}
    virtual void onRemovedFromStage() {}
    // After this node's own visible flag changed.
    virtual void onVisibleChanged() {}

  private:
    friend class Stage;
    void setStageRecursive(Stage* s);
    void inheritOwner(const DisplayObject* parent);

    DisplayObject* parent_ = nullptr;
    Stage* stage_ = nullptr;
    std::vector<Ptr> children_;
    double x_ = 0, y_ = 0, sx_ = 1, sy_ = 1, rot_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool handCursor_ = false;
    std::optional<GlowFilter> glow_;
    Owner owner_;
    struct Listener {
        EventType type;
        HandlerKey key;
        std::shared_ptr<Handler> fn;
        std::weak_ptr<const DisplayObject> receiver;
    };
    std::vector<Listener> listeners_;
    static inline uint64_t s_changes = 1;
};

// A drawn property held outside the transform: every new value marks the screen changed, so
// that a plain assignment (`field.width = 300`) never leaves a still screen showing the old look.
template <class T> class Drawn {
  public:
    Drawn() = default;
    explicit Drawn(T v) : v_(std::move(v)) {}
    Drawn(const Drawn& o) : v_(o.v_) {}
    Drawn& operator=(const Drawn& o) { return *this = o.v_; }
    Drawn& operator=(T v) {
        if constexpr (std::equality_comparable<T>)
            if (v == v_) return *this;
        v_ = std::move(v);
        DisplayObject::touch();
        return *this;
    }
    operator const T&() const { return v_; }
    const T& get() const { return v_; }
    const T* operator->() const { return &v_; }
    // For changes in place (adding a piece): marks the screen changed and hands out the value.
    T& edit() {
        DisplayObject::touch();
        return v_;
    }
    // The read-only calls that callers make on texts.
    bool empty() const requires requires(const T& t) { t.empty(); }
    { return v_.empty(); }
    auto size() const requires requires(const T& t) { t.size(); }
    { return v_.size(); }
    friend bool operator==(const Drawn& a, const T& b) { return a.v_ == b; }
    friend bool operator==(const Drawn& a, const Drawn& b) { return a.v_ == b.v_; }
    // Texts join as texts do.
    friend T operator+(const T& a, const Drawn& b) requires std::same_as<T, std::string> { return a + b.v_; }
    friend T operator+(const Drawn& a, const T& b) requires std::same_as<T, std::string> { return a.v_ + b; }
    friend T operator+(const char* a, const Drawn& b) requires std::same_as<T, std::string> {
        return a + b.v_;
    }
    friend T operator+(const Drawn& a, const char* b) requires std::same_as<T, std::string> {
        return a.v_ + b;
    }

  private:
    T v_{};
};

} // namespace fd
