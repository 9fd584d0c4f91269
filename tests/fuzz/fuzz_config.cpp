// config.json as a publisher may edit it: it parses, or is refused with a ConfigError; what
// parses hands only web addresses to the browser.
#include "platform/Config.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fd::Config c;
    try {
        c = fd::parseConfig(std::string(reinterpret_cast<const char*>(data), size), "config.json");
    } catch (const fd::ConfigError&) {
        return 0;
    }
    for (const std::string& w : c.walkthroughs)
        if (!fd::isWebAddress(w)) std::abort();
    for (int n = 1; n <= fd::Config::MORE_GAMES; ++n)
        if (!fd::isWebAddress(c.moreGame(n))) std::abort();
    if (!fd::isWebAddress(c.storePage) || !fd::isWebAddress(c.makerPage)) std::abort();
    return 0;
}
