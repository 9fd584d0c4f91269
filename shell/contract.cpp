/*
 * Keeps the current shell findable and runs its delayed exits, sounds and one-second level counts.
 * The constructor enters the object as the fallback for lookups from objects whose root is no
 * shell. The timers belong to the shell's owner, not to the level that asks.
 */
#include "shell/contract.h"
#include "platform/Runtime.h"
#include "platform/Services.h"

namespace fd {

namespace {
ShellContract* g_shell = nullptr;
}

ShellContract::ShellContract() { g_shell = this; }
ShellContract::~ShellContract() {
    // A shell made later may hold the slot already; the older one's end must leave it there.
    if (g_shell == this) g_shell = nullptr;
}

ShellContract* ShellContract::instance() { return g_shell; }

ShellContract* ShellContract::of(const DisplayObject* obj) {
    if (obj)
        if (auto* s = dynamic_cast<ShellContract*>(obj->root())) return s;
    return g_shell;
}

void ShellContract::leaveLevelAfter(const DisplayObject* level, double ms, const std::string& label) {
    // Held weakly: a level dropped meanwhile must neither be kept alive nor be mistaken for a
    // new one that happens to live at the same address.
    std::weak_ptr<const DisplayObject> weak;
    if (level) weak = level->weak_from_this();
    Runtime::get().scheduler().setTimeout(shellOwner(), ms, [this, weak, label] {
        auto l = weak.lock();
        if (!l || bgClip.get() != l.get() || !l->onStage()) return;
        gotoScreen(label);
    });
}

void ShellContract::playEffect(const std::string& asset) {
    if (soundMuted()) return;
    if (auto* snd = Runtime::get().services().sound.get()) snd->play(asset, 1);
}

void ShellContract::startTimeCount(int n) {
    if (n < 1 || n > 7) return;
    auto& sched = Runtime::get().scheduler();
    // Cleared ahead of the pause test, so a count asked for during a pause also ends the running
    // one.
    sched.clear(tId[n]);
    if (timeCountHeld()) return;
    tId[n] = sched.setInterval(shellOwner(), 1000, [this, n] { timerFunc(n); });
}

void ShellContract::stopTimeCount(int n) {
    if (n < 1 || n > 7) return;
    Runtime::get().scheduler().clear(tId[n]);
}

} // namespace fd
