// A script of the script language, as a person writes it: it is read whole or refused with a
// message naming its line; what is read is well formed for the runner.
#include "app/ScriptRunner.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<fd::ScriptCommand> cmds;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!fd::parseScript(text, "fuzz.txt", cmds, error)) {
        if (error.rfind("fuzz.txt:", 0) != 0) std::abort();
        return 0;
    }
    int last = 0;
    for (auto& c : cmds) {
        if (c.line <= last) std::abort();
        last = c.line;
        if ((c.verb == "tap" || c.verb == "down" || c.verb == "move" || c.verb == "up") && !c.x &&
            c.args.size() != 1)
            std::abort();
        if (c.x && (*c.x < 0 || *c.x > 1280 || !c.y || *c.y < 0 || *c.y > 768)) std::abort();
        if (c.verb == "wait" && !(c.number >= 0)) std::abort();
    }
    return 0;
}
