#pragma once
// Ready-made scene clips that the levels register for their symbols as they are, or derive
// from, instead of writing the same small clip again:
//
//   Library::registerClass("level2_li", [] { return std::make_shared<Still>(); });
//   Library::registerClass("level2_panel1",
//                          [] { return std::make_shared<Panel>(Panel::Options{.pickups = true}); });
//   Library::registerClass("level2_place5", [] {
//       return std::make_shared<Revealer>(Revealer::Options{.target = 5, .last = 4, .things = {"thing14"}});
//   });
//
//   // A close-up content whose frames 2 and 3 show on item 24's picture.
//   class Coffer : public Content {
//     public:
//       Coffer() : Content(24) {}
//       void created() override {
//           addFrameScript(1, [this] { stop(); });
//           state(2);
//           state(3, [this] { pickup("thing25"); });
//       }
//   };
#include "engine/SceneClip.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fd {

// A picture that rests on frame 1 until code moves it.
class Still : public SceneClip {
  public:
    void created() override;
};

// The way out: rests on frame 1; shown on frame 2, it hands the level over to the shell.
class ExitDoor : public SceneClip {
  public:
    void created() override;
};

// A close-up panel's clip. Panels persist, so on frame 1 it wires its hitstobj* children as
// targets once, and with `pickups` its thing* children as pick-ups too.
class Panel : public SceneClip {
  public:
    struct Options {
        bool pickups = false;
    };
    Panel() = default;
    explicit Panel(Options o) : o_(o) {}
    void created() override;

  private:
    Options o_;
};

// A close-up content that mirrors its state onto the container item's inventory picture
// (storagedevice.stobj<item>.<part>, the part obj<item> unless named). A derived clip builds
// its frames with state(): each stops, mirrors the frame and runs its extra step.
class Content : public SceneClip {
  public:
    explicit Content(int item, std::string part = {});

  protected:
    void state(int f, std::function<void()> extra = {});
    int item_;
    std::string part_;
};

// A close-up content opened by one tap on its button: frame 2 shows (on the inventory
// picture too) and offers `thing`, if any.
class OneTap : public Content {
  public:
    OneTap(int item, std::string button, std::string thing = {})
        : Content(item), button_(std::move(button)), thing_(std::move(thing)) {}
    void created() override;

  private:
    std::string button_, thing_;
};

// A clip that stands open (frame 2) once `flag` is set, offering its things as pick-ups.
class Opened : public SceneClip {
  public:
    Opened(std::string flag, std::vector<std::string> things)
        : flag_(std::move(flag)), things_(std::move(things)) {}
    void created() override;

  private:
    std::string flag_;
    std::vector<std::string> things_;
};

// A close-up content that use rules move on a frame at a time: frames 2 to `last` show on the
// inventory picture too, and the last offers `thing`.
class Stages : public Content {
  public:
    Stages(int item, int last, std::string thing) : Content(item), thing_(std::move(thing)), last_(last) {}
    void created() override;

  private:
    std::string thing_;
    int last_;
};

// A close-up content opened by a tap on its button (frame 2), where an item used on `target`
// plays frames 3 to `last`, which offers `thing`.
class TapThenUse : public Content {
  public:
    TapThenUse(int item, std::string button, std::string target, int last, std::string thing)
        : Content(item), button_(std::move(button)), target_(std::move(target)), thing_(std::move(thing)),
          last_(last) {}
    void created() override;

  private:
    std::string button_, target_, thing_;
    int last_;
};

// A target whose timed animation (from frame 2) runs to a last frame that offers its things
// as pick-ups and then calls reveal(). Frame 1 restores the last frame once use<target> is
// set. A copy is the second view of the same object: no target and no animation of its own.
class Revealer : public SceneClip {
  public:
    struct Options {
        int target = 0; // hitstobj<target>; 0: none, and nothing is restored
        int last = 2;
        std::vector<std::string> things;
        bool copy = false;
        Blocker blocker = Blocker::Auto; // of the animation
    };
    explicit Revealer(Options o) : o_(std::move(o)) {}
    void created() override;

  protected:
    // What the last frame does besides offering the things.
    virtual void reveal() {}
    bool copy() const { return o_.copy; }

  private:
    Options o_;
};

// A clip that plays an animation on its own timeline and holds the scene's input blocker
// meanwhile: blocker(true) on the animation's first frame, blocker(false) on its last. Taken
// off the display mid-animation, it lets go of the blocker with it.
class BlockingClip : public SceneClip {
  protected:
    void blocker(bool on);
    void onRemovedFromStage() override;

  private:
    std::string key() const { return "clip:" + name; }
    bool holding_ = false;
    std::weak_ptr<DisplayObject> level_;
};

} // namespace fd
