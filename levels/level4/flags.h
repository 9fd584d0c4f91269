#pragma once
// Level 4's flags: g24 ... g26 are the pieces (thing24 ... thing26) of its counted item.
#include "engine/EngineFlags.h"

namespace fd {

inline EngineFlags level4Flags() {
    return {.th = span(1, 32),
            .use = span(1, 17) + span(21, 25),
            .open = {1, 2, 3, 4, 5, 12, 25},
            .fr = span(1, 7) + FlagNumbers{9, 11, 12, 13},
            .g = span(24, 26)};
}

} // namespace fd
