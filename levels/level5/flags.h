#pragma once
// Level 5's flags: open12 ... open16 are the moon's phases; open30: the gold candle went in first.
#include "engine/EngineFlags.h"

namespace fd {

inline EngineFlags level5Flags() {
    return {.th = span(1, 18),
            .use = span(1, 17),
            .open = FlagNumbers{1, 3, 10} + span(12, 16) + FlagNumbers{20, 22, 24, 28, 29, 30},
            .fr = {1, 3, 4, 5}};
}

} // namespace fd
