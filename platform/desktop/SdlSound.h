#pragma once
#include "platform/Services.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace fd {

// Sound through SDL_mixer. Assets are assetDir/sound/NAME.mp3 (or .ogg, .wav), decoded once and kept.
// When no audio device can be opened (SDL picks ALSA with no sound card, or the driver named
// by SDL_AUDIODRIVER does not exist) it falls back to SDL's silent "dummy" driver, so the game
// plays on exactly as with sound, only silently.
class SdlSound : public SoundDevice {
  public:
    explicit SdlSound(std::string assetDir);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // The mixer's rate, that of the sound assets (22.05 kHz).
    static constexpr int MIX_RATE = 22050;

    SoundChannel play(const std::string& asset, int loops) override;
    void stopAll() override;
    bool playing(SoundChannel ch) const override;
    int activeCount() const override;

    // Whether a device (real or the silent dummy) is open; without one, play returns 0.
    bool isOpen() const { return open_; }
    // The SDL audio driver in use, empty when none.
    const std::string& driver() const { return driver_; }

  private:
    bool tryOpen(const char* forcedDriver, std::string& why);
    Mix_Chunk* chunk(const std::string& asset);

    std::string assetDir_, driver_;
    bool open_ = false;
    bool warnedClosed_ = false;
    std::map<std::string, Mix_Chunk*> chunks_; // null for an asset that failed to load
    std::vector<SoundChannel> handleOn_;       // mixer channel -> handle of its latest play
    std::map<SoundChannel, int> channelOf_;
    SoundChannel next_ = 1;
};

std::unique_ptr<SoundDevice> makeSdlSound(const std::string& assetDir);

} // namespace fd
