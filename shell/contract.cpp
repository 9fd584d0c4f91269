#include "shell/contract.h"
#include "platform/Runtime.h"

namespace fd {

namespace {
ShellContract* g_shell = nullptr;
}

ShellContract::ShellContract() { g_shell = this; }
ShellContract::~ShellContract() {
    if (g_shell == this) g_shell = nullptr;
}

ShellContract* ShellContract::instance() { return g_shell; }

ShellContract* ShellContract::of(const DisplayObject* obj) {
    if (obj)
        if (auto* s = dynamic_cast<ShellContract*>(obj->root())) return s;
    return g_shell;
}

void ShellContract::startTimeCount(int n) {
    if (n < 1 || n > 7) return;
    auto& sched = Runtime::get().scheduler();
    sched.clear(tId[n]);
    tId[n] = sched.setInterval(shellOwner(), 1000, [this, n] { timerFunc(n); });
}

void ShellContract::stopTimeCount(int n) {
    if (n < 1 || n > 7) return;
    Runtime::get().scheduler().clear(tId[n]);
}

} // namespace fd
