#pragma once
// Level 5: the ghost's parlour, the last room. Its chain of locks leads to the grimoire in
// the sarcophagus; opening it wakes the ghost and starts a countdown during which four wards
// (bell, lantern, horseshoe, mirror) must be set around the room. Banished, the ghost leaves
// the way behind the clock open, and the moon seal lets the player out.
#include "engine/LevelBase.h"

#include <string>
#include <vector>

namespace fd {

class level5 : public LevelBase {
  public:
    level5();
    // The engine's constants of this level: counts, close-ups, containers, extra steps.
    static LevelConstants makeConstants();

    // The countdown: started by closing the grimoire's panel after its seal was broken.
    void ghostfun();
    // One tick of the countdown.
    void lostfun();
    // The loss panel's click, and the way back to level select at the end of its slide.
    void losefly(Event&);
    void losef();
    // The loss panel's "try again": the level as it stood one tap before the countdown.
    void retryfun(Event&);
    // Called by the four wards at the end of their animations: banishes the ghost once all
    // four are set.
    void ghostfun1();
    // The trapdoor in "zoom13".
    void zsssfun2(Event&);

    bool wardsSet() const { return use[14] && use[15] && use[16] && use[17]; }
    bool countdownRunning() const;
    // Stops the count once the fourth ward is set.
    void countdownTest();
    // The moon's next stop, once a ward is set.
    void moonOn();

    int csidf = 120;        // countdown value
    int sidf = 0;           // id of the countdown's interval
    std::string min1, sec1; // the whole seconds left, as the display shows them

    const std::vector<UseRule>& useRules() const override;
    const std::vector<HintStep>& hintChain() const override;
    bool inputHeld() const override { return !lost_ && LevelBase::inputHeld(); }

  protected:
    void setupLevel() override;

  private:
    void mainView();
    void showCount();
    void showTimeLeft();
    void hideHotspots();
    void lose();

    bool loseClicked_ = false;
    bool lost_ = false;
    std::vector<UseRule> rules_;
};

} // namespace fd
