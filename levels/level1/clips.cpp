// Level 1's mechanisms: the tile pictures, the drawers, the gem lock and the door, the book's
// catch, the globe, the match flask, the hearth, the cats, the clock, the kitten, the moon
// window and the vampire. Each is a small clip whose frames run a few steps; their timed
// steps belong to the level's owner group, so they die with it.
#include "levels/level1/level1.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "shell/contract.h"

#include <functional>
#include <string>

namespace fd {

namespace {

class L1Clip : public MovieClip {
  protected:
    level1* lvl() const { return level1::of(this); }
    // The next step of an animation, `ms` later, while nothing else has moved the clip.
    void stepTo(int from, int to, double ms) {
        after(ms, [this, from, to] {
            if (currentFrame() == from) gotoAndStop(to);
        });
    }
    // A control of this clip: hand cursor and pointer-down runs fn; `once` removes it after.
    void control(const std::string& name, std::function<void()> fn, bool once = false) {
        auto c = getChildByName(name);
        if (!c) return;
        c->setHandCursor(true);
        HandlerKey key = HandlerKey::named(this, "control:" + name);
        std::weak_ptr<DisplayObject> weakC = c;
        c->addEventListener(EventType::PointerDown, key, [fn, once, key, weakC](Event&) {
            if (once)
                if (auto cc = weakC.lock()) {
                    cc->removeEventListener(EventType::PointerDown, key);
                    cc->setHandCursor(false);
                }
            fn();
        });
    }
    void pickup(const std::string& name, int n) {
        if (auto* l = lvl()) l->wirePickup(getChildByName(name), n);
    }
    void rest(int frame) {
        addFrameScript(frame, [this] { stop(); });
    }
};

// --- the tile pictures: swap two tiles at a time until every tile shows its own piece.
class Tiles : public L1Clip, public TilePicture {
  public:
    Tiles(bool level1::*flag, std::string result, bool ad)
        : flag_(flag), result_(std::move(result)), ad_(ad) {}
    int pendingTile() const override { return first_; }

    void created() override {
        addFrameScript(1, [this] {
            stop();
            static const int START[10] = {0, 1, 9, 6, 3, 5, 8, 7, 2, 4};
            for (int k = 1; k <= 9; ++k)
                if (auto p = tile(k)) {
                    p->gotoAndStop(START[k]);
                    p->setHandCursor(true);
                    p->on(EventType::PointerDown, this, &Tiles::tileDown);
                }
        });
    }

    void tileDown(Event& e) {
        if (!e.currentTarget) return;
        int k = level1::numberAfter(e.currentTarget->name, 1);
        auto p = tile(k);
        if (!p) return;
        auto pick = getChildByName("pick");
        if (first_ == 0) {
            first_ = k;
            firstFrame_ = p->currentFrame();
            // The first tile stays marked until the second tap.
            if (pick) {
                pick->setPosition(p->x(), p->y());
                pick->show();
            }
        } else {
            if (pick) pick->hide();
            if (first_ != k)
                if (auto a = tile(first_)) {
                    a->gotoAndStop(p->currentFrame());
                    p->gotoAndStop(firstFrame_);
                }
            first_ = 0;
        }
        if (solved()) solve();
    }

  private:
    MovieClip::Ptr tile(int k) const {
        return k >= 1 && k <= 9 ? child<MovieClip>("p" + std::to_string(k)) : nullptr;
    }
    bool solved() const {
        for (int k = 1; k <= 9; ++k) {
            auto p = tile(k);
            if (!p || p->currentFrame() != k) return false;
        }
        return true;
    }
    void solve() {
        for (int k = 1; k <= 9; ++k)
            if (auto p = tile(k)) {
                p->off(EventType::PointerDown, this, &Tiles::tileDown);
                p->setHandCursor(false);
            }
        auto* l = lvl();
        if (!l) return;
        if (ad_)
            if (auto* sh = l->shell()) sh->interAdFun();
        // Also when the player has left the puzzle meanwhile.
        std::weak_ptr<DisplayObject> weak = l->weak_from_this();
        auto flag = flag_;
        auto result = result_;
        after(500, [weak, flag, result] {
            if (auto lv = std::dynamic_pointer_cast<level1>(weak.lock())) {
                lv.get()->*flag = true;
                lv->showScene(result);
            }
        });
    }

    bool level1::*flag_;
    std::string result_;
    bool ad_;
    int first_ = 0, firstFrame_ = 0;
};

// A drawer under a tile picture: open on frame 2, its gem gone once taken.
class Drawer : public L1Clip {
  public:
    Drawer(int item, std::string picture) : item_(item), picture_(std::move(picture)) {}
    void created() override {
        rest(1);
        addFrameScript(2, [this] {
            stop();
            if (auto* l = lvl(); l && l->t[item_])
                if (auto p = getChildByName(picture_)) p->hide();
        });
    }

  private:
    int item_;
    std::string picture_;
};

// A socket of the gem lock: frame 2 holds its gem.
class Socket : public L1Clip {
    void created() override {
        rest(1);
        addFrameScript(2, [this] {
            stop();
            auto* l = lvl();
            if (!l) return;
            if (name == "dia1_mc") l->candy = true;
            if (name == "dia2_mc") l->spoon = true;
            if (name == "dia3_mc") l->cloth = true;
        });
    }
};

// The study door: unlocked by the three gems, opened by its handle, left through.
class Door : public L1Clip {
    void created() override {
        rest(1);
        addFrameScript(2, [this] {
            stop();
            control("door1_mc", [this] { gotoAndStop(3); });
        });
        addFrameScript(3, [this] {
            stop();
            if (auto* l = lvl()) l->ka = true;
            control("door3_mc", [this] {
                if (auto* l = lvl()) l->showScene("s4");
            });
        });
    }
};

// The globe seen from afar: closed, unlocked, open (its flask gone once taken).
class GlobeView : public L1Clip {
    void created() override {
        rest(1);
        rest(2);
        addFrameScript(3, [this] {
            stop();
            if (auto* l = lvl(); l && l->t[8])
                if (auto p = getChildByName("pic8")) p->hide();
        });
    }
};

// The globe: the brass key opens its lock; its latch and lid open and close it.
class Globe : public L1Clip {
    void created() override {
        rest(1);
        addFrameScript(2, [this] {
            stop();
            if (auto* l = lvl()) l->open1 = true, l->close1 = false;
            control(
                "key_mc", [this] { gotoAndStop(3); }, true);
        });
        addFrameScript(3, [this] {
            stop();
            if (auto* l = lvl()) l->open1 = false, l->close1 = true;
            pickup("sobj8_mc", 8);
            control(
                "loc_mc", [this] { gotoAndStop(2); }, true);
        });
    }
};

// The book's clasp: the small key turns it, a tap lifts it, and the book falls open.
class Secret : public L1Clip {
    void created() override {
        rest(1);
        addFrameScript(2, [this] {
            stop();
            control("mul_mc", [this] { gotoAndStop(3); });
        });
        addFrameScript(3, [this] {
            stop();
            after(300, [this] {
                if (auto* l = lvl())
                    if (auto p = l->findClip("pan_mc")) p->gotoAndStop(2);
            });
        });
    }
};

// A close-up whose second frame offers an item (the book, the flask, the kitten).
class Offer : public L1Clip {
  public:
    Offer(std::string pick, int item, std::string opener = {})
        : pick_(std::move(pick)), item_(item), opener_(std::move(opener)) {}
    void created() override {
        addFrameScript(1, [this] {
            stop();
            if (!opener_.empty()) control(opener_, [this] { gotoAndStop(2); });
        });
        addFrameScript(2, [this] {
            stop();
            pickup(pick_, item_);
        });
    }

  private:
    std::string pick_;
    int item_;
    std::string opener_;
};

// The cold hearth: the match lights it, and the fire shows the niche.
class Hearth : public L1Clip {
    void created() override {
        rest(1);
        addFrameScript(2, [this] {
            stop();
            after(300, [this] {
                if (auto* l = lvl()) l->showScene("s19");
            });
        });
        rest(3);
        addFrameScript(4, [this] {
            stop();
            control("hg", [this] {
                if (auto* l = lvl()) l->showScene("s19");
            });
            if (auto* l = lvl()) {
                if (auto p = getChildByName("hg9"); p && l->t[9]) p->hide();
                if (auto p = getChildByName("hg10"); p && l->t[10]) p->hide();
            }
        });
    }
};

// The fire burns down and a brick falls from the niche with the milk and the yarn.
class Niche : public L1Clip {
    void created() override {
        addFrameScript(1, [this] { gotoAndStop(2); });
        for (int f = 2; f <= 4; ++f)
            addFrameScript(f, [this, f] {
                stop();
                if (auto* l = lvl()) l->backfuns();
                stepTo(f, f + 1, 600);
            });
        addFrameScript(5, [this] {
            stop();
            auto* l = lvl();
            if (!l) return;
            l->backfuns1();
            l->acc = true;
            pickup("sobj9_mc", 9);
            pickup("sobj10_mc", 10);
        });
    }
};

// A cat given what it wants: a short stretch, then it settles.
class Cat : public L1Clip {
    void created() override {
        rest(1);
        addFrameScript(2, [this] {
            stop();
            if (auto* l = lvl()) l->backfuns();
            stepTo(2, 3, 10);
        });
        addFrameScript(3, [this] {
            stop();
            if (auto* l = lvl()) l->backfuns1();
        });
    }
};

// The clock: once both cats are content its hands run to midnight and it opens.
class Clock : public L1Clip {
    void created() override {
        rest(1);
        for (int f = 2; f <= 5; ++f)
            addFrameScript(f, [this, f] {
                stop();
                stepTo(f, f + 1, 500);
            });
        addFrameScript(6, [this] {
            stop();
            if (auto* l = lvl()) l->nu = true;
            if (auto* p = parent())
                if (auto b = p->getChildByName("hold11_mc")) b->show();
        });
    }
};

// The moon window: the crescent key turns, the shutters open on the moon.
class MoonWindow : public L1Clip {
    void created() override {
        rest(1);
        addFrameScript(2, [this] {
            stop();
            stepTo(2, 3, 300);
        });
        addFrameScript(3, [this] {
            stop();
            after(400, [this] {
                if (auto* l = lvl()) l->showScene("s2");
            });
        });
    }
};

// The vampire in the moonlight: he bows, turns to bats, and the door swings open.
class Vampire : public L1Clip {
    void hideOptions() {
        if (auto* l = lvl())
            if (auto* sh = l->shell())
                if (auto o = sh->options()) o->hide();
    }
    void created() override {
        rest(1);
        addFrameScript(2, [this] {
            stop();
            hideOptions();
            if (auto* l = lvl()) l->clearListener();
            stepTo(2, 3, 3000);
        });
        addFrameScript(3, [this] {
            stop();
            if (auto* l = lvl())
                if (auto d = l->findClip("dos")) d->gotoAndStop(2);
            hideOptions();
            after(400, [this] {
                if (auto* l = lvl()) l->endCall();
            });
        });
    }
};

template <class T> void registerAs(const char* name) {
    Library::registerClass(name, [] { return std::make_shared<T>(); });
}

const bool registered = [] {
    Library::registerClass("level1_tiles6",
                           [] { return std::make_shared<Tiles>(&level1::pomx, "s7", true); });
    Library::registerClass("level1_tiles9",
                           [] { return std::make_shared<Tiles>(&level1::tear1, "s10", false); });
    Library::registerClass("level1_tiles12",
                           [] { return std::make_shared<Tiles>(&level1::tear2, "s13", false); });
    Library::registerClass("level1_drawer1", [] { return std::make_shared<Drawer>(1, "stone"); });
    Library::registerClass("level1_drawer2", [] { return std::make_shared<Drawer>(2, "gd"); });
    Library::registerClass("level1_drawer3", [] { return std::make_shared<Drawer>(3, "sto"); });
    for (const char* s : {"level1_dia1", "level1_dia2", "level1_dia3"})
        Library::registerClass(s, [] { return std::make_shared<Socket>(); });
    registerAs<Door>("level1_door");
    registerAs<GlobeView>("level1_globeview");
    registerAs<Globe>("level1_globe");
    registerAs<Secret>("level1_secret");
    Library::registerClass("level1_pan", [] { return std::make_shared<Offer>("sobj7_mc", 7); });
    Library::registerClass("level1_pan4", [] { return std::make_shared<Offer>("sobj13_mc", 13, "cap1"); });
    Library::registerClass("level1_kot", [] { return std::make_shared<Offer>("sobj12_mc", 12); });
    registerAs<Hearth>("level1_hearth");
    registerAs<Niche>("level1_niche");
    for (const char* s : {"level1_cat", "level1_cat1"})
        Library::registerClass(s, [] { return std::make_shared<Cat>(); });
    registerAs<Clock>("level1_clock");
    registerAs<MoonWindow>("level1_moon");
    registerAs<Vampire>("level1_vampire");
    return true;
}();

} // namespace

} // namespace fd
