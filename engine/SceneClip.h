#pragma once
// The base of the scene clips of levels 2 to 5, with the pieces their frame scripts are
// made of. A content clip derives from SceneClip, adds its frame scripts in created() and
// builds each script from these calls, e.g. a target with a timed animation:
//
//   void created() override {
//       addFrameScript(1, [this] { stop(); target("hitstobj5"); restore({{"use5", 4}}); });
//       addFrameScript(2, [this] { animate(4); });
//       addFrameScript(4, [this] { stop(); pickup("thing14"); });
//   }
//
// Clips made anew on every scene entry rebuild their look from the level's flags on frame 1
// (restore); clips inside close-up panels keep their frame with the panel.
#include "platform/MovieClip.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace fd {

class LevelBase;

class SceneClip : public MovieClip {
  public:
    // The running level: the nearest level ancestor, else the shell's bgClip; null when none.
    LevelBase* level() const;

    // --- wiring, for children of this clip by instance name (a missing child is ignored)
    // A target: hand cursor, pointer-down to the level's hitobject.
    void target(const std::string& name);
    // A pick-up: hand cursor, pointer-down to the level's addstoragefunction; hidden at once
    // when its item is taken.
    void pickup(const std::string& name);
    // A button: hand cursor, click runs fn (once per click, however often it is wired).
    void button(const std::string& name, std::function<void()> fn);
    // A fixed hotspot to a level scene, live only while `when` holds (empty: always).
    void sceneButton(const std::string& name, const std::string& label, std::function<bool()> when = {});
    // A tap-to-open button: each click sets `flag` (if any) and shows the next frame.
    void opener(const std::string& name, const std::string& flag = {});

    // --- state
    // Checks (flag, frame) stages from the earliest to the latest and shows the frame of the
    // latest stage whose flag is set; returns false when none is set (the clip stays).
    bool restore(std::initializer_list<std::pair<std::string, int>> stages);
    bool flag(const std::string& name) const;
    void setFlag(const std::string& name, bool v = true);

    // --- timed animation
    enum class Blocker { Auto, On, Off };
    // From the frame on view, shows the next frame every `stepMs` until `last`; with the
    // blocker, panel_stop_mc is shown now and hidden by the last step. Auto: the blocker is
    // used unless this clip sits inside a close-up panel (the panel already shows it).
    // Call it from the first animation frame's script only. `done` runs after the last step.
    void animate(int last, Blocker b = Blocker::Auto, double stepMs = 300, std::function<void()> done = {});
    // One-time animation: the first time (flag not set) sets the flag and plays from
    // `playFrom`; later shows `lastFrame`.
    void once(const std::string& flag, int playFrom, int lastFrame);
    bool insidePanel() const;

    // --- level-wide things
    // Sets item n's picture part (storagedevice.stobj<n>.<part>) to a frame: the close-up
    // content mirroring its state onto the inventory.
    void mirror(int item, const std::string& part, int frame);
    void hideBack();
    void showBack();
    void showScene(const std::string& label);
    // The level's exit hand-off (options hidden, delay, tweeningFunc, score, incFunc).
    void exitLevel();
};

} // namespace fd
