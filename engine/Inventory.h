#pragma once
// The inventory strip of a level of the engine: the slots pos1 ... pos30 of the storage device
// in pages of five, the item clips stobj1 ... stobj<M>, pick-ups and counted pieces into slots,
// closing the slots up, paging, selecting and removing items. It knows the rest of its level
// only through Inventory::Level; the level registers the event handlers and forwards them here.
#include "engine/LevelConstants.h"
#include "platform/MovieClip.h"
#include "shell/LevelFlags.h"

#include <functional>
#include <string>
#include <vector>

namespace fd {

class Inventory {
  public:
    // What the inventory asks of its level.
    struct Level {
        MovieClip& clip; // holds the storage device, owns the timers of a shake
        const LevelConstants& k;
        FlagFamily &th, &g, &gg; // items taken, pieces of the two counted items
        // Symbol of item n's clip when the storage device does not already hold it.
        std::function<std::string(int)> itemClass;
        // A pick-up has been taken, before its item is stored (the level's pick-up hooks).
        std::function<void()> pickedUp;
        // An item was selected (its container panel, the level's afterSelect).
        std::function<void(int)> selected;
        // An item is selected or the selection is cleared.
        std::function<void()> selectionChanged;
        // A tap on item n opens its close-up now.
        std::function<bool(int)> opensCloseUp;
    };

    static constexpr int SLOTS = 30, PAGE = 5, LAST_PAGE = 5;
    // The parking point of slots before the page on view (out of sight above the window).
    static constexpr double PARK_X = 0.45, PARK_Y = -428.6;

    explicit Inventory(Level level);

    // --- fields, by their game names (pos<N>.free, pos<N>.objectId, stobj<N>.id,
    // stobj<N>.refid, ...)
    struct Slot {
        int free = 0, objectId = 0;
    };
    struct ItemRef {
        int id = 0, refid = 0;
    };
    Slot slots[SLOTS + 1];
    std::vector<ItemRef> items;                        // index 1 ... itemCount
    double xpos[SLOTS + 1] = {}, ypos[SLOTS + 1] = {}; // home position of each slot
    DisplayObject::Ptr dummy;                          // the selected item clip, or null
    int num = 0;                                       // item clip tapped last
    int scount1 = 0;                                   // page on view
    int gcout = 0, ggcout = 0;                         // pieces counted of the two counted items
    bool gvarr = false, ggvarr = false;                // all three pieces of each

    // --- the storage device's children
    DisplayObject::Ptr storagedevice() const;
    DisplayObject::Ptr next_inv() const;
    DisplayObject::Ptr prev_inv() const;
    DisplayObject::Ptr nhit() const;
    DisplayObject::Ptr phit() const;
    DisplayObject::Ptr slot(int n) const;                          // storagedevice.pos<n>
    MovieClip::Ptr item(int n) const;                              // storagedevice.stobj<n>
    MovieClip::Ptr itemPart(int n, const std::string& part) const; // stobj<n>.<part>
    // Makes the item clips from the level's symbols "<level>_stobj<N>" unless the storage
    // device already holds them.
    void ensureItems() const;

    // --- what the level's handlers do
    void pickUp(const DisplayObject::Ptr& clip);                  // addstoragefunction
    void countPiece(const DisplayObject::Ptr& clip, bool second); // addfun1, addfun2
    void select(const DisplayObject::Ptr& clip);                  // selectfun
    void nextPage();                                              // movenext_inv
    void prevPage();                                              // moveprev_inv

    // --- the strip
    void addstorage(const DisplayObject::Ptr& clip, int n);
    // Takes the first free slot (marks it taken) and gives its number; 0 when all are taken.
    int getfreespace();
    void placeobj(const DisplayObject::Ptr& clip);
    // Closes up the gaps: every item moves down to the first free slot before it.
    void move_inv();
    // The magnifier badge on each item that a tap opens into its close-up, and only on those.
    void markCloseUps() const;
    // Sets the page arrows (and their covers nhit, phit) for the page on view.
    void checkout();
    // Takes the selection's glow off every slot and item.
    void fillnull();
    void clearSelection();
    // Removes item n: clip hidden, slot freed, slots closed up.
    void removeItem(int n);
    // Removes the selected item (num).
    void freeObject() { removeItem(num); }
    // Item n lies in a slot of the inventory (its clip may be hidden by a use or its panel).
    bool holdsItem(int n) const;
    // A wrong item on a target: a clear shake in its slot and the wrong sound.
    void shakeItem(int n);
    // The first start: the slots' home positions recorded, every slot emptied.
    void reset();
    // The item itself when its slot is on the page on view, else the arrow toward its page.
    DisplayObject::Ptr itemOrItsPage(int n) const;

  private:
    // addstorage's step 1: a counted item already in the inventory.
    bool refused(int n) const;
    bool slotFree() const;
    void layoutPage(int q);
    bool pageEmpty(int q) const;

    Level l_;
    mutable bool itemsReady_ = false;
};

} // namespace fd
