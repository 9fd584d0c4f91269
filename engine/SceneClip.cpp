#include "engine/SceneClip.h"
#include "engine/LevelBase.h"

#include <memory>

namespace fd {

LevelBase* SceneClip::level() const { return LevelBase::of(this); }

void SceneClip::target(const std::string& name) {
    if (auto* l = level()) l->wireTarget(getChildByName(name));
}

void SceneClip::pickup(const std::string& name) {
    if (auto* l = level()) l->wirePickup(getChildByName(name));
}

void SceneClip::button(const std::string& name, std::function<void()> fn) {
    auto b = getChildByName(name);
    if (!b) return;
    b->setHandCursor(true);
    // Keyed by the clip and the button's name, so wiring again on re-entry keeps one handler.
    b->addEventListener(EventType::Click, HandlerKey::named(this, "button:" + name),
                        [weak = std::weak_ptr<DisplayObject>(weak_from_this()), fn = std::move(fn)](Event&) {
                            if (!weak.expired() && fn) fn();
                        });
}

void SceneClip::sceneButton(const std::string& name, const std::string& label, std::function<bool()> when) {
    button(name, [this, label, when] {
        if (when && !when()) return;
        showScene(label);
    });
}

void SceneClip::opener(const std::string& name, const std::string& flagName) {
    button(name, [this, flagName] {
        if (!flagName.empty()) setFlag(flagName);
        nextFrame();
    });
}

bool SceneClip::restore(std::initializer_list<std::pair<std::string, int>> stages) {
    int frame = 0;
    for (auto& [f, fr] : stages)
        if (flag(f)) frame = fr;
    if (frame == 0) return false;
    gotoAndStop(frame);
    return true;
}

bool SceneClip::flag(const std::string& name) const {
    auto* l = level();
    return l && l->isSet(name);
}

void SceneClip::setFlag(const std::string& name, bool v) {
    if (auto* l = level()) l->setFlag(name, v);
}

bool SceneClip::insidePanel() const {
    auto* l = level();
    for (auto* p = parent(); p && p != l; p = p->parent())
        if (p->parent() == l && p->name.rfind("panel", 0) == 0 && LevelBase::numberAfter(p->name, 5) > 0)
            return true;
    return false;
}

void SceneClip::animate(int last, Blocker b, double stepMs, std::function<void()> done) {
    LevelBase* l = level();
    bool blocker = b == Blocker::On || (b == Blocker::Auto && !insidePanel());
    // The level outlives the scene; its blocker is hidden by the last step even when the
    // player has left the scene meanwhile.
    std::weak_ptr<DisplayObject> lw = l ? l->weak_from_this() : std::weak_ptr<DisplayObject>();
    std::string key = blocker && l ? l->panelStop().hold() : std::string();
    auto step = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weakStep = step;
    auto hideBlocker = [key, lw] {
        if (!key.empty())
            if (auto lv = std::dynamic_pointer_cast<LevelBase>(lw.lock())) lv->panelStop().release(key);
    };
    int shown = currentFrame();
    *step = [this, last, stepMs, done, weakStep, hideBlocker, shown]() mutable {
        // A use rule or a tap that moved the clip meanwhile owns it now: stepping on would
        // pull it back to an older frame.
        if (currentFrame() != shown) {
            hideBlocker();
            return;
        }
        if (currentFrame() + 1 >= last) {
            hideBlocker();
            gotoAndStop(last);
            if (done) done();
            return;
        }
        gotoAndStop(++shown);
        if (auto next = weakStep.lock()) after(stepMs, [next] { (*next)(); });
    };
    after(stepMs, [step] { (*step)(); });
}

void SceneClip::once(const std::string& flagName, int playFrom, int lastFrame) {
    if (!flag(flagName)) {
        setFlag(flagName);
        gotoAndPlay(playFrom);
    } else {
        gotoAndStop(lastFrame);
    }
}

void SceneClip::mirror(int itemNumber, const std::string& part, int frame) {
    if (auto* l = level())
        if (auto p = l->itemPart(itemNumber, part)) p->gotoAndStop(frame);
}

void SceneClip::hideBack() {
    if (auto* l = level())
        if (auto b = l->back_btn()) b->hide();
}

void SceneClip::showBack() {
    if (auto* l = level())
        if (auto b = l->back_btn()) b->show();
}

void SceneClip::showScene(const std::string& label) {
    if (auto* l = level()) l->showScene(label);
}

void SceneClip::exitLevel() {
    if (auto* l = level()) l->exitHandOff();
}

} // namespace fd
