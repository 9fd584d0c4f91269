#pragma once
// A level's progress, kept in the store so that a level left by any way (or a killed game)
// comes back as it stood. The game is deterministic on its clock, so what is kept is the
// level's own input and its times since the level was made: entering the level again replays
// it, without drawing, and checks the scene after each input.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace fd {

struct KeptInput {
    // Settle: a rebuild closed the options panel and the questions here, as it does at its end.
    enum Kind { Down = 0, Move = 1, Up = 2, Back = 3, Settle = 4 };
    double ms = 0; // since the level was made
    int kind = Down;
    double x = 0, y = 0;
    std::string scene; // the level's scene after the input, checked when it is replayed
};

struct KeptLevel {
    std::string digest; // of the level's content; another digest is another level
    int time = 0;       // the shell's running time count of the level
    // Where between two frames of the clock's fixed grid the level was made: it is made again
    // at the same place, so its frames and timers fall between its inputs as they did.
    double phase = 0;
    std::vector<KeptInput> inputs;
};

// "keep1" ... "keep7": the store key of level n's kept progress.
std::string keptKey(int n);

nlohmann::json keptToJson(const KeptLevel& k);
// Null with `why` when the value is not a kept level.
std::optional<KeptLevel> keptFromJson(const nlohmann::json& v, std::string& why);

// A digest of the level's content: the format of what is kept and the text of the level's
// library file. A changed level replays nothing of an older one.
std::string levelDigest(const std::string& libraryText);

// Each level's kept progress stays under this, so the five fit in the store's limit beside
// everything else; a level past it is no longer kept.
constexpr size_t KEPT_LEVEL_MAX_BYTES = 512 * 1024;

} // namespace fd
