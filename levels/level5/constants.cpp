// Level 5's row of the engine's constants: the last room's counts, close-ups, containers, and
// the grimoire whose closed panel starts the countdown once its seal is broken.
#include "levels/level5/level5.h"

namespace fd {

LevelConstants level5::makeConstants() {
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
             if (part && part->currentFrame() == 2) static_cast<level5&>(l).ghostfun();
         }},
    };
    k.counted1 = {11, false, ""};
    k.showItemAtPickup = true;
    auto showBack = [](LevelBase& l) {
        if (auto b = l.back_btn()) b->show();
    };
    k.pickupHooks = {
        {{"th17", "th11"}, "fr3", showBack},
        {{"th17", "th14"}, "fr4", showBack},
        {{"th2"}, "fr5", showBack},
    };
    return k;
}

} // namespace fd
