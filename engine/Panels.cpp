// Close-up panels of container items: flying in and out, the close rule and the dismissal of
// endings.
#include "engine/LevelBase.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Tweens.h"
#include "shell/contract.h"

namespace fd {

namespace {
constexpr double PANEL_IN_X = -430, PANEL_IN_Y = -699, PANEL_OPEN_X = 578, PANEL_OPEN_Y = 213;
constexpr double PANEL_OUT_X = 1900, PANEL_OUT_Y = -587, PANEL_FLY_S = 0.7;
} // namespace

void LevelBase::openPanel(int k, int n) {
    auto p = panel(k);
    if (!p) {
        logError("level " + std::to_string(k_.number) + " has no panel" + std::to_string(k));
        return;
    }
    opHide_.hold("panel");
    panelStop_.hold("panel");
    inv_.clearSelection();
    panelvar1 = true;
    openPanel_ = k;
    openPanelItem_ = n;
    if (auto it = item(n)) it->hide();
    p->show();
    p->mouseEnabled = p->mouseChildren = true;
    p->setPosition(PANEL_IN_X, PANEL_IN_Y);
    flyPanel(p, PANEL_OPEN_X, PANEL_OPEN_Y);
    if (auto c = p->getChildByName("close" + std::to_string(k))) {
        c->setHandCursor(true);
        c->on(EventType::Click, this, &LevelBase::closefun);
    }
}

void LevelBase::closefun(Event& e) {
    if (!e.currentTarget) return;
    closePanel(numberAfter(e.currentTarget->name, 5));
}

// The panel's fly plays while it moves, and stops with the move.
void LevelBase::flyPanel(const MovieClip::Ptr& p, double x, double y) {
    if (auto fly = p->child<MovieClip>("fly")) fly->gotoAndPlay(2);
    TweenOptions opt;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    opt.onComplete = [this, weak] {
        if (!weak.expired()) stopfly();
    };
    Runtime::get().tweens().to(p, PANEL_FLY_S, {.x = x, .y = y}, std::move(opt));
}

void LevelBase::stopfly() {
    for (int k = 1; k <= std::max(k_.panelCount, 8); ++k)
        if (auto p = panel(k))
            if (auto fly = p->child<MovieClip>("fly")) fly->gotoAndStop(1);
}

void LevelBase::flyOut(int k) {
    auto p = panel(k);
    if (!p) return;
    // On its way out the panel passes over the inventory strip: it lets taps through from now
    // on, until it is opened again.
    p->mouseEnabled = p->mouseChildren = false;
    flyPanel(p, PANEL_OUT_X, PANEL_OUT_Y);
}

void LevelBase::dismissPanel(int k) {
    if (k == 0 || k != openPanel_) return;
    flyOut(k);
    inv_.clearSelection();
    panelStop_.release("panel");
    // An ending keeps the options button covered once its panel is put away.
    opHide_.transfer("panel", "ending");
    panelvar1 = false;
    openPanel_ = 0;
    openPanelItem_ = 0;
}

void LevelBase::closePanel(int k) {
    // A second tap while the panel flies out, or a tap on a panel that is not the open
    // one, must not hide the blocker of another panel or bring its item back twice.
    if (k == 0 || k != openPanel_) return;
    int n = openPanelItem_;
    const ContainerRule* c = k_.container(n);
    if (c && c->closing) c->closing(*this);
    opHide_.release("panel");
    dismissPanel(k);
    if (c) {
        if (c->leaveWhen.empty() || !allSet(c->leaveWhen)) {
            // Only an item still in its slot comes back: one removed while its panel was open
            // (a puzzle's completion) stays out.
            if (auto it = item(n); it && inv_.holdsItem(n)) {
                it->show();
                it->setGlow(std::nullopt);
            }
        } else if (c->guard.empty() || !isSet(c->guard)) {
            if (!c->guard.empty()) setFlag(c->guard);
            removeItem(n);
        }
        if (c->closed) c->closed(*this);
    }
    inv_.fillnull();
}

} // namespace fd
