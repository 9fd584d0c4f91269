#pragma once
#include "platform/Scheduler.h"

#include <functional>
#include <utility>

namespace fd {

// The game's clock in a window or a page, on the backend's real clock. It continues the game
// clock where it stood; while the game is away it stands where it went away, and coming back
// shifts it by the time away, so nothing catches up. A level rebuilt from its kept input moves
// the game clock ahead at once: this clock follows, so the game goes on from there instead of
// waiting for the real clock.
class GameClock {
  public:
    // `realMs`: the backend's monotonic milliseconds.
    GameClock(Scheduler& game, std::function<double()> realMs)
        : game_(game), realMs_(std::move(realMs)), base_(game.now()), start_(realMs_()) {}

    double now() {
        if (!active_) return awayAt_;
        double t = realNow(), game = game_.now();
        if (t < game) {
            base_ += game - t;
            t = game;
        }
        return t;
    }
    bool active() const { return active_; }
    // False when the game already was so. Going away first runs what is due, so that nothing
    // due before it is lost.
    bool setActive(bool on) {
        if (on == active_) return false;
        if (on) {
            base_ += awayAt_ - realNow();
        } else {
            game_.advanceTo(now());
            awayAt_ = now();
        }
        active_ = on;
        return true;
    }

  private:
    double realNow() const { return base_ + realMs_() - start_; }

    Scheduler& game_;
    std::function<double()> realMs_;
    double base_, start_, awayAt_ = 0;
    bool active_ = true;
};

} // namespace fd
