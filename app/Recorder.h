#pragma once
#include <fstream>
#include <optional>
#include <string>

namespace fd {

// Turns a player's input into a script that replays it headless from a fresh start: taps as
// `tap X Y`, drags as down/move/up, the back key as `key back`, Enter as `key enter`, the app going
// away and coming back as `deactivate` and `activate`, and the time between them as `wait MS`.
// Pointer moves with no button held (hovering) are left out; moves of a drag are kept at most one
// per frame, plus the last one before the pointer lifts.
class Recorder {
  public:
    // A press that moves no further than this (design units) before it lifts is a tap.
    static constexpr double TAP_SLOP = 8;

    // `startMs` is the clock reading of the fresh start the replay begins from.
    explicit Recorder(double startMs = 0);

    // Writes each line to the file as soon as it is known, so a crash keeps what came before.
    bool open(const std::string& path, std::string& error);

    // The window's input hook: kind "down", "move", "up", "key", "deactivate" or "activate",
    // design coordinates.
    void input(const std::string& kind, double x, double y, int key, double atMs);
    // The end of play: a press still held is written as a down, then the wait up to `atMs`.
    void finish(double atMs);

    // Everything written so far.
    const std::string& text() const { return text_; }

  private:
    struct At {
        double x = 0, y = 0, ms = 0;
    };
    void emit(const std::string& line);
    void waitUntil(double ms);
    void flushPendingDown();
    static std::string point(double x, double y);

    double start_;
    long long clock_ = 0;     // whole ms of the script's clock so far
    std::optional<At> press_; // a press that may still turn out to be a tap
    bool dragging_ = false;   // a press written as a raw down
    std::optional<At> skippedMove_;
    double lastMoveMs_ = 0;
    std::string text_;
    std::ofstream file_;
    bool finished_ = false;
};

} // namespace fd
