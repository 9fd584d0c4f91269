/*
 * Records each requested address, then passes it to the launcher if it is a web address.
 */
#include "platform/SystemUrls.h"
#include "platform/Config.h"
#include "platform/Log.h"

namespace fd {

// An empty launcher is replaced by the system browser, so open() can call launch_ unchecked.
SystemUrlOpener::SystemUrlOpener(Launcher launch)
    : launch_(launch ? std::move(launch) : Launcher(openInSystemBrowser)) {}

void SystemUrlOpener::open(const std::string& url) {
    opened.push_back(url);
    if (!isWebAddress(url)) {
        logWarn("not opening \"" + url + "\": only http and https addresses go to the browser");
        return;
    }
    ++launched;
    launch_(url);
}

std::unique_ptr<UrlOpener> makeSystemUrlOpener() { return std::make_unique<SystemUrlOpener>(); }

} // namespace fd
