#pragma once
// Web addresses the shell opens: the walkthroughs, the store pages and the more-games links.
#include "platform/Config.h"

#include <functional>
#include <string>

namespace fd {

// Opens the address that `pick` takes from the configuration in the system browser. An
// address that is not set, or a configuration that cannot be read, is logged and nothing
// opens: the player sees no error.
void openConfigured(const std::function<std::string(const Config&)>& pick, const std::string& what);

} // namespace fd
