// Level 3's winning chain, step by step as its walkthrough plays it: the hint always points
// at the next step not yet done.
#include "levels/level3/level3.h"

namespace fd {

namespace {

HintStep doneWhen(HintStep s, std::function<bool(const LevelBase&)> f) {
    s.doneWhen = std::move(f);
    return s;
}

// An item's inventory picture has reached `frame` (or a later one), or the item is gone.
std::function<bool(const LevelBase&)> pictureAtLeast(int item, int frame, std::string gone) {
    return [item, frame, gone = std::move(gone)](const LevelBase& l) {
        auto p = l.itemPart(item, "obj" + std::to_string(item));
        return l.isSet(gone) || (p && p->currentFrame() >= frame);
    };
}

std::vector<HintStep> makeChain() {
    auto at = [](std::initializer_list<std::pair<std::string, std::string>> w) { return HintWay(w); };
    const std::pair<std::string, std::string> alcove{"bg1", "next1"}, safe{"bg1", "zss1"};
    const std::pair<std::string, std::string> cabinet{"zoom3", "hit15"};
    return {
        // The side branch: the pictures with the cabinet's dials, the candle and the crank.
        pickStep("cl1", at({{"bg1", "hit1"}})),
        pickStep("cl2", at({{"bg1", "hit2"}})),
        pickStep("th14", at({{"bg1", "hit10"}, {"zoom41", "thing14"}})),
        pickStep("th12", at({{"bg1", "hit10"}, {"zoom41", "thing12"}})),
        pickStep("th13", at({{"bg1", "hit4"}, {"zoom14", "thing13"}})),
        useStep("use1", {14}, at({alcove, cabinet, {"zoom13", "hitstobj1"}})),
        pickStep("open1", at({alcove, cabinet, {"zoom13", "puz1"}})),
        useStep("use3", {13}, at({alcove, {"zoom3", "hit16"}, {"zoom15", "hitstobj3"}})),
        pickStep("open6", at({alcove, cabinet, {"zoom13", "zs11"}})),
        // The book's first page holds the safe's dials.
        pickStep("th1", at({{"bg1", "hit5"}, {"zoom24", "thing1"}})),
        doneWhen(panelStep("", 1, "panel1.objj.zs1"), pictureAtLeast(1, 2, "open2")),
        pickStep("open2", at({safe, {"zoom19", "puz2"}})),
        pickStep("th11", at({safe, {"zoom19", "thing11"}})),
        pickStep("th8", at({safe, {"zoom19", "thing8"}})),
        useStep("use4", {8}, at({safe, {"zoom19", "hitstobj4"}})),
        useStep("use12", {11}, at({alcove, cabinet, {"zoom13", "hitstobj12"}})),
        pickStep("th20", at({alcove, cabinet, {"zoom13", "thing20"}})),
        useStep("use5", {20}, at({safe, {"zoom19", "place4.hitstobj5"}})),
        // The ghost's way: the music box, the keys, the pendulum, the crystal and the bell.
        pickStep("th2", at({{"bg1", "hit11"}, {"zoom40", "thing2"}})),
        pickStep("th4", at({{"bg1", "hit7"}, {"zoom29", "thing4"}})),
        panelStep("th18", 4, "panel4.objj.thing18|panel4.objj.zs2"),
        pickStep("th3", at({{"bg1", "hit8"}, {"zoom30", "thing3"}})),
        panelStep("use14", 3, "panel3.objj.hitstobj14|panel3.objj.zs13", {18}),
        panelStep("th16", 3, "panel3.objj.thing16"),
        pickStep("th5", at({{"bg1", "hit6"}, {"zoom28", "thing5"}})),
        panelStep("th19", 5, "panel5.objj.thing19|panel5.objj.zs3"),
        pickStep("open16", at({alcove, {"zoom3", "hit17"}, {"zoom17", "zs91"}})),
        useStep("use6", {19}, at({{"bg1", "hit5"}, {"zoom24", "hitstobj6"}})),
        pickStep("cl9", at({{"bg1", "hit5"}, {"zoom24", "zsk2"}})),
        useStep("use7", {16}, at({{"bg1", "hit5"}, {"zoom24", "hitstobj7"}})),
        pickStep("th17", at({{"bg1", "hit5"}, {"zoom24", "thing17"}})),
        pickStep("th7", at({{"bg1", "hit9"}, {"zoom36", "thing7"}})),
        useStep("use2", {7}, at({{"bg1", "hit3"}, {"zoom6", "hitstobj2"}})),
        pickStep("th6", at({{"bg1", "hit3"}, {"zoom6", "thing6"}})),
        doneWhen(panelStep("", 6, "panel6.objj.zs4"), pictureAtLeast(6, 2, "use8")),
        useStep("use8", {17}, at({alcove, {"zoom3", "hit18"}, {"zoom37", "hitstobj8"}})),
        useStep("use9", {7}, at({alcove, {"zoom3", "hit18"}, {"zoom37", "hitstobj9"}})),
        // The ghost has come: the second look in the mirror brings it near.
        useStep("use18", {2}, at({{"bg1", "hit12"}, {"zoom39", "hitstobj18"}})),
        useStep("use11", {15}, at({alcove, {"zoom3", "hit14"}, {"zoom9", "hitstobj11"}})),
        pickStep("th9", at({alcove, {"zoom3", "hit14"}, {"zoom9", "thing9"}})),
        panelStep("use13", 2, "panel2.hitstobj13", {12}),
        doneWhen(panelStep("", 2, "panel2.hitstobj13", {9}),
                 [](const LevelBase& l) {
                     auto box = l.findClip("panel2.objj");
                     return l.th[10] || (box && box->currentFrame() >= 3);
                 }),
        panelStep("th10", 2, "panel2.objj.thing10"),
        useStep("use10", {10}, at({{"bg1", "hit13"}, {"zoom42", "hitstobj10"}})),
    };
}

} // namespace

const std::vector<HintStep>& level3::hintChain() const {
    static const std::vector<HintStep> chain = makeChain();
    return chain;
}

} // namespace fd
