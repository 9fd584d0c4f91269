// Level 2's row of the engine's constants: the hall's counts, close-ups, containers and the
// butler who wakes when the first key is taken.
#include "levels/level2/level2.h"

namespace fd {

LevelConstants level2::makeConstants() {
    LevelConstants k;
    k.number = 2;
    k.className = "level2";
    k.itemCount = 29;
    k.panelCount = 8;
    k.bg1array = {"", "zoom5", "zoom6", "zoom9", "zoom13", "zoom50", "zoom14", "zoom15", "zoom47"};
    k.mainHotspots = 8;
    k.completionScreen = "escapepage";
    k.exitDelayMs = 400;
    k.callsIncFunc = true;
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
                          if (auto man = l.findClip("man")) man->gotoAndPlay(2);
                      }}};
    return k;
}

} // namespace fd
