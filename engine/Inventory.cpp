// The inventory: pick-ups and counted pieces into slots, closing up the slots, paging, and
// selecting an item; and the level's handlers that forward to it.
#include "engine/Inventory.h"
#include "engine/LevelBase.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "shell/TapFeedback.h"

#include <algorithm>

namespace fd {

// Items are looked up by their own number from 1 up, so entry 0 is spare: an itemCount of 8 gives
// 9 entries. The max keeps a negative count from becoming a huge size.
Inventory::Inventory(Level level) : l_(std::move(level)) {
    items.resize(size_t(std::max(0, l_.k.itemCount)) + 1);
}

// --- the storage device's children

DisplayObject::Ptr Inventory::storagedevice() const { return l_.clip.getChildByName("storagedevice"); }

namespace {
DisplayObject::Ptr inStorageOrLevel(const Inventory& inv, const MovieClip& level, const std::string& n) {
    if (auto sd = inv.storagedevice())
        if (auto c = sd->getChildByName(n)) return c;
    return level.getChildByName(n);
}
} // namespace

DisplayObject::Ptr Inventory::next_inv() const { return inStorageOrLevel(*this, l_.clip, "next_inv"); }
DisplayObject::Ptr Inventory::prev_inv() const { return inStorageOrLevel(*this, l_.clip, "prev_inv"); }
DisplayObject::Ptr Inventory::nhit() const { return inStorageOrLevel(*this, l_.clip, "nhit"); }
DisplayObject::Ptr Inventory::phit() const { return inStorageOrLevel(*this, l_.clip, "phit"); }

DisplayObject::Ptr Inventory::slot(int n) const {
    auto sd = storagedevice();
    return sd ? sd->getChildByName("pos" + std::to_string(n)) : nullptr;
}

MovieClip::Ptr Inventory::item(int n) const {
    ensureItems();
    auto sd = storagedevice();
    return sd ? sd->child<MovieClip>("stobj" + std::to_string(n)) : nullptr;
}

MovieClip::Ptr Inventory::itemPart(int n, const std::string& part) const {
    auto it = item(n);
    return it ? it->child<MovieClip>(part) : nullptr;
}

// Does its work once, on the first call that finds a storage device; until then a later call tries
// again. The flag is set before the work because markCloseUps calls item, which comes back here
// and would otherwise recurse without end.
void Inventory::ensureItems() const {
    if (itemsReady_) return;
    auto sd = storagedevice();
    if (!sd) return;
    itemsReady_ = true;
    auto& lib = Runtime::get().library();
    for (int n = 1; n <= l_.k.itemCount; ++n) {
        std::string nm = "stobj" + std::to_string(n);
        if (sd->getChildByName(nm)) continue;
        std::string sym = l_.itemClass(n);
        if (!lib.find(sym)) {
            logError("level " + std::to_string(l_.k.number) + ": no item clip '" + nm + "' and no symbol '" +
                     sym + "'");
            continue;
        }
        auto clip = lib.instantiateClip(sym);
        clip->name = nm;
        clip->setPosition(PARK_X, PARK_Y);
        sd->addChild(clip);
        clip->initTimeline();
    }
    // Badged from the start, so that the badge's picture is ready before the first pick-up.
    markCloseUps();
}

// --- the strip

bool Inventory::refused(int n) const {
    // Keeps a counted item to one slot. Its first piece makes gcout 1 and is let in; from the
    // second on, with gcout 2 or more, the item is refused and takes no further slot.
    return (n == l_.k.refusedItem1 && gcout > 1) || (n == l_.k.refusedItem2 && ggcout > 1);
}

bool Inventory::slotFree() const {
    for (int i = 1; i <= SLOTS; ++i)
        if (slots[i].free == 0) return true;
    return false;
}

void Inventory::pickUp(const DisplayObject::Ptr& clip) {
    int n = LevelBase::numberAfter(clip->name, 5);
    // With every slot taken the item stays where it lies, to be taken once a slot is free;
    // taking it would lose it for good.
    if (!slotFree() && !refused(n)) return;
    if (l_.k.showItemAtPickup)
        if (auto it = item(n)) it->show();
    clip->hide();
    if (n >= 1) l_.th[n] = true;
    // The callback runs with the taken flag set but before the item is given its slot, so it
    // cannot count on holdsItem for this item yet.
    if (l_.pickedUp) l_.pickedUp();
    addstorage(item(n), n);
    move_inv();
}

void Inventory::countPiece(const DisplayObject::Ptr& clip, bool second) {
    int p = LevelBase::numberAfter(clip->name, 5);
    int& count = second ? ggcout : gcout;
    const CountedItem& ci = second ? l_.k.counted2 : l_.k.counted1;
    // The first piece places the item: with no slot free it stays, like any pick-up.
    if (count == 0 && ci.item > 0 && !slotFree()) return;
    clip->hide();
    if (p >= 1) (second ? l_.gg : l_.g)[p] = true;
    ++count;
    // Parts appear in the order of collecting, not by piece number: taking piece 3 first makes the
    // count 1 and shows obj1, while the flag set is that of piece 3.
    if (ci.opaquePieces)
        if (auto part = itemPart(ci.item, "obj" + std::to_string(count))) part->setAlpha(1);
    if (!ci.countText.empty())
        if (auto it = item(ci.item))
            if (auto t = std::dynamic_pointer_cast<TextField>(it->getChildByName(ci.countText)))
                t->setText(std::to_string(count));
    if (count == 3) (second ? ggvarr : gvarr) = true;
    if (ci.item > 0) addstorage(item(ci.item), ci.item);
    move_inv();
}

void Inventory::addstorage(const DisplayObject::Ptr& clip, int n) {
    if (refused(n)) return;
    if (!clip || n < 1 || n >= int(items.size())) {
        logError("level " + std::to_string(l_.k.number) + ": no item clip for item " + std::to_string(n));
        return;
    }
    int s = getfreespace();
    if (s == 0) return;
    items[size_t(n)].refid = s;
    items[size_t(n)].id = n;
    placeobj(clip);
}

// Unlike slotFree, this claims the slot it finds; the caller must then fill it, or it stays taken
// with no item. Returns 0 when the strip is full.
int Inventory::getfreespace() {
    for (int i = 1; i <= SLOTS; ++i)
        if (slots[i].free == 0) {
            slots[i].free = 1;
            return i;
        }
    return 0;
}

void Inventory::placeobj(const DisplayObject::Ptr& clip) {
    if (!clip) return;
    int n = LevelBase::numberAfter(clip->name, 5);
    if (n < 1 || n >= int(items.size())) return;
    int s = items[size_t(n)].refid;
    if (s < 1 || s > SLOTS) return;
    items[size_t(n)].id = n;
    slots[s].objectId = n;
    if (auto sl = slot(s)) clip->setPosition(sl->x(), sl->y());
}

// Moves a gap to the end of the strip, one step a round. With items in slots 1 to 4 and slot 2
// freed, the item of slot 3 goes to 2, then that of 4 to 3; after that nothing follows the gap and
// the other rounds change nothing. It looks only one slot past the gap, so it has to run after
// each removal, before a second gap can form beside the first.
void Inventory::move_inv() {
    for (int round = 0; round < SLOTS; ++round) {
        int j = 0;
        for (int i = 1; i <= SLOTS; ++i)
            if (slots[i].free == 0) {
                j = i;
                break;
            }
        if (j == 0 || j == SLOTS) break;
        int k = slots[j + 1].objectId;
        if (slots[j + 1].free != 1 || k == 0) continue;
        slots[j] = {1, k};
        if (k < int(items.size())) items[size_t(k)].refid = j;
        if (auto it = item(k))
            if (auto sl = slot(j)) it->setPosition(sl->x(), sl->y());
        slots[j + 1] = {};
    }
    checkout();
    markCloseUps();
}

void Inventory::checkout() {
    int p = scount1;
    // The first slot of the next page: slot 6 while page 0 shows. Items are closed up, so this one
    // slot tells whether that page holds anything. The bound is tested before the slot is read.
    int beyond = 5 * (p + 1) + 1;
    bool nextOn = p < 5 && beyond <= SLOTS && slots[beyond].free == 1;
    bool prevOn = p > 0;
    auto set = [](const DisplayObject::Ptr& arrow, const DisplayObject::Ptr& cover, bool on) {
        if (arrow) arrow->setAlpha(on ? 1 : 0.5);
        if (cover) cover->setVisible(!on);
    };
    set(next_inv(), nhit(), nextOn);
    set(prev_inv(), phit(), prevOn);
}

// Slots are moved and their items follow. For q = 1, slots 1 to 5 are parked, slot 6 takes the
// place recorded for slot 1 and slot 7 that of slot 2. The places come from reset, which must have
// run before.
void Inventory::layoutPage(int q) {
    for (int i = 1; i <= SLOTS; ++i) {
        auto s = slot(i);
        if (!s) continue;
        if (i <= 5 * q)
            s->setPosition(PARK_X, PARK_Y);
        else
            s->setPosition(xpos[i - 5 * q], ypos[i - 5 * q]);
        if (int k = slots[i].objectId)
            if (auto it = item(k)) it->setPosition(s->x(), s->y());
    }
}

void Inventory::nextPage() {
    scount1 = std::min(scount1 + 1, 5);
    layoutPage(scount1);
    checkout();
}

void Inventory::prevPage() {
    // Never below the first page: laying out page -1 would push every slot down by a page.
    scount1 = std::max(scount1 - 1, 0);
    layoutPage(scount1);
    checkout();
}

void Inventory::select(const DisplayObject::Ptr& clip) {
    int n = LevelBase::numberAfter(clip->name, 5);
    if (n < 1 || n >= int(items.size())) return;
    // Old glows go first, so that only this item and its slot end up lit. selectionChanged is
    // called twice: from clearSelection with nothing selected, then again when num and dummy both
    // name the new item.
    fillnull();
    clearSelection();
    clip->setGlow(TapFeedback::lit);
    if (auto s = slot(items[size_t(n)].refid)) s->setGlow(TapFeedback::lit);
    num = n;
    dummy = clip;
    if (l_.selectionChanged) l_.selectionChanged();
    items[size_t(n)].id = n;
    if (l_.selected) l_.selected(n);
}

void Inventory::fillnull() {
    for (int i = 1; i <= SLOTS; ++i)
        if (auto s = slot(i)) s->setGlow(std::nullopt);
    for (int n = 1; n <= l_.k.itemCount; ++n)
        if (auto it = item(n)) it->setGlow(std::nullopt);
}

// num keeps the last item's number, so whether something is selected must be read from dummy.
void Inventory::clearSelection() {
    dummy.reset();
    if (l_.selectionChanged) l_.selectionChanged();
}

void Inventory::removeItem(int n) {
    auto it = item(n);
    if (it) it->hide();
    if (n < 1 || n >= int(items.size())) return;
    int s = items[size_t(n)].refid;
    // Only the item's own slot is freed: a stale slot number must not drop another item.
    if (s >= 1 && s <= SLOTS && slots[s].objectId == n) slots[s] = {};
    items[size_t(n)].refid = 0;
    move_inv();
    // The strip never rests on an empty page while an earlier one holds items.
    if (scount1 > 0 && pageEmpty(scount1)) {
        // With six items and page 1 showing, removing one leaves slots 1 to 5 filled after
        // move_inv and page 1 empty, so scount1 drops to 0.
        while (scount1 > 0 && pageEmpty(scount1))
            --scount1;
        layoutPage(scount1);
        checkout();
    }
}

void Inventory::markCloseUps() const {
    for (auto& c : l_.k.containers) {
        auto it = item(c.item);
        if (!it) continue;
        TapFeedback::badge(*it);
        if (auto b = it->getChildByName(TapFeedback::BADGE_NAME))
            b->setVisible(l_.opensCloseUp && l_.opensCloseUp(c.item));
    }
}

bool Inventory::pageEmpty(int q) const {
    for (int i = 5 * q + 1; i <= std::min(5 * q + 5, SLOTS); ++i)
        if (slots[i].free == 1) return false;
    return true;
}

void Inventory::shakeItem(int n) {
    auto it = item(n);
    TapFeedback::refuse(l_.clip, it && it->visible() ? it : nullptr);
}

bool Inventory::holdsItem(int n) const {
    if (n < 1 || n >= int(items.size())) return false;
    int s = items[size_t(n)].refid;
    // Both records must agree: the item names a slot, and that slot names the item. A slot number
    // left over from before fails here.
    return s >= 1 && s <= SLOTS && slots[s].free == 1 && slots[s].objectId == n;
}

// Records where the slots stand at this moment, so it must run while the first page is laid out;
// after paging it would record parked places as the slots' own.
void Inventory::reset() {
    for (int i = 1; i <= SLOTS; ++i) {
        if (auto s = slot(i))
            xpos[i] = s->x(), ypos[i] = s->y();
        else
            logError("storagedevice has no slot pos" + std::to_string(i));
        slots[i] = {};
    }
}

DisplayObject::Ptr Inventory::itemOrItsPage(int n) const {
    if (n < 1 || n >= int(items.size())) return nullptr;
    int s = items[size_t(n)].refid;
    if (s < 1) return nullptr;
    // With five slots to a page, slot 5 is on page 0 and slot 6 on page 1. For an item on another
    // page the result is the arrow toward it, so reaching it may take several taps.
    int page = (s - 1) / PAGE;
    if (page > scount1) return next_inv();
    if (page < scount1) return prev_inv();
    return item(n);
}

// --- the level's handlers and names for its inventory

void LevelBase::addstoragefunction(Event& e) {
    if (e.currentTarget) inv_.pickUp(e.currentTarget->self());
}

void LevelBase::addfun1(Event& e) {
    if (e.currentTarget) inv_.countPiece(e.currentTarget->self(), false);
}

void LevelBase::addfun2(Event& e) {
    if (e.currentTarget) inv_.countPiece(e.currentTarget->self(), true);
}

void LevelBase::selectfun(Event& e) {
    if (e.currentTarget) inv_.select(e.currentTarget->self());
}

void LevelBase::movenext_inv(Event&) { inv_.nextPage(); }
void LevelBase::moveprev_inv(Event&) { inv_.prevPage(); }

void LevelBase::stobjfixed(bool) {
    inv_.fillnull();
    inv_.clearSelection();
    // A use may have met a container's condition.
    inv_.markCloseUps();
}

// Step 5 of a pick-up: the level's hooks.
void LevelBase::runPickupHooks() {
    // Hooks run in list order, so one may set a flag that a later one needs. A guard makes a hook
    // run once; it is set before act, so that a pick-up started from act cannot run the hook
    // again. With no guard, the hook runs at each call that finds its needs met.
    for (auto& h : k_.pickupHooks) {
        if (!h.guard.empty() && isSet(h.guard)) continue;
        if (!allSet(h.needs)) continue;
        if (!h.guard.empty()) setFlag(h.guard);
        if (h.act) h.act(*this);
    }
}

bool LevelBase::opensCloseUp(int n) const {
    auto* c = k_.container(n);
    return c && (c->needs.empty() || isSet(c->needs));
}

void LevelBase::itemSelected(int n) {
    // opensCloseUp has already found the container, so the pointer is not null here. An item
    // selected while panelvar1 is set opens nothing, yet afterSelect still runs.
    if (!panelvar1 && opensCloseUp(n)) panels_.open(k_.container(n)->panel, n);
    afterSelect(n);
}

void LevelBase::wirePickup(const DisplayObject::Ptr& thing) {
    if (!thing) return;
    int n = numberAfter(thing->name, 5);
    thing->setHandCursor(true);
    thing->on(EventType::PointerDown, this, &LevelBase::addstoragefunction);
    // When a thing is wired again after its pick-up, the flag hides it, so it cannot be taken
    // twice.
    if (n >= 1 && th[n]) thing->hide();
}

void LevelBase::wirePiece(const DisplayObject::Ptr& piece, bool second) {
    if (!piece) return;
    int p = numberAfter(piece->name, 5);
    piece->setHandCursor(true);
    if (second)
        piece->on(EventType::PointerDown, this, &LevelBase::addfun2);
    else
        piece->on(EventType::PointerDown, this, &LevelBase::addfun1);
    if (p >= 1 && (second ? gg : g)[p]) piece->hide();
}

} // namespace fd
