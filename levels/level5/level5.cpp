#include "levels/level5/level5.h"
#include "engine/Pulse.h"
#include "levels/level5/flags.h"
#include "platform/Library.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "platform/Tweens.h"
#include "shell/contract.h"

namespace fd {

FD_REGISTER_CLASS("level5", level5);

namespace {

constexpr double TIME_PARK_X = 50, TIME_PARK_Y = -87, TIME_IN_X = 56, TIME_IN_Y = 50;
constexpr double LOSE_X = 571, LOSE_IN_Y = 220, LOSE_OUT_Y = -699, LOSE_SLIDE_S = 0.7;
constexpr double TICK_MS = 300;
// The wards' clips, in the order the countdown starts them.
const char* const WARDS[] = {"place15", "place16", "place17", "place14"};

std::string twoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// The candelabra takes both candles, either first. The use itself records which candle
// this is, so a leave and return mid-animation restores the right stage.
UseRule candle(int item, bool ad) {
    UseRule r = rule({item}, 2, "", "place2", 0, UseRule::Move::NextFrame);
    r.when = flagNot("use3");
    r.before = [item](LevelBase& l) {
        if (!l.use[2]) {
            l.use[2] = true;
            l.open[30] = item == 6; // so the candelabra shows each candle where it stands
        } else
            l.use[3] = true;
    };
    r.ad = ad;
    return r;
}

// A lantern use: the back button goes until the lit place's two things are taken, and the
// lantern can be taken again there.
UseRule lantern(int target) {
    UseRule r = rule({17}, target, "use" + std::to_string(target), "place" + std::to_string(target), 2,
                     UseRule::Move::PlayFrom);
    r.before = [](LevelBase& l) {
        if (auto b = l.back_btn()) b->hide();
        l.th[17] = false;
    };
    return r;
}

UseRule ward(int item, int target, int playFrom) {
    UseRule r = rule({item}, target, "use" + std::to_string(target), "place" + std::to_string(target),
                     playFrom, UseRule::Move::PlayFrom);
    r.after = [](LevelBase& l) {
        auto& me = static_cast<level5&>(l);
        me.moonOn();
        me.countdownTest();
    };
    return r;
}

} // namespace

level5::level5() : LevelBase(makeConstants(), level5Flags()) {
    declareField("csidf", csidf);
    declareTimer("sidf", sidf);
    declareField("min1", min1);
    declareField("sec1", sec1);
    rules_ = {
        rule({7}, 1, "use1", "place1", 2),
        candle(5, true),
        candle(6, false),
        rule({3}, 4, "use4", "panel1.objj", 0, UseRule::Move::NextFrame),
        withAd(rule({4}, 4, "use5", "panel1.objj", 0, UseRule::Move::NextFrame)),
        [] {
            UseRule r = rule({15}, 4, "use6", "panel1.objj", 0, UseRule::Move::NextFrame);
            r.when = frameIs("panel1.objj", 3);
            r.hide = {"panel1.hitstobj4"};
            return r;
        }(),
        rule({13}, 7, "use7", "place7", 2),
        withAd(rule({8}, 8, "use8", "place8", 2)),
        rule({9}, 9, "use9", "place8", 3),
        lantern(10),
        lantern(11),
        withAd(rule({11}, 12, "use12", "place12", 2)),
        rule({16}, 13, "use13", "place13", 2, UseRule::Move::PlayFrom),
        ward(18, 14, 3),
        ward(17, 15, 48),
        ward(10, 16, 40),
        ward(14, 17, 30),
    };
}

const std::vector<UseRule>& level5::useRules() const { return rules_; }

bool level5::countdownRunning() const { return sidf != 0 && Runtime::get().scheduler().isActive(sidf); }

// --- scenes

void level5::hideHotspots() {
    for (int i = 1; i <= constants().mainHotspots; ++i)
        if (auto h = getChildByName("hit" + std::to_string(i))) h->hide();
}

void level5::mainView() {
    auto hide = [this](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (auto o = getChildByName(n)) o->hide();
    };
    // The glass case only shows what lies elsewhere (the moon seal, the pyramid): scenery.
    hide({"hit12"});
    if (th[9]) hide({"hit6", "thing9"});
    if (th[3]) hide({"hit4", "thing3"});
    if (th[15]) hide({"thing15"});
    if (th[5] && th[6]) hide({"hit2"});
    if (th[1]) hide({"hit3"});
    if (th[4]) hide({"hit10"});
    if (open[20]) {
        hide({"hit8"});
        if (auto w = child<MovieClip>("wall")) w->gotoAndStop(3);
    }
    if (open[22]) hide({"hit11"});
    if (countdownRunning()) {
        if (auto g = child<MovieClip>("ghost")) g->gotoAndPlay(2);
        // The main view cannot be left while the count runs.
        hideHotspots();
        showCount();
    }
    // Panel targets are wired where the panels live: once per level, idempotently.
    wireTarget(find("panel1.hitstobj4"));
}

void level5::setupLevel() {
    addFrameScript("bg1", [this] {
        mainViewEntry();
        mainView();
    });
    auto scene = [this](const std::string& label, std::string parent, std::vector<int> pickups,
                        std::vector<int> views = {}, bool noBack = false) {
        addFrameScript(label, [this, parent, pickups, views, noBack] {
            sceneEntry(parent);
            for (int n : pickups)
                wirePickup(getChildByName("thing" + std::to_string(n)));
            // Items seen here that are taken elsewhere.
            for (int n : views)
                if (auto v = getChildByName("thing" + std::to_string(n))) v->setVisible(!th[n]);
            // The back button comes with the last of these things: until then each pulses.
            if (noBack) {
                if (auto b = back_btn()) b->hide();
                for (int n : pickups)
                    if (!th[n]) pulseUntilTapped(getChildByName("thing" + std::to_string(n)));
            }
        });
    };
    for (const char* l : {"zoom3", "zoom4", "zoom8", "zoom20", "zoom22", "zoom29", "zoom36"})
        scene(l, "bg1", {});
    scene("zoom6", "zoom4", {5, 6});
    scene("zoom9", "bg1", {3});
    scene("zoom14", "zoom13", {});
    scene("zoom15", "bg1", {9});
    scene("zoom17", "bg1", {}, {15});
    scene("zoom19", "bg1", {13});
    scene("zoom24", "bg1", {17, 14}, {}, true);
    scene("zoom28", "bg1", {17, 11}, {3}, true);
    scene("zoom32", "bg1", {2}, {}, true);
    scene("zoom37", "bg1", {}, {9});
    addFrameScript("zoom13", [this] {
        sceneEntry("bg1");
        if (auto z = getChildByName("zss2")) {
            z->setHandCursor(true);
            z->on(EventType::Click, this, &level5::zsssfun2);
        }
        wirePickup(getChildByName("thing15"));
    });
    addFrameScript("zoom39", [this] {
        sceneEntry("bg1");
        open[28] = true;
        if (open[22]) {
            open[29] = true;
            if (auto m = child<MovieClip>("man")) m->gotoAndStop(2);
        }
    });
}

void level5::zsssfun2(Event&) { showScene("zoom14"); }

// --- the countdown

void level5::showCount() {
    auto t = child<MovieClip>("ghosttime");
    if (!t) return;
    t->setPosition(TIME_IN_X, TIME_IN_Y);
    showTimeLeft();
}

void level5::showTimeLeft() {
    // A clock's seconds, rounded up: the display reaches 00:00 only with the last tick.
    const int left = (csidf * static_cast<int>(TICK_MS) + 999) / 1000;
    min1 = twoDigits(left / 60);
    sec1 = twoDigits(left % 60);
    if (auto txt = std::dynamic_pointer_cast<TextField>(find("ghosttime.timeTxt1")))
        txt->setText(min1 + ":" + sec1);
}

void level5::ghostfun() {
    if (open[10]) return;
    open[10] = true;
    // "Try again" after a loss comes back to here, one tap before the count.
    if (auto* sh = shell()) sh->markRetryPoint(levelNumber());
    sidf = Runtime::get().scheduler().setInterval(owner(), TICK_MS, [this] { lostfun(); });
    // The main view first: the display lives there, so it is brought in once on view.
    showScene("bg1");
    showCount();
    hideHotspots();
    if (auto g = child<MovieClip>("ghost")) g->gotoAndPlay(2);
    for (const char* w : WARDS)
        if (auto c = child<MovieClip>(w)) c->gotoAndPlay(2);
}

void level5::lostfun() {
    if (csidf <= 0) return;
    // A question or the options panel over the level holds the count where it stands.
    if (auto* sh = shell(); sh && sh->levelCovered()) return;
    --csidf;
    showTimeLeft();
    if (csidf == 0) lose();
}

void level5::lose() {
    // From here stop_mc waits for the tap on the loss panel, not for an animation.
    lost_ = true;
    auto* sh = shell();
    if (sh)
        if (auto o = sh->options()) o->hide();
    if (auto s = stop_mc()) s->show();
    if (sidf) Runtime::get().scheduler().clear(sidf);
    if (sh) sh->stopTimeCount(levelNumber());
    // A lost level starts afresh: its kept progress would replay the loss.
    if (sh) sh->dropKeptProgress(levelNumber());
    auto panel = getChildByName("lose_mc");
    if (!panel) return;
    Runtime::get().tweens().to(panel, LOSE_SLIDE_S, {.x = LOSE_X, .y = LOSE_IN_Y});
    panel->setHandCursor(true);
    panel->on(EventType::Click, this, &level5::losefly);
    if (auto retry = panel->getChildByName("retry_mc")) {
        retry->setHandCursor(true);
        retry->on(EventType::Click, this, &level5::retryfun);
    }
}

void level5::retryfun(Event& e) {
    // The panel's own click leaves for level select: this one stays.
    e.stopPropagation();
    if (loseClicked_) return;
    loseClicked_ = true;
    // Made anew by the shell once this click is over, never from inside the old level's handler.
    if (auto* sh = shell()) {
        int n = levelNumber();
        Runtime::get().scheduler().setTimeout(sh->shellOwner(), 0, [sh, n] { sh->retryLevel(n); });
    }
}

void level5::losefly(Event&) {
    // One click leaves: more would start the slide and the screen change again.
    if (loseClicked_) return;
    loseClicked_ = true;
    if (auto panel = getChildByName("lose_mc"))
        Runtime::get().tweens().to(panel, LOSE_SLIDE_S, {.x = LOSE_X, .y = LOSE_OUT_Y});
    losef();
}

void level5::losef() {
    // Level select once the panel is away, unless the player has left the level meanwhile.
    if (auto* sh = shell()) sh->leaveLevelAfter(this, LOSE_SLIDE_S * 1000, "levelpage");
}

void level5::countdownTest() {
    if (!wardsSet()) return;
    if (auto t = getChildByName("ghosttime")) t->setPosition(TIME_PARK_X, TIME_PARK_Y);
    if (sidf) Runtime::get().scheduler().clear(sidf);
    if (auto* sh = shell()) sh->interAdFun();
}

void level5::moonOn() {
    auto m = child<MovieClip>("moon");
    // A moving moon goes on by itself to as many stops as wards are set.
    if (m && !m->isPlaying()) m->gotoAndPlay(m->currentFrame() + 1);
}

void level5::ghostfun1() {
    if (!wardsSet() || open[20]) return;
    // The grimoire's panel goes first, or its close would bring the book back into a slot
    // that is no longer its own.
    if (openPanelNumber() == 2) closePanel(2);
    removeItem(2);
    open[20] = true;
    if (auto g = child<MovieClip>("ghost")) g->gotoAndStop(8);
    for (int i = 1; i <= constants().mainHotspots; ++i)
        if (auto h = getChildByName("hit" + std::to_string(i))) h->show();
    for (const char* n : {"hit8", "hit6", "hit4", "hit2", "hit3", "hit10", "hit12"})
        if (auto h = getChildByName(n)) h->hide();
    // The clock slides aside at once, so the way on shows without leaving the room.
    if (auto w = child<MovieClip>("wall")) w->gotoAndStop(3);
}

} // namespace fd
