#pragma once
#include "app/Game.h"

#include <cstdint>
#include <map>
#include <string>

namespace fd {

// A random player: from a fresh store it taps, drags, presses the back key and waits, mostly
// on what is on display and takes the pointer. The same seed plays the same game. Every game
// may start from the stored values of a JSON object (`storeFile`, as a walkthrough's
// levelN.store.json) and play a script first (`prefixPath`, e.g. a walkthrough cut short), so
// that the random play reaches late levels and the screens after a level is won.
//
// After every input it checks that the game did not fail or hang, that a level's time counts
// only on the game screen, that no blocker of the running level (level 1's covers too) nor the
// options cover shows with nothing holding it, and that the store reads back. Before each
// input the play so far is written to `scriptPath` in the script language, so that a failure,
// a hang or a sanitizer's report replays with `fivedoors --headless --script FILE` (the prefix
// included; with a store file, on the copy of its values in FILE.store); a failed check ends
// the script with the expectation that shows it.
//
// Now and then it ends the game while a level is played, starts it again on the same store and
// enters the level: the level's scene, declared flags and fields and time must be as they were.
// The replay of a restarted game starts on a copy of the store it restarted on.
struct MonkeyOptions {
    uint64_t seed = 1;
    long inputs = 1000;
    std::string scriptPath; // empty: monkey-SEED.txt in the temporary folder
    std::string storeFile;  // empty: every game from a fresh store
    std::string prefixPath; // empty: no script before the random inputs
    // After an input in a level with kept progress, the chance that the game ends (a normal
    // exit, or a kill with the store as that input left it) and starts again on that store.
    double restartChance = 0;
    GameOptions game;
};

struct MonkeyResult {
    int code = 0; // 0 nothing found, 1 a check failed, 2 an asset, prefix or store file error
    long inputs = 0, games = 0, restarts = 0; // restarts: each checked that the level came back
    double gameSeconds = 0, wallSeconds = 0;
    std::string failure;    // what failed, empty when nothing did
    std::string scriptPath; // the replay of the game that failed (or of the last one)
    std::string replay;     // the command that replays it
    // The random inputs by the screen shown when each was given ("" is the loading screen),
    // and those on the game screen by the level played.
    std::map<std::string, long> perScreen;
    std::map<int, long> perLevel;
};

MonkeyResult runMonkey(const MonkeyOptions& options);

} // namespace fd
