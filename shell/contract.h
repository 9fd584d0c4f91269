#pragma once
// What levels and clips may use of the shell, and nothing more: levels include this,
// never the shell's implementation, so a level runs against a small fake shell in tests.
#include "platform/DisplayObject.h"
#include "platform/Scheduler.h"

#include <optional>
#include <string>

namespace fd {

class ShellContract {
  public:
    virtual ~ShellContract();

    // The running level.
    DisplayObject::Ptr bgClip;
    // Number of the level being played or last picked.
    int lev = 2;
    // Ids of the level timers, tId1 ... tId7 as tId[1] ... tId[7].
    int tId[8] = {};

    // One tick of level n's time count.
    virtual void timerFunc(int n) = 0;
    // Stops level n's time count and computes its score.
    virtual void scoreFunc(int n) = 0;
    // Records the unlock count, scores and times.
    virtual void incFunc() = 0;
    // Shows an interstitial if one is ready, else asks for one.
    virtual void interAdFun() = 0;
    // Moves the shell timeline to a screen: "escapepage", "scorepage", "levelpage".
    virtual void gotoScreen(const std::string& label) = 0;
    // Moves the shell to `label` after `ms` milliseconds (a shell-owned step), only if the
    // game screen still hosts `level` then; otherwise nothing happens.
    void leaveLevelAfter(const DisplayObject* level, double ms, const std::string& label);
    // The options button and the cover over it, on the game screen.
    virtual DisplayObject::Ptr options() const = 0;
    virtual DisplayObject::Ptr ophide() const = 0;
    virtual DisplayObject::Ptr gamesPanel_mc() const = 0;

    // Label clips: key in commanString1, getLanguage(), answer in commanString2.
    std::optional<std::string> commanString1, commanString2;
    virtual void getLanguage() = 0;
    // BCP 47 tag of the current language, so that label texts are shaped in their language.
    virtual std::string textLanguage() const = 0;

    // The owner of the shell's own timers (the level timers belong to the shell).
    virtual const Owner& shellOwner() const = 0;

    // Starts level n's 1000 ms time count into tId[n]; an interval already running for the
    // level is cancelled first, so none is ever lost uncancelled. While the options panel
    // pauses the game nothing starts: closing the panel starts the count.
    void startTimeCount(int n);
    void stopTimeCount(int n);
    // The options panel, the quit question or the leave question covers the level: a level's
    // own clock (level 5's countdown) stands still meanwhile.
    virtual bool levelCovered() const { return false; }
    // Level n's kept progress is dropped (a loss): its next visit starts it afresh.
    virtual void dropKeptProgress(int) {}
    // Level n's input so far, up to the press being handled, is the point "try again" returns
    // to; retryLevel(n) makes the level anew as it stood there.
    virtual void markRetryPoint(int) {}
    virtual void retryLevel(int) {}

    // A short sound of the game (an item's use), unless the player turned the sound off.
    void playEffect(const std::string& asset);

    // The shell as seen from any display object: the root of its display tree, or the
    // one shell of the run while an object is not yet placed under it.
    static ShellContract* of(const DisplayObject* obj);
    static ShellContract* instance();

  protected:
    ShellContract();
    // While true (the game is paused), a count asked for is not started: the pause's end starts it.
    virtual bool timeCountHeld() const { return false; }
    // The player turned the sound off in the options.
    virtual bool soundMuted() const { return false; }
};

} // namespace fd
