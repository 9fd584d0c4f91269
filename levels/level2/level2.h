#pragma once
// Level 2: the haunted hall. The gate opens the rest of the room; a chain of containers and
// mechanisms leads to four ghost rooms, where a candle (item 13) is dragged onto a chalk
// circle to call each ghost and a spirit jar (item 21) catches them in turn; the freed
// spirits light the lamp, and the wound music box sends the clockwork butler to the door.
#include "engine/LevelBase.h"

#include <string>
#include <vector>

namespace fd {

class level2 : public LevelBase {
  public:
    level2();
    // The engine's constants of this level: counts, close-ups, containers, extra steps.
    static LevelConstants makeConstants();

    // --- navigation (click handlers of the fixed hotspots)
    void nextfun1(Event&);
    void nextfun2(Event&);
    void zsssfun4(Event&);
    void zsssfun5(Event&);
    void zsssfun6(Event&);
    void zsssfun7(Event&);
    void zsssfun8(Event&);
    void zsssfun9(Event&);
    void zsssfun10(Event&);
    void zsssfun11(Event&);
    void zsssfun12(Event&);

    // The main view's state that follows the gate: hit4 before it opens, hit5 ... hit8 and
    // the two arrows after. Applied on entry and as soon as the gate has swung open.
    void refreshMainView();

    // --- dragging item 13 onto the drop spots of the ghost rooms
    void overFun1(Event&) { overFun(1); }
    void overFun2(Event&) { overFun(2); }
    void overFun3(Event&) { overFun(3); }
    void overFun4(Event&) { overFun(4); }
    void outFun1(Event&) { outFun(1); }
    void outFun2(Event&) { outFun(2); }
    void outFun3(Event&) { outFun(3); }
    void outFun4(Event&) { outFun(4); }
    void overFun(int k);
    void outFun(int k);
    void itemfuns1(Event&);
    void resetpos();
    void repeatfun();
    void ressetplace();
    bool dragging() const { return dragRoom_ != 0; }
    // The candle has been set on the circles of all four ghost rooms.
    bool allDropped() const { return open[21] && open[22] && open[23] && open[24]; }
    // Ghost room 1 ... 4 of a scene label, 0 for any other scene.
    static int roomOf(const std::string& label);

    // --- the ending
    void finalfun();
    void finalfun1();
    void jkk();

    // The glass eye (item 7 or 8) set into the gargoyle of target 3 or 4; 0 for none yet.
    int eyeIn[5] = {};
    // The ghost counter: 1 at the start, one more per ghost caught.
    int strrr = 1;
    int candleRoom = 0; // the ghost room the candle was left in for good, once all four have it

    const std::vector<UseRule>& useRules() const override;
    bool takesItemAt(const DisplayObject& o) const override;
    const std::vector<HintStep>& hintChain() const override;

  protected:
    void setupLevel() override;
    void afterSelect(int n) override;
    void selectionChanged() override;
    void onRemovedFromStage() override;

  private:
    void showMan();
    void dragMove(Event&);
    void spotTapped(Event&);
    void keepSelected();
    void afterDrop();
    void drop(int k);
    void endDragHandling();
    DisplayObject::Ptr spot(int k) const;  // the drop spot d<k> of room k
    DisplayObject::Ptr item13Slot() const; // the slot item 13 lies in, or null
    void unwireSpot(int k);
    void homeItem13();
    void pictures(std::initializer_list<int> items);

    int dragRoom_ = 0;      // room of the drag in progress, 0 for none
    bool overSpot_ = false; // the pointer is over the room's drop spot
    bool returning_ = false;
    // Where the pointer went down on the candle; let go within TAP_SLOP of it, it was a tap.
    Point downAt_;
    static constexpr double TAP_SLOP = 12;
    std::vector<UseRule> rules_;
};

} // namespace fd
