#pragma once
// The levels of the game, listed once: the shell, the bench, the monkey, the look-ahead and the
// tests learn from here which levels there are and where each one's parts lie. A level's code
// lives in levels/levelN/ and registers its class under `className`.
#include <string>
#include <vector>

namespace fd {

struct LevelEntry {
    // Its door levl<N> on the level select screen, and its slots tId<N>, timeCount<N>, gameScore<N>.
    int number = 0;
    // Its symbol in the library and the class its code registers: levelClass(number).
    std::string className;
    // The library file in assets/library that holds its symbols.
    std::string library;
    // Its scripts in tests/walkthroughs, each played to an ending ("level5-win.txt", ...).
    std::vector<std::string> walkthroughs;
    // The stored values beside them that its walkthroughs start from; empty for a fresh store.
    std::string walkthroughStore;
};

// Every level, in the order of their numbers 1, 2, ...
const std::vector<LevelEntry>& levels();
// The number of levels, which is also the last level's number.
int levelCount();
// The level numbered n, or null.
const LevelEntry* levelEntry(int n);

// The class the shell hosts for level number n: "level<n>" (test fixtures use numbers past the
// real levels).
std::string levelClass(int n);

// The store's score and time slots: one per level, the ones past the last level reserved.
constexpr int LEVEL_SLOTS = 7;

} // namespace fd
