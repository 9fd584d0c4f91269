/*
 * Raises a counter by at most one per frame towards the loaded percentage and scales the bar to
 * it. When both reach 100, the frame handler takes itself off and a one-second timer moves the
 * parent clip to frame 2. The counter sets the pace: a file loaded from the start still takes a
 * hundred frames.
 */
#include "shell/Preloader.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Text.h"

#include <cmath>

namespace fd {

FD_REGISTER_CLASS("PreloaderClass", PreloaderClass);

void PreloaderClass::created() {
    addFrameScript(1, [this] { showCount(); });
    on(EventType::EnterFrame, this, &PreloaderClass::loadSwf);
}

void PreloaderClass::showCount() {
    if (auto bar = getChildByName("bar")) bar->setScaleX(loadedval / 100);
}

void PreloaderClass::loadSwf(Event&) {
    auto* app = Runtime::get().services().app.get();
    uint64_t total = app ? app->bytesTotal() : 0;
    uint64_t loaded = app ? app->bytesLoaded() : 0;
    // A file of unknown size (0 bytes) counts as fully loaded, so the loading screen can
    // never hang on it.
    txtPerct = total == 0 ? 100 : std::floor(double(loaded) / double(total) * 100 + 0.5);
    // Steps of one keep the counter a whole number, so the test for exactly 100 below is met. With
    // 1 of 3 bytes loaded, txtPerct is 33 and the counter waits there.
    if (txtPerct > loadedval) loadedval += 1;
    showCount();
    if (loadedval == 100 && txtPerct >= 100 && !loadingVar) {
        loadingVar = true;
        off(EventType::EnterFrame, this, &PreloaderClass::loadSwf);
        after(1000, [this] { loadCompleteFun(); });
    }
}

void PreloaderClass::loadCompleteFun() {
    auto* shell = dynamic_cast<MovieClip*>(parent());
    if (!shell) {
        logError("preloader: not on the shell's timeline; the title screen cannot follow");
        return;
    }
    shell->gotoAndPlay(2);
}

std::optional<std::string> PreloaderClass::field(const std::string& n) const {
    auto num = [](double v) { return std::to_string(static_cast<long long>(v)); };
    if (n == "txtPerct") return num(txtPerct);
    if (n == "loadedval") return num(loadedval);
    if (n == "loadingVar") return boolText(loadingVar);
    return MovieClip::field(n);
}

} // namespace fd
