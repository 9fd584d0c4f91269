#pragma once
// Services for headless runs and tests: nothing leaves the process, everything is recorded.
#include "platform/Services.h"

#include <map>
#include <string>
#include <vector>

namespace fd {

// Remembers what was played; a channel plays until stopAll (loops) or forever for tests.
class RecordingSound : public SoundDevice {
  public:
    struct Play {
        std::string asset;
        int loops;
        SoundChannel channel;
    };
    SoundChannel play(const std::string& asset, int loops) override;
    void stopAll() override;
    bool playing(SoundChannel ch) const override;
    int activeCount() const override { return int(active_.size()); }
    std::vector<Play> plays;
    int stopAllCalls = 0;

  private:
    std::vector<SoundChannel> active_;
    SoundChannel next_ = 1;
};

class RecordingUrlOpener : public UrlOpener {
  public:
    void open(const std::string& url) override { opened.push_back(url); }
};

// Never has an interstitial ready; load requests are counted all the same.
class NoFillAdBridge : public AdBridge {
  public:
    void showBanner(const std::string&, int, int) override { ++bannerRequests; }
    bool isInterstitialReady() override { return false; }
    void showInterstitial() override { ++shows; }
    void loadInterstitial(const std::string&) override { ++loadRequests; }
};

class HeadlessAppHost : public AppHost {
  public:
    void exit() override { exitRequested_ = true; }
    bool exitRequested() const override { return exitRequested_; }
    uint64_t bytesLoaded() const override { return loaded; }
    uint64_t bytesTotal() const override { return total; }
    // The game starts fully loaded; tests may pretend a slow load.
    uint64_t loaded = 1, total = 1;

  private:
    bool exitRequested_ = false;
};

} // namespace fd
