// A hand-edited symbol library file: it loads and checks, or is refused with a LibraryError;
// a library that passes builds every symbol's clip and walks its frames.
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"

#include <algorithm>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fd::setLogQuiet(true);
    fd::Runtime rt;
    auto& lib = rt.library();
    try {
        lib.loadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
        lib.validate();
    } catch (const fd::LibraryError&) {
        return 0;
    }
    for (auto& [name, symbol] : lib.symbols()) {
        auto clip = lib.create(name);
        if (!clip) continue;
        int frames = std::min(clip->totalFrames(), 8);
        for (int f = 1; f <= frames; ++f)
            clip->gotoAndStop(f);
        for (auto& [label, frame] : symbol.labels)
            clip->gotoAndStop(label);
    }
    return 0;
}
