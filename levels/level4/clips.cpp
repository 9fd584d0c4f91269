// The scene clips and close-up contents of level 4, made of the engine's pattern pieces.
#include "engine/DialPuzzle.h"
#include "engine/LevelBase.h"
#include "engine/SceneClip.h"
#include "engine/ScenePieces.h"
#include "levels/level4/level4.h"
#include "platform/Library.h"

#include <string>
#include <vector>

namespace fd {

namespace {

level4* lvl(const SceneClip& c) { return dynamic_cast<level4*>(c.level()); }

template <class T, class... A> void registerAs(const char* name, A... args) {
    Library::registerClass(name, [=] { return std::make_shared<T>(args...); });
}

// A clip that rests on its first frame and on its last, played only by code (the gates).
class Rest : public SceneClip {
  public:
    explicit Rest(int last) : last_(last) {}
    void created() override {
        addFrameScript(1, [this] { stop(); });
        addFrameScript(last_, [this] { stop(); });
    }

  private:
    int last_;
};

// The empty portrait frame in the parlour: the lady's portrait (item 13) calms her.
class Place1 : public Revealer {
  public:
    Place1() : Revealer({.target = 1, .last = 3}) {}
    void reveal() override {
        // Only a head still grieving turns calm: once her ring is back the head stays at peace.
        if (auto* l = level())
            if (auto head = l->findClip("ghost.head"); head && head->currentFrame() == 1)
                head->gotoAndStop(2);
    }
};

// The lady ghost: her open hand (target 2) takes the flask, her closed hand (target 3) the
// rose, and once both are done and the gear taken her heart (target 4) waits for the ring.
class Ghost : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            auto t4 = getChildByName("hitstobj4");
            if (t4) t4->hide();
            target("hitstobj2");
            if (flag("use2")) {
                hideChild("hitstobj2");
                if (auto p = child<MovieClip>("place2")) p->gotoAndStop(19);
            }
            target("hitstobj3");
            if (flag("use3")) {
                hideChild("hitstobj3");
                if (auto p = child<MovieClip>("place3")) p->gotoAndStop(4);
            }
            if (t4 && flag("use2") && flag("use3") && flag("th30")) t4->show();
            target("hitstobj4");
            if (flag("use4")) hideChild("hitstobj4");
            // The ghost rebuilds her own face, whatever clip of the parlour was made first.
            if (auto head = child<MovieClip>("head")) {
                if (flag("use4"))
                    head->gotoAndStop(5);
                else if (flag("use1"))
                    head->gotoAndStop(2);
            }
        });
    }
    void hideChild(const std::string& n) {
        if (auto c = getChildByName(n)) c->hide();
    }
};

// Her face: grieving (1), calm (2), and at peace (3 to 5, as the ring is given back).
class Head : public SceneClip {
    void created() override {
        addFrameScript(1, [this] { stop(); });
        addFrameScript(2, [this] { stop(); });
        addFrameScript(3, [this] { animate(5, Blocker::Off); });
        addFrameScript(5, [this] { stop(); });
    }
};

// Her open hand: the flask settles into it (2 ... 19) and waits for the moonflower (target 5).
class GhostHand : public SceneClip {
    void created() override {
        addFrameScript(1, [this] { stop(); });
        addFrameScript(19, [this] {
            stop();
            if (auto* l = level()) l->wireTarget(getChildByName("hitstobj5"));
            if (flag("use5")) {
                if (auto t = getChildByName("hitstobj5")) t->hide();
                if (auto liq = child<MovieClip>("liq")) liq->gotoAndStop(4);
            }
        });
    }
};

// The hidden passage in the corridor opens once the moon crystal has lit its pedestal.
class Link3 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            restore({{"use14", 2}});
        });
        addFrameScript(2, [this] {
            stop();
            sceneButton("zss9", "zoom3");
        });
    }
};

// The vine-grown door: the dial lock opens it (frame 2), the potion withers the vines, and
// its handle opens it on the chest key.
class Door : public SceneClip {
    void created() override {
        addFrameScript(1, [this] { stop(); });
        addFrameScript(2, [this] {
            stop();
            target("hitstobj11");
            restore({{"use11", 8}});
        });
        addFrameScript(3, [this] { animate(8); });
        addFrameScript(8, [this] {
            stop();
            button("zs6", [this] {
                setFlag("open2");
                gotoAndStop(9);
            });
            restore({{"open2", 9}});
        });
        addFrameScript(9, [this] {
            stop();
            pickup("thing12");
        });
    }
};

// The same door seen across the hall: a picture only; the key shows until it is taken.
class DoorView : public SceneClip {
    void created() override {
        addFrameScript(1, [this] { stop(); });
        addFrameScript(2, [this] {
            stop();
            restore({{"use11", 8}});
        });
        addFrameScript(8, [this] {
            stop();
            restore({{"open2", 9}});
        });
        addFrameScript(9, [this] {
            stop();
            if (auto k = getChildByName("thing12")) k->setVisible(!flag("th12"));
        });
    }
};

// The corridor cupboard: its handle opens it on the lantern, and it stays open.
class Door1 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            button("zs9", [this] {
                setFlag("open5");
                gotoAndStop(2);
            });
            restore({{"open5", 2}});
        });
        addFrameScript(2, [this] {
            stop();
            pickup("thing3");
        });
    }
};

// The trunk: the iron key opens it on four little containers and the cabinet's three drawers.
class Place6 : public Revealer {
  public:
    Place6() : Revealer({.target = 6, .last = 7, .things = {"thing4", "thing5", "thing6", "thing7"}}) {}
    void reveal() override {
        if (auto* l = level())
            for (const char* p : {"thing24", "thing25", "thing26"})
                l->wirePiece(getChildByName(p));
    }
};

// The bookcase: the missing book swings it aside on the study behind.
class Place7 : public Revealer {
  public:
    Place7() : Revealer({.target = 7, .last = 6}) {}
    void reveal() override { sceneButton("zss5", "zoom14"); }
};

// The wall safe: the crank opens its cover, the silver and gold coins its two locks, and the
// lady's portrait lies inside.
class Place8 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj8");
            restore({{"use8", 4}});
        });
        addFrameScript(2, [this] { animate(4); });
        addFrameScript(4, [this] {
            stop();
            target("hitstobj9");
            restore({{"use9", 6}});
        });
        addFrameScript(5, [this] { animate(6, Blocker::Off); });
        addFrameScript(6, [this] {
            stop();
            target("hitstobj10");
            restore({{"use10", 11}});
        });
        addFrameScript(7, [this] { animate(11); });
        addFrameScript(11, [this] {
            stop();
            pickup("thing13");
        });
    }
};

// The study chest: the chest key turns in it, and its lid lifts with a tap.
class Place12 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj12");
            restore({{"use12", 3}});
        });
        addFrameScript(2, [this] { animate(3, Blocker::Off); });
        addFrameScript(3, [this] {
            stop();
            button("zs7", [this] {
                setFlag("open3");
                gotoAndStop(4);
            });
            restore({{"open3", 4}});
        });
        addFrameScript(4, [this] {
            stop();
            for (const char* t : {"thing1", "thing2", "thing23", "thing25"})
                pickup(t);
        });
    }
};

// The moon pedestal: the crystal (item 9) lights it while it rests there; taking it back opens
// the corridor's hidden passage. No way out but through the crystal, so it is never left here.
class Place14 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj14");
        });
        addFrameScript(2, [this] {
            stop();
            auto* l = level();
            if (l)
                if (auto it = l->item(9)) it->hide();
            hideBack();
            button("zs8", [this] {
                if (auto* lv = level())
                    if (auto it = lv->item(9)) it->show();
                setFlag("open4");
                gotoAndStop(3);
            });
            restore({{"open4", 3}});
        });
        addFrameScript(3, [this] {
            stop();
            showBack();
            after(300, [this] {
                // Not after the player has already gone back by hand.
                if (auto* l = level(); l && l->sceneLabel() == "zoom39") showScene("zoom38");
            });
        });
    }
};

// The candelabrum of the inner hall: the matches light it for good.
class Place15 : public Revealer {
  public:
    Place15() : Revealer({.target = 15, .last = 3, .blocker = Blocker::Off}) {}
};

// A picture of a used thing seen from elsewhere: it shows the used look once its flag is set,
// and what lies there (`thing`) until it is taken.
class View : public SceneClip {
  public:
    View(std::string flag, int frame, std::string thing = "")
        : flag_(std::move(flag)), frame_(frame), thing_(std::move(thing)) {}
    void created() override {
        addFrameScript(1, [this] {
            stop();
            restore({{flag_, frame_}});
        });
        addFrameScript(frame_, [this] {
            stop();
            if (thing_.empty()) return;
            if (auto t = getChildByName(thing_)) t->setVisible(!flag("th" + thing_.substr(5)));
        });
    }

  private:
    std::string flag_;
    int frame_;
    std::string thing_;
};

// The crystal holder: in the candlelight its socket shows (frame 2); the crystal set in it
// opens the niche on the winding key.
class Place16 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            restore({{"use15", 2}});
        });
        addFrameScript(2, [this] {
            stop();
            target("hitstobj16");
            restore({{"use16", 21}});
        });
        addFrameScript(21, [this] {
            stop();
            pickup("thing29");
        });
    }
};

// The music automaton: wound up, it dances and its drawer slides out with the small key.
class Place17 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj17");
            restore({{"use17", 26}});
        });
        addFrameScript(26, [this] {
            stop();
            pickup("thing11");
        });
    }
};

// The fireplace: the matches light it for a moment; it keeps nothing.
class Place18 : public SceneClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj18");
        });
        addFrameScript(2, [this] { animate(3, Blocker::Off); });
        addFrameScript(3, [this] { stop(); });
    }
};

// The little ghost on the stairs: hovers (2 ... 60) until the lady is at peace, then flies
// off (61 ... 100), opening the gates on its way.
class SmallGhost : public SceneClip {
    void created() override {
        addFrameScript(1, [this] { gotoAndPlay(2); });
        addFrameScript(60, [this] { gotoAndPlay(2); });
        addFrameScript(97, [this] {
            if (auto* l = lvl(*this)) l->gatefun();
        });
        addFrameScript(100, [this] { stop(); });
    }
};

// The jewel box: the star key opens it on the moon crystal.
class Objj1 : public Content {
  public:
    Objj1() : Content(1) {}
    void created() override {
        addFrameScript(1, [this] { stop(); });
        state(2, [this] { pickup("thing9"); });
    }
};

// The iron coffer: the small key turns, the lid lifts on the lady's ring.
class Objj2 : public Content {
  public:
    Objj2() : Content(2) {}
    void created() override {
        addFrameScript(1, [this] { stop(); });
        addFrameScript(2, [this] { animate(4); });
        state(4, [this] { pickup("thing10"); });
    }
};

// A drawer of the cabinet: two gems (or the two medallions) open it on what it holds.
class Drawer : public Content {
  public:
    Drawer(int k, std::string thing) : Content(8, "obj" + std::to_string(k)), thing_(std::move(thing)) {}
    void created() override {
        addFrameScript(1, [this] { stop(); });
        addFrameScript(2, [this] { animate(3); });
        state(3);
        addFrameScript(4, [this] { animate(5); });
        state(5, [this] { pickup(thing_); });
    }

  private:
    std::string thing_;
};

// The dial lock on the vine-grown door: sun, star and moon from the top, which only the lit
// lantern shows; it opens only while the lantern burns.
std::shared_ptr<DialPuzzle> makeSolu1() {
    return std::make_shared<DialPuzzle>(
        DialPuzzle::Config{.dials = {{"s1", 3, 3}, {"s2", 3, 2}, {"s3", 3, 1}},
                           .condition = frameIs("stobj3.obj3", 2),
                           .flag = "open1",
                           .solved =
                               [](LevelBase& l) {
                                   if (auto* me = dynamic_cast<level4*>(&l)) me->freefun1();
                               },
                           .move = [](DialPuzzle& p) { p.showScene("zoom28"); }});
}

const bool registered = [] {
    Library::registerClass("level4_solu1", [] { return makeSolu1(); });
    registerAs<Place1>("level4_place1");
    registerAs<Ghost>("level4_ghost");
    registerAs<Head>("level4_head");
    registerAs<GhostHand>("level4_ghost_place2");
    registerAs<Revealer>("level4_ghost_place3", Revealer::Options{.last = 4, .things = {"thing30"}});
    registerAs<Revealer>("level4_liq", Revealer::Options{.last = 4, .things = {"thing32"}});
    registerAs<Place6>("level4_place6");
    registerAs<Place7>("level4_place7");
    registerAs<Place8>("level4_place8");
    registerAs<Door>("level4_door");
    registerAs<DoorView>("level4_door_view");
    registerAs<Door1>("level4_door1");
    registerAs<Link3>("level4_link3");
    registerAs<Place12>("level4_place12");
    registerAs<Revealer>("level4_place13", Revealer::Options{.target = 13, .last = 5, .things = {"thing21"}});
    registerAs<Place14>("level4_place14");
    registerAs<Place15>("level4_place15");
    registerAs<View>("level4_view15", std::string("use15"), 3);
    registerAs<View>("level4_view6", std::string("use6"), 2);
    registerAs<View>("level4_view8", std::string("use10"), 2);
    registerAs<View>("level4_view7", std::string("use7"), 2);
    registerAs<View>("level4_view13", std::string("use13"), 2, std::string("thing21"));
    registerAs<Place16>("level4_place16");
    registerAs<Place17>("level4_place17");
    registerAs<Place18>("level4_place18");
    registerAs<SmallGhost>("level4_smallghost");
    registerAs<Rest>("level4_gate_far", 16);
    registerAs<Rest>("level4_gate", 16);
    for (const char* p : {"level4_panel1", "level4_panel2", "level4_panel3", "level4_panel4", "level4_panel5",
                          "level4_panel6", "level4_panel7", "level4_panel8"})
        registerAs<Panel>(p);
    registerAs<Objj1>("level4_objj1");
    registerAs<Objj2>("level4_objj2");
    // The lantern: a tap on its knob lights it, and its glass throws the lock's symbols.
    registerAs<OneTap>("level4_objj3", 3, std::string("zs1"));
    // The four little containers from the trunk, each opened by a tap on a gem.
    for (int k = 4; k <= 7; ++k) {
        static const char* names[] = {"level4_objj4", "level4_objj5", "level4_objj6", "level4_objj7"};
        Library::registerClass(names[k - 4], [k] {
            return std::make_shared<OneTap>(k, "zs" + std::to_string(k - 2),
                                            "thing" + std::to_string(k + 10));
        });
    }
    registerAs<Drawer>("level4_drawer1", 1, std::string("thing18"));
    registerAs<Drawer>("level4_drawer2", 2, std::string("thing19"));
    registerAs<Drawer>("level4_drawer3", 3, std::string("thing20"));
    return true;
}();

} // namespace

} // namespace fd
