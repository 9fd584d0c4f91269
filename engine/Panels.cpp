// Close-up panels of container items: flying in and out, the close rule and the dismissal of
// endings.
#include "engine/Panels.h"
#include "engine/LevelBase.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Tweens.h"
#include "shell/contract.h"

#include <algorithm>

namespace fd {

namespace {
constexpr double PANEL_IN_X = -430, PANEL_IN_Y = -699, PANEL_OPEN_X = 578, PANEL_OPEN_Y = 213;
constexpr double PANEL_OUT_X = 1900, PANEL_OUT_Y = -587, PANEL_FLY_S = 0.7;
} // namespace

MovieClip::Ptr Panels::panel(int k) const { return l_.clip.child<MovieClip>("panel" + std::to_string(k)); }

void Panels::open(int k, int n) {
    auto p = panel(k);
    if (!p) {
        logError("level " + std::to_string(l_.k.number) + " has no panel" + std::to_string(k));
        return;
    }
    l_.opHide.hold("panel");
    l_.panelStop.hold("panel");
    l_.inventory.clearSelection();
    l_.panelvar1 = true;
    open_ = k;
    openItem_ = n;
    if (auto it = l_.inventory.item(n)) it->hide();
    p->show();
    p->mouseEnabled = p->mouseChildren = true;
    p->setPosition(PANEL_IN_X, PANEL_IN_Y);
    fly(p, PANEL_OPEN_X, PANEL_OPEN_Y);
    if (auto c = p->getChildByName("close" + std::to_string(k))) {
        c->setHandCursor(true);
        l_.wireClose(*c);
    }
}

// The panel's fly plays while it moves, and stops with the move.
void Panels::fly(const MovieClip::Ptr& p, double x, double y) {
    if (auto fly = p->child<MovieClip>("fly")) fly->gotoAndPlay(2);
    TweenOptions opt;
    std::weak_ptr<DisplayObject> weak = l_.clip.weak_from_this();
    opt.onComplete = [this, weak] {
        if (!weak.expired()) stopfly();
    };
    Runtime::get().tweens().to(p, PANEL_FLY_S, {.x = x, .y = y}, std::move(opt));
}

void Panels::stopfly() {
    for (int k = 1; k <= std::max(l_.k.panelCount, 8); ++k)
        if (auto p = panel(k))
            if (auto fly = p->child<MovieClip>("fly")) fly->gotoAndStop(1);
}

void Panels::flyOut(int k) {
    auto p = panel(k);
    if (!p) return;
    // On its way out the panel passes over the inventory strip: it lets taps through from now
    // on, until it is opened again.
    p->mouseEnabled = p->mouseChildren = false;
    fly(p, PANEL_OUT_X, PANEL_OUT_Y);
}

void Panels::dismiss(int k) {
    if (k == 0 || k != open_) return;
    flyOut(k);
    l_.inventory.clearSelection();
    l_.panelStop.release("panel");
    // An ending keeps the options button covered once its panel is put away.
    l_.opHide.transfer("panel", "ending");
    l_.panelvar1 = false;
    open_ = 0;
    openItem_ = 0;
}

void Panels::close(int k) {
    // A second tap while the panel flies out, or a tap on a panel that is not the open
    // one, must not hide the blocker of another panel or bring its item back twice.
    if (k == 0 || k != open_) return;
    int n = openItem_;
    const ContainerRule* c = l_.k.container(n);
    if (c && c->closing) l_.content(c->closing);
    l_.opHide.release("panel");
    dismiss(k);
    if (c) {
        auto allSet = [this](const std::vector<std::string>& names) {
            return std::all_of(names.begin(), names.end(),
                               [this](const std::string& f) { return l_.flags.at(f); });
        };
        if (c->leaveWhen.empty() || !allSet(c->leaveWhen)) {
            // Only an item still in its slot comes back: one removed while its panel was open
            // (a puzzle's completion) stays out.
            if (auto it = l_.inventory.item(n); it && l_.inventory.holdsItem(n)) {
                it->show();
                it->setGlow(std::nullopt);
            }
        } else if (c->guard.empty() || !l_.flags.at(c->guard)) {
            if (!c->guard.empty()) l_.flags.at(c->guard) = true;
            l_.inventory.removeItem(n);
        }
        if (c->closed) l_.content(c->closed);
    }
    l_.inventory.fillnull();
}

// --- the level's handler and names for its panels

void LevelBase::closefun(Event& e) {
    if (!e.currentTarget) return;
    closePanel(numberAfter(e.currentTarget->name, 5));
}

} // namespace fd
