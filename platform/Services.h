#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace fd {

// --- sound: play an asset with a loop count and hold its channel; stop all sound.
using SoundChannel = int; // 0: no channel
class SoundDevice {
  public:
    virtual ~SoundDevice() = default;
    // `loops` is the number of plays; 2147483647 plays without end.
    virtual SoundChannel play(const std::string& asset, int loops) = 0;
    virtual void stopAll() = 0;
    virtual bool playing(SoundChannel ch) const = 0;
    // Channels playing now, for tests and the idle check.
    virtual int activeCount() const = 0;
};

// --- local key-value store, one file per store name, written atomically on flush.
// What the game keeps in a store stays under this; a store is read up to four times as large
// (written by something else), and the game then gives up the levels' kept progress first.
constexpr size_t STORE_BUDGET_BYTES = 4 * 1024 * 1024;

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    virtual bool has(const std::string& key) const = 0;
    virtual std::optional<nlohmann::json> get(const std::string& key) const = 0;
    virtual void set(const std::string& key, const nlohmann::json& value) = 0;
    virtual void remove(const std::string& key) = 0;
    // The size of the text a flush would write now.
    virtual size_t textBytes() const = 0;
    // Returns whether the data reached the disk; callers may ignore it.
    virtual bool flush() = 0;
};

// --- web addresses, opened in the system browser as a new window.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& url) = 0;
    // Every address asked for, in order (recorded in every mode, for tests and scripts).
    std::vector<std::string> opened;
};

// --- the mobile ad-network bridge.
class AdBridge {
  public:
    virtual ~AdBridge() = default;
    virtual void showBanner(const std::string& unitId, int width, int height) = 0; // bottom centre
    virtual bool isInterstitialReady() = 0;
    virtual void showInterstitial() = 0;
    virtual void loadInterstitial(const std::string& unitId) = 0;
    // A full-screen ad is over the game: input goes to it, not to the game.
    virtual bool interstitialShown() const { return false; }
    // The device back key while an interstitial is shown closes it, as a phone's back does;
    // true when it did, so that the game does not take the key as well.
    virtual bool closeOnBack() { return false; }
    // What the game asked of the bridge, for tests.
    int bannerRequests = 0, loadRequests = 0, shows = 0;
};

// --- the application around the game.
class AppHost {
  public:
    virtual ~AppHost() = default;
    virtual void exit() = 0;
    virtual bool exitRequested() const = 0;
    // Loaded and total byte counts of the application file (the preloader waits for both).
    virtual uint64_t bytesLoaded() const = 0;
    virtual uint64_t bytesTotal() const = 0;
    virtual void keepAwake() {}
    virtual void setFullScreen(bool) {}
    // The languages the system asks for (BCP 47 tags, most wanted first); the backend fills
    // them in. A first start with no stored choice speaks the first one the game knows.
    std::vector<std::string> systemLanguages;
};

// The services of one run, chosen by the runner (window or headless) before the game starts.
struct Services {
    std::unique_ptr<SoundDevice> sound;
    std::function<std::unique_ptr<KeyValueStore>(const std::string& name)> openStore;
    std::unique_ptr<UrlOpener> urls;
    std::unique_ptr<AdBridge> ads;
    std::unique_ptr<AppHost> app;
    std::string assetDir;
};

} // namespace fd
