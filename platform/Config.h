#pragma once
#include "platform/Library.h"

#include <array>
#include <string>
#include <vector>

namespace fd {

// The settings a publisher changes without touching code: the game's title, the ad unit ids
// and every web address the game opens. Shipped in assets/config.json.
struct Config {
    static constexpr int MORE_GAMES = 17;

    std::string title;
    std::string bannerAdUnit;
    std::string interstitialAdUnit;
    std::vector<std::string> walkthroughs;         // level 1 at index 0, one per level
    std::string storePage;                         // this game's page, for rating
    std::string makerPage;                         // the maker's page in the store
    std::array<std::string, MORE_GAMES> moreGames; // store link 1 at index 0

    // The walkthrough video of a level; empty for a number the file does not list.
    const std::string& walkthrough(int level) const;
    // Store link 1..17 to another game of the maker; empty for any other number.
    const std::string& moreGame(int n) const;
};

// A configuration file that cannot be used. It is an asset error like a broken library file,
// so the runners that stop on LibraryError stop on it with the same clear message.
struct ConfigError : LibraryError {
    using LibraryError::LibraryError;
};

// Parses and checks a configuration; throws ConfigError naming the file and the field.
Config parseConfig(const std::string& jsonText, const std::string& fileName);
Config loadConfig(const std::string& path);

// Whether `url` is a web address the game may hand to a browser: http or https, a host, and
// no spaces or control characters.
bool isWebAddress(const std::string& url);

// The configuration of the running game, read once from Services::assetDir + "/config.json"
// (the source tree's assets when no runtime exists). Throws ConfigError on the first call if
// the file is unusable.
const Config& config();

} // namespace fd
