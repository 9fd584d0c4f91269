// The level's scenes: hotspots into close-ups, the back button, and the main view's entry
// with its startGame step.
#include "engine/LevelBase.h"
#include "platform/Log.h"
#include "platform/Stage.h"
#include "shell/NameCheck.h"
#include "shell/contract.h"

namespace fd {

void LevelBase::showScene(const std::string& label) {
    requireLabel(*this, label);
    gotoAndStop(label);
}

void LevelBase::currentbg(const std::string& label) {
    if (auto b = back_btn()) b->setVisible(label != "bg1");
}

// The number in the hotspot's name picks the scene: hit3 gives 3 and opens bg1array[3]. Numbers
// outside 1 to size - 1 and empty entries do nothing, so entry 0 is never used.
void LevelBase::hitfun(Event& e) {
    if (!e.currentTarget) return;
    int n = numberAfter(e.currentTarget->name, 3);
    if (n >= 1 && n < int(bg1array.size()) && !bg1array[size_t(n)].empty()) showScene(bg1array[size_t(n)]);
}

void LevelBase::backfun(Event&) {
    if (k_.extraBack) k_.extraBack(*this);
    if (auto b = back_btn()) b->setAlpha(1);
    if (backarray.empty()) return;
    lastLeft_ = currentLabel();
    std::string label = backarray.back();
    // Popped before the move, because the scene being entered pushes its own parent in sceneEntry
    // and a later pop could take that one instead.
    backarray.pop_back();
    showScene(label);
}

LevelAids::BackKey LevelBase::backKey() {
    auto* st = stage();
    auto shown = [](const DisplayObject::Ptr& o) { return o && o->shownOnStage(); };
    // An ending, a running animation or a cover (level 5's loss) holds the key too.
    if (!st || exitStarted_ || shown(stop_mc())) return BackKey::Taken;
    if (int k = openPanelNumber()) {
        // The open panel's own hold is expected here; a hold under another key, such as a running
        // animation's, keeps the close button from being tapped.
        if (panelStop_.heldBesides("panel")) return BackKey::Taken;
        if (auto p = panel(k))
            if (auto c = p->getChildByName("close" + std::to_string(k))) st->tapIfReachable(*c);
        return BackKey::Taken;
    }
    if (panelStop_.held()) return BackKey::Taken;
    if (auto b = back_btn(); b && st->tapIfReachable(*b)) return BackKey::Taken;
    // Only the main view, with nothing open or held, lets the key quit; a scene whose back button
    // cannot be tapped swallows it.
    return sceneLabel() == "bg1" ? BackKey::Quit : BackKey::Taken;
}

bool LevelBase::inputHeld() const {
    auto s = stop_mc();
    // A hold by the panel alone does not count as held input; once the exit has started the answer
    // is false whatever is covered.
    return !exitStarted_ && ((s && s->visible()) || panelStop_.heldBesides("panel"));
}

void LevelBase::mainViewEntry() {
    inv_.ensureItems();
    stop();
    currentbg("bg1");
    after(10, [this] { startGame(); });
    if (auto b = back_btn()) b->on(EventType::PointerDown, this, &LevelBase::backfun);
    if (auto n = next_inv()) n->on(EventType::PointerDown, this, &LevelBase::movenext_inv);
    if (auto p = prev_inv()) p->on(EventType::PointerDown, this, &LevelBase::moveprev_inv);
    wireHotspots(1, k_.mainHotspots);
}

void LevelBase::sceneEntry(const std::string& parent) {
    inv_.ensureItems();
    stop();
    currentbg(currentLabel());
    // One parent per entry, to match the one that backfun pops: entering with parent bg1 makes the
    // next back tap show bg1.
    backarray.push_back(parent);
}

void LevelBase::wireHotspots(int from, int to) {
    for (int i = from; i <= to; ++i) {
        auto h = getChildByName("hit" + std::to_string(i));
        if (!h) continue;
        h->mouseEnabled = true;
        h->mouseChildren = true;
        h->setHandCursor(true);
        h->on(EventType::PointerDown, this, &LevelBase::hitfun);
    }
}

void LevelBase::startGame() {
    // The blockers show what still holds them: a panel may be open on arrival.
    panelStop_.apply();
    if (auto s = stop_mc()) s->hide();
    opHide_.apply();
    auto* sh = shell();
    if (k_.extraStart) k_.extraStart(*this);
    // Everything below runs only while gamestart is unset; later entries of the main view stop
    // here, so the selection, inventory and level time are not started over.
    if (gamestart) return;
    panels_.stopfly();
    if (sh)
        sh->startTimeCount(k_.number);
    else
        logError("level " + std::to_string(k_.number) + " has no shell: the level time does not run");
    for (auto c : {nhit(), phit()})
        if (c) c->show();
    for (auto a : {prev_inv(), next_inv()})
        if (a) a->setAlpha(0.58);
    gamestart = true;
    inv_.clearSelection();
    inv_.reset();
    for (int n = 1; n <= k_.itemCount; ++n)
        if (auto it = item(n)) {
            it->setHandCursor(true);
            it->tabEnabled = false;
            it->on(EventType::PointerDown, this, &LevelBase::selectfun);
        }
}

} // namespace fd
