// The scene clips and close-up contents of level 5, made of the engine's pattern pieces.
#include "engine/LevelBase.h"
#include "engine/SceneClip.h"
#include "engine/ScenePieces.h"
#include "levels/level5/level5.h"
#include "platform/Library.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace fd {

namespace {

level5* lvl(const SceneClip& c) { return dynamic_cast<level5*>(c.level()); }

// The first candle set stands on the left of the candelabra, the other on the right, each in
// its own look (the close-up and the hall's view alike).
void showCandles(SceneClip& c) {
    bool goldFirst = c.flag("open30");
    for (auto [name, shown] : {std::pair{"whiteL", !goldFirst}, std::pair{"goldL", goldFirst},
                               std::pair{"whiteR", goldFirst}, std::pair{"goldR", !goldFirst}})
        if (auto k = c.getChildByName(name)) k->setVisible(shown);
}

void registerAs(const char* name, Library::Factory f) { Library::registerClass(name, std::move(f)); }

template <class T> void registerAs(const char* name) {
    registerAs(name, [] { return std::make_shared<T>(); });
}

// The wardrobe: the key (7) unlocks it; its door, then its drawer, open with a tap each.
class Place1 : public BlockingClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj1");
            restore({{"use1", 6}});
        });
        addFrameScript(2, [this] {
            stop();
            hideBack();
            button("zs4", [this] { gotoAndStop(3); });
        });
        addFrameScript(3, [this] { animate(4); });
        addFrameScript(4, [this] {
            stop();
            button("zs41", [this] { gotoAndStop(5); });
        });
        addFrameScript(5, [this] { animate(6); });
        addFrameScript(6, [this] {
            stop();
            showBack();
            // The drawer shows each candle until it is taken.
            for (const char* c : {"5", "6"})
                if (auto p = getChildByName(std::string("candle") + c))
                    p->setVisible(!flag(std::string("th") + c));
            sceneButton("zss1", "zoom6", [this] { return !(flag("th5") && flag("th6")); });
        });
    }
};

// The candelabra: two candles (5, 6) in either order; lit, it opens on the casket (1). Its
// target is live only while it waits for a candle, so no candle is spent mid-animation.
class Place2 : public BlockingClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj2");
            restore({{"use2", 3}, {"use3", 6}});
        });
        addFrameScript(2, [this] {
            candles();
            animate(3);
        });
        addFrameScript(3, [this] {
            stop();
            candles();
            target("hitstobj2");
        });
        addFrameScript(4, [this] {
            candles();
            animate(6);
        });
        addFrameScript(6, [this] {
            stop();
            candles();
            pickup("thing1");
        });
    }
    void candles() { showCandles(*this); }
};

// The grandfather clock: pendulum (8), winding key (9), then its case door swings open on
// the crowbar (13) and the silver bell (18).
class Place8 : public BlockingClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj8");
            restore({{"use8", 2}});
        });
        addFrameScript(2, [this] {
            stop();
            target("hitstobj9");
            if (flag("use9")) gotoAndStop(3);
        });
        addFrameScript(3, [this] {
            stop();
            button("zs21", [this] {
                setFlag("open3");
                gotoAndPlay(4);
            });
            if (flag("open3")) gotoAndStop(24);
        });
        addFrameScript(4, [this] { blocker(true); });
        addFrameScript(23, [this] { blocker(false); });
        addFrameScript(24, [this] {
            stop();
            pickup("thing13");
            pickup("thing18");
            sceneButton("zss112", "zoom19", [this] { return !flag("th13"); });
        });
    }
};

// A dark place that the lantern (17) lights: the level then shows it lit, where the lantern
// can be taken back with what it found.
class Lit : public BlockingClip {
  public:
    Lit(int t, std::string scene, std::vector<std::string> things)
        : t_(t), scene_(std::move(scene)), things_(std::move(things)) {}
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj" + std::to_string(t_));
            restore({{"use" + std::to_string(t_), 32}});
        });
        addFrameScript(2, [this] { blocker(true); });
        addFrameScript(31, [this] {
            stop();
            blocker(false);
            after(300, [this] { showScene(scene_); });
        });
        addFrameScript(32, [this] {
            stop();
            for (auto& t : things_)
                pickup(t);
        });
    }

  private:
    int t_;
    std::string scene_;
    std::vector<std::string> things_;
};

// The sarcophagus: the crank (11) goes in, a turn slides the lid, and the grimoire (2) lies
// inside. Empty and at peace once the ghost is gone.
class Place12 : public BlockingClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            target("hitstobj12");
            restore({{"use12", 6}, {"open20", 9}});
        });
        addFrameScript(2, [this] {
            stop();
            hideBack();
            wayOn("zss111", [this] { gotoAndStop(3); });
        });
        addFrameScript(3, [this] {
            animate({.last = 5, .delays = {300, 1500, 300}, .blocker = Blocker::On, .trailing = [this] {
                         showBack();
                         showScene("zoom32");
                     }});
        });
        addFrameScript(6, [this] {
            stop();
            pickup("thing2");
        });
        addFrameScript(9, [this] { stop(); });
    }
};

// The moon seal: the amulet (16) turns it open on its lever (zs25_mc). The copy seen from
// the alcove shows the same.
class Place13 : public BlockingClip {
  public:
    explicit Place13(bool copy) : copy_(copy) {}
    void created() override {
        addFrameScript(1, [this] {
            stop();
            if (copy_)
                restore({{"use13", 44}, {"open22", 45}});
            else {
                target("hitstobj13");
                restore({{"use13", 44}});
            }
        });
        if (!copy_) {
            addFrameScript(2, [this] { blocker(true); });
            addFrameScript(43, [this] { blocker(false); });
        }
        addFrameScript(44, [this] { stop(); });
        addFrameScript(45, [this] { stop(); });
    }

  private:
    bool copy_;
};

// A tap opens it (setting its flag); open, it offers its thing, if any.
class Opener : public BlockingClip {
  public:
    Opener(std::string button, std::string openFlag, std::string thing)
        : button_(std::move(button)), flag_(std::move(openFlag)), thing_(std::move(thing)) {}
    void created() override {
        addFrameScript(1, [this] {
            stop();
            opener(button_, flag_);
            restore({{flag_, 2}});
        });
        addFrameScript(2, [this] {
            stop();
            if (!thing_.empty()) pickup(thing_);
        });
    }

  private:
    std::string button_, flag_, thing_;
};

// The four wards of the countdown. Each waits, target live, from the frame `wait`; set, it
// plays from `setFrom` to `end`, and the frame before calls the ghost's banishment.
class Ward : public BlockingClip {
  public:
    Ward(int t, int wait, int setFrom, int end, int loopFrom = 0)
        : t_(t), wait_(wait), setFrom_(setFrom), end_(end), loopFrom_(loopFrom) {}
    void created() override {
        std::string used = "use" + std::to_string(t_);
        addFrameScript(1, [this, used] {
            stop();
            restore({{used, end_}});
        });
        addFrameScript(wait_, [this, used] {
            target("hitstobj" + std::to_string(t_));
            // The bell's hook and the horseshoe's and mirror's places wait still; the
            // lantern's sconce flickers on (loopFrom).
            if (!loopFrom_) stop();
            if (flag(used)) gotoAndStop(end_);
        });
        if (loopFrom_) addFrameScript(setFrom_ - 1, [this] { gotoAndPlay(loopFrom_); });
        addFrameScript(end_ - 1, [this] {
            if (auto* l = lvl(*this)) l->ghostfun1();
        });
        addFrameScript(end_, [this] { stop(); });
    }

  private:
    int t_, wait_, setFrom_, end_, loopFrom_;
};

// The moon behind the clouds: one stop further out for each ward set. It never falls
// behind the wards: at each stop it plays on while more wards are set than stops reached.
class Moon : public BlockingClip {
    static constexpr int STOPS[] = {11, 21, 31, 41, 51};
    static int wards(const LevelBase& l) { return l.use[14] + l.use[15] + l.use[16] + l.use[17]; }
    void created() override {
        addFrameScript(1, [this] {
            stop();
            auto* l = level();
            if (!l) return;
            int k = wards(*l);
            for (int i = 0; i < 5; ++i)
                if (l->open[12 + i]) k = std::max(k, i + 1);
            if (k > 0) gotoAndStop(STOPS[k - 1]);
        });
        for (int i = 0; i < 5; ++i)
            addFrameScript(STOPS[i], [this, i] {
                stop();
                auto* l = level();
                if (!l) return;
                for (int j = 0; j <= i; ++j)
                    l->open[12 + j] = true;
                if (wards(*l) > i + 1 && i < 4) gotoAndPlay(STOPS[i] + 1);
            });
    }
};

// The ghost: a portrait at rest, loose and hovering during the countdown, gone once banished.
class Ghost : public BlockingClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            restore({{"open20", 8}});
        });
        addFrameScript(7, [this] { gotoAndPlay(2); });
        addFrameScript(8, [this] { stop(); });
    }
};

// The way behind the clock, and the level's exit.
class Wall : public BlockingClip {
    void created() override {
        addFrameScript(1, [this] {
            stop();
            // The clock hangs empty until its pendulum is found and put in; opened, its case
            // door stands aside.
            if (auto p = getChildByName("pendulum")) p->setVisible(flag("use8") && !flag("open3"));
            if (auto d = getChildByName("casedoor")) d->setVisible(flag("open3"));
        });
        addFrameScript(3, [this] {
            stop();
            if (auto t = getChildByName("thing16")) {
                // Seen from the start; it can be reached once the passage was walked.
                bool reachable = flag("open28");
                t->mouseEnabled = reachable;
                if (reachable) pickup("thing16");
                if (flag("th16")) t->hide();
            }
            sceneButton("zss115", "zoom39");
            if (flag("open22")) gotoAndStop(4);
        });
        addFrameScript(4, [this] {
            stop();
            sceneButton("zss116", "zoom39");
            button("hit", [this] { gotoAndStop(5); });
        });
        addFrameScript(5, [this] {
            // The way out has begun: the options button is covered, so the win cannot be
            // left unscored.
            if (auto* l = level()) l->opHide().hold("ending");
            gotoAndPlay(6);
        });
        addFrameScript(7, [this] {
            if (auto* l = level())
                if (auto s = l->stop_mc()) s->show();
        });
        addFrameScript(50, [this] {
            stop();
            if (auto* l = level())
                if (auto g = l->find("gate")) g->hide();
            exitLevel();
        });
    }
};

// The reliquary: two round stones (3, 4), then the green one (15); the pendulum (8) inside.
class Objj1 : public Content {
  public:
    Objj1() : Content(1) {}
    void created() override {
        addFrameScript(1, [this] { stop(); });
        // Either round stone may come first: the lid shows the ones set.
        auto stones = [this] {
            if (auto s = getChildByName("stone3")) s->setVisible(flag("use4"));
            if (auto s = getChildByName("stone4")) s->setVisible(flag("use5"));
        };
        state(2, stones);
        state(3, stones);
        state(4, [this] { pickup("thing8"); });
    }
};

// A thing of the hall seen from afar: it shows the frame of the latest stage whose flag is set,
// and each of `until` (child, flag) until that flag is set.
class View : public SceneClip {
  public:
    View(std::vector<std::pair<std::string, int>> stages,
         std::vector<std::pair<std::string, std::string>> until = {})
        : stages_(std::move(stages)), until_(std::move(until)) {}
    void created() override {
        addFrameScript(1, [this] {
            stop();
            int f = 1;
            for (auto& s : stages_)
                if (flag(s.first)) f = s.second;
            if (f != 1) gotoAndStop(f);
        });
        for (auto& s : stages_)
            addFrameScript(s.second, [this] {
                stop();
                for (auto& u : until_)
                    if (auto c = getChildByName(u.first)) c->setVisible(!flag(u.second));
                showCandles(*this);
            });
    }

  private:
    std::vector<std::pair<std::string, int>> stages_;
    std::vector<std::pair<std::string, std::string>> until_;
};

const bool registered = [] {
    registerAs<Place1>("level5_place1");
    registerAs<Place2>("level5_place2");
    // The nailed crate: the crowbar (13) prises its lid off the lantern (17) and horseshoe (10).
    registerAs("level5_place7", [] {
        return std::make_shared<Revealer>(
            Revealer::Options{.target = 7, .last = 4, .things = {"thing17", "thing10"}});
    });
    registerAs<Place8>("level5_place8");
    registerAs("level5_place10", [] {
        return std::make_shared<Lit>(10, "zoom24", std::vector<std::string>{"thing17", "thing14"});
    });
    registerAs("level5_place11", [] {
        return std::make_shared<Lit>(11, "zoom28", std::vector<std::string>{"thing11", "thing17"});
    });
    registerAs<Place12>("level5_place12");
    registerAs("level5_place13", [] { return std::make_shared<Place13>(false); });
    registerAs("level5_view13", [] { return std::make_shared<Place13>(true); });
    registerAs("level5_zs13", [] { return std::make_shared<Opener>("zs13", "open1", "thing4"); });
    registerAs("level5_zs131", [] { return std::make_shared<Opener>("zs131", "open24", "thing7"); });
    registerAs("level5_zs25", [] { return std::make_shared<Opener>("zs25", "open22", ""); });
    registerAs("level5_place14", [] { return std::make_shared<Ward>(14, 2, 3, 12); });
    registerAs("level5_place15", [] { return std::make_shared<Ward>(15, 12, 48, 69, 21); });
    registerAs("level5_place16", [] { return std::make_shared<Ward>(16, 39, 40, 77); });
    registerAs("level5_place17", [] { return std::make_shared<Ward>(17, 29, 30, 67); });
    registerAs<Moon>("level5_moon");
    registerAs<Ghost>("level5_ghost");
    registerAs<Wall>("level5_wall");
    registerAs<Still>("level5_man");
    registerAs<Objj1>("level5_objj1");
    registerAs("level5_view1", [] {
        return std::make_shared<View>(
            std::vector<std::pair<std::string, int>>{{"use1", 2}},
            std::vector<std::pair<std::string, std::string>>{{"candle5", "th5"}, {"candle6", "th6"}});
    });
    registerAs("level5_view2", [] {
        return std::make_shared<View>(std::vector<std::pair<std::string, int>>{{"use2", 2}, {"use3", 3}},
                                      std::vector<std::pair<std::string, std::string>>{{"casket", "th1"}});
    });
    registerAs("level5_view11", [] {
        return std::make_shared<View>(std::vector<std::pair<std::string, int>>{{"use13", 2}, {"open22", 3}});
    });
    for (auto [name, used] : {std::pair{"level5_view7", "use7"}, std::pair{"level5_view10", "use10"},
                              std::pair{"level5_view12", "use12"}}) {
        std::string u = used;
        registerAs(name, [u] {
            return std::make_shared<View>(std::vector<std::pair<std::string, int>>{{u, 2}});
        });
    }
    // The grimoire: breaking its seal wakes the ghost once the book is closed again.
    registerAs("level5_objj2", [] { return std::make_shared<OneTap>(2, "zss11"); });
    return true;
}();

} // namespace

} // namespace fd
