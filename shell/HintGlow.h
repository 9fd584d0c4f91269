#pragma once
// The glow of a hint, shared by every level: the thing to tap glows for three seconds and
// the glow follows the player through the step (the item, then its target; the way to a
// scene, then the thing in it). It ends with its step, when it times out, or when nothing
// is left to show. The level says what the next step is and what to tap for it.
#include "platform/DisplayObject.h"
#include "platform/Scheduler.h"

#include <functional>
#include <memory>
#include <optional>

namespace fd {

class HintGlow {
  public:
    // What the glowing thing asks for, where a glow alone reads wrong: the back button, or a
    // second visit to the place just left (the hint would seem to go round in a loop).
    enum class Cue { None, Tap, Back };
    struct Source {
        // Index of the next step not yet done; anything past the last means the chain is done.
        std::function<size_t()> step;
        std::function<size_t()> steps;
        // What to tap now for that step; null (or not on display) while it is not there yet.
        std::function<DisplayObject::Ptr()> target;
        // When a step is done: go on with the next one instead of ending (a close-up covers the
        // options, so the player could not ask again). Empty: never.
        std::function<bool()> carryOn;
        // Called with true when a hint starts and false when it ends, so the level can listen
        // to the pointer while it runs and call follow() after each tap.
        std::function<void(bool)> listen;
        // The cue that the glow on this target carries; empty: none.
        std::function<Cue(const DisplayObject::Ptr&)> cue;
    };
    static const GlowFilter glow;

    // `host` owns the hint's timed steps (the level).
    HintGlow(DisplayObject& host, Source source) : host_(host), src_(std::move(source)) {}

    void start();
    // Finds the thing to tap again, after a tap of the player has had its effect.
    void follow();
    void end();
    bool active() const { return step_ != NONE; }

  private:
    void unglow();
    void glowOn(const DisplayObject::Ptr& t);
    // A small arrow over the target, on top of the host, that no tap can hit.
    void showCue(Cue c, const DisplayObject& t);

    static constexpr size_t NONE = size_t(-1);
    DisplayObject& host_;
    Source src_;
    size_t step_ = NONE;
    int waits_ = 0;
    std::weak_ptr<DisplayObject> glowing_;
    std::weak_ptr<DisplayObject> cue_;
    std::optional<GlowFilter> before_;
    TimerId timer_ = 0;
};

} // namespace fd
