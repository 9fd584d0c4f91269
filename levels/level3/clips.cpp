// The scene clips and close-up contents of level 3, made of the engine's pattern pieces.
#include "engine/DialPuzzle.h"
#include "engine/LevelBase.h"
#include "engine/SceneClip.h"
#include "engine/ScenePieces.h"
#include "levels/level3/level3.h"
#include "platform/Library.h"

#include <string>

namespace fd {

namespace {

level3* lvl(const SceneClip& c) { return dynamic_cast<level3*>(c.level()); }

template <class T> void registerAs(const char* name) {
    Library::registerClass(name, [] { return std::make_shared<T>(); });
}

// The candle sconce beside the dial lock: the candle lights the dials while it stands there.
// It goes back into the inventory on the way out until the dials are open; from then on it
// stays on the sconce, so the sconce shows it and takes nothing more.
class Place1 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            if (auto* l = level(); l && l->isSet("use1"))
                if (auto candle = l->item(14); candle && !candle->visible()) return gotoAndStop(2);
            target("hitstobj1");
        });
        addFrameScript(2, [this] { stop(); });
    }
};

// The crank socket in the wall: turned, it works the gears of the dial cabinet, which the
// player is then shown.
class Place3 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj3");
            restore({{"use3", 4}});
        });
        addFrameScript(2, [this] {
            animate({.last = 3, .blocker = Blocker::Off, .trailing = [this] { showScene("zoom13"); }});
        });
        addFrameScript(4, [this] { stop(); });
    }
};

// The hidden door with a moon and a sun socket; the close-up's copy then leads through it.
class Place4 : public SceneClip {
  public:
    explicit Place4(bool door) : door_(door) {}
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj4");
            restore({{"use4", 2}});
        });
        addFrameScript(2, [this] {
            stop();
            target("hitstobj5");
            restore({{"use5", 5}});
        });
        addFrameScript(3, [this] { animate(5); });
        addFrameScript(5, [this] {
            stop();
            if (door_) sceneButton("zss36", "zoom20");
        });
    }

  private:
    bool door_;
};

// The grandfather clock: its door opens by hand once the book no longer leans on it; the
// pendulum sets it going, it strikes, and a drawer slides out; the little key opens the
// drawer on the crystal.
class Place6 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj6");
            restore({{"use6", 57}});
        });
        addFrameScript(2, [this] {
            stop();
            target("hitstobj6");
        });
        addFrameScript(57, [this] {
            stop();
            button("zsk2", [this] {
                setFlag("cl9");
                gotoAndStop(58);
            });
            restore({{"cl9", 58}});
        });
        addFrameScript(58, [this] {
            stop();
            target("hitstobj7");
            restore({{"use7", 60}});
        });
        addFrameScript(59, [this] { animate(60, Blocker::Off); });
        addFrameScript(60, [this] {
            stop();
            pickup("thing17");
        });
    }
};

// The altar: the crystal, lit by the lamp, waits for the bell; its ring calls the ghost into
// the parlour.
class Place8 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj8");
            restore({{"use8", 3}});
        });
        addFrameScript(2, [this] { animate(3, Blocker::Off); });
        addFrameScript(3, [this] {
            stop();
            target("hitstobj9");
            restore({{"use9", 11}});
        });
        addFrameScript(4, [this] {
            animate({.last = 10, .blocker = Blocker::On, .trailing = [this] { showScene("bg1"); }});
        });
        addFrameScript(11, [this] { stop(); });
    }
};

// The ghost up close: the music box plays to it and it lets its locket go.
class Place18 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj18");
            restore({{"use18", 6}});
        });
        addFrameScript(2, [this] {
            // The locket is given by the level, so it arrives even when the scene was left.
            LevelBase* l = level();
            std::weak_ptr<DisplayObject> lw = l ? l->weak_from_this() : std::weak_ptr<DisplayObject>();
            animate(6, Blocker::On, 300, [lw] {
                auto lv = std::dynamic_pointer_cast<LevelBase>(lw.lock());
                if (!lv || lv->th[15]) return;
                lv->inventory().addstorage(lv->item(15), 15);
                lv->inventory().move_inv();
                lv->th[15] = true;
            });
        });
        addFrameScript(4, [this] { hideLocket(); });
        addFrameScript(6, [this] {
            stop();
            hideLocket();
        });
    }
    void hideLocket() {
        if (auto* l = level())
            if (auto t = l->find("gho.thing15")) t->hide();
    }
};

// The padlocked ghost gate over the front door.
class Gate : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj10");
            restore({{"use10", 4}});
        });
        addFrameScript(2, [this] {
            animate({.last = 4, .blocker = Blocker::On, .trailing = [this] { showScene("bg1"); }});
        });
        addFrameScript(4, [this] { stop(); });
    }
};

// The dial cabinet: open once its dials are set, its gears turn when the crank is worked,
// its handle opens it on an idol whose empty eye takes the ruby.
class Puzzle1 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            restore({{"open1", 2}});
        });
        addFrameScript(2, [this] {
            stop();
            if (!flag("use3")) return;
            if (!flag("open3")) {
                setFlag("open3");
                gotoAndStop(3);
            } else {
                gotoAndStop(4);
            }
        });
        addFrameScript(3, [this] { animate(4, Blocker::Off, 500); });
        addFrameScript(4, [this] {
            stop();
            button("zs11", [this] {
                setFlag("open6");
                gotoAndStop(5);
            });
            restore({{"open6", 5}});
        });
        addFrameScript(5, [this] {
            stop();
            target("hitstobj12");
            restore({{"use12", 27}});
        });
        addFrameScript(27, [this] {
            stop();
            pickup("thing20");
        });
    }
};

// The crystal ball on its stand: three buttons call up three visions, a fourth closes them.
class ThreeView : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            button("zs91", [this] { gotoAndStop(3); });
            button("zs92", [this] { gotoAndStop(2); });
            button("zs93", [this] { gotoAndStop(4); });
        });
        for (auto [f, seen] : {std::pair{2, "open17"}, {3, "open16"}, {4, "open18"}})
            addFrameScript(f, [this, seen = std::string(seen)] {
                stop();
                setFlag(seen);
                button("zs94", [this] { gotoAndStop(1); });
            });
    }
};

// The ghost on the main view: it comes in (2 ... 52), drops the gates on its way, and leaves
// (53 ... 86), opening the door.
class Ghost : public SceneClip {
    void created() override {
        addFrameScript(1, [this] { stop(); });
        addFrameScript(50, [this] {
            if (auto* l = lvl(*this)) l->playfun();
        });
        addFrameScript(52, [this] {
            stop();
            locket();
        });
        addFrameScript(86, [this] {
            stop();
            if (auto* l = lvl(*this)) {
                l->gatefun();
                if (auto d = l->findClip("door")) d->gotoAndStop(2);
            }
        });
    }

  protected:
    void locket() {
        if (flag("th15"))
            if (auto t = getChildByName("thing15")) t->hide();
    }
};

// The ghost in the mirror, and up close: both hold the locket until it is taken.
class GhostView : public Ghost {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            locket();
        });
        addFrameScript(52, [this] {
            stop();
            locket();
        });
    }
};

// The iron gates that bar the room while the ghost is there.
class GateBars : public SceneClip {
  public:
    GateBars(bool first, int last) : first_(first), last_(last) {}
    void created() override {
        addFrameScript(1, [this] { stop(); });
        addFrameScript(32, [this] {
            stop();
            if (!first_) return;
            if (auto* l = level())
                if (auto s = l->stop_mc()) s->hide();
        });
        addFrameScript(last_, [this] { stop(); });
    }

  private:
    bool first_;
    int last_;
};

// The candelabra: the flames shiver while the ghost haunts the house, and burn tall after.
class Candles : public SceneClip {
    void created() override {
        addFrameScript(1, [this] { gotoAndPlay(flag("use10") ? 11 : 2); });
        addFrameScript(10, [this] {
            if (!flag("use10")) gotoAndPlay(2);
        });
        addFrameScript(30, [this] { gotoAndPlay(11); });
    }
};

// The hearth: low embers, and a roaring fire once the ghost is gone.
class Hearth : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            play();
            if (flag("use10"))
                if (auto f = child<MovieClip>("fire")) f->gotoAndPlay(12);
        });
    }
};

class Fire : public SceneClip {
    void created() override {
        addFrameScript(1, [this] { play(); });
        addFrameScript(11, [this] { gotoAndPlay(1); });
        addFrameScript(30, [this] { gotoAndPlay(12); });
    }
};

// The book: each tap on the page corner turns a page, round from the first page again.
class Objj1 : public Content {
  public:
    Objj1() : Content(1) {}
    void created() override {
        addFrameScript(1, [this] {
            stop();
            wire();
        });
        for (int f = 2; f <= 7; ++f)
            state(f, [this] { wire(); });
    }
    void wire() {
        button("zs1", [this] { gotoAndStop(currentFrame() >= 7 ? 2 : currentFrame() + 1); });
    }
};

const bool registered = [] {
    registerAs<Place1>("level3_place1");
    // The black cat on the shelf: the bell wakes it, it leaves, and the oil lamp it lay around
    // is free.
    Library::registerClass("level3_place2", [] {
        return std::make_shared<Revealer>(Revealer::Options{.target = 2, .last = 9, .things = {"thing6"}});
    });
    registerAs<Place3>("level3_place3");
    Library::registerClass("level3_place4", [] { return std::make_shared<Place4>(false); });
    Library::registerClass("level3_place4door", [] { return std::make_shared<Place4>(true); });
    registerAs<Place6>("level3_place6");
    registerAs<Place8>("level3_place8");
    // The portrait with a heart-shaped frame: the locket opens it on the dancer.
    Library::registerClass("level3_place11", [] {
        return std::make_shared<Revealer>(Revealer::Options{.target = 11, .last = 4, .things = {"thing9"}});
    });
    registerAs<Place18>("level3_place18");
    registerAs<Gate>("level3_gate");
    registerAs<Puzzle1>("level3_puzzle1");
    // The little safe: open, it holds the ruby and the moon medallion.
    Library::registerClass("level3_puzzle2", [] {
        return std::make_shared<Opened>("open2", std::vector<std::string>{"thing11", "thing8"});
    });
    // The cabinet's lock: the painted dials of the two pictures, read by candlelight.
    Library::registerClass("level3_puz1", [] {
        return std::make_shared<DialPuzzle>(
            DialPuzzle::Config{.dials = {{"s1", 3, 2}, {"s2", 3, 3}, {"s3", 5, 5}},
                               .condition = [](const LevelBase& l) { return l.cl[1] && l.cl[2] && l.use[1]; },
                               .flag = "open1",
                               .solved = [](LevelBase& l) { static_cast<level3&>(l).freefun1(); },
                               .move = [](DialPuzzle& p) { p.sibling("puzzle1", 2); }});
    });
    // The safe's lock: the dials drawn on the book's first page.
    Library::registerClass("level3_puz2", [] {
        return std::make_shared<DialPuzzle>(
            DialPuzzle::Config{.dials = {{"s1", 3, 3}, {"s2", 3, 2}, {"s3", 3, 1}},
                               .condition =
                                   [](const LevelBase& l) {
                                       auto page = l.itemPart(1, "obj1");
                                       return page && page->currentFrame() >= 2;
                                   },
                               .flag = "open2",
                               .solved = [](LevelBase& l) { static_cast<level3&>(l).freefun2(); },
                               .move = [](DialPuzzle& p) { p.sibling("puzzle2", 2); }});
    });
    registerAs<ThreeView>("level3_threeview");
    registerAs<Ghost>("level3_ghost");
    registerAs<GhostView>("level3_gh");
    registerAs<GhostView>("level3_gho");
    Library::registerClass("level3_gate1", [] { return std::make_shared<GateBars>(true, 80); });
    Library::registerClass("level3_gate2", [] { return std::make_shared<GateBars>(false, 70); });
    Library::registerClass("level3_gate3", [] { return std::make_shared<GateBars>(false, 70); });
    registerAs<ExitDoor>("level3_door");
    registerAs<Candles>("level3_candles");
    registerAs<Hearth>("level3_hearth");
    registerAs<Fire>("level3_fire");
    registerAs<Still>("level3_li");
    for (const char* p : {"level3_panel1", "level3_panel2", "level3_panel3", "level3_panel4", "level3_panel5",
                          "level3_panel6"})
        registerAs<Panel>(p);
    registerAs<Objj1>("level3_objj1");
    // The music box: wound with its key, and the dancer on its lid opens the drawer on the key
    // of the gate.
    Library::registerClass("level3_objj2", [] { return std::make_shared<Stages>(2, 3, "thing10"); });
    // The little chest: the lid lifts by hand; the brass key opens the inner box on the clock key.
    Library::registerClass(
        "level3_objj3", [] { return std::make_shared<TapThenUse>(3, "zs13", "hitstobj14", 5, "thing16"); });
    // The containers opened by one tap on what they hold: the pouch, the long case, the oil lamp.
    Library::registerClass("level3_objj4", [] { return std::make_shared<OneTap>(4, "zs2", "thing18"); });
    Library::registerClass("level3_objj5", [] { return std::make_shared<OneTap>(5, "zs3", "thing19"); });
    Library::registerClass("level3_objj6", [] { return std::make_shared<OneTap>(6, "zs4"); });
    return true;
}();

} // namespace

} // namespace fd
