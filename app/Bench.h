#pragma once
#include "app/Game.h"

#include <iosfwd>

namespace fd {

// Measures the figures the game is judged by and prints them as "name: value unit" lines:
// start-up (creating the game until the title screen shows, on the virtual clock, so only the
// work is timed), the time to draw a full screen (the first with every picture rasterised,
// then redraws from the cache, and a still frame that draws nothing), and peak memory.
// Returns the exit code: 0, or 2 on an asset error (printed to `err`).
int runBench(GameOptions options, std::ostream& out, std::ostream& err);

// Peak resident memory of this process in KiB, 0 when the system does not say.
long peakRssKiB();

} // namespace fd
