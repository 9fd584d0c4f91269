// Level 5's winning chain, step by step as its walkthrough plays it: the hint always points
// at the next step not yet done. The wards lead straight on, so the countdown is beaten.
#include "levels/level5/level5.h"

namespace fd {

namespace {

// The lantern is taken again after each place it lights: held since `since`, or `over`.
Condition lanternBack(const std::string& since, const std::string& over) {
    return anyOf({flagIs(over), allOf({flagIs(since), flagIs("th17")})});
}

std::vector<HintStep> makeChain() {
    auto at = [](std::initializer_list<std::pair<std::string, std::string>> w) { return HintWay(w); };
    auto clock = [&](std::string tap) { return at({{"bg1", "hit8"}, {"zoom22", std::move(tap)}}); };
    auto crate = [&](std::string tap) { return at({{"bg1", "hit7"}, {"zoom20", std::move(tap)}}); };
    auto seal = [&](std::string tap) { return at({{"bg1", "hit11"}, {"zoom37", std::move(tap)}}); };
    // The wardrobe's door and drawer open with a tap each on the way to the candles.
    auto wardrobe = [&](std::string tap) {
        return at(
            {{"bg1", "hit2"}, {"zoom4", "place1.zss1|place1.zs41|place1.zs4"}, {"zoom6", std::move(tap)}});
    };
    const std::string candelabra = "place2.hitstobj2";
    return {
        pickStep("th7", at({{"bg1", "hit1"}, {"zoom3", "zs131_mc.thing7|zs131_mc.zs131"}})),
        pickStep("th3", at({{"bg1", "hit4"}, {"zoom9", "thing3"}})),
        pickStep("th15", at({{"bg1", "hit5"}, {"zoom13", "thing15"}})),
        pickStep("th9", at({{"bg1", "hit6"}, {"zoom15", "thing9"}})),
        pickStep("th4", at({{"bg1", "hit10"}, {"zoom36", "zs13_mc.thing4|zs13_mc.zs13"}})),
        useStep("use1", {7}, at({{"bg1", "hit2"}, {"zoom4", "place1.hitstobj1"}})),
        pickStep("th5", wardrobe("thing5")),
        pickStep("th6", wardrobe("thing6")),
        useStep("use2", {5, 6}, at({{"bg1", "hit3"}, {"zoom8", candelabra}})),
        useStep("use3", {5, 6}, at({{"bg1", "hit3"}, {"zoom8", candelabra}})),
        pickStep("th1", at({{"bg1", "hit3"}, {"zoom8", "place2.thing1"}})),
        // The reliquary: the two round stones, then the green one.
        panelStep("use5", 1, "panel1.hitstobj4", {4}),
        panelStep("use4", 1, "panel1.hitstobj4", {3}),
        panelStep("use6", 1, "panel1.hitstobj4", {15}),
        panelStep("th8", 1, "panel1.objj.thing8"),
        useStep("use8", {8}, clock("place8.hitstobj8")),
        useStep("use9", {9}, clock("place8.hitstobj9")),
        pickStep("open3", clock("place8.zs21")),
        pickStep("th18", clock("place8.thing18")),
        pickStep("th13", at({{"bg1", "hit8"}, {"zoom22", "place8.zss112"}, {"zoom19", "thing13"}})),
        useStep("use7", {13}, crate("place7.hitstobj7")),
        doneWhen(pickStep("", crate("place7.thing17")), lanternBack("th17", "use10")),
        pickStep("th10", crate("place7.thing10")),
        // The lantern lights the hearth and the cellar, and is taken back in each.
        useStep("use10", {17}, at({{"bg1", "hit1"}, {"zoom3", "place10.hitstobj10"}})),
        pickStep("th14", at({{"zoom24", "thing14"}})),
        doneWhen(pickStep("", at({{"zoom24", "thing17"}})), lanternBack("use10", "use11")),
        useStep("use11", {17}, at({{"bg1", "hit5"}, {"zoom13", "zss2"}, {"zoom14", "place11.hitstobj11"}})),
        pickStep("th11", at({{"zoom28", "thing11"}})),
        doneWhen(pickStep("", at({{"zoom28", "thing17"}})), lanternBack("use11", "use15")),
        useStep("use12", {11}, at({{"bg1", "hit9"}, {"zoom29", "place12.hitstobj12"}})),
        pickStep("th2", at({{"bg1", "hit9"}, {"zoom29", "place12.zss111"}, {"zoom32", "thing2"}})),
        // The grimoire's seal broken and the book closed: the countdown starts.
        doneWhen(panelStep("", 2, "panel2.objj.zss11"),
                 [](const LevelBase& l) {
                     auto book = l.itemPart(2, "obj2");
                     return l.open[10] || (book && book->currentFrame() >= 2);
                 }),
        doneWhen(panelStep("", 2, "close2"), [](const LevelBase& l) { return l.open[10]; }),
        useStep("use14", {18}, at({{"bg1", "place14.hitstobj14"}})),
        useStep("use15", {17}, at({{"bg1", "place15.hitstobj15"}})),
        useStep("use16", {10}, at({{"bg1", "place16.hitstobj16"}})),
        useStep("use17", {14}, at({{"bg1", "place17.hitstobj17"}})),
        // Behind the clock: the passage, the amulet, the moon seal, the girl's spirit, out.
        pickStep("open28", at({{"bg1", "wall.zss115"}})),
        pickStep("th16", at({{"bg1", "wall.thing16"}})),
        useStep("use13", {16}, seal("place13.hitstobj13")),
        pickStep("open22", seal("place13.zs25_mc.zs25")),
        pickStep("open29", at({{"bg1", "wall.zss116"}})),
        doneWhen(pickStep("", at({{"bg1", "wall.hit"}})), [](const LevelBase& l) { return l.exitStarted(); }),
    };
}

} // namespace

const std::vector<HintStep>& level5::hintChain() const {
    static const std::vector<HintStep> chain = makeChain();
    return chain;
}

} // namespace fd
