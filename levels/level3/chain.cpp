// Level 3's winning chain, step by step as its walkthrough plays it: the hint always points
// at the next step not yet done.
#include "levels/level3/level3.h"

namespace fd {

namespace {

// The order carries the logic, since a step may need what an earlier one yields: item 18 comes out
// of panel 4, opens the way to 16 in panel 3, 16 goes into the clock for 17, and 17 goes onto the
// altar. A step moved ahead of its source would send the player to something not yet possible.
std::vector<HintStep> makeChain() {
    // Each pair is a scene label and what to tap there, listed from the main view inwards.
    auto at = [](std::initializer_list<std::pair<std::string, std::string>> w) { return HintWay(w); };
    const std::pair<std::string, std::string> farWall{"bg1", "next1"};
    // The four taps used with this follow the clock's own states: hitstobj6, zsk2, hitstobj7, then
    // thing17.
    auto inClock = [&](std::string tap) { return at({{"bg1", "hit5"}, {"zoom24", std::move(tap)}}); };
    // The altar offers hitstobj9 only after use8, so the crystal's step has to precede the bell's.
    auto atAltar = [&](std::string tap) {
        return at({farWall, {"zoom3", "hit18"}, {"zoom37", std::move(tap)}});
    };
    auto atPortrait = [&](std::string tap) {
        return at({farWall, {"zoom3", "hit14"}, {"zoom9", std::move(tap)}});
    };
    return {
        pickStep("th2", at({{"bg1", "hit11"}, {"zoom40", "thing2"}})),
        pickStep("th4", at({{"bg1", "hit7"}, {"zoom29", "thing4"}})),
        panelStep("th18", 4, "panel4.objj.thing18|panel4.objj.zs2"),
        pickStep("th3", at({{"bg1", "hit8"}, {"zoom30", "thing3"}})),
        panelStep("use14", 3, "panel3.objj.hitstobj14|panel3.objj.zs13", {18}),
        panelStep("th16", 3, "panel3.objj.thing16"),
        pickStep("th5", at({{"bg1", "hit6"}, {"zoom28", "thing5"}})),
        panelStep("th19", 5, "panel5.objj.thing19|panel5.objj.zs3"),
        pickStep("open16", at({farWall, {"zoom3", "hit17"}, {"zoom17", "zs91|zs94"}})),
        useStep("use6", {19}, inClock("hitstobj6")),
        pickStep("cl9", inClock("zsk2")),
        useStep("use7", {16}, inClock("hitstobj7")),
        pickStep("th17", inClock("thing17")),
        pickStep("th7", at({{"bg1", "hit9"}, {"zoom36", "thing7"}})),
        useStep("use2", {7}, at({{"bg1", "hit3"}, {"zoom6", "hitstobj2"}})),
        pickStep("th6", at({{"bg1", "hit3"}, {"zoom6", "thing6"}})),
        // The lamp lit in its panel, as the crystal on the altar needs it.
        doneWhen(panelStep("", 6, "panel6.objj.zs4"),
                 [](const LevelBase& l) {
                     auto lamp = l.itemPart(6, "obj6");
                     // Once the crystal is placed the step stays done, whatever frame the lamp
                     // shows; a lamp that isn't found counts as unlit.
                     return l.use[8] || (lamp && lamp->currentFrame() >= 2);
                 }),
        useStep("use8", {17}, atAltar("hitstobj8")),
        useStep("use9", {7}, atAltar("hitstobj9")),
        // The ghost shows in the mirror, and the next look brings it near.
        pickStep("cl7", at({{"bg1", "hit12"}})),
        useStep("use18", {2}, at({{"bg1", "hit12"}, {"zoom39", "hitstobj18"}})),
        pickStep("th12", at({{"bg1", "hit10"}, {"zoom41", "thing12"}})),
        useStep("use11", {15}, atPortrait("hitstobj11")),
        pickStep("th9", atPortrait("thing9")),
        panelStep("use13", 2, "panel2.hitstobj13", {12}),
        doneWhen(panelStep("", 2, "panel2.hitstobj13", {9}),
                 [](const LevelBase& l) {
                     auto box = l.findClip("panel2.objj");
                     // Frame 2 still leaves the step open. Taking item 10 settles it even when the
                     // box can't be found.
                     return l.th[10] || (box && box->currentFrame() >= 3);
                 }),
        panelStep("th10", 2, "panel2.objj.thing10"),
        useStep("use10", {10}, at({{"bg1", "hit13"}, {"zoom42", "hitstobj10"}})),
    };
}

} // namespace

const std::vector<HintStep>& level3::hintChain() const {
    // Built on the first call and shared by every level3 object, so the tests take the level as an
    // argument and capture none.
    static const std::vector<HintStep> chain = makeChain();
    return chain;
}

} // namespace fd
