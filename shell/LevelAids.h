#pragma once
// What the shell asks of the running level for a first-time player: a hint toward the next
// useful step, whether anything was done yet, and what the device back key does in it.

namespace fd {

struct LevelAids {
    virtual ~LevelAids() = default;
    // Makes the next useful thing glow for a few seconds.
    virtual void showHint() = 0;
    // Anything taken or used so far.
    virtual bool hasProgress() const = 0;
    // The back key does what the level's own way back does now: an open close-up closes, else
    // a live back button is pressed. Nothing happens while input is held. Quit only on a main
    // view with nothing to step back from: the shell then asks whether to quit.
    enum class BackKey { Taken, Quit };
    virtual BackKey backKey() = 0;
    // A running animation holds input (not an open close-up, a loss or an ending waiting
    // for a tap): the shell shows its hourglass when this lasts.
    virtual bool inputHeld() const = 0;
};

} // namespace fd
