#pragma once
#include "platform/Events.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"

#include <memory>
#include <string>

namespace fd {

class Runtime;
class MovieClip;

// An offline ad network that shows the maker's own games. The banner (symbol HouseBanner) sits
// at the bottom centre above the game from its request on; an interstitial is ready
// READY_AFTER_MS after a load request (on the runtime's clock, virtual in tests) and shows as a
// full-screen overlay (HouseInterstitial) above everything, the banner included, until its
// close button `adClose` is tapped. The game goes on underneath; only its taps are held.
// Tapping a game in either ad opens `clickUrl` (the maker's store page) when one is given.
class HouseAdBridge : public AdBridge {
  public:
    static constexpr double READY_AFTER_MS = 3000;
    static constexpr double BANNER_W = 320, BANNER_H = 50;

    explicit HouseAdBridge(Runtime& rt, std::string clickUrl = {});
    ~HouseAdBridge() override;
    HouseAdBridge(const HouseAdBridge&) = delete;
    HouseAdBridge& operator=(const HouseAdBridge&) = delete;

    void showBanner(const std::string& unitId, int width, int height) override;
    bool isInterstitialReady() override { return ready_; }
    void showInterstitial() override;
    void loadInterstitial(const std::string& unitId) override;
    bool closeOnBack() override;
    bool interstitialShown() const override { return overlay_ != nullptr; }

    // What is on display, for tests and the renderer; null when nothing is.
    std::shared_ptr<MovieClip> banner() const { return banner_; }
    std::shared_ptr<MovieClip> interstitial() const { return overlay_; }
    bool loading() const { return loadTimer_ != 0; }

  private:
    void closeTapped(Event&);
    void gameTapped(Event&);
    void wireGames(MovieClip& ad);
    void closeInterstitial();

    Runtime& rt_;
    Owner owner_;
    std::string clickUrl_;
    std::shared_ptr<MovieClip> banner_, overlay_;
    TimerId loadTimer_ = 0;
    bool ready_ = false;
};

// The house-ad bridge of a run; its games link to the maker's page of the configuration.
std::unique_ptr<AdBridge> makeHouseAdBridge(Runtime& rt);

} // namespace fd
