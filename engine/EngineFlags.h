#pragma once
// The flag families of a level of the engine, with the numbers the level declares (each level
// declares its own in levels/levelN/flags.h): th<item> taken, use<target> used, open<N> and
// fr<N> one-shot states, cl<N> level states, g<piece>/gg<piece> pieces of its counted items.
#include "shell/LevelFlags.h"

namespace fd {

struct EngineFlags {
    FlagNumbers th, use, open, fr, cl, g, gg;
};

} // namespace fd
