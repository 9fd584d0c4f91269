#pragma once
// An input blocker shown while any reason holds it. A blocker (a cover over the scene, the
// cover over the options button) often has several reasons at once: an open panel, each
// running timed animation, an ending. Each reason holds it under a key of its own and lets go
// of that key only, so one reason ending never lifts the blocker while another still holds:
//
//   Blocker cover([this] { return getChildByName("panel_stop_mc"); });
//   cover.hold("panel");             // shown
//   auto anim = cover.hold();        // a fresh key for an anonymous holder
//   cover.release("panel");          // still shown: the animation holds it
//   cover.release(anim);             // hidden
//
// The blocker object is looked up on every change, so a blocker that is not (yet) on display
// is simply skipped. It lives in the platform so that every level can count its blockers
// the same way.
#include "platform/DisplayObject.h"

#include <functional>
#include <set>
#include <string>

namespace fd {

class Blocker {
  public:
    using Target = std::function<DisplayObject::Ptr()>;
    explicit Blocker(Target target) : target_(std::move(target)) {}

    // Holds the blocker under `key` (holding twice under one key counts once) and shows it.
    // An empty key takes a fresh one; the key is returned for the release.
    std::string hold(const std::string& key = {});
    // Lets go of `key`; the blocker is hidden when no other key holds it.
    void release(const std::string& key);
    // Moves a hold from one key to another without the blocker blinking.
    void transfer(const std::string& from, const std::string& to);
    bool held() const { return !keys_.empty(); }
    bool heldBy(const std::string& key) const { return keys_.count(key) != 0; }
    // Held by some key other than `key` (an animation while a panel is open).
    bool heldBesides(const std::string& key) const { return keys_.size() > heldBy(key); }
    // Shows the blocker when held and hides it when not (for moments where something else
    // may have changed it, such as a fresh entry of a view).
    void apply() const;

  private:
    Target target_;
    std::set<std::string> keys_;
    int next_ = 0;
};

} // namespace fd
