#pragma once
// A level's winning chain as data, for the in-game hint: the hint finds the first step not
// yet done and makes the next thing to tap on the way to it glow.
#include "engine/UseRule.h"
#include "platform/DisplayObject.h"
#include "shell/HintGlow.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fd {

class LevelBase;

struct HintStep {
    // The step is done once this flag (by its game name, "th16", "use1", "open21") is set;
    // `doneWhen` instead, where a flag does not tell.
    std::string done;
    Condition doneWhen;
    // The way to the step from the main view: in each scene, the thing that leads on
    // ({"bg1", "hit1"}, {"zoom3", "zss9"}). The last entry is the scene of the step itself,
    // with the thing to tap there (a pick-up, a button, or the target of the item).
    // Any tap may name alternatives, "thing18|zs4": the first one on display is meant, so a
    // thing that a button first reveals is reached through that button. A dial puzzle
    // named there means its dial to turn next.
    std::vector<std::pair<std::string, std::string>> way;
    // Inside a close-up panel instead: its number, and the thing to tap in it.
    int panel = 0;
    std::string inPanel;
    // The item to select before tapping the first alternative (any one of these that the
    // inventory holds); empty for none.
    std::vector<int> items;
};

using HintWay = std::vector<std::pair<std::string, std::string>>;

// Shorthands for the chains of the levels.
HintStep pickStep(std::string done, HintWay way);
HintStep useStep(std::string done, std::vector<int> items, HintWay way);
HintStep panelStep(std::string done, int panel, std::string inPanel, std::vector<int> items = {});
// The step is done when `c` holds, instead of by a flag.
HintStep doneWhen(HintStep s, Condition c);

// The first step of the level's chain not yet done (the chain's size when all are done).
size_t nextHintStep(const LevelBase& level);
// The thing the hint points at in the level's state, read only; null when nothing is to tap.
DisplayObject::Ptr hintTarget(const LevelBase& level);
// What the glow on the hint's target `t` asks for: Back on the back button, Tap on a way into
// the scene that the back button has just left (a second visit that would read as a loop).
HintGlow::Cue hintCue(const LevelBase& level, const DisplayObject::Ptr& t);

} // namespace fd
