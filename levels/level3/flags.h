/*
 * Gives the level3 constructor its flag numbers for LevelBase; use skips 15 to 17, but container 2
 * needs 18.
 */
#pragma once
// Level 3's flags.
#include "engine/EngineFlags.h"

namespace fd {

inline EngineFlags level3Flags() {
    return {.th = span(1, 20),
            .use = span(1, 14) + FlagNumbers{18},
            .open = {1, 2, 3, 6, 12, 16, 17, 18},
            .fr = {1, 2, 3, 4, 10, 11},
            .cl = {1, 2, 6, 7, 9}};
}

} // namespace fd
