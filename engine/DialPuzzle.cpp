/*
 * Runs a dial puzzle from its Config, with the dial clips' current frames as the only record of
 * where the dials stand. The first frame's script either poses a solved puzzle or schedules
 * wire(); from then on pointer presses go through press(), which tests the whole row and calls
 * solve(). Once solving_ is set nothing clears it, so a puzzle object is solved at most once.
 */
#include "engine/DialPuzzle.h"
#include "engine/LevelBase.h"
#include "platform/Log.h"
#include "shell/contract.h"

#include <algorithm>

namespace fd {

void DialPuzzle::created() {
    addFrameScript(1, [this] {
        stop();
        auto* l = level();
        if (l && !c_.flag.empty() && l->isSet(c_.flag)) {
            // Solved before: the dials show the solution and stay still.
            for (size_t i = 0; i < c_.dials.size(); ++i)
                if (auto d = dial(i)) d->gotoAndStop(c_.dials[i].solution);
            return;
        }
        after(c_.wireMs, [this] { wire(); });
    });
}

MovieClip::Ptr DialPuzzle::dial(size_t i) const {
    return i < c_.dials.size() ? child<MovieClip>(c_.dials[i].name) : nullptr;
}

void DialPuzzle::wire() {
    // press() is public and can solve the puzzle before the wiring delay is over; wiring then
    // would make the finished dials take presses again.
    if (solving_) return;
    for (size_t i = 0; i < c_.dials.size(); ++i) {
        auto d = dial(i);
        if (!d) {
            logError("dial puzzle '" + name + "' has no dial '" + c_.dials[i].name + "'");
            continue;
        }
        d->setHandCursor(true);
        // The key is built from the dial's name, and unwire() must build the same one to find this
        // listener.
        d->addEventListener(EventType::PointerDown, HandlerKey::named(this, "dial:" + c_.dials[i].name),
                            [this, i](Event&) { press(i); });
    }
}

void DialPuzzle::unwire() {
    for (size_t i = 0; i < c_.dials.size(); ++i)
        if (auto d = dial(i)) {
            d->setHandCursor(false);
            d->removeEventListener(EventType::PointerDown,
                                   HandlerKey::named(this, "dial:" + c_.dials[i].name));
        }
}

void DialPuzzle::press(size_t i) {
    auto d = dial(i);
    if (!d || solving_) return;
    int frames = std::max(1, c_.dials[i].frames);
    // With 3 frames, frame 2 goes to 2 % 3 + 1 = 3 and frame 3 goes to 3 % 3 + 1 = 1. The minimum
    // of 1 above keeps the remainder from dividing by zero.
    d->gotoAndStop(d->currentFrame() % frames + 1);
    auto* l = level();
    if (onSolution() && l && (!c_.condition || c_.condition(*l))) solve();
}

// A dial whose clip is missing counts as off its solution, so the puzzle cannot be solved without
// it.
bool DialPuzzle::onSolution() const {
    for (size_t i = 0; i < c_.dials.size(); ++i) {
        auto d = dial(i);
        if (!d || d->currentFrame() != c_.dials[i].solution) return false;
    }
    return true;
}

MovieClip::Ptr DialPuzzle::dialToTurn() const {
    auto* l = level();
    if (solving_ || (l && !c_.flag.empty() && l->isSet(c_.flag))) return nullptr;
    for (size_t i = 0; i < c_.dials.size(); ++i)
        if (auto d = dial(i); d && d->currentFrame() != c_.dials[i].solution) return d;
    return dial(0);
}

void DialPuzzle::solve() {
    // Set before anything else, so that presses during the delay change nothing, even those made
    // through press().
    solving_ = true;
    unwire();
    auto* l = level();
    if (!l) return;
    if (c_.ad)
        if (auto* sh = l->shell()) sh->interAdFun();
    // The level outlives the puzzle's scene: the solution holds even when the player has left
    // the scene in these 300 ms; the puzzle is kept alive by its own step.
    std::weak_ptr<DisplayObject> lw = l->weak_from_this();
    after(c_.solveMs, [this, lw] {
        auto lv = std::dynamic_pointer_cast<LevelBase>(lw.lock());
        if (!lv) return;
        // The flag comes before the level's part, so code run by `solved` already finds the puzzle
        // marked as solved.
        if (!c_.flag.empty()) lv->setFlag(c_.flag);
        if (c_.solved) c_.solved(*lv);
        // Asked only after `solved` has run, because that call may itself take the puzzle off the
        // display.
        bool onDisplay = onStage() && lv->contains(this);
        if (onDisplay && c_.move) c_.move(*this);
    });
}

void DialPuzzle::sibling(const std::string& clipName, int f) {
    auto* p = parent();
    if (auto c = p ? std::dynamic_pointer_cast<MovieClip>(p->getChildByName(clipName)) : nullptr)
        c->gotoAndStop(f);
    else
        logError("dial puzzle '" + name + "' finds no clip '" + clipName + "' beside it");
}

} // namespace fd
