/*
 * Holds the per-level data for levels 2 to 5 and hands it out by level number. One builder per
 * level fills a LevelConstants with counts, scene labels, container rules and small hooks for what
 * plain data cannot express. The table is built on the first request and then shared, while each
 * LevelBase keeps its own copy. Hooks receive the level they act on as an argument, so they must
 * hold no state of their own.
 */
#include "engine/LevelConstants.h"
#include "engine/LevelBase.h"

namespace fd {

// The first match wins, and null means the item is no container. The pointer leads into this
// object's own vector, so it lasts only while that vector is unchanged.
const ContainerRule* LevelConstants::container(int item) const {
    for (auto& c : containers)
        if (c.item == item) return &c;
    return nullptr;
}

const ContainerRule* LevelConstants::containerOfPanel(int panel) const {
    for (auto& c : containers)
        if (c.panel == panel) return &c;
    return nullptr;
}

namespace {

// A path that leads nowhere is ignored.
void hide(LevelBase& l, const std::string& path) {
    if (auto o = l.find(path)) o->hide();
}

LevelConstants level2() {
    LevelConstants k;
    k.number = 2;
    k.className = "level2";
    k.itemCount = 29;
    k.panelCount = 8;
    // Entry 0 is blank so that labels count from 1; the eight labels match mainHotspots.
    k.bg1array = {"", "zoom5", "zoom6", "zoom9", "zoom13", "zoom50", "zoom14", "zoom15", "zoom47"};
    k.mainHotspots = 8;
    k.completionScreen = "escapepage";
    k.exitDelayMs = 400;
    k.callsIncFunc = true;
    // Item and panel numbers agree only up to 6: item 24 goes with panel 7 and item 29 with panel
    // 8. Use container() or containerOfPanel() instead of assuming they are equal.
    k.containers = {
        {1, 1, "", {}, ""},
        {2, 2, "", {"th9"}, "fr1"},
        {3, 3, "", {"th12"}, "fr2"},
        {4, 4, "", {}, ""},
        {5, 5, "", {"th13"}, "fr3"},
        {6,
         6,
         "",
         {"th10", "th11"},
         "fr4",
         {},
         [](LevelBase& l) {
             // The bag's picture shows what is still inside it.
             if (l.th[10])
                 if (auto t = l.itemPart(6, "thing10")) t->hide();
             if (l.th[11])
                 if (auto t = l.itemPart(6, "thing11")) t->hide();
         }},
        {24, 7, "", {"th25"}, "fr5"},
        {29, 8, "", {"th19"}, "fr10"},
    };
    k.counted1 = {11, false, ""};
    k.counted2 = {12, false, "txt1"};
    k.pickupHooks = {{{"th1"}, "fr11", [](LevelBase& l) {
                          l.showScene("zoom50");
                          // Looked up after showScene(), because scene instances are placed only
                          // on their own scene's frame and the search sees just what is there now.
                          if (auto man = l.findClip("man")) man->gotoAndPlay(2);
                      }}};
    return k;
}

LevelConstants level3() {
    LevelConstants k;
    k.number = 3;
    k.className = "level3";
    k.itemCount = 20;
    k.panelCount = 6;
    // Eighteen labels follow the blank, but the main view wires only the first 13; entries 14 to
    // 18 are for other scenes.
    k.bg1array = {"",       "zoom4",  "zoom5",  "zoom6",  "zoom14", "zoom24", "zoom28",
                  "zoom29", "zoom30", "zoom36", "zoom41", "zoom40", "zoom38", "zoom42",
                  "zoom9",  "zoom13", "zoom15", "zoom17", "zoom37"};
    k.mainHotspots = 13;
    k.completionScreen = "escapepage";
    k.exitDelayMs = 1500;
    k.callsIncFunc = true;
    k.containers = {
        {1, 1, "", {}, ""},          {2, 2, "use18", {"th10"}, "fr1"}, {3, 3, "", {"th16"}, "fr2"},
        {4, 4, "", {"th18"}, "fr3"}, {5, 5, "", {"th19"}, "fr4"},      {6, 6, "", {}, ""},
    };
    k.counted1 = {11, false, ""};
    k.extraStart = [](LevelBase& l) {
        auto black = l.find("blackbg");
        if (black) {
            // The black cover takes no pointer input; blocking is left to stop_mc.
            black->mouseEnabled = false;
            black->mouseChildren = false;
            black->hide();
        }
        // Must run before cl[6] is set below. With use[9] set, the first run shows stop_mc and
        // then sets cl[6]; the next run hides stop_mc again but still shows the black cover. A set
        // use[10] overrides this and shows stop_mc in either case.
        if (auto s = l.stop_mc()) s->setVisible(l.use[9] && !l.cl[6]);
        if (l.use[9]) {
            l.cl[6] = true;
            if (black) black->show();
        }
        if (l.use[10])
            if (auto s = l.stop_mc()) s->show();
    };
    k.extraBack = [](LevelBase& l) {
        // Item 14 is brought back only while use[1] is set and open[1] is not; otherwise its
        // visibility is left alone.
        if (l.use[1] && !l.open[1])
            if (auto it = l.item(14)) it->show();
    };
    return k;
}

LevelConstants level4() {
    LevelConstants k;
    k.number = 4;
    k.className = "level4";
    k.itemCount = 32;
    k.panelCount = 8;
    k.bg1array = {"",       "zoom4",  "zoom5",  "zoom8",  "zoom13", "zoom15",
                  "zoom28", "zoom32", "zoom37", "zoom38", "zoom46", "zoom45"};
    k.mainHotspots = 11;
    k.completionScreen = "escapepage";
    k.exitDelayMs = 1500;
    k.callsIncFunc = true;
    k.containers = {
        {1, 1, "", {"th9"}, "fr1"},  {2, 2, "", {"th10"}, "fr2"},      {3, 3, "", {}, ""},
        {4, 4, "", {"th14"}, "fr3"}, {5, 5, "", {"th15"}, "fr4"},      {6, 6, "", {"th16"}, "fr5"},
        {7, 7, "", {"th17"}, "fr6"}, {8, 8, "gvarr", {"th20"}, "fr7"},
    };
    k.counted1 = {8, true, ""};
    k.refusedItem1 = 8;
    k.refusedItem2 = 12;
    // The first two hooks each hide one part inside item 8's clip, so the parts disappear
    // separately.
    k.pickupHooks = {
        {{"th18"}, "fr11", [](LevelBase& l) { hide(l, "storagedevice.stobj8.obj1"); }},
        {{"th19"}, "fr12", [](LevelBase& l) { hide(l, "storagedevice.stobj8.obj2"); }},
        {{"th32"},
         "fr13",
         [](LevelBase& l) {
             if (auto b = l.back_btn()) b->show();
         }},
    };
    k.extraStart = [](LevelBase& l) {
        // Only on the main view: a player already gone on within the 10 ms would otherwise be
        // blocked in a scene where nothing ever lifts the cover.
        if (l.use[4] && !l.open[12] && l.sceneLabel() == "bg1") {
            // Setting the flag makes this happen once. If the scene test fails, the flag stays
            // clear and a later run on the main view can still show the cover.
            l.open[12] = true;
            if (auto s = l.stop_mc()) s->show();
        }
    };
    return k;
}

LevelConstants level5() {
    LevelConstants k;
    k.number = 5;
    k.className = "level5";
    k.itemCount = 18;
    k.panelCount = 5;
    k.bg1array = {"",       "zoom3",  "zoom4",  "zoom8",  "zoom9",  "zoom13", "zoom15",
                  "zoom20", "zoom22", "zoom29", "zoom36", "zoom37", "zoom17"};
    k.mainHotspots = 12;
    k.completionScreen = "scorepage";
    k.exitDelayMs = 1500;
    k.callsIncFunc = false;
    k.containers = {
        {1, 1, "", {"th8"}, "fr1"},
        {2,
         2,
         "",
         {},
         "",
         [](LevelBase& l) {
             auto part = l.itemPart(2, "obj2");
             // The table knows only LevelBase, so it reaches the level's own code by name through
             // the virtual operation(), which does nothing in the base class. A missing obj2 skips
             // the call.
             if (part && part->currentFrame() == 2) l.operation("ghostfun");
         }},
    };
    k.counted1 = {11, false, ""};
    k.showItemAtPickup = true;
    // Captures nothing, so the hooks that use it stay valid after this function returns.
    auto showBack = [](LevelBase& l) {
        if (auto b = l.back_btn()) b->show();
    };
    // th17 appears in two hooks, told apart by th11 with fr3 and th14 with fr4.
    k.pickupHooks = {
        {{"th17", "th11"}, "fr3", showBack},
        {{"th17", "th14"}, "fr4", showBack},
        {{"th2"}, "fr5", showBack},
    };
    return k;
}

} // namespace

const LevelConstants& levelConstants(int n) {
    // The order matters: level n sits at index n - 2, so level 5 is entry 3. A new level needs its
    // entry here and a wider range check below. Both statics live until the program ends, so the
    // returned reference stays valid.
    static const LevelConstants table[] = {level2(), level3(), level4(), level5()};
    static const LevelConstants none;
    if (n < 2 || n > 5) return none;
    return table[n - 2];
}

} // namespace fd
