#pragma once
#include "platform/DisplayObject.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace fd {

// Properties a tween may drive toward target values.
struct TweenTo {
    std::optional<double> x, y, scaleX, scaleY, alpha;
};

struct TweenOptions {
    // Endless back-and-forth: to the targets, back to the start, with a pause between runs.
    bool yoyoForever = false;
    double repeatDelayMs = 0;
    std::function<void()> onComplete;
};

using TweenId = int;

// Tweens follow the clock, not the frame tick: values are updated every frame and land
// exactly on the targets at the end time, when the completion callback runs.
class Tweens {
  public:
    explicit Tweens(Scheduler& s) : sched_(s) {}
    // Starting a tween on an object cancels the running tweens of that object's same properties.
    TweenId to(const DisplayObject::Ptr& obj, double seconds, TweenTo target, TweenOptions opt = {});
    void kill(TweenId id);
    void killOf(const DisplayObject* obj);
    void cancelOwner(const Owner& owner);
    bool running(TweenId id) const { return live_.count(id) != 0; }
    bool anyRunning() const { return !live_.empty(); }
    size_t countOf(const DisplayObject* obj) const;
    // Called every frame tick.
    void update();
    // Frames are wanted only while a tween moves something that can be seen.
    bool wantsFrames() const;

  private:
    struct Live {
        std::weak_ptr<DisplayObject> obj;
        const DisplayObject* key;
        Owner owner;
        TweenTo from, to;
        double start, durationMs;
        TweenOptions opt;
        bool forward = true;
        double pauseUntil = 0;
        TimerId endTimer = 0;
    };
    void apply(Live& t, double f);
    void finishRun(TweenId id);
    void scheduleEnd(TweenId id);
    // Ends, without completion, every tween whose record matches.
    template <class Pred> void killWhere(Pred matches);
    Scheduler& sched_;
    std::map<TweenId, Live> live_;
    TweenId next_ = 1;
};

} // namespace fd
