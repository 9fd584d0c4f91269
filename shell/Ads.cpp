// The banner for the whole run and the interstitial at the levels' milestones.
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "shell/Mainclass.h"

namespace fd {

namespace {

// Null means that reading the configuration threw; the error is logged here, and both callers then
// hand the bridge an empty id instead of stopping.
const std::string* unitIds(bool banner) {
    try {
        const Config& c = config();
        return banner ? &c.bannerAdUnit : &c.interstitialAdUnit;
    } catch (const std::exception& e) {
        logError(std::string("ads: no ad unit ids: ") + e.what());
        return nullptr;
    }
}

} // namespace

void Mainclass::requestBanner() {
    auto* ads = Runtime::get().services().ads.get();
    if (!ads) {
        logWarn("ads: no ad-network bridge; no banner");
        return;
    }
    const std::string* id = unitIds(true);
    ads->showBanner(id ? *id : std::string(), 320, 50);
}

void Mainclass::interAdFun() {
    if (replaying_) return; // a rebuilt level shows no ad
    auto* ads = Runtime::get().services().ads.get();
    if (!ads) return;
    if (ads->isInterstitialReady()) {
        ads->showInterstitial();
        return;
    }
    const std::string* id = unitIds(false);
    ads->loadInterstitial(id ? *id : std::string());
}

} // namespace fd
