#pragma once
// What the options panel asks of the running level for a first-time player: a hint toward
// the next useful step, and whether anything was done yet.

namespace fd {

struct LevelAids {
    virtual ~LevelAids() = default;
    // Makes the next useful thing glow for a few seconds.
    virtual void showHint() = 0;
    // Anything taken or used so far.
    virtual bool hasProgress() const = 0;
};

} // namespace fd
