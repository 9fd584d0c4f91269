#pragma once
// The shape of what tells the levels of the engine apart, as data: timer slot, counts,
// hotspot table, completion, container items and their panels, counted items, pick-up hooks
// and the few extra steps of startGame and backfun. Each level fills in its own row
// (levels/levelN/constants.cpp, levelN::makeConstants()).
#include <functional>
#include <string>
#include <vector>

namespace fd {

class LevelBase;

// A container item: tapping it opens its close-up panel instead of selecting it.
struct ContainerRule {
    int item = 0;
    int panel = 0;
    // Extra condition to open (a flag by its game name, "use18", "gvarr"); empty for none.
    std::string needs;
    // The item leaves the inventory when the panel closes after all these flags are set;
    // empty: it always comes back.
    std::vector<std::string> leaveWhen;
    // One-shot guard set when the item leaves ("fr1"); empty when it never leaves.
    std::string guard;
    // Extra steps: at the start of the close action, and after its leave rule.
    std::function<void(LevelBase&)> closing, closed;
};

// A counted item collected in three pieces (addfun1 counts into gcout, addfun2 into ggcout).
struct CountedItem {
    int item = 0;
    // Piece picture obj<count> of the item clip made fully opaque per piece (level 4).
    bool opaquePieces = false;
    // Text field of the item clip that shows the count ("txt1" in level 2); empty for none.
    std::string countText;
};

// Step 5 of a pick-up: when all `needs` flags are set and `guard` is not, set the guard and act.
struct PickupHook {
    std::vector<std::string> needs;
    std::string guard;
    std::function<void(LevelBase&)> act;
};

struct LevelConstants {
    int number = 0;                    // as in the level list: also the shell's timer slot tId<N>
    std::string className;             // "level2" ...
    int itemCount = 0;                 // item clips stobj1 ... stobj<itemCount>
    int panelCount = 0;                // close-up panels panel1 ... panel<panelCount>
    std::vector<std::string> bg1array; // entry 0 is the empty text
    int mainHotspots = 0;              // hit1 ... hit<mainHotspots> wired by the main view
    std::string completionScreen;      // "escapepage" or "scorepage"
    double exitDelayMs = 0;            // from the start of the exit to tweeningFunc
    bool callsIncFunc = true;
    std::vector<ContainerRule> containers;
    CountedItem counted1, counted2; // addfun1 and addfun2
    // addstorage refuses these items once their count is above 1.
    int refusedItem1 = 11, refusedItem2 = 12;
    std::vector<PickupHook> pickupHooks;
    bool showItemAtPickup = false; // level 5 makes the item clip visible at pick-up
    // Run on every startGame right after the blockers are hidden, and first in backfun.
    std::function<void(LevelBase&)> extraStart, extraBack;

    const ContainerRule* container(int item) const;
    const ContainerRule* containerOfPanel(int panel) const;
};

} // namespace fd
