// The level's completion: the exit hand-off to the shell.
#include "engine/LevelBase.h"
#include "platform/Log.h"
#include "shell/contract.h"

namespace fd {

void LevelBase::tweeningFunc() {
    auto* sh = shell();
    if (!sh) {
        logError("level " + std::to_string(k_.number) + " has no shell to hand over to");
        return;
    }
    sh->stopTimeCount(k_.number);
    sh->leaveLevelAfter(this, 500, k_.completionScreen);
}

void LevelBase::exitHandOff() {
    // Started once: a second start would score and record the level twice.
    if (exitStarted_) return;
    exitStarted_ = true;
    if (auto* sh = shell())
        if (auto o = sh->options()) o->hide();
    after(k_.exitDelayMs, [this] {
        tweeningFunc();
        if (auto* sh = shell()) {
            sh->scoreFunc(k_.number);
            if (k_.callsIncFunc) sh->incFunc();
        }
    });
}

} // namespace fd
