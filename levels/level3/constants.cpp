// Level 3's row of the engine's constants: the parlour's counts, close-ups, containers and the
// darkened view once the ghost came.
#include "levels/level3/level3.h"

namespace fd {

LevelConstants level3::makeConstants() {
    LevelConstants k;
    k.number = 3;
    k.className = "level3";
    k.itemCount = 20;
    k.panelCount = 6;
    // The index is the hotspot number, so slot 0 stays blank; 1 to 13 belong to the main view and
    // 14 to 18 to zoom3, which pairs hotspot 14 with zoom9.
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
            black->mouseEnabled = false;
            black->mouseChildren = false;
            black->hide();
        }
        // Has to come before cl[6] is set below: the first run with use[9] set shows stop_mc, and
        // later runs hide it again unless use[10] is set.
        if (auto s = l.stop_mc()) s->setVisible(l.use[9] && !l.cl[6]);
        if (l.use[9]) {
            l.cl[6] = true;
            if (black) black->show();
        }
        if (l.use[10])
            if (auto s = l.stop_mc()) s->show();
    };
    // The use1 rule hides item 14 instead of removing it, so it returns here until open[1] is set,
    // the same flag that lets freefun1 remove it.
    k.extraBack = [](LevelBase& l) {
        if (l.use[1] && !l.open[1])
            if (auto it = l.item(14)) it->show();
    };
    return k;
}

} // namespace fd
