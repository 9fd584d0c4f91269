// Level 4's row of the engine's constants: the great hall's counts, close-ups, containers, the
// cabinet collected in pieces and the cover over the parlour once the lady ghost is at work.
#include "levels/level4/level4.h"

namespace fd {

namespace {

void hidePart(LevelBase& l, const std::string& path) {
    if (auto o = l.find(path)) o->hide();
}

} // namespace

LevelConstants level4::makeConstants() {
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
    k.pickupHooks = {
        {{"th18"}, "fr11", [](LevelBase& l) { hidePart(l, "storagedevice.stobj8.obj1"); }},
        {{"th19"}, "fr12", [](LevelBase& l) { hidePart(l, "storagedevice.stobj8.obj2"); }},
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
            l.open[12] = true;
            if (auto s = l.stop_mc()) s->show();
        }
    };
    return k;
}

} // namespace fd
