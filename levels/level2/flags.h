#pragma once
// Level 2's flags: the ghost rooms K = 1 ... 4 add open<16+K> (ghost called), open<20+K>
// (candle set), open<25+K> (ghost seen) and use<20+K> (ghost caught); open31 is the ending.
#include "engine/EngineFlags.h"

namespace fd {

inline EngineFlags level2Flags() {
    return {.th = span(1, 29),
            .use = span(1, 18) + span(21, 24),
            .open = FlagNumbers{1, 2, 5, 6, 7} + span(17, 24) + span(26, 29) + FlagNumbers{31},
            .fr = {1, 2, 3, 4, 5, 10, 11}};
}

} // namespace fd
