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
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fd {

class LevelBase;

class SceneClip : public MovieClip {
  public:
    // The running level: the nearest level ancestor, else the shell's bgClip; null when none.
    LevelBase* level() const;

    // --- wiring, for children of this clip by instance name. A child that is not on display
    // is ignored; one that the clip's symbol places on none of its frames throws LibraryError.
    // A target: hand cursor, pointer-down to the level's hitobject.
    void target(const std::string& name);
    // A pick-up: hand cursor, pointer-down to the level's addstoragefunction; hidden at once
    // when its item is taken.
    void pickup(const std::string& name);
    // A button: hand cursor, click runs fn (once per click, however often it is wired).
    void button(const std::string& name, std::function<void()> fn);
    // The only way on from a view whose back button is hidden: a button that pulses until
    // it is pressed (engine/Pulse.h), so the player sees what to tap.
    void wayOn(const std::string& name, std::function<void()> fn);
    // A fixed hotspot to a level scene, live only while `when` holds (empty: always).
    void sceneButton(const std::string& name, const std::string& label, std::function<bool()> when = {});
    // A tap-to-open button: each click sets `flag` (if any) and shows the next frame.
    void opener(const std::string& name, const std::string& flag = {});
    // The child by instance name, or null while it is not on display; throws LibraryError when
    // the symbol places no child of that name on any frame.
    DisplayObject::Ptr placed(const std::string& name) const;

    // --- state
    // Checks (flag, frame) stages from the earliest to the latest and shows the frame of the
    // latest stage whose flag is set; returns false when none is set (the clip stays).
    bool restore(std::initializer_list<std::pair<std::string, int>> stages);
    bool flag(const std::string& name) const;
    void setFlag(const std::string& name, bool v = true);

    // --- timed animation
    enum class Blocker { Auto, On, Off };
    struct Steps {
        int last = 0; // the final frame
        // The wait before each step, in order; the last value serves every further step
        // (place12's 300, 1500, 300 ms).
        std::vector<double> delays = {300};
        // With the blocker, the chain holds panel_stop_mc from its start to its end. Auto:
        // the blocker is used unless this clip sits inside a close-up panel (the panel
        // already covers the scene).
        Blocker blocker = Blocker::Auto;
        // Runs right after the final frame is shown.
        std::function<void()> done;
        // An optional step after the final frame (usually a scene move): it waits its own
        // delay and the chain keeps the blocker until it runs.
        std::function<void()> trailing;
    };
    // From the frame on view, shows the next frame after each delay until `last`, then runs
    // the trailing step if any. Call it from the first animation frame's script only, e.g.
    //   addFrameScript(3, [this] {
    //       animate({.last = 5, .delays = {300, 1500, 300}, .trailing = [this] {
    //                    showBack();
    //                    showScene("zoom32");
    //                }});
    //   });
    // A chain whose clip is moved by anything else ends there and lets go of its blocker; a
    // use rule that moves the clip finishes the chain first (finishAnimation), so its move
    // goes on from the chain's final frame.
    void animate(Steps steps);
    // The common form: equal steps of `stepMs`.
    void animate(int last, Blocker b = Blocker::Auto, double stepMs = 300, std::function<void()> done = {});
    bool animating() const;
    // Runs the rest of the running chain at once: each remaining frame in order (their
    // scripts run), `done`, the trailing step; the blocker is let go.
    void finishAnimation();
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

  private:
    struct Chain;
    void schedule(const std::shared_ptr<Chain>& c);
    bool advance(const std::shared_ptr<Chain>& c);
    void endChain(const std::shared_ptr<Chain>& c, bool cancel);
    std::shared_ptr<Chain> chain_;
};

} // namespace fd
