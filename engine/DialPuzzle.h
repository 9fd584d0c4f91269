#pragma once
// A dial puzzle: a clip with dial clips (s1, s2, s3 ...) that a press turns one frame on,
// wrapping after the dial's last frame; after each press the puzzle tests its solution and
// its further condition (a condition met later needs one more press). At the solution the
// dials stop taking presses, the level's interstitial ad is asked for at once, and 300 ms
// later the level's flag is set and the level's part runs (an item leaves) even when the
// puzzle has left the display meanwhile; only the puzzle's move (a clip of its scene, or a
// scene change) is skipped then. A puzzle made again once its flag is set shows its dials on
// the solution and takes no presses. A level registers one class per puzzle, as level 3 does
// for its first lock (levels/level3/clips.cpp):
//
//   Library::registerClass("level3_puz1", [] {
//       return std::make_shared<DialPuzzle>(DialPuzzle::Config{
//           .dials = {{"s1", 3, 2}, {"s2", 3, 3}, {"s3", 5, 5}},
//           .condition = [](const LevelBase& l) { return l.cl[1] && l.cl[2] && l.use[1]; },
//           .flag = "open1",
//           .solved = [](LevelBase& l) { static_cast<level3&>(l).freefun1(); },
//           .move = [](DialPuzzle& p) { p.sibling("puzzle1", 2); }});
//   });
#include "engine/SceneClip.h"

#include <functional>
#include <string>
#include <vector>

namespace fd {

class DialPuzzle : public SceneClip {
  public:
    struct Dial {
        std::string name; // the dial clip's instance name
        int frames = 3;   // it turns 1, 2, ..., frames, 1, ...
        int solution = 1; // its frame in the solution
    };
    struct Config {
        std::vector<Dial> dials;
        // Tested together with the dials; empty for none.
        std::function<bool(const LevelBase&)> condition;
        // The level's flag of the solved puzzle ("open1").
        std::string flag;
        // The level's interstitial ad at the solution.
        bool ad = true;
        // 300 ms after the solution, once the flag is set: the level's part of it.
        std::function<void(LevelBase&)> solved;
        // Then the puzzle's move, only while it is still on display.
        std::function<void(DialPuzzle&)> move;
        double wireMs = 100, solveMs = 300;
    };

    explicit DialPuzzle(Config config) : c_(std::move(config)) {}
    void created() override;

    // A press on dial i (0-based), as its pointer-down does.
    void press(size_t i);
    bool onSolution() const;
    // The dial to press next toward the solution: the first one off it, or, with all on it
    // before the condition was met, the first one (it comes round again). Null once solved.
    MovieClip::Ptr dialToTurn() const;
    // For moves: shows frame f of a clip of the same parent (the puzzle's scene).
    void sibling(const std::string& name, int f);

  private:
    void wire();
    void unwire();
    void solve();
    MovieClip::Ptr dial(size_t i) const;

    Config c_;
    bool solving_ = false;
};

} // namespace fd
