/*
 * Supplies the shell and level behind the script game's symbols and swaps them into the class
 * registry while a test fixture lives. Frame scripts carry the flow: the shell moves from its
 * loading frame to the menu, then creates the level and hosts it in a container clip. The level
 * turns pointer events into state, store writes, an opened address and dragging. Both classes also
 * expose values by name through field().
 */
#include "support/ScriptGame.h"
#include "platform/Events.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Stage.h"
#include "shell/contract.h"

namespace scriptgame {

using namespace fd;

namespace {

// Listens for the event type it is given, not just clicks. A null obj is skipped, so callers can
// pass the result of getChildByName() unchecked. The key made of self and name gives the handler
// an identity, which the lambda alone lacks.
void onClick(const DisplayObject::Ptr& obj, EventType t, const void* self, const std::string& name,
             std::function<void()> fn) {
    if (!obj) return;
    obj->addEventListener(t, HandlerKey::named(self, name), [fn](Event&) { fn(); });
}

class ScriptTestLevel : public MovieClip {
  public:
    bool th1 = false;
    int count = 0;

    // Values are read from the members at the time of the call and returned as text: after one
    // press on hit1, th1 gives "true" and count gives "1". Other names fall through to MovieClip.
    std::optional<std::string> field(const std::string& n) const override {
        if (n == "th1") return th1 ? "true" : "false";
        if (n == "count") return std::to_string(count);
        if (n == "csidf") return std::string("a b");
        return MovieClip::field(n);
    }

  protected:
    void created() override {
        addFrameScript("bg1", [this] {
            stop();
            onClick(getChildByName("hit1"), EventType::PointerDown, this, "hit1", [this] {
                th1 = true;
                ++count;
                gotoAndStop("zoom3");
            });
        });
        addFrameScript("zoom3", [this] {
            auto& sv = Runtime::get().services();
            // sv is itself a reference, so this capture refers to the runtime's services and stays
            // valid after the frame script returns.
            onClick(getChildByName("link_btn"), EventType::Click, this, "link",
                    [&sv] { sv.urls->open("https://example.com/walkthrough/level2"); });
            onClick(getChildByName("save_btn"), EventType::Click, this, "save", [&sv] {
                auto store = sv.openStore("Keydra");
                store->set("selectCnt", 5);
                store->set("loc1", "English");
                store->flush();
            });
            auto drag = getChildByName("drag_mc");
            // The handler is stored on the dragged object, so a shared pointer here would make the
            // object keep itself alive.
            onClick(drag, EventType::PointerDown, this, "drag", [weak = std::weak_ptr<DisplayObject>(drag)] {
                if (auto d = weak.lock()) Runtime::get().stage().startDrag(d);
            });
            // Dropped wherever the pointer lifts, on it or not.
            Runtime::get().stage().addEventListener(EventType::PointerUp, HandlerKey::named(this, "drop"),
                                                    [](Event&) { Runtime::get().stage().stopDrag(); });
        });
    }
};

class ScriptTestShell : public MovieClip, public ShellContract {
  public:
    void timerFunc(int) override {}
    void scoreFunc(int) override {}
    void incFunc() override {}
    void interAdFun() override {}
    void gotoScreen(const std::string& label) override { gotoAndStop(label); }
    DisplayObject::Ptr options() const override { return nullptr; }
    DisplayObject::Ptr ophide() const override { return nullptr; }
    DisplayObject::Ptr gamesPanel_mc() const override { return nullptr; }
    void getLanguage() override {}
    std::string textLanguage() const override { return "en"; }
    const Owner& shellOwner() const override { return owner(); }

    std::optional<std::string> field(const std::string& n) const override {
        // A constant, independent of the selectCnt 5 that the level's save_btn writes to the
        // store.
        if (n == "selectCnt") return std::string("4");
        return MovieClip::field(n);
    }

  protected:
    void created() override {
        addFrameScript(1, [this] {
            stop();
            if (auto quit = getChildByName("quit_mc"))
                onClick(quit->getChildByName("yes_btn"), EventType::Click, this, "yes",
                        [] { Runtime::get().services().app->exit(); });
            after(1000, [this] { gotoAndStop("playPage"); });
        });
        addFrameScript("playPage", [this] {
            if (auto menu = getChildByName("menu"))
                onClick(menu->getChildByName("play_btn"), EventType::Click, this, "play",
                        [this] { gotoAndStop("addlevel"); });
        });
        addFrameScript("addlevel", [this] {
            // Each run of this script creates another level, whose th1 and count start again at
            // false and 0.
            bgClip = Runtime::get().library().create("ScriptTestLevel");
            if (auto cont = getChildByName("cont_mc"); cont && bgClip) cont->addChild(bgClip);
        });
    }
    // The key listener goes on the stage, so it is added here, where stage() can be used, and not
    // in created().
    void onAddedToStage() override {
        stage()->addEventListener(EventType::KeyDown, HandlerKey::named(this, "keys"), [this](Event& e) {
            if (e.keyCode != KEY_BACK) return;
            // Called before quit_mc is looked up, so the back key is taken even on a frame without
            // that clip.
            e.preventDefault();
            if (auto quit = getChildByName("quit_mc")) quit->show();
        });
    }
};

} // namespace

} // namespace scriptgame

// The classes are registered only while a test of the script game runs, so that the shipped
// library's own checks never see them.
ScriptGameTest::ScriptGameTest() {
    fd::setLogQuiet(true);
    // replaceClass() returns the factory that held the name before; the pair is kept for the
    // destructor.
    saved_.emplace_back("ScriptTestShell", fd::Library::replaceClass("ScriptTestShell", [] {
                            return std::make_shared<scriptgame::ScriptTestShell>();
                        }));
    saved_.emplace_back("ScriptTestLevel", fd::Library::replaceClass("ScriptTestLevel", [] {
                            return std::make_shared<scriptgame::ScriptTestLevel>();
                        }));
}

// The driver was built on the game, so it goes first. The game goes before the old factories
// return, so it never runs with them.
ScriptGameTest::~ScriptGameTest() {
    drv.reset();
    game.reset();
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
        fd::Library::replaceClass(it->first, it->second);
}
