/*
 * Wires a scene clip's children, reads and sets the level's flags and runs timed frame animations.
 * The level is looked up at each call; without one, flags read as unset and requests to the level
 * do nothing. An animation is a Chain: animate starts it, schedule waits for one delay, advance
 * shows a frame, and endChain lets go of the blocker. chain_ holds the chain that owns the clip,
 * so a step whose chain is no longer chain_ stops there.
 */
#include "engine/SceneClip.h"
#include "engine/LevelBase.h"
#include "engine/Pulse.h"
#include "platform/Library.h"
#include "platform/Runtime.h"
#include "platform/Scheduler.h"

#include <algorithm>

#include <memory>

namespace fd {

LevelBase* SceneClip::level() const { return LevelBase::of(this); }

DisplayObject::Ptr SceneClip::placed(const std::string& name) const {
    if (auto c = getChildByName(name)) return c;
    const Symbol* s = symbol();
    if (s &&
        std::none_of(s->items.begin(), s->items.end(), [&](const LibraryItem& i) { return i.name == name; }))
        throw LibraryError(s->file + ": symbol '" + s->name + "': no instance '" + name + "' on any frame");
    return nullptr;
}

void SceneClip::target(const std::string& name) {
    auto t = placed(name);
    if (auto* l = level()) l->wireTarget(t);
}

void SceneClip::pickup(const std::string& name) {
    auto p = placed(name);
    if (auto* l = level()) l->wirePickup(p);
}

void SceneClip::button(const std::string& name, std::function<void()> fn) {
    auto b = placed(name);
    if (!b) return;
    b->setHandCursor(true);
    // Keyed by the clip and the button's name, so wiring again on re-entry keeps one handler.
    b->addEventListener(EventType::Click, HandlerKey::named(this, "button:" + name),
                        [weak = std::weak_ptr<DisplayObject>(weak_from_this()), fn = std::move(fn)](Event&) {
                            // fn often captures the clip itself, so it runs only while the clip is
                            // alive.
                            if (!weak.expired() && fn) fn();
                        });
}

void SceneClip::wayOn(const std::string& name, std::function<void()> fn) {
    button(name, std::move(fn));
    pulseUntilTapped(placed(name));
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
    // There is no early exit, so the last set flag in the list wins: with {a, 2} and {b, 4} both
    // set, the clip shows frame 4.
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
    // Walks up towards the level; a match must be a direct child of the level, so a clip under the
    // level's own panel3 counts, while a panel3 nested deeper does not.
    for (auto* p = parent(); p && p != l; p = p->parent())
        if (p->parent() == l && p->name.rfind("panel", 0) == 0 && LevelBase::numberAfter(p->name, 5) > 0)
            return true;
    return false;
}

// One running timed animation of a clip.
struct SceneClip::Chain {
    Steps s;
    int shown = 0;    // the frame this chain showed last
    size_t step = 0;  // steps run so far
    std::string hold; // its key on the level's panel_stop_mc, empty for none
    std::weak_ptr<DisplayObject> level;
    TimerId timer = 0;
};

void SceneClip::animate(int last, Blocker b, double stepMs, std::function<void()> done) {
    animate(Steps{.last = last, .delays = {stepMs}, .blocker = b, .done = std::move(done)});
}

void SceneClip::animate(Steps s) {
    // A chain started from a frame that an older chain showed takes the clip over.
    if (chain_) endChain(chain_, true);
    LevelBase* l = level();
    bool blocker = s.blocker == Blocker::On || (s.blocker == Blocker::Auto && !insidePanel());
    auto c = std::make_shared<Chain>();
    c->s = std::move(s);
    if (c->s.delays.empty()) c->s.delays = {300};
    c->shown = currentFrame();
    // The level outlives the scene; the chain lets go of its blocker even when the player
    // has left the scene meanwhile.
    if (l) c->level = l->weak_from_this();
    if (blocker && l) c->hold = l->panelStop().hold();
    chain_ = c;
    schedule(c);
}

void SceneClip::schedule(const std::shared_ptr<Chain>& c) {
    const auto& d = c->s.delays;
    // step is the count of steps already run, and the last delay repeats: {300, 1500} waits 300,
    // 1500, 1500 and so on.
    double ms = d[std::min(c->step, d.size() - 1)];
    c->timer = after(ms, [this, c] {
        // The timer has fired, so its id is dropped before endChain could try to cancel it.
        c->timer = 0;
        if (chain_ == c && advance(c)) schedule(c);
    });
}

void SceneClip::endChain(const std::shared_ptr<Chain>& c, bool cancel) {
    if (cancel && c->timer) Runtime::get().scheduler().clear(c->timer);
    c->timer = 0;
    if (!c->hold.empty())
        if (auto lv = std::dynamic_pointer_cast<LevelBase>(c->level.lock())) lv->panelStop().release(c->hold);
    c->hold.clear();
    // animate passes chain_ itself as c, so this reset has to come last: afterwards c may be
    // empty.
    if (chain_ == c) chain_.reset();
}

bool SceneClip::advance(const std::shared_ptr<Chain>& c) {
    ++c->step;
    int last = c->s.last;
    if (c->shown >= last && currentFrame() == last && c->s.trailing) {
        // The trailing step: the blocker goes, then the step (a scene move) runs.
        auto trailing = c->s.trailing;
        endChain(c, false);
        trailing();
        return false;
    }
    // A tap or level code that moved the clip meanwhile owns it now: stepping on would pull
    // it back to an older frame.
    if (currentFrame() != c->shown) {
        endChain(c, false);
        return false;
    }
    // For example, animate(4) from frame 2 shows 3 on the first step and lands here on the second,
    // as 3 + 1 reaches 4. A last at or below the current frame lands here on the first step.
    if (currentFrame() + 1 >= last) {
        c->shown = last;
        bool more = bool(c->s.trailing);
        // Without a trailing step the chain ends before the final frame shows, so the blocker is
        // already released and a chain started by that frame's script or by done is left alone.
        if (!more) endChain(c, false);
        gotoAndStop(last);
        if (c->s.done) c->s.done();
        return more && chain_ == c;
    }
    gotoAndStop(++c->shown);
    return chain_ == c;
}

bool SceneClip::animating() const { return chain_ != nullptr; }

void SceneClip::finishAnimation() {
    auto c = chain_;
    if (!c) return;
    if (c->timer) Runtime::get().scheduler().clear(c->timer);
    c->timer = 0;
    // advance does the work of each pending timer without its wait; a chain started by one of the
    // frames replaces chain_ and ends the loop.
    while (chain_ == c && advance(c)) {
    }
}

void SceneClip::once(const std::string& flagName, int playFrom, int lastFrame) {
    if (!flag(flagName)) {
        // Set before playing, so a fresh entry in the middle of the animation shows the last frame
        // instead of playing again.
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
