// Level 2's winning chain, step by step as its walkthrough plays it: the hint always points
// at the next step not yet done.
#include "engine/UseRule.h"
#include "levels/level2/level2.h"

namespace fd {

namespace {

// Builds the ordered list of hint steps that hintChain hands out. A step carries the flag that
// marks it done, the items it uses, if any, and where to act: either a path of scene and
// tap-target pairs or an object in a numbered panel. The list joins a fixed opening, twelve steps
// generated for the four ghost rooms, and a fixed ending. Order matters, because an item's pickup
// has to come before the step that uses it, and the names must match the flags and objects of the
// level's clips.
std::vector<HintStep> makeChain() {
    auto at = [](std::initializer_list<std::pair<std::string, std::string>> w) { return HintWay(w); };
    // Shared first legs of longer ways: next1 is followed by "zoom3" and next2 by "zoom4".
    const std::pair<std::string, std::string> corridor{"bg1", "next1"}, gallery{"bg1", "next2"};
    // Steps with an empty name have no flag of their own, so doneWhen supplies the test: the one
    // using 10 and 11 on panel2 is done once th9 is set or objj has reached frame 3. A target such
    // as "thing17|zs2" names both the coin and the button that opens the jaw before the coin can
    // be taken.
    std::vector<HintStep> c{
        pickStep("th16", at({{"bg1", "hit1"}, {"zoom5", "thing16"}})),
        pickStep("th6", at({{"bg1", "hit3"}, {"zoom9", "thing6"}})),
        panelStep("th10", 6, "panel6.thing10"),
        panelStep("th11", 6, "panel6.thing11"),
        useStep("use1", {16}, at({{"bg1", "hit2"}, {"zoom6", "hitstobj1"}})),
        pickStep("th2", at({{"bg1", "hit2"}, {"zoom6", "thing2"}})),
        pickStep("th22", at({{"bg1", "hit2"}, {"zoom6", "thing22"}})),
        panelStep("use12", 2, "panel2.hitstobj12", {22}),
        doneWhen(panelStep("", 2, "panel2.hitstobj12", {10, 11}),
                 anyOf({flagIs("th9"), frameAtLeast("panel2.objj", 3)})),
        panelStep("th9", 2, "panel2.objj.thing9"),
        useStep("use2", {9}, at({{"bg1", "hitstobj2"}})),
        pickStep("th7", at({{"bg1", "hit7"}, {"zoom15", "thing7"}})),
        pickStep("th8", at({{"bg1", "hit7"}, {"zoom15", "thing8"}})),
        useStep("use3", {7, 8}, at({{"bg1", "zss2"}, {"zoom20", "hitstobj3"}})),
        pickStep("th17", at({{"bg1", "zss2"}, {"zoom20", "thing17|zs2"}})),
        pickStep("th18", at({{"bg1", "zss2"}, {"zoom20", "thing18|zs4"}})),
        useStep("use4", {7, 8}, at({{"bg1", "hit8"}, {"zoom47", "hitstobj4"}})),
        pickStep("th23", at({{"bg1", "hit8"}, {"zoom47", "thing23|zs1"}})),
        pickStep("th24", at({corridor, {"zoom3", "thing24"}})),
        doneWhen(panelStep("", 7, "panel7.hitstobj18", {17, 23}),
                 anyOf({flagIs("th25"), frameAtLeast("panel7.objj", 3)})),
        panelStep("th25", 7, "panel7.objj.thing25"),
        useStep("use5", {25}, at({gallery, {"zoom4", "zss4"}, {"zoom24", "hitstobj5"}})),
        pickStep("th14", at({gallery, {"zoom4", "zss4"}, {"zoom24", "thing14"}})),
        useStep("use7", {18}, at({gallery, {"zoom4", "zss6"}, {"zoom32", "hitstobj7"}})),
        pickStep("th28", at({gallery, {"zoom4", "zss6"}, {"zoom32", "thing28"}})),
        useStep("use6", {14}, at({gallery, {"zoom4", "zss5"}, {"zoom28", "hitstobj6"}})),
        pickStep("th20", at({gallery, {"zoom4", "zss5"}, {"zoom28", "thing20"}})),
        pickStep("th21", at({gallery, {"zoom4", "zss5"}, {"zoom28", "thing21"}})),
        useStep("use9", {20}, at({corridor, {"zoom3", "zss8"}, {"zoom30", "hitstobj9"}})),
        pickStep("th5", at({{"bg1", "hit6"}, {"zoom14", "thing5"}})),
        panelStep("use14", 5, "panel5.hitstobj14", {28}),
        pickStep("th26", at({gallery, {"zoom4", "zss5"}, {"zoom28", "thing26"}})),
        pickStep("th27", at({gallery, {"zoom4", "zss5"}, {"zoom28", "thing27"}})),
        panelStep("use15", 5, "panel5.hitstobj14", {26}),
        panelStep("use16", 5, "panel5.hitstobj14", {27}),
        panelStep("use17", 5, "panel5.hitstobj14", {10, 11}),
        panelStep("th13", 5, "panel5.objj.thing13"),
    };
    // The ghost rooms, in their order: the candle on the circle, the ghost called, the jar.
    for (int k = 1; k <= 4; ++k) {
        // The room numbers go up in twos, from 37 for k = 1 to 43 for k = 4.
        std::string room = k == 1 ? "zoom37" : k == 2 ? "zoom39" : k == 3 ? "zoom41" : "zoom43";
        // Captures room and k by reference, so it may only be used within this pass. For k = 2 it
        // goes through "zss10" into "zoom39".
        auto way = [&](std::string tap) {
            return at({corridor, {"zoom3", "zss" + std::to_string(8 + k)}, {room, tap}});
        };
        // For k = 2 the three steps are open22, open18 and use22, the same flags the Ghost and Gh
        // clips build from their number.
        c.push_back(useStep("open" + std::to_string(20 + k), {13}, way("d" + std::to_string(k))));
        // Nothing is collected here: tapping zs17 sets the flag, and only then does the ghost
        // appear that use 21 aims at.
        c.push_back(pickStep("open" + std::to_string(16 + k), way("zs17")));
        c.push_back(useStep("use" + std::to_string(20 + k), {21}, way("hitstobj" + std::to_string(20 + k))));
    }
    // Kept apart so that the rooms can be inserted before it. Its items depend on one another: 19
    // yields 12, and 12 opens the way to 1.
    std::vector<HintStep> end{
        useStep("use8", {21}, at({corridor, {"zoom3", "zss7"}, {"zoom29", "hitstobj8"}})),
        pickStep("th29", at({corridor, {"zoom3", "zss8"}, {"zoom30", "thing29"}})),
        panelStep("th19", 8, "panel8.objj.thing19|panel8.objj.zs113"),
        pickStep("th3", at({gallery, {"zoom4", "zss5"}, {"zoom28", "thing3"}})),
        pickStep("th15", at({gallery, {"zoom4", "zss5"}, {"zoom28", "thing15"}})),
        panelStep("use13", 3, "panel3.objj.hitstobj13|panel3.objj.zs12", {19}),
        panelStep("th12", 3, "panel3.objj.thing12"),
        useStep("use10", {12}, at({corridor, {"zoom3", "zss8"}, {"zoom30", "hitstobj10"}})),
        pickStep("th1", at({corridor, {"zoom3", "zss8"}, {"zoom30", "thing1|zs11"}})),
        panelStep("use11", 1, "panel1.hitstobj11", {15}),
    };
    c.insert(c.end(), end.begin(), end.end());
    return c;
}

} // namespace

const std::vector<HintStep>& level2::hintChain() const {
    // Built on the first call and then shared by all level2 objects, so the returned reference
    // stays valid and the steps must hold no per-game state.
    static const std::vector<HintStep> chain = makeChain();
    return chain;
}

} // namespace fd
