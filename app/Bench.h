#pragma once
#include "app/Game.h"

#include <iosfwd>
#include <string>

namespace fd {

// Measures the figures the game is judged by and prints them as a table: for every shell screen
// and every scene of every level there is, the first frame (with the pictures it rasterises),
// full redraws from the picture cache and the drawing of a still second; then start-up, each
// level's walkthrough as game time against wall time, peak memory and the stripped binary and
// assets in bytes. With `jsonPath` the same figures go there as JSON, so two runs compare.
// Returns the exit code: 0, or 2 on an asset error (printed to `err`).
int runBench(GameOptions options, const std::string& jsonPath, std::ostream& out, std::ostream& err);

// One walkthrough played as the window plays it (drawn at every frame, looking ahead), on a
// store in options.storeDir seeded from its levelN.store.json when there is one; prints its
// resident peak and the cache's figures as JSON (the bench runs each in a process of its own).
int runBenchWalk(GameOptions options, const std::string& script, std::ostream& out, std::ostream& err);

// Peak resident memory of this process in KiB, 0 when the system does not say.
long peakRssKiB();

} // namespace fd
