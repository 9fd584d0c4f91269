#include "platform/desktop/SdlSound.h"
#include "platform/Log.h"
#include "platform/SoundAssets.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <climits>
#include <dlfcn.h>
#include <filesystem>

namespace fd {

namespace {

// While a device is probed, ALSA's own error lines (several for one missing device) stay off
// stderr: SDL's error says the same in one, and it goes into our single line. SDL loads the
// library itself, so it is looked up at run time and nothing is linked for it.
class QuietAlsa {
  public:
    QuietAlsa() {
        lib_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (lib_) set_ = reinterpret_cast<SetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
        if (set_) set_(&silent);
    }
    ~QuietAlsa() {
        if (set_) set_(nullptr); // ALSA's default handler again
        if (lib_) dlclose(lib_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void silent(const char*, int, const char*, int, const char*, ...) {}
    void* lib_ = nullptr;
    SetHandler set_ = nullptr;
};

} // namespace

SdlSound::SdlSound(std::string assetDir) : assetDir_(std::move(assetDir)) {
    std::string why;
    if (tryOpen(nullptr, why)) {
        logInfo("sound on the '" + driver_ + "' audio driver");
        return;
    }
    std::string dummyWhy;
    if (tryOpen("dummy", dummyWhy)) {
        logWarn("no audio device (" + why + "); the game plays silently");
        return;
    }
    logError("no audio device (" + why + ") and no silent driver (" + dummyWhy + "); sound is off");
}

SdlSound::~SdlSound() {
    if (!open_) return;
    // Playback stops before the chunks are freed because the mixer reads their samples while
    // playing, and they are freed while the mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::tryOpen(const char* forcedDriver, std::string& why) {
    // An override hint wins over SDL_AUDIODRIVER in the environment; it is only read at init.
    if (forcedDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forcedDriver, SDL_HINT_OVERRIDE);
    QuietAlsa quiet;
    bool up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (forcedDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!up) {
        why = SDL_GetError();
        return false;
    }
    // The mixer runs at the music's own rate: SDL_mixer 2.6 drops the resampler's last 1024
    // frames of a decoded MP3, which would make the loop jump at its seam. Not letting the
    // device change the rate makes SDL convert the mixed stream instead, seamlessly.
    if (Mix_OpenAudioDevice(MIX_RATE, MIX_DEFAULT_FORMAT, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        why = std::string("opening the '") +
              (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
              "' device failed: " + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* d = SDL_GetCurrentAudioDriver();
    driver_ = d ? d : "";
    open_ = true;
    handleOn_.assign(size_t(Mix_AllocateChannels(-1)), 0);
    return true;
}

Mix_Chunk* SdlSound::chunk(const std::string& asset) {
    if (auto it = chunks_.find(asset); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    std::string why, path = soundAssetPath(assetDir_, asset, why);
    if (path.empty()) {
        logError(why);
    } else {
        c = Mix_LoadWAV(path.c_str());
        if (!c) logError("sound " + path + " cannot be loaded: " + Mix_GetError());
    }
    chunks_[asset] = c; // a failure is not retried on every play
    return c;
}

SoundChannel SdlSound::play(const std::string& asset, int loops) {
    if (!open_) {
        if (!warnedClosed_) logWarn("sound '" + asset + "' not played: no audio device");
        warnedClosed_ = true;
        return 0;
    }
    Mix_Chunk* c = chunk(asset);
    if (!c) return 0;
    // `loops` counts plays; the mixer counts repeats after the first, -1 for no end.
    int repeats = loops >= INT_MAX ? -1 : loops <= 1 ? 0 : loops - 1;
    // For example, `loops` of 3 gives 2 repeats, 1 or less gives a single play, and INT_MAX gives
    // -1.
    int ch = Mix_PlayChannel(-1, c, repeats);
    // With no channel free their number is doubled, say from 8 to 16, and the play is tried once
    // more.
    if (ch < 0) {
        int n = Mix_AllocateChannels(-1);
        handleOn_.resize(size_t(Mix_AllocateChannels(n * 2)), 0);
        ch = Mix_PlayChannel(-1, c, repeats);
    }
    if (ch < 0) {
        logError("sound '" + asset + "' not played: " + Mix_GetError());
        return 0;
    }
    if (size_t(ch) >= handleOn_.size()) handleOn_.resize(size_t(ch) + 1, 0);
    // A channel that finished may be reused; the old handle must then read as stopped.
    if (SoundChannel old = handleOn_[size_t(ch)]) channelOf_.erase(old);
    // Handles count up from 1 and stopAll() does not restart them, so 0 can stand for "not
    // played".
    SoundChannel h = next_++;
    handleOn_[size_t(ch)] = h;
    channelOf_[h] = ch;
    return h;
}

void SdlSound::stopAll() {
    if (open_) Mix_HaltChannel(-1);
    std::fill(handleOn_.begin(), handleOn_.end(), 0);
    channelOf_.clear();
}

bool SdlSound::playing(SoundChannel h) const {
    auto it = channelOf_.find(h);
    // An entry stays after its sound ends, until the channel is reused, so the mixer has to be
    // asked as well.
    return it != channelOf_.end() && Mix_Playing(it->second) != 0;
}

int SdlSound::activeCount() const {
    int n = 0;
    for (auto& [h, ch] : channelOf_)
        n += Mix_Playing(ch) != 0;
    return n;
}

std::unique_ptr<SoundDevice> makeSdlSound(const std::string& assetDir) {
    return std::make_unique<SdlSound>(assetDir);
}

} // namespace fd
