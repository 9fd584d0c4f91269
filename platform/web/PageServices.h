#pragma once
// The services of a run in the page: Web Audio, local storage, new tabs and the page itself.
#include "platform/JsonStore.h"
#include "platform/Services.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fd {

// Sounds from the asset package, decoded once by Web Audio. Browsers start sound only after a
// gesture: what plays before the first tap is held and heard from that tap on.
class PageSound : public SoundDevice {
  public:
    explicit PageSound(std::string assetDir) : assetDir_(std::move(assetDir)) {}
    SoundChannel play(const std::string& asset, int loops) override;
    void stopAll() override;
    bool playing(SoundChannel ch) const override;
    int activeCount() const override;

  private:
    std::string assetDir_;
    std::map<std::string, std::string> paths_; // asset -> file, empty when it has none
};

// A store kept as one JSON text under its key in the browser's local storage (`prefix` + name),
// read with the same salvage as the desktop's files.
class LocalStore : public JsonStore {
  public:
    LocalStore(std::string prefix, const std::string& name);
    bool flush() override;
    const std::string& key() const { return key_; }

    // Texts above this size are not store texts (the game keeps a few dozen small values).
    static constexpr size_t MAX_TEXT_BYTES = 1 << 20;

  private:
    std::string key_;
};

// The saved text under a local-storage key; false when there is none.
bool readLocalStorage(const std::string& key, std::string& text);

// The browser's languages (navigator.languages), most wanted first.
std::vector<std::string> pageLanguages();

class PageAppHost : public AppHost {
  public:
    // Leaves the page's game, as quitting leaves it on a phone.
    void exit() override;
    bool exitRequested() const override { return exitRequested_; }
    // The page starts once its files are loaded: their size, twice.
    uint64_t bytesLoaded() const override;
    uint64_t bytesTotal() const override { return bytesLoaded(); }
    void keepAwake() override;
    void setFullScreen(bool on) override;

  private:
    bool exitRequested_ = false;
};

} // namespace fd
