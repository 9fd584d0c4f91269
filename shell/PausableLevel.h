#pragma once
// A level that the options panel pauses and resumes by hand (level 1): the shell clears its
// screen-wide listeners when the panel opens and has it restore them when the panel closes.
// Levels without this interface pause through their time count alone.

namespace fd {

struct PausableLevel {
    virtual ~PausableLevel() = default;
    virtual void clearListener() = 0;
    virtual void startGame() = 0;
};

} // namespace fd
