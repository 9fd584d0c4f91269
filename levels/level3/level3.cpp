#include "levels/level3/level3.h"
#include "levels/level3/flags.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "shell/contract.h"

namespace fd {

FD_REGISTER_CLASS("level3", level3);

namespace {

// The bell rings twice, at the cat and at the altar; it leaves after the second.
UseRule bellRule(int target, const char* otherUse, std::string host, int frame, bool ad) {
    // The two uses may come in either order. For target 2 the flag is "use2" and the other is
    // "use9": if the altar is still to come, the handler returns early and the bell stays;
    // otherwise item 7 is removed.
    UseRule r = rule({7}, target, "use" + std::to_string(target), std::move(host), frame);
    r.item = UseRule::Item::Stay;
    std::string other = otherUse;
    r.after = [other, ad](LevelBase& l) {
        if (!l.isSet(other)) return;
        l.removeItem(7);
        if (ad)
            if (auto* sh = l.shell()) sh->interAdFun();
    };
    return r;
}

} // namespace

level3::level3() : LevelBase(makeConstants(), level3Flags()) {
    rules_ = {
        [] {
            UseRule r = rule({14}, 1, "use1", "place1", 2);
            r.item = UseRule::Item::Hide; // the candle comes back on the next back
            return r;
        }(),
        bellRule(2, "use9", "place2", 2, true),
        rule({13}, 3, "use3", "place3", 2),
        withAd(rule({8}, 4, "use4", "place4", 2)),
        rule({20}, 5, "use5", "place4", 3),
        when(playing(rule({19}, 6, "use6", "place6", 4)), flagIs("open16")),
        rule({16}, 7, "use7", "place6", 59),
        [] {
            UseRule r = withAd(when(rule({17}, 8, "use8", "place8", 2), frameIs("stobj6.obj6", 2)));
            r.after = [](LevelBase& l) { l.removeItem(6); };
            return r;
        }(),
        bellRule(9, "use2", "place8", 4, false),
        rule({10}, 10, "use10", "gate", 2),
        rule({15}, 11, "use11", "place11", 2),
        withAd(playing(rule({11}, 12, "use12", "puzzle1", 6))),
        rule({12}, 13, "use13", "panel2.objj", 2),
        [] {
            UseRule r = when(rule({9}, 13, "", "panel2.objj", 3), flagIs("use13"));
            r.hide = {"panel2.hitstobj13"};
            return r;
        }(),
        withAd(rule({18}, 14, "use14", "panel3.objj", 3)),
        [] {
            UseRule r = rule({2}, 18, "use18", "place18", 2);
            r.item = UseRule::Item::Stay;
            return r;
        }(),
    };
}

const std::vector<UseRule>& level3::useRules() const { return rules_; }

// With item 1 taken out of its way, the clock's door swings open and shut by hand.
void level3::hitWithoutSelection(int t, DisplayObject*) {
    // Place6 wires this target on frames 1 and 2, so a hit without an item can toggle between the
    // two.
    if (t != 6 || sceneLabel() != "zoom24" || !th[1]) return;
    if (auto p = findClip("place6")) p->gotoAndStop(p->currentFrame() == 1 ? 2 : 1);
}

// --- scenes

void level3::pictures(std::initializer_list<int> ns) {
    for (int n : ns)
        if (auto p = getChildByName("thing" + std::to_string(n))) p->setVisible(!th[n]);
}

void level3::mainView() {
    mainViewEntry();
    if (use[9]) {
        for (const char* h : {"hit2", "hit7", "hit1", "hit6", "hit3"})
            if (auto o = getChildByName(h)) o->hide();
        for (const char* l : {"li1", "li2", "li3"})
            if (auto c = child<MovieClip>(l)) c->gotoAndStop(2);
        if (auto b = getChildByName("blackbg")) b->show();
        auto ghost = child<MovieClip>("ghost");
        if (!open[12]) {
            open[12] = true;
            if (auto s = stop_mc()) s->show();
            if (ghost) ghost->gotoAndPlay(2);
        } else {
            for (const char* g : {"gate1", "gate2", "gate3"})
                if (auto c = child<MovieClip>(g)) c->gotoAndStop(32);
            if (ghost) ghost->gotoAndStop(52);
        }
    }
    if (use[10]) {
        if (auto n = getChildByName("next1")) n->hide();
        if (auto s = stop_mc()) s->show();
        if (auto ghost = child<MovieClip>("ghost")) ghost->gotoAndPlay(53);
    }
    if (auto b = getChildByName("next1")) b->on(EventType::Click, this, &level3::nextfun1);
    if (auto z = getChildByName("zss1")) {
        z->setHandCursor(true);
        z->on(EventType::Click, this, &level3::zsssfun1);
    }
    if (auto z = getChildByName("zss2")) {
        z->setHandCursor(true);
        z->on(EventType::Click, this, &level3::zsssfun2);
    }
    pictures({13, 1, 7, 12, 14, 2, 3, 4, 5});
    clockView();
    // The shelf as its close-up left it: the cat round its lamp, the lamp alone, or nothing.
    if (auto c = child<MovieClip>("catview")) c->gotoAndStop(th[6] ? 3 : use[2] ? 2 : 1);
    // Once the ghost has come, the mirror leads to it: it shows faint in the glass.
    if (auto g = getChildByName("mirrorghost")) g->setVisible(use[9]);
}

void level3::setupLevel() {
    addFrameScript("bg1", [this] { mainView(); });
    auto plain = [this](const std::string& label, std::string parent, std::vector<int> pickups) {
        addFrameScript(label, [this, parent, pickups] {
            sceneEntry(parent);
            for (int n : pickups)
                wirePickup(getChildByName("thing" + std::to_string(n)));
        });
    };
    addFrameScript("zoom3", [this] {
        sceneEntry("bg1");
        wireHotspots(14, 18);
        // The altar as its close-up left it: the crystal by the lit lamp once set there.
        if (auto a = getChildByName("altarview")) a->setVisible(use[8]);
        if (use[9])
            for (const char* l : {"li1", "li2"})
                if (auto c = child<MovieClip>(l)) c->gotoAndStop(2);
    });
    addFrameScript("zoom4", [this] {
        sceneEntry("bg1");
        cl[1] = true;
    });
    addFrameScript("zoom5", [this] {
        sceneEntry("bg1");
        cl[2] = true;
    });
    plain("zoom6", "bg1", {});
    for (const char* l : {"zoom9", "zoom13", "zoom15", "zoom17", "zoom37"})
        plain(l, "zoom3", {});
    plain("zoom14", "bg1", {13});
    plain("zoom19", "bg1", {});
    plain("zoom20", "zoom19", {});
    plain("zoom24", "bg1", {1});
    plain("zoom28", "bg1", {5});
    plain("zoom29", "bg1", {4});
    plain("zoom30", "bg1", {3});
    plain("zoom36", "bg1", {7});
    plain("zoom40", "bg1", {2});
    plain("zoom41", "bg1", {12, 14});
    // The ghost shows in the mirror once it has come; the second look after that brings it
    // up close, as long as it still holds its locket.
    addFrameScript("zoom38", [this] {
        sceneEntry("bg1");
        if (!use[9]) return;
        if (auto gh = child<MovieClip>("gh")) gh->gotoAndStop(52);
        bool second = cl[7];
        cl[7] = true;
        if (!th[15] && second) showScene("zoom39");
    });
    addFrameScript("zoom39", [this] {
        sceneEntry("bg1");
        pictures({5});
        if (th[15])
            if (auto t = find("gho.thing15")) t->hide();
    });
    for (const char* l : {"zoom42", "zoom43"})
        addFrameScript(l, [this, l] {
            sceneEntry("bg1");
            if (auto g = getChildByName("gate")) g->setVisible(open[12]);
            clockView();
            if (std::string(l) == "zoom42") pictures({1, 5});
        });
}

// The clock seen from afar as its close-up left it: open on its pendulum once it is in,
// its drawer out once opened.
void level3::clockView() {
    if (auto c = child<MovieClip>("clockview")) c->gotoAndStop(cl[9] ? 3 : use[6] ? 2 : 1);
}

void level3::nextfun1(Event&) { showScene("zoom3"); }
void level3::zsssfun1(Event&) { showScene("zoom19"); }
void level3::zsssfun2(Event&) { showScene("zoom43"); }

// --- the ghost

void level3::playfun() {
    // Called from the ghost's frame 50; the gates run from 2 and stop at 32.
    for (const char* g : {"gate1", "gate2", "gate3"})
        if (auto c = child<MovieClip>(g)) c->gotoAndPlay(2);
}

void level3::gatefun() {
    for (const char* l : {"li1", "li2", "li3"})
        if (auto c = child<MovieClip>(l)) c->gotoAndStop(1);
    // These start frames lie past 32, so the gates don't stop there again but run on to their last
    // frames: 42 to 80 for gate1, 36 to 70 for the others.
    if (auto g = child<MovieClip>("gate1")) g->gotoAndPlay(42);
    for (const char* g : {"gate2", "gate3"})
        if (auto c = child<MovieClip>(g)) c->gotoAndPlay(36);
    if (auto b = getChildByName("blackbg")) b->hide();
}

// --- the dial locks

void level3::freefun1() {
    // fr[10] lets the removal happen once. Use 1 only hides the candle until the next back; this
    // takes it away for good.
    if (!open[1] || fr[10]) return;
    fr[10] = true;
    removeItem(14);
}

void level3::freefun2() {
    if (fr[11]) return;
    fr[11] = true;
    removeItem(1);
}

} // namespace fd
