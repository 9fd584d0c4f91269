// Item use: a tap on a target with an item selected runs the level's matching use rules in
// their order.
#include "engine/LevelBase.h"
#include "engine/SceneClip.h"
#include "platform/Log.h"
#include "platform/Text.h"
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

DisplayObject::Ptr LevelBase::resolveHost(const std::string& path, DisplayObject* from) const {
    auto parts = splitOn(path, '.');
    if (parts.empty()) return nullptr;
    DisplayObject::Ptr cur;
    for (auto* p = from; p && p != this; p = p->parent())
        if (p->name == parts[0]) {
            cur = p->self();
            break;
        }
    if (!cur) return find(path);
    for (size_t i = 1; cur && i < parts.size(); ++i) {
        auto next = cur->getChildByName(parts[i]);
        cur = next ? next : cur->findDescendant(parts[i]);
    }
    return cur;
}

void LevelBase::moveHost(const UseRule& r, DisplayObject* target) {
    auto host = std::dynamic_pointer_cast<MovieClip>(resolveHost(r.host, target));
    if (!host) {
        logError("level " + std::to_string(k_.number) + ": no host '" + r.host + "' for target " +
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

void LevelBase::applyRule(const UseRule& r, DisplayObject* target) {
    auto keep = self();
    if (r.before) r.before(*this);
    if (!r.setFlag.empty()) setFlag(r.setFlag);
    if (!r.host.empty() && r.move != UseRule::Move::None) moveHost(r, target);
    for (auto& h : r.hide)
        if (auto o = find(h)) o->hide();
    if (r.item == UseRule::Item::Remove)
        removeItem(inv_.num);
    else if (r.item == UseRule::Item::Hide)
        if (auto it = item(inv_.num)) it->hide();
    if (r.ad)
        if (auto* sh = shell()) sh->interAdFun();
    if (r.after) r.after(*this);
}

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
        applyRule(r, target.get());
        used = true;
    }
    // A wrong item says so without changing anything.
    if (!used) inv_.shakeItem(n);
    stobjfixed(false);
}

} // namespace fd
