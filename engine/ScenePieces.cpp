/*
 * Builds reusable clip behaviours out of frame scripts: created() registers them, and showing a
 * frame then runs its wiring, mirroring or animation. Taps, restored flags and timed steps move a
 * clip to another frame, whose script does the rest. The blocking clip instead pairs a hold with a
 * release on the level's input blocker.
 */
#include "engine/ScenePieces.h"
#include "engine/LevelBase.h"

#include <utility>

namespace fd {

void Still::created() {
    addFrameScript(1, [this] { stop(); });
}

void ExitDoor::created() {
    addFrameScript(1, [this] { stop(); });
    addFrameScript(2, [this] {
        stop();
        exitLevel();
    });
}

void Panel::created() {
    addFrameScript(1, [this] {
        stop();
        auto* l = level();
        if (!l) return;
        for (auto& c : children()) {
            if (c->name.rfind("hitstobj", 0) == 0)
                l->wireTarget(c);
            else if (o_.pickups && c->name.rfind("thing", 0) == 0)
                l->wirePickup(c);
        }
    });
}

// An empty part falls back to the item's number: item 24 gives "obj24".
Content::Content(int item, std::string part)
    : item_(item), part_(part.empty() ? "obj" + std::to_string(item) : std::move(part)) {}

void Content::state(int f, std::function<void()> extra) {
    addFrameScript(f, [this, f, extra = std::move(extra)] {
        stop();
        mirror(item_, part_, f);
        if (extra) extra();
    });
}

void OneTap::created() {
    addFrameScript(1, [this] {
        stop();
        button(button_, [this] { gotoAndStop(2); });
    });
    state(2, [this] {
        if (!thing_.empty()) pickup(thing_);
    });
}

void Opened::created() {
    addFrameScript(1, [this] {
        stop();
        restore({{flag_, 2}});
    });
    addFrameScript(2, [this] {
        stop();
        for (auto& t : things_)
            pickup(t);
    });
}

void Stages::created() {
    addFrameScript(1, [this] { stop(); });
    for (int f = 2; f < last_; ++f)
        state(f);
    // With last_ at 4, frames 2 and 3 just stop and mirror, while frame 4 also offers the thing.
    state(last_, [this] { pickup(thing_); });
}

void TapThenUse::created() {
    addFrameScript(1, [this] {
        stop();
        button(button_, [this] { gotoAndStop(2); });
    });
    state(2, [this] { target(target_); });
    // With last_ at 5 and the default 300 ms steps, frame 4 shows after 300 ms and frame 5 after
    // 600 ms.
    addFrameScript(3, [this] { animate(last_); });
    state(last_, [this] { pickup(thing_); });
}

void Revealer::created() {
    addFrameScript(1, [this] {
        stop();
        if (!o_.target) return;
        if (!o_.copy) target("hitstobj" + std::to_string(o_.target));
        // Jumps straight to the last frame, passing over frame 2, so a target already used does
        // not play its animation again. A copy restores the same way.
        restore({{"use" + std::to_string(o_.target), o_.last}});
    });
    if (!o_.copy) addFrameScript(2, [this] { animate(o_.last, o_.blocker); });
    addFrameScript(o_.last, [this] {
        stop();
        for (auto& t : o_.things)
            pickup(t);
        // Runs after a restore as well as after the animation, so an override must bear being
        // repeated.
        reveal();
    });
}

void BlockingClip::blocker(bool on) {
    auto* l = level();
    // A repeated call with the same value changes nothing, which keeps holds and releases paired.
    if (!l || on == holding_) return;
    holding_ = on;
    if (on) {
        level_ = l->weak_from_this();
        l->panelStop().hold(key());
    } else {
        l->panelStop().release(key());
    }
}

void BlockingClip::onRemovedFromStage() {
    // Uses the level remembered at the hold, since level() searches the ancestors and this clip is
    // leaving them.
    if (holding_)
        if (auto l = std::dynamic_pointer_cast<LevelBase>(level_.lock())) l->panelStop().release(key());
    holding_ = false;
    SceneClip::onRemovedFromStage();
}

} // namespace fd
