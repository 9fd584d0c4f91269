#pragma once
#include "platform/Services.h"

#include <functional>
#include <memory>
#include <string>

namespace fd {

// Opens web addresses in the system browser. Every address asked for is recorded in `opened`;
// only http and https addresses reach the browser, anything else is refused with a warning.
class SystemUrlOpener : public UrlOpener {
  public:
    // Hands an address to the system; 0 when the system took it (the backend's browser by
    // default).
    using Launcher = std::function<int(const std::string& url)>;
    explicit SystemUrlOpener(Launcher launch = {});
    void open(const std::string& url) override;
    // Addresses handed to the system.
    int launched = 0;

  private:
    Launcher launch_;
};

// The backend's way to the browser: SDL_OpenURL on the desktop, a new tab in the page.
int openInSystemBrowser(const std::string& url);

// The window mode's opener, through the system browser.
std::unique_ptr<UrlOpener> makeSystemUrlOpener();

} // namespace fd
