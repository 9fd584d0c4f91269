// The hourglass of the game screen: a level that holds input for an animation longer than a
// second shows that the game is busy, not stuck. Every level's input covers are InputBlocker
// clips; each tells the shell when it shows or hides, and the level says whether that is a
// hold for an animation.
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "shell/LevelAids.h"
#include "shell/Mainclass.h"

namespace fd {

namespace {

constexpr double SHOW_AFTER_MS = 1000;

class InputCover : public MovieClip {
  protected:
    void onVisibleChanged() override { tell(); }
    void onAddedToStage() override { tell(); }
    void onRemovedFromStage() override { tell(); }

  private:
    void tell() {
        if (auto* m = findAncestor<Mainclass>()) m->inputCoverChanged();
    }
};

} // namespace

FD_REGISTER_CLASS("InputBlocker", InputCover);

void Mainclass::inputCoverChanged() {
    auto* level = bgClip && levelOwner_ ? dynamic_cast<LevelAids*>(bgClip.get()) : nullptr;
    if (!level || !level->inputHeld()) return hideHourglass();
    if (holdTimer_) return;
    auto glass = getChildByName("hourglass_mc");
    if (!glass || glass->visible()) return;
    holdTimer_ = Runtime::get().scheduler().setTimeout(levelOwner_, SHOW_AFTER_MS, [this] {
        holdTimer_ = 0;
        auto* l = bgClip ? dynamic_cast<LevelAids*>(bgClip.get()) : nullptr;
        if (!l || !l->inputHeld()) return;
        if (auto g = getChildByName("hourglass_mc")) {
            g->mouseEnabled = g->mouseChildren = false;
            g->show();
        }
    });
}

void Mainclass::hideHourglass() {
    if (holdTimer_) Runtime::get().scheduler().clear(holdTimer_);
    holdTimer_ = 0;
    if (auto g = getChildByName("hourglass_mc")) g->hide();
}

} // namespace fd
