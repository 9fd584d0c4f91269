// Level 4's winning chain, step by step as its walkthrough plays it: the hint always points
// at the next step not yet done.
#include "levels/level4/level4.h"

namespace fd {

namespace {

// A clip of a panel has reached `frame` (or a later one), or the thing it gives is taken.
Condition openedOn(const std::string& path, int frame, const std::string& taken) {
    return anyOf({flagIs(taken), frameAtLeast(path, frame)});
}

std::vector<HintStep> makeChain() {
    auto at = [](std::initializer_list<std::pair<std::string, std::string>> w) { return HintWay(w); };
    auto desk = [&](std::string tap) { return at({{"bg1", "hit1"}, {"zoom4", std::move(tap)}}); };
    auto trunk = [&](std::string tap) { return at({{"bg1", "hit7"}, {"zoom32", std::move(tap)}}); };
    auto safe = [&](std::string tap) { return at({{"bg1", "hit8"}, {"zoom37", std::move(tap)}}); };
    auto parlour = [&](std::string tap) { return at({{"bg1", "hit3"}, {"zoom8", std::move(tap)}}); };
    auto vineDoor = [&](std::string tap) { return at({{"bg1", "hit6"}, {"zoom28", std::move(tap)}}); };
    auto chest = [&](std::string tap) {
        return at({{"bg1", "hit4"}, {"zoom13", "zss5"}, {"zoom14", std::move(tap)}});
    };
    const std::pair<std::string, std::string> corridor{"bg1", "hit9"}, passage{"zoom38", "zss9"};
    auto inner = [&](std::string room, std::string door, std::string tap) {
        return at({corridor, passage, {"zoom3", std::move(door)}, {std::move(room), std::move(tap)}});
    };
    std::vector<HintStep> c{
        pickStep("th22", desk("thing22")),
        pickStep("th24", desk("thing24")),
        pickStep("th27", desk("thing27")),
        pickStep("th28", desk("thing28")),
        useStep("use7", {24}, at({{"bg1", "hit4"}, {"zoom13", "hitstobj7"}})),
        useStep("use6", {22}, trunk("hitstobj6")),
        pickStep("th4", trunk("thing4")),
        pickStep("th5", trunk("thing5")),
        pickStep("th6", trunk("thing6")),
        pickStep("th7", trunk("thing7")),
        // The cabinet's three drawers, collected as pieces.
        pickStep("g24", trunk("thing24")),
        pickStep("g25", trunk("thing25")),
        pickStep("g26", trunk("thing26")),
    };
    // Each little container opens on a gem.
    for (int k = 4; k <= 7; ++k) {
        std::string objj = "panel" + std::to_string(k) + ".objj.";
        c.push_back(
            panelStep("th" + std::to_string(k + 10), k,
                      objj + "thing" + std::to_string(k + 10) + "|" + objj + "zs" + std::to_string(k - 2)));
    }
    // The cabinet: two gems (then the two medallions) for each drawer, which gives its thing.
    for (int d = 1; d <= 3; ++d) {
        std::string drawer = "panel8.obj" + std::to_string(d),
                    target = "panel8.hitstobj" + std::to_string(22 + d);
        std::string thing = "th" + std::to_string(17 + d);
        int first = 12 + 2 * d;
        c.push_back(panelStep("use" + std::to_string(22 + d), 8, target, {first}));
        c.push_back(doneWhen(panelStep("", 8, target, {first + 1}), openedOn(drawer, 4, thing)));
        c.push_back(panelStep(thing, 8, drawer + ".thing" + std::to_string(17 + d)));
    }
    std::vector<HintStep> rest{
        useStep("use8", {20}, safe("hitstobj8")),
        useStep("use9", {27}, safe("hitstobj9")),
        useStep("use10", {28}, safe("hitstobj10")),
        pickStep("th13", safe("thing13")),
        pickStep("th26", at({{"bg1", "hit2"}, {"zoom5", "thing26"}})),
        pickStep("th31", at({{"bg1", "hit2"}, {"zoom5", "thing31"}})),
        // The lady: her portrait, the flask, the moonflower, and the potion.
        useStep("use1", {13}, parlour("hitstobj1")),
        useStep("use2", {26}, parlour("hitstobj2")),
        useStep("use5", {31}, parlour("hitstobj5")),
        pickStep("th32", parlour("thing32")),
        // The lantern, lit, shows the dial lock's signs.
        pickStep("th3", at({corridor, {"zoom38", "thing3|zs9"}})),
        doneWhen(panelStep("", 3, "panel3.objj.zs1"), openedOn("storagedevice.stobj3.obj3", 2, "open1")),
        pickStep("open1", at({{"bg1", "hit6"}, {"zoom28", "zss6"}, {"zoom24", "solu1"}})),
        useStep("use11", {32}, vineDoor("hitstobj11")),
        pickStep("th12", vineDoor("thing12|zs6")),
        useStep("use12", {12}, chest("hitstobj12")),
        pickStep("th1", chest("thing1|zs7")),
        pickStep("th2", chest("thing2|zs7")),
        pickStep("th23", chest("thing23|zs7")),
        pickStep("th25", chest("thing25|zs7")),
        useStep("use3", {25}, parlour("hitstobj3")),
        pickStep("th30", parlour("thing30")),
        useStep("use13", {30}, at({{"bg1", "hit5"}, {"zoom15", "hitstobj13"}})),
        pickStep("th21", at({{"bg1", "hit5"}, {"zoom15", "thing21"}})),
        panelStep("use21", 1, "panel1.hitstobj21", {21}),
        panelStep("th9", 1, "panel1.objj.thing9"),
        // The moon crystal opens the hidden passage; the inner rooms.
        useStep("use14", {9}, at({corridor, {"zoom38", "zss8"}, {"zoom39", "hitstobj14"}})),
        pickStep("open4", at({corridor, {"zoom38", "zss8"}, {"zoom39", "zs8"}})),
        useStep("use15", {23}, inner("zoom40", "zss1", "hitstobj15")),
        useStep("use16", {9}, inner("zoom41", "zss2", "hitstobj16")),
        pickStep("th29", inner("zoom41", "zss2", "thing29")),
        useStep("use17", {29}, inner("zoom42", "zss3", "hitstobj17")),
        pickStep("th11", inner("zoom42", "zss3", "thing11")),
        panelStep("use22", 2, "panel2.hitstobj22", {11}),
        panelStep("th10", 2, "panel2.objj.thing10"),
        // Her ring sets her at peace; out through the gates once they swing open.
        useStep("use4", {10}, parlour("hitstobj4")),
        doneWhen(pickStep("", at({{"bg1", "hit11"}})), [](const LevelBase& l) { return l.exitStarted(); }),
    };
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

} // namespace

const std::vector<HintStep>& level4::hintChain() const {
    static const std::vector<HintStep> chain = makeChain();
    return chain;
}

} // namespace fd
