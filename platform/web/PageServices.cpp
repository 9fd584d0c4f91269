/*
 * Carries out sound, saved data, languages and app control by calling the page's functions.
 * Strings the page hands over are malloc'd, so each is copied into a std::string and then freed
 * here. A store reads its text once, when it is constructed, and writes it back whole on flush().
 */
#include "platform/web/PageServices.h"
#include "platform/Log.h"
#include "platform/SoundAssets.h"
#include "platform/SystemUrls.h"
#include "platform/web/Page.h"

#include <cstdlib>

namespace fd {

// The path is looked up on the first play and kept even when it is empty, so an asset without a
// file costs one lookup and from then on returns 0 without calling the page.
SoundChannel PageSound::play(const std::string& asset, int loops) {
    auto it = paths_.find(asset);
    if (it == paths_.end()) {
        std::string why;
        it = paths_.emplace(asset, soundAssetPath(assetDir_, asset, why)).first;
        if (it->second.empty()) logError(why); // reported once, not on every play
    }
    if (it->second.empty()) return 0;
    return fd_sound_play(it->second.c_str(), loops);
}

void PageSound::stopAll() { fd_sound_stop_all(); }
// Channel 0 is what play() returns for an asset without a file, so it never counts as playing.
bool PageSound::playing(SoundChannel ch) const { return ch && fd_sound_playing(ch); }
int PageSound::activeCount() const { return fd_sound_active(); }

bool readLocalStorage(const std::string& key, std::string& text) {
    char* v = fd_store_get(key.c_str());
    if (!v) return false;
    text = v;
    std::free(v);
    return true;
}

LocalStore::LocalStore(std::string prefix, const std::string& name) : key_(std::move(prefix) + name) {
    std::string text;
    if (!readLocalStorage(key_, text)) return; // nothing saved yet: every key is absent
    std::string where = "local storage '" + key_ + "'";
    if (text.size() > MAX_TEXT_BYTES) {
        logWarn("store " + where + " is " + std::to_string(text.size()) +
                " bytes, too big for a store; starting from the defaults");
        return;
    }
    load(text, where);
}

bool LocalStore::flush() {
    // One setItem replaces the whole text at once: the browser never keeps half of it.
    if (fd_store_set(key_.c_str(), text().c_str())) return true;
    logWarn("store not saved: local storage '" + key_ + "' refused it");
    return false;
}

std::vector<std::string> pageLanguages() {
    std::vector<std::string> tags;
    char* v = fd_app_languages();
    if (!v) return tags;
    std::string all = v;
    std::free(v);
    // Empty tags are skipped: "en,,fr" gives en from 0 to 2, nothing at 3 and fr from 4 to 6; then
    // at is 7, past the size of 6, and the loop stops.
    for (size_t at = 0; at <= all.size();) {
        size_t end = all.find(',', at);
        if (end == std::string::npos) end = all.size();
        if (end > at) tags.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return tags;
}

void PageAppHost::exit() {
    exitRequested_ = true;
    fd_app_exit();
}

uint64_t PageAppHost::bytesLoaded() const { return uint64_t(fd_app_bytes()); }
void PageAppHost::keepAwake() { fd_app_keep_awake(); }
void PageAppHost::setFullScreen(bool on) { fd_app_full_screen(on); }

// Links open in a new tab; the game's page stays where it is.
int openInSystemBrowser(const std::string& url) { return fd_app_open_url(url.c_str()); }

} // namespace fd
