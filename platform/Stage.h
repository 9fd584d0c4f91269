#pragma once
#include "platform/DisplayObject.h"

#include <functional>

namespace fd {

// One input as the stage took it: kind 0 pointer down, 1 move, 2 up, 3 key.
struct StageInput {
    int kind = 0;
    double x = 0, y = 0;
    int key = 0;
};

// The top of the display tree: the design area, pointer and key input, hit testing,
// dragging and the per-frame tick. Screen-wide listeners are registered on it.
class Stage : public DisplayObject {
  public:
    static constexpr double WIDTH = 1280, HEIGHT = 768;
    Stage();
    // The stage is its own stage; called once it is owned by a shared pointer.
    void attach() { setStageRecursive(this); }

    // --- input in design coordinates
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    // Returns true when a handler cancelled the key's default action.
    bool keyDown(int keyCode);
    // Watchers of every input: `before` runs before it is handled, `after` once it is (the
    // shell keeps a level's input this way). Either may be empty.
    void setInputHooks(std::function<void()> before, std::function<void(const StageInput&)> after) {
        inputBefore_ = std::move(before);
        inputAfter_ = std::move(after);
    }

    // The application comes back or goes away (focus, minimised, page hidden). While it is
    // away the game's clock stands still: the loops and the driver do not advance it.
    void activate();
    void deactivate();
    bool active() const { return active_; }

    // The object a pointer event at (x, y) goes to; null means the stage itself.
    DisplayObject* hitTarget(Point p) const;
    Point pointer() const { return pointer_; }
    // The object under the pointer wants the hand cursor.
    bool handCursorAtPointer() const;
    // The last pointer-down went to something that answers a tap (a pointer handler or a hand
    // cursor on its target or an ancestor below the stage), as it was before any handler ran.
    bool downAnswered() const { return downAnswered_; }
    // A screen-wide listener answered the last pointer-down in its own way (a refusal).
    void markAnswered() { downAnswered_ = true; }
    // Taps the centre of `obj` when a tap there would reach it; false (and no tap) when it is
    // hidden or something covers it. The back key presses on-screen buttons this way, so it
    // does exactly what their tap does.
    bool tapIfReachable(DisplayObject& obj);

    // --- dragging: the object follows the pointer with its origin under it
    void startDrag(const DisplayObject::Ptr& obj);
    void stopDrag();
    DisplayObject* dragging() const { return drag_.get(); }

    // --- per-frame tick: timelines advance, enter-frame listeners run
    void tick();
    bool wantsFrames() const;
    // Extra per-frame work (tweens) and whether it still wants frames.
    void setFrameHook(std::function<void()> work, std::function<bool()> wanted) {
        frameWork_ = std::move(work);
        frameWanted_ = std::move(wanted);
    }

  private:
    void dispatchPointer(EventType t, DisplayObject* target, Point p);
    void updateHover(Point p);
    void dragToPointer();
    void collectFrameWork(DisplayObject* o, std::vector<std::shared_ptr<DisplayObject>>& clips,
                          std::vector<std::shared_ptr<DisplayObject>>& listeners) const;
    Point pointer_;
    bool downAnswered_ = false;
    std::weak_ptr<DisplayObject> downTarget_;
    std::weak_ptr<DisplayObject> hover_;
    DisplayObject::Ptr drag_;
    std::function<void()> frameWork_;
    std::function<bool()> frameWanted_;
    bool active_ = true;
    std::function<void()> inputBefore_;
    std::function<void(const StageInput&)> inputAfter_;
    int inputDepth_ = 0; // a down that moves a drag first is still one input
    template <class F> auto asInput(const StageInput& in, F&& handle);
};

} // namespace fd
