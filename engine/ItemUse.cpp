// Item use: a tap on a target with an item selected runs the level's matching use rules in
// their order.
#include "engine/LevelBase.h"
#include "engine/SceneClip.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "shell/TapFeedback.h"
#include "shell/contract.h"

#include <algorithm>

namespace fd {

const std::vector<UseRule>& LevelBase::useRules() const {
    static const std::vector<UseRule> none;
    return none;
}

void LevelBase::wireTarget(const DisplayObject::Ptr& target) {
    if (!target) return;
    target->setHandCursor(true);
    target->on(EventType::PointerDown, this, &LevelBase::hitobject);
}

namespace {

DisplayObject::Ptr resolveHost(const LevelBase& l, const std::string& path, DisplayObject* from) {
    auto parts = splitOn(path, '.');
    if (parts.empty()) return nullptr;
    DisplayObject::Ptr cur;
    for (auto* p = from; p && p != &l; p = p->parent())
        if (p->name == parts[0]) {
            cur = p->self();
            break;
        }
    if (!cur) return l.find(path);
    for (size_t i = 1; cur && i < parts.size(); ++i) {
        auto next = cur->getChildByName(parts[i]);
        cur = next ? next : cur->findDescendant(parts[i]);
    }
    return cur;
}

void moveHost(const LevelBase& l, const UseRule& r, DisplayObject* target) {
    auto host = std::dynamic_pointer_cast<MovieClip>(resolveHost(l, r.host, target));
    if (!host) {
        logError("level " + std::to_string(l.levelNumber()) + ": no host '" + r.host + "' for target " +
                 std::to_string(r.target));
        return;
    }
    // A move never cuts the host's own chain short: the chain ends first, so "its next frame"
    // counts from the frame the chain was heading for and no item is spent on a lost frame.
    if (auto sc = std::dynamic_pointer_cast<SceneClip>(host); sc && sc->animating()) sc->finishAnimation();
    if (r.move == UseRule::Move::ToFrame)
        host->gotoAndStop(r.frame);
    else if (r.move == UseRule::Move::NextFrame)
        host->nextFrame();
    else
        host->gotoAndPlay(r.frame);
}

void applyRule(LevelBase& l, const UseRule& r, DisplayObject* target) {
    auto keep = l.self();
    if (r.before) r.before(l);
    if (!r.setFlag.empty()) l.setFlag(r.setFlag);
    if (!r.host.empty() && r.move != UseRule::Move::None) moveHost(l, r, target);
    for (auto& h : r.hide)
        if (auto o = l.find(h)) o->hide();
    int n = l.inventory().num;
    if (r.item == UseRule::Item::Remove)
        l.inventory().freeObject();
    else if (r.item == UseRule::Item::Hide)
        if (auto it = l.item(n)) it->hide();
    if (r.ad)
        if (auto* sh = l.shell()) sh->interAdFun();
    if (r.after) r.after(l);
}

} // namespace

void LevelBase::hitobject(Event& e) {
    if (!e.currentTarget) return;
    auto target = e.currentTarget->self();
    int t = numberAfter(target->name, 8);
    if (!inv_.dummy) {
        hitWithoutSelection(t, target.get());
        return;
    }
    int n = inv_.num;
    bool used = false;
    for (auto& r : useRules()) {
        if (r.target != t || std::find(r.items.begin(), r.items.end(), n) == r.items.end()) continue;
        if (r.when && !r.when(*this)) continue;
        applyRule(*this, r, target.get());
        used = true;
    }
    // A wrong item says so without changing anything; a use that worked says so too.
    if (!used)
        inv_.shakeItem(n);
    else
        TapFeedback::accept(*this);
    stobjfixed(false);
}

} // namespace fd
