// The scene clips and close-up contents of level 2, made of the engine's pattern pieces.
#include "engine/LevelBase.h"
#include "engine/SceneClip.h"
#include "engine/ScenePieces.h"
#include "levels/level2/level2.h"
#include "platform/Library.h"

#include <string>

namespace fd {

namespace {

level2* lvl(const SceneClip& c) { return dynamic_cast<level2*>(c.level()); }

// The pupils of a gargoyle take the colour of the glass eye set into it on target t.
void showEyeColour(const SceneClip& c, int t) {
    auto* l = lvl(c);
    if (auto p = std::dynamic_pointer_cast<MovieClip>(c.getChildByName("pupils")); p && l)
        p->gotoAndStop(l->eyeIn[t] == 8 ? 2 : 1);
}

void registerAs(const char* name, Library::Factory f) { Library::registerClass(name, std::move(f)); }

template <class T> void registerAs(const char* name) {
    registerAs(name, [] { return std::make_shared<T>(); });
}

// The chest seen from the hall.
class View1 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            restore({{"use1", 8}});
        });
        addFrameScript(8, [this] {
            stop();
            sceneButton("zss1", "zoom8");
            pickup("thing2");
            pickup("thing22");
            // Emptied, the chest has nothing more to show up close: no frame inside its frame.
            if (flag("th2") && flag("th22"))
                if (auto z = getChildByName("zss1")) z->hide();
        });
    }
};

// The iron gate: item 9 opens it onto the back of the hall.
class Place2 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj2");
            restore({{"use2", 4}});
        });
        addFrameScript(2, [this] { animate(4); });
        addFrameScript(4, [this] {
            stop();
            sceneButton("zss2", "zoom20");
            sceneButton("zss3", "zoom17");
            if (auto* l = lvl(*this)) l->refreshMainView();
        });
    }
};

// The gargoyle heads on the gate's pillars mirror their close-ups: head2 is place3's,
// head1 is place4's.
class Head : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            bool second = name == "head2";
            restore({{second ? "use3" : "use4", 2}, {second ? "open1" : "open2", 4}});
            showEyeColour(*this, second ? 3 : 4);
        });
    }
};

// A gargoyle close-up: a glass eye in its socket, then two taps open the jaw on a coin.
class Gargoyle : public SceneClip {
  public:
    Gargoyle(int t, std::string button, std::string openFlag, std::string coin)
        : t_(t), button_(std::move(button)), open_(std::move(openFlag)), coin_(std::move(coin)) {}
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj" + std::to_string(t_));
            restore({{"use" + std::to_string(t_), 2}, {open_, 4}});
        });
        for (int f : {2, 3})
            addFrameScript(f, [this] {
                stop();
                showEyeColour(*this, t_);
                opener(button_);
            });
        addFrameScript(4, [this] {
            stop();
            showEyeColour(*this, t_);
            setFlag(open_);
            pickup(coin_);
        });
    }

  private:
    int t_;
    std::string button_, open_, coin_;
};

// The spirit altar: the full jar frees its spirits, and the lamp above lights.
class Place8 : public Revealer {
  public:
    explicit Place8(bool copy) : Revealer({.target = 8, .last = 5, .copy = copy}) {}
    void reveal() override {
        if (copy()) return;
        if (auto* l = level())
            if (auto li = l->findClip("li")) li->gotoAndStop(2);
    }
};

// The wall safe: the dial (item 20) opens the outer door, the key (item 12) the inner one,
// which the player turns; the music box (item 1) rests inside.
class Place9 : public SceneClip {
  public:
    explicit Place9(bool copy) : copy_(copy) {}
    void created() override {
        addFrameScript(1, [this] {
            stop();
            if (!copy_) target("hitstobj9");
            restore({{"use9", 6}, {"use10", 21}});
        });
        addFrameScript(2, [this] { animate(6); });
        addFrameScript(6, [this] {
            stop();
            if (!copy_) target("hitstobj10");
        });
        addFrameScript(7, [this] {
            stop();
            hideBack();
            wayOn("zs11", [this] { nextFrame(); });
        });
        addFrameScript(8, [this] { gotoAndPlay(11); });
        addFrameScript(20, [this] { showBack(); });
        addFrameScript(21, [this] {
            stop();
            pickup("thing1");
        });
    }

  private:
    bool copy_;
};

// Loose bricks: three taps, and the pendulum (item 18) lies behind them.
class ThreeTap : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            button("zs4", [this] { nextFrame(); });
            restore({{"open5", 2}, {"open6", 3}, {"open7", 4}});
        });
        addFrameScript(2, [this] {
            stop();
            setFlag("open5");
        });
        addFrameScript(3, [this] {
            stop();
            setFlag("open6");
        });
        addFrameScript(4, [this] {
            stop();
            setFlag("open7");
            pickup("thing18");
        });
    }
};

// A ghost room's clip: the candle waits on the circle (frame 3) until its flame is tapped,
// then the ghost (gh) appears (frame 4).
class Ghost : public SceneClip {
    void created() override {
        k_ = numberAfter(name);
        addFrameScript(1, [this] {
            stop();
            // A candle left on the circle still waits for its tap on the next visit.
            restore({{open(20), 3}, {open(16), 4}});
        });
        addFrameScript(3, [this] {
            stop();
            wayOn("zs17", [this] {
                setFlag(open(16));
                gotoAndStop(4);
            });
        });
        addFrameScript(4, [this] {
            stop();
            if (auto gh = child<MovieClip>("gh")) {
                if (!flag(open(25))) {
                    setFlag(open(25));
                    gh->gotoAndPlay(2);
                } else {
                    gh->gotoAndStop(20);
                }
            }
            if (auto* l = lvl(*this)) {
                if (auto candle = l->item(13)) candle->setVisible(!l->allDropped());
                l->ressetplace();
                // The candle is back in the inventory, except in the room it was left in for good.
                if (auto c = getChildByName("candle")) c->setVisible(l->candleRoom == k_);
            }
        });
    }
    static int numberAfter(const std::string& n) { return LevelBase::numberAfter(n, 5); }
    std::string open(int base) const { return "open" + std::to_string(base + k_); }
    int k_ = 0;
};

// The ghost itself: it fades in, waits for the jar (target 20+K), and goes into it.
class Gh : public SceneClip {
    void created() override {
        addFrameScript(1, [this] { stop(); });
        addFrameScript(20, [this] {
            stop();
            showBack();
            int k = room();
            target("hitstobj" + std::to_string(20 + k));
            if (flag("use" + std::to_string(20 + k))) gotoAndStop(23);
        });
        addFrameScript(21, [this] { animate(23, Blocker::Off); });
        addFrameScript(23, [this] {
            stop();
            target("hitstobj" + std::to_string(20 + room()));
            if (auto* l = level())
                if (auto jar = l->item(21)) jar->setVisible(!l->use[8]);
        });
    }
    int room() const { return parent() ? LevelBase::numberAfter(parent()->name, 5) : 0; }
};

// The clockwork butler: wakes when the music box is first taken (2 ... 50), walks to the
// door when it plays (51 ... 89).
class Man : public SceneClip {
    void created() override {
        addFrameScript(1, [this] { stop(); });
        addFrameScript(50, [this] { stop(); });
        addFrameScript(89, [this] {
            stop();
            if (auto* l = lvl(*this)) l->finalfun1();
        });
    }
};

// The music box: item 15 winds it, and its tune starts the ending.
class Objj1 : public Content {
  public:
    Objj1() : Content(1) {}
    void created() override {
        addFrameScript(1, [this] { stop(); });
        addFrameScript(2, [this] { animate(5); });
        state(5, [this] {
            if (auto* l = lvl(*this)) l->finalfun();
        });
    }
};

// The jewel casket: the gold key (22), then a moonstone; the gate key (9) inside.
class Objj2 : public Content {
  public:
    Objj2() : Content(2) {}
    void created() override {
        addFrameScript(1, [this] { stop(); });
        state(2);
        addFrameScript(3, [this] { animate(5); });
        state(5, [this] { pickup("thing9"); });
    }
};

// The reliquary: key (28), feather (26), bone (27) and a moonstone open it on the candle (13).
class Objj5 : public Content {
  public:
    Objj5() : Content(5) {}
    void created() override {
        addFrameScript(1, [this] { stop(); });
        state(2);
        addFrameScript(3, [this] { animate(5); });
        state(5);
        state(6);
        state(7, [this] { pickup("thing13"); });
    }
};

const bool registered = [] {
    registerAs<View1>("level2_view1");
    registerAs<Place2>("level2_place2");
    registerAs<Head>("level2_head");
    registerAs("level2_place3", [] { return std::make_shared<Gargoyle>(3, "zs2", "open1", "thing17"); });
    registerAs("level2_place4", [] { return std::make_shared<Gargoyle>(4, "zs1", "open2", "thing23"); });
    auto revealer = [](const char* name, Revealer::Options o) {
        registerAs(name, [o] { return std::make_shared<Revealer>(o); });
    };
    // The chest: item 16 unlocks it; five steps lift the lid on items 2 and 22.
    revealer("level2_place1", {.target = 1, .last = 7, .things = {"thing2", "thing22"}});
    revealer("level2_place5", {.target = 5, .last = 4, .things = {"thing14"}});
    revealer("level2_view5", {.target = 5, .last = 4, .things = {"thing14"}, .copy = true});
    revealer("level2_view6", {.target = 6, .last = 2, .copy = true});
    revealer("level2_place6", {.target = 6,
                               .last = 5,
                               .things = {"thing20", "thing21", "thing3", "thing15", "thing26", "thing27"}});
    revealer("level2_place7", {.target = 7, .last = 10, .things = {"thing28"}});
    revealer("level2_view7", {.target = 7, .last = 10, .things = {"thing28"}, .copy = true});
    registerAs("level2_place8", [] { return std::make_shared<Place8>(false); });
    registerAs("level2_view8", [] { return std::make_shared<Place8>(true); });
    registerAs("level2_place9", [] { return std::make_shared<Place9>(false); });
    registerAs("level2_view9", [] { return std::make_shared<Place9>(true); });
    registerAs<ThreeTap>("level2_threetap");
    // The rocking chair: the doll (item 29) sits in it once the spirits are free.
    registerAs("level2_holder",
               [] { return std::make_shared<Opened>("use8", std::vector<std::string>{"thing29"}); });
    for (const char* g : {"level2_ghost1", "level2_ghost2", "level2_ghost3", "level2_ghost4"})
        registerAs<Ghost>(g);
    for (const char* g : {"level2_gh1", "level2_gh2", "level2_gh3", "level2_gh4"})
        registerAs<Gh>(g);
    registerAs<Man>("level2_man");
    registerAs<ExitDoor>("level2_door");
    registerAs<Still>("level2_li");
    for (const char* p : {"level2_panel1", "level2_panel2", "level2_panel3", "level2_panel4", "level2_panel5",
                          "level2_panel6", "level2_panel7", "level2_panel8"})
        registerAs(p, [] { return std::make_shared<Panel>(Panel::Options{.pickups = true}); });
    registerAs<Objj1>("level2_objj1");
    registerAs<Objj2>("level2_objj2");
    // The book: its clasp opens with a tap; the ruby heart (19) in its hollow gives the key (12).
    registerAs("level2_objj3",
               [] { return std::make_shared<TapThenUse>(3, "zs12", "hitstobj13", 7, "thing12"); });
    registerAs<Objj5>("level2_objj5");
    // The coin coffer: two gold coins (17, 23) open it on the crank (25).
    registerAs("level2_objj7", [] { return std::make_shared<Stages>(24, 3, "thing25"); });
    // The porcelain doll: a tap opens her chest on the ruby heart (19).
    registerAs("level2_objj8", [] { return std::make_shared<OneTap>(29, "zs113", "thing19"); });
    return true;
}();

} // namespace

} // namespace fd
