// The in-game hint and the other aids for a first-time player: the level's winning chain
// tells the next step; the hint points at the next thing to tap on the way to it.
#include "engine/Hints.h"
#include "engine/DialPuzzle.h"
#include "engine/LevelBase.h"
#include "platform/Text.h"

#include <algorithm>

namespace fd {

HintStep pickStep(std::string done, HintWay way) {
    HintStep s;
    s.done = std::move(done);
    s.way = std::move(way);
    return s;
}

HintStep useStep(std::string done, std::vector<int> items, HintWay way) {
    HintStep s = pickStep(std::move(done), std::move(way));
    s.items = std::move(items);
    return s;
}

HintStep panelStep(std::string done, int panel, std::string inPanel, std::vector<int> items) {
    HintStep s;
    s.done = std::move(done);
    s.panel = panel;
    s.inPanel = std::move(inPanel);
    s.items = std::move(items);
    return s;
}

HintStep doneWhen(HintStep s, Condition c) {
    s.doneWhen = std::move(c);
    return s;
}

const std::vector<HintStep>& LevelBase::hintChain() const {
    static const std::vector<HintStep> none;
    return none;
}

bool LevelBase::hasProgress() const { return th.any() || use.any() || g.any() || gg.any(); }

namespace {

bool stepDone(const LevelBase& l, const HintStep& s) { return s.doneWhen ? s.doneWhen(l) : l.isSet(s.done); }

// The thing to tap for one entry of a step: the first alternative on display; before the
// first one (the target), the item it takes, unless that is held already.
DisplayObject::Ptr hintTap(const LevelBase& l, const HintStep& step, const std::string& taps) {
    const Inventory& inv = l.inventory();
    auto alternatives = splitOn(taps, '|');
    for (size_t i = 0; i < alternatives.size(); ++i) {
        auto o = l.find(alternatives[i]);
        if (!o || !o->shownOnStage()) continue;
        if (i == 0 && !step.items.empty() &&
            std::find(step.items.begin(), step.items.end(), inv.dummy ? inv.num : 0) == step.items.end()) {
            for (int n : step.items)
                if (auto held = inv.itemOrItsPage(n)) return held;
        }
        if (auto dials = std::dynamic_pointer_cast<DialPuzzle>(o)) return dials->dialToTurn();
        return o;
    }
    return nullptr;
}

} // namespace

size_t nextHintStep(const LevelBase& l) {
    const auto& chain = l.hintChain();
    size_t i = 0;
    while (i < chain.size() && stepDone(l, chain[i]))
        ++i;
    return i;
}

DisplayObject::Ptr hintTarget(const LevelBase& l) {
    const auto& chain = l.hintChain();
    size_t i = nextHintStep(l);
    if (i >= chain.size()) return nullptr;
    const HintStep* step = &chain[i];
    // Input is blocked while the level plays something out: the next thing comes after.
    if (auto cover = l.stop_mc(); cover && cover->shownOnStage()) return nullptr;
    // Another close-up is in the way: close it first.
    int open = l.openPanelNumber();
    if (open && open != step->panel)
        if (auto p = l.panel(open)) return p->findDescendant("close" + std::to_string(open));
    if (step->panel) {
        if (open == step->panel) return hintTap(l, *step, step->inPanel);
        auto* c = l.constants().containerOfPanel(step->panel);
        return c ? l.inventory().itemOrItsPage(c->item) : nullptr;
    }
    const std::string here = l.sceneLabel();
    static const HintStep onTheWay; // what leads on takes no item
    for (size_t i = 0; i < step->way.size(); ++i)
        if (step->way[i].first == here)
            return hintTap(l, i + 1 == step->way.size() ? *step : onTheWay, step->way[i].second);
    // Off the way: back toward the main view, where every way starts.
    return l.back_btn();
}

HintGlow::Cue hintCue(const LevelBase& l, const DisplayObject::Ptr& t) {
    if (!t) return HintGlow::Cue::None;
    if (t == l.back_btn()) return HintGlow::Cue::Back;
    const std::string& left = l.lastLeft();
    if (left.empty()) return HintGlow::Cue::None;
    const std::string here = l.sceneLabel();
    // A hotspot of the main view into it.
    if (here == "bg1" && t->name.rfind("hit", 0) == 0) {
        int n = LevelBase::numberAfter(t->name, 3);
        if (n >= 1 && n < int(l.bg1array.size()) && l.bg1array[size_t(n)] == left) return HintGlow::Cue::Tap;
    }
    // A way on of the next step into it.
    const auto& chain = l.hintChain();
    size_t i = nextHintStep(l);
    if (i >= chain.size()) return HintGlow::Cue::None;
    const auto& way = chain[i].way;
    for (size_t k = 0; k + 1 < way.size(); ++k)
        if (way[k].first == here && way[k + 1].first == left)
            for (const auto& name : splitOn(way[k].second, '|'))
                if (l.find(name) == t) return HintGlow::Cue::Tap;
    return HintGlow::Cue::None;
}

DisplayObject::Ptr LevelBase::hintTarget() const { return fd::hintTarget(*this); }

void LevelBase::showHint() {
    if (!exitStarted_) hints_.start();
}

void LevelBase::hintTapped(Event&) {
    after(0, [this] {
        if (exitStarted_)
            hints_.end();
        else
            hints_.follow();
    });
}

} // namespace fd
