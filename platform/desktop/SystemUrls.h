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
    // Hands an address to the system; 0 when the system took it (SDL_OpenURL by default).
    using Launcher = std::function<int(const std::string& url)>;
    explicit SystemUrlOpener(Launcher launch = {});
    void open(const std::string& url) override;
    // Addresses handed to the system.
    int launched = 0;

  private:
    Launcher launch_;
};

// The window mode's opener, through SDL_OpenURL.
std::unique_ptr<UrlOpener> makeSystemUrlOpener();

} // namespace fd
