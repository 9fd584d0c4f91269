/*
 * Holds the hall's table of item uses and the scripts that rebuild each scene when it is shown.
 * The constructor fills the table; setupLevel registers the scripts, which read the shared flags
 * th, use and open and set clips to match, so progress lives in the flags and not in the clips.
 * use[4] is the turning point: the next bg1 visit starts the small ghost's departure, gatefun then
 * swings the gates, and zoom45 and zoom46 turn from plain close-ups into ways onward.
 */
#include "levels/level4/level4.h"
#include "levels/level4/flags.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"

namespace fd {

FD_REGISTER_CLASS("level4", level4);

level4::level4() : LevelBase(makeConstants(), level4Flags()) {
    using M = UseRule::Move;
    // Some targets take items in stages, and the conditions keep the order. On panel8.obj1, item
    // 14 needs use7 and sets use23; item 15 needs use23, so it cannot go in first. Items 9 and 23
    // each appear in two rules, both wrapped in staying for one of them.
    rules_ = {
        rule({13}, 1, "use1", "place1", 2),
        withAd(hiding(rule({26}, 2, "use2", "ghost.place2", 2, M::PlayFrom), {"ghost.hitstobj2"})),
        hiding(rule({25}, 3, "use3", "ghost.place3", 2), {"ghost.hitstobj3"}),
        withAd(hiding(rule({10}, 4, "use4", "ghost.head", 3), {"ghost.hitstobj4"})),
        [] {
            // The parlour keeps the player until the potion is taken (the pick-up shows back).
            UseRule r = hiding(rule({31}, 5, "use5", "ghost.place2.liq", 2), {"ghost.place2.hitstobj5"});
            r.before = [](LevelBase& l) {
                if (auto b = l.back_btn()) b->hide();
            };
            return r;
        }(),
        rule({22}, 6, "use6", "place6", 2),
        rule({24}, 7, "use7", "place7", 2),
        withAd(rule({20}, 8, "use8", "place8", 2)),
        rule({27}, 9, "use9", "place8", 5),
        rule({28}, 10, "use10", "place8", 7),
        withAd(rule({32}, 11, "use11", "door", 3)),
        rule({12}, 12, "use12", "place12", 2),
        rule({30}, 13, "use13", "place13", 2),
        withAd(staying(rule({9}, 14, "use14", "place14", 2))),
        rule({23}, 15, "use15", "place15", 2),
        rule({9}, 16, "use16", "place16", 3, M::PlayFrom),
        rule({29}, 17, "use17", "place17", 2, M::PlayFrom),
        staying(rule({23}, 18, "", "place18", 2)),
        withAd(hiding(rule({21}, 21, "use21", "panel1.objj", 2), {"panel1.hitstobj21"})),
        hiding(rule({11}, 22, "use22", "panel2.objj", 2), {"panel2.hitstobj22"}),
        when(rule({14}, 23, "use23", "panel8.obj1", 2), flagIs("use7")),
        withAd(hiding(when(rule({15}, 23, "", "panel8.obj1", 4), flagIs("use23")), {"panel8.hitstobj23"})),
        when(rule({16}, 24, "use24", "panel8.obj2", 2), flagIs("use7")),
        hiding(when(rule({17}, 24, "", "panel8.obj2", 4), flagIs("use24")), {"panel8.hitstobj24"}),
        rule({18}, 25, "use25", "panel8.obj3", 2),
        withAd(hiding(when(rule({19}, 25, "", "panel8.obj3", 4), flagIs("use25")), {"panel8.hitstobj25"})),
    };
}

const std::vector<UseRule>& level4::useRules() const { return rules_; }

// Sets visibility both ways from th, so a revisit is right whether or not the item was taken. It
// wires no click; only zoom4 and zoom5 do that, through wirePickup.
void level4::pictures(std::initializer_list<int> ns) {
    for (int n : ns)
        if (auto p = getChildByName("thing" + std::to_string(n))) p->setVisible(!th[n]);
}

void level4::fixedButton(const std::string& name, const std::string& label) {
    auto z = getChildByName(name);
    if (!z) return;
    z->setHandCursor(true);
    // The handler copies label because callers pass literals, whose temporary strings are gone
    // once this call returns.
    z->addEventListener(EventType::Click, HandlerKey::named(this, "fixed:" + name),
                        [this, label](Event&) { showScene(label); });
}

void level4::setupLevel() {
    addFrameScript("bg1", [this] {
        mainViewEntry();
        pictures({22, 24, 27, 28, 26, 31});
        if (open[1])
            if (auto d = child<MovieClip>("door")) d->gotoAndStop(2);
        // A departure cut short (the player left within the first 10 ms) still leaves the
        // gates open; blocking input again would wait for a departure that never comes.
        if (open[25] && !open[12]) open[12] = true;
        auto ghost = child<MovieClip>("smallghost");
        // Must stay ahead of the block that sets open[25]. Swapped, the first visit would jump
        // straight to frame 100 and the departure would never play.
        if (ghost && open[25]) ghost->gotoAndStop(100);
        // Runs once. First visit after use[4]: open[25] is set and the ghost plays from 61, then
        // the level's extraStart sets open[12] and raises the cover. Later visits find both flags
        // set and show the end state.
        if (use[4] && !open[25]) {
            open[25] = true;
            if (ghost) ghost->gotoAndPlay(61);
        }
        // Frame 16 is the gates' resting place on later visits; the moving swing belongs to
        // gatefun.
        if (open[12])
            for (const char* g : {"gate1", "gate2"})
                if (auto c = child<MovieClip>(g)) c->gotoAndStop(16);
    });
    addFrameScript("zoom3", [this] {
        sceneEntry("zoom38");
        fixedButton("zss1", "zoom40");
        fixedButton("zss2", "zoom41");
        fixedButton("zss3", "zoom42");
        fixedButton("zss4", "zoom44");
    });
    addFrameScript("zoom4", [this] {
        sceneEntry("bg1");
        for (int n : {22, 24, 27, 28})
            wirePickup(getChildByName("thing" + std::to_string(n)));
    });
    addFrameScript("zoom5", [this] {
        sceneEntry("bg1");
        for (int n : {26, 31})
            wirePickup(getChildByName("thing" + std::to_string(n)));
    });
    for (const char* l : {"zoom8", "zoom13", "zoom32", "zoom37"})
        addFrameScript(l, [this] { sceneEntry("bg1"); });
    addFrameScript("zoom14", [this] { sceneEntry("zoom13"); });
    addFrameScript("zoom15", [this] {
        sceneEntry("bg1");
        pictures({22});
    });
    addFrameScript("zoom24", [this] { sceneEntry("zoom28"); });
    addFrameScript("zoom28", [this] {
        sceneEntry("bg1");
        fixedButton("zss6", "zoom24");
        pictures({26});
        // Once open[1] is set, the way to zoom24 is withdrawn and the door matches the main view's
        // frame 2.
        if (open[1]) {
            if (auto z = getChildByName("zss6")) z->hide();
            if (auto d = child<MovieClip>("door")) d->gotoAndStop(2);
        }
    });
    addFrameScript("zoom38", [this] {
        sceneEntry("bg1");
        fixedButton("zss7", "zoom37");
        fixedButton("zss8", "zoom39");
        // The same pattern for open[4]: zss8 to zoom39 goes, while zss7 stays usable.
        if (open[4]) {
            if (auto d = child<MovieClip>("door1")) d->gotoAndStop(2);
            if (auto z = getChildByName("zss8")) z->hide();
        }
    });
    addFrameScript("zoom39", [this] { sceneEntry("zoom38"); });
    for (const char* l : {"zoom40", "zoom41", "zoom42", "zoom44"})
        addFrameScript(l, [this] { sceneEntry("zoom3"); });
    addFrameScript("zoom45", [this] {
        sceneEntry("bg1");
        if (!use[4]) return;
        // The exit is now pending, so the player is kept from stepping back out of the scene.
        if (auto b = back_btn()) b->hide();
        if (auto g = child<MovieClip>("gate")) g->gotoAndStop(16);
        // Waits the level's own delay before handing over, and runs once however often the
        // scene is shown.
        exitHandOff();
    });
    addFrameScript("zoom46", [this] {
        sceneEntry("bg1");
        if (!use[4]) return;
        if (auto g = child<MovieClip>("gate")) g->gotoAndStop(16);
        // Comes last because it leaves this scene; after use[4], zoom46 is only a passage to
        // zoom3.
        showScene("zoom3");
    });
}

// Counterpart of extraStart, which shows stop_mc. The cover is hidden even if a gate clip is not
// found, otherwise input would stay blocked.
void level4::gatefun() {
    for (const char* g : {"gate1", "gate2"})
        if (auto c = findClip(g)) c->gotoAndPlay(2);
    if (auto s = stop_mc()) s->hide();
}

void level4::freefun1() {
    // Does nothing before open[1] is set, and fr[9] makes repeat calls harmless, so item 3 is
    // removed once.
    if (!open[1] || fr[9]) return;
    fr[9] = true;
    removeItem(3);
}

} // namespace fd
