/*
 * Holds the one table of levels and answers questions from it: levelCount is its size, and
 * levelEntry searches it by number and gives null for one not listed.
 */
#include "shell/Levels.h"

#include <utility>

namespace fd {

namespace {

LevelEntry entry(int n, std::vector<std::string> walkthroughs, std::string store = {}) {
    std::string cls = levelClass(n);
    return {n, cls, cls + ".json", std::move(walkthroughs), std::move(store)};
}

} // namespace

std::string levelClass(int n) { return "level" + std::to_string(n); }

// Filled on the first call and constant afterwards, so the pointers that levelEntry hands out stay
// valid.
const std::vector<LevelEntry>& levels() {
    static const std::vector<LevelEntry> all{
        entry(1, {"level1.txt"}),
        entry(2, {"level2.txt"}),
        entry(3, {"level3.txt"}),
        entry(4, {"level4.txt"}),
        // The last level opens once level 4 is done: its walkthroughs start from that progress.
        entry(5, {"level5-lose.txt", "level5-win.txt"}, "level5.store.json"),
    };
    return all;
}

int levelCount() { return int(levels().size()); }

const LevelEntry* levelEntry(int n) {
    for (const LevelEntry& e : levels())
        if (e.number == n) return &e;
    return nullptr;
}

} // namespace fd
