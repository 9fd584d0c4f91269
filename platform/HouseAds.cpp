#include "platform/HouseAds.h"
#include "platform/Config.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"

namespace fd {

namespace {
// The games shown in an ad are the instances game1, game2, ... of its symbol.
constexpr int MAX_GAMES = 8;
} // namespace

HouseAdBridge::HouseAdBridge(Runtime& rt, std::string clickUrl)
    : rt_(rt), owner_(std::make_shared<OwnerGroup>("houseAds")), clickUrl_(std::move(clickUrl)) {}

HouseAdBridge::~HouseAdBridge() {
    rt_.scheduler().cancelOwner(owner_);
    if (overlay_) overlay_->removeFromParent();
    if (banner_) banner_->removeFromParent();
}

void HouseAdBridge::showBanner(const std::string& unitId, int width, int height) {
    ++bannerRequests;
    if (banner_) return; // one banner for the whole run; it stays where it is
    banner_ = rt_.library().create("HouseBanner");
    if (!banner_) {
        logError("house ads: the library has no HouseBanner symbol; no banner for unit " + unitId);
        return;
    }
    if (width <= 0 || height <= 0) width = int(BANNER_W), height = int(BANNER_H);
    banner_->name = "houseBanner";
    banner_->alwaysOnTop = true;
    banner_->setScaleX(width / BANNER_W);
    banner_->setScaleY(height / BANNER_H);
    banner_->setPosition((Stage::WIDTH - width) / 2, Stage::HEIGHT - height);
    // The whole strip is one link: it is too small to pick one game in it.
    banner_->setHandCursor(!clickUrl_.empty());
    banner_->on(EventType::Click, this, &HouseAdBridge::gameTapped);
    // Below a showing interstitial, above everything else.
    auto& stage = rt_.stage();
    int at = overlay_ ? stage.childIndex(overlay_.get()) : -1;
    if (at >= 0)
        stage.addChildAt(banner_, at);
    else
        stage.addChild(banner_);
}

void HouseAdBridge::loadInterstitial(const std::string&) {
    ++loadRequests;
    if (ready_ || loadTimer_) return; // one ad at a time: a second request waits for the same one
    loadTimer_ = rt_.scheduler().setTimeout(owner_, READY_AFTER_MS, [this] {
        loadTimer_ = 0;
        ready_ = true;
    });
}

void HouseAdBridge::showInterstitial() {
    ++shows;
    if (!ready_) {
        logWarn("house ads: no interstitial is ready; nothing shown");
        return;
    }
    ready_ = false; // an ad is shown once
    closeInterstitial();
    overlay_ = rt_.library().create("HouseInterstitial");
    if (!overlay_) {
        logError("house ads: the library has no HouseInterstitial symbol; nothing shown");
        return;
    }
    overlay_->name = "houseInterstitial";
    overlay_->alwaysOnTop = true;
    if (auto close = overlay_->getChildByName("adClose")) {
        close->setHandCursor(true);
        close->on(EventType::Click, this, &HouseAdBridge::closeTapped);
    } else {
        // Without its close button the overlay would hold the game's taps for good.
        logError("house ads: HouseInterstitial has no adClose; nothing shown");
        overlay_.reset();
        return;
    }
    wireGames(*overlay_);
    rt_.stage().addChild(overlay_);
}

void HouseAdBridge::wireGames(MovieClip& ad) {
    for (int i = 1; i <= MAX_GAMES; ++i)
        if (auto g = ad.getChildByName("game" + std::to_string(i))) {
            g->setHandCursor(!clickUrl_.empty());
            g->on(EventType::Click, this, &HouseAdBridge::gameTapped);
        }
}

void HouseAdBridge::closeTapped(Event&) { closeInterstitial(); }

bool HouseAdBridge::closeOnBack() {
    if (!overlay_) return false;
    closeInterstitial();
    return true;
}

void HouseAdBridge::closeInterstitial() {
    if (!overlay_) return;
    overlay_->removeFromParent();
    overlay_.reset();
}

void HouseAdBridge::gameTapped(Event&) {
    if (clickUrl_.empty()) return;
    if (auto& urls = rt_.services().urls) urls->open(clickUrl_);
}

std::unique_ptr<AdBridge> makeHouseAdBridge(Runtime& rt) {
    std::string link;
    try {
        link = config().makerPage;
    } catch (const ConfigError& e) {
        logWarn(std::string("house ads link nowhere: ") + e.what());
    }
    return std::make_unique<HouseAdBridge>(rt, link);
}

} // namespace fd
