// Level 1's inventory: pick-up into ten slots, compaction, selection, the arming of targets on
// pointer-up, the use handlers and the three close-ups.
#include "levels/level1/level1.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/Tweens.h"
#include "shell/TapFeedback.h"
#include "shell/contract.h"

#include <algorithm>

namespace fd {

namespace {

// Armed flag of each item; 0 for the containers and item 12.
constexpr int ARMED[level1::totalObjects + 1] = {0, 1, 2, 3, 10, 0, 4, 5, 0, 6, 7, 0, 0, 8};

// Icons wait out of sight, and hidden, until their item is picked up.
constexpr double PICTURE_PARK_X = -150;

// One row ties a container item to its panel, its close control and the x its panel slides back
// to. The rest height and the shown position are the same for the three panels, so they stand
// apart as constants.
struct CloseUp {
    int item;
    const char* panel;
    const char* blocker;
    const char* close;
    void (level1::*closeFn)(Event&);
    double restX;
};
// Items 5 and 8 share panelStop_mc, which is why syncCovers works that cover out from both open
// flags and not from one close-up alone.
const CloseUp CLOSEUPS[] = {
    {5, "pan_mc", "panelStop_mc", "close_mc", &level1::closefun, 453.25},
    {11, "pan2_mc", "bh_mc", "close1_mc", &level1::closefun1, 354.15},
    {8, "pan4_mc", "panelStop_mc", "close3_mc", &level1::closefun3, 367.15},
};
constexpr double REST_Y = 1000, SHOWN_X = 523, SHOWN_Y = 321, FLY_S = 0.5;

// The things that take an item, and the item each takes.
struct Target {
    const char* path;
    int item;
};
// refuseItem walks this table to tell which target a press fell on. The ten paths are the same as
// in useTargets, so a target added or renamed has to change in both.
const Target TARGETS[] = {
    {"diamond_mc.dia1_mc", 1}, {"diamond_mc.dia2_mc", 2}, {"diamond_mc.dia3_mc", 3},
    {"pan_mc.book", 6},        {"pan2_mc.kot_mc", 4},     {"world_mc.lock1", 7},
    {"cat_mc.d1_mc", 9},       {"cat1_mc.d2_mc", 10},     {"vom_mc", 13},
    {"maan_mc", 12},
};

const CloseUp* closeUpOf(int n) {
    for (auto& c : CLOSEUPS)
        if (c.item == n) return &c;
    return nullptr;
}

using Fn = void (level1::*)(Event&);
// Indexed by item number with a null at 0, so wirePickup checks the range before it reads an
// entry. The numbered wrappers add the item number that objectfun needs and a plain event handler
// does not get.
const Fn PICKUPS[level1::totalObjects + 1] = {
    nullptr,
    &level1::objectfun1,
    &level1::objectfun2,
    &level1::objectfun3,
    &level1::objectfun4,
    &level1::objectfun5,
    &level1::objectfun6,
    &level1::objectfun7,
    &level1::objectfun8,
    &level1::objectfun9,
    &level1::objectfun10,
    &level1::objectfun11,
    &level1::objectfun12,
    &level1::objectfun13,
};

} // namespace

// --- pick-up

void level1::wirePickup(const DisplayObject::Ptr& clip, int n) {
    if (!clip || n < 1 || n > totalObjects) return;
    clip->setHandCursor(true);
    clip->on(EventType::PointerDown, this, PICKUPS[n]);
    if (t[n]) clip->hide();
}

void level1::objectfun(int n, Event& e) {
    // A taken item is ignored, so a second press on its clip cannot use up a second slot.
    if (n < 1 || n > totalObjects || t[n]) return;
    // With every slot taken the item stays where it lies: taking it would lose it. Items 7,
    // 12 and 13 each free a slot of the panel before they are placed.
    auto holds = [this](int m) {
        // An icon keeps its last refId after its slot is freed, so the slot must name the item too
        // before it counts as held.
        int k = icon[m].refId;
        return k >= 1 && k <= slotCount && pos[k].objectId == m;
    };
    bool room = false;
    for (int k = 1; k <= slotCount; ++k)
        room = room || pos[k].free == 0;
    // With all ten slots taken and item 5 in one of them, a press on item 7 still passes: the
    // switch below frees that slot before getFreeSpace looks for one.
    room = room || (n == 7 && (holds(5) || holds(6))) || (n == 12 && (holds(4) || holds(11))) ||
           (n == 13 && holds(8));
    if (!room) return;
    // Set before the switch, since the case for 9 and 10 tests both flags: whichever is picked up
    // second starts the delayed ufun.
    t[n] = true;
    switch (n) {
    // The slots go one at a time because move_inv closes a gap one slot wide. With 5, 6 and 3 in
    // slots 1 to 3, freeing 5 moves 6 to slot 1 and 3 to slot 2; freeing 6 then brings 3 to slot
    // 1. Freed together, slots 1 and 2 would both be empty and nothing would move.
    case 7:
        freeSlotOf(5);
        move_inv();
        freeSlotOf(6);
        move_inv();
        break;
    case 9:
    case 10:
        if (t[9] && t[10]) after(1000, [this] { ufun(); });
        break;
    case 11:
        // Only icons of items already used go; an item still needed stays in the panel.
        if (h[9]) hideIcon(9);
        if (h[10]) hideIcon(10);
        break;
    case 12:
        hideIcon(4);
        freeSlotOf(4);
        move_inv();
        freeSlotOf(11);
        move_inv();
        break;
    case 13:
        hideIcon(8);
        if (int k = icon[8].refId; k >= 1 && k <= slotCount) pos[k].free = 0;
        break;
    default:
        break;
    }
    if (e.currentTarget) e.currentTarget->hide();
    auto picture = Runtime::get().library().create("level1_sobj" + std::to_string(n));
    if (!picture) return;
    // changeObject reads the item number back out of this name by skipping four characters:
    // "sobj12" gives 12.
    picture->name = "sobj" + std::to_string(n);
    picture->setPosition(e.stageX, e.stageY);
    addChild(picture);
    subtakeInv(picture, n);
}

void level1::subtakeInv(const DisplayObject::Ptr& picture, int n, int remove) {
    int k = getFreeSpace();
    if (k == 0 || !picture) return;
    icon[n].refId = k;
    icon[n].id = n;
    if (auto s = getChildByName("stopAction_mc")) s->show();
    // The move to the slot takes no time, so it ends within the pick-up.
    if (auto sl = slot(k)) {
        Point at = sl->localToGlobal({0, 0});
        picture->setPosition(at.x, at.y);
    }
    picture->setScale(1);
    changeObject(picture, remove);
}

// Finding and marking are one step, lowest slot first. The slot is then taken but does not name
// its new item until changeObject sets objectId.
int level1::getFreeSpace() {
    for (int k = 1; k <= slotCount; ++k)
        if (pos[k].free == 0) {
            pos[k].free = 1;
            return k;
        }
    return 0;
}

void level1::changeObject(const DisplayObject::Ptr& picture, int remove) {
    if (!picture) return;
    int n = numberAfter(picture->name, 4);
    if (n < 1 || n > totalObjects) return;
    picture->setX(PICTURE_PARK_X);
    int k = icon[n].refId;
    if (k >= 1 && k <= slotCount) {
        pos[k].objectId = n;
        if (auto ic = iconOf(n)) {
            if (auto sl = slot(k)) ic->setPosition(sl->x(), sl->y());
            lightIcon(ic, false);
            ic->show();
        }
    }
    // objectfun leaves remove at 0, so its picture stays a child of the level, parked out of
    // sight.
    if (remove == 1) picture->removeFromParent();
    if (auto s = getChildByName("stopAction_mc")) s->hide();
}

void level1::freeSlotOf(int n) {
    if (n < 1 || n > totalObjects) return;
    int k = icon[n].refId;
    // Only the item's own slot: a stale slot number must not drop another item.
    if (k >= 1 && k <= slotCount && pos[k].objectId == n) pos[k] = {};
}

// Each pass moves the item just above the lowest gap down by one, so the gap climbs. With slot 1
// free and items in 2 and 3, the first pass fills slot 1 from 2, the second fills 2 from 3, and
// the gap ends at 3.
void level1::move_inv() {
    for (int pass = 0; pass < slotCount; ++pass) {
        int k = 0;
        for (int i = 1; i <= slotCount; ++i)
            if (pos[i].free == 0) {
                k = i;
                break;
            }
        // The last slot has no neighbour above it to move down.
        if (k == 0 || k == slotCount) break;
        int n = pos[k + 1].objectId;
        if (pos[k + 1].free != 1 || n < 1 || n > totalObjects) continue;
        pos[k] = {1, n};
        // The icon's record must follow the move: freeSlotOf looks an item up through refId and
        // would otherwise free nothing.
        icon[n].refId = k;
        if (auto ic = iconOf(n))
            if (auto sl = slot(k)) ic->setPosition(sl->x(), sl->y());
        pos[k + 1] = {};
    }
}

void level1::hideIcon(int n) {
    if (auto ic = iconOf(n)) ic->hide();
}

// --- selection and arming

int level1::selectedItem() const { return dummyObject ? numberAfter(dummyObject->name, 3) : 0; }

void level1::clearArmed() {
    for (int k : hivar.numbers())
        hivar[k] = false;
}

// objvarPending_ records that the stage handler is registered, so takeObject and leaveObject can
// withdraw it before it wipes the flag of a new selection.
void level1::armObjvar() {
    if (!Runtime::exists()) return;
    Runtime::get().stage().on(EventType::PointerDown, this, &level1::objvarfun);
    objvarPending_ = true;
}

void level1::objvarfun(Event&) {
    if (Runtime::exists()) Runtime::get().stage().off(EventType::PointerDown, this, &level1::objvarfun);
    objvarPending_ = false;
    clearArmed();
}

static void cancelObjvar(level1* self, bool& pending) {
    if (!pending || !Runtime::exists()) return;
    Runtime::get().stage().off(EventType::PointerDown, self, &level1::objvarfun);
    pending = false;
}

void level1::takeObject(Event& e) {
    // A clear still pending would undo the armed flag set further down.
    cancelObjvar(this, objvarPending_);
    if (!e.currentTarget) return;
    int n = numberAfter(e.currentTarget->name, 3);
    if (n < 1 || n > totalObjects) return;
    if (dummyObject) {
        // The old icon is put out while it is still dummyObject, because lightIcon changes
        // dummyLit just for the selected icon. Tapping the same icon again clears it here and
        // lights it once more below.
        lightIcon(dummyObject, false);
        clearArmed();
    }
    dummyObject = e.currentTarget->self();
    lightIcon(dummyObject, true);
    // The flag number differs from the item number for some items: item 6 sets hivar[4] and item
    // 13 sets hivar[8]. The containers and item 12 have 0 and set nothing.
    if (ARMED[n]) hivar[ARMED[n]] = true;
    if (closeUpOf(n)) openCloseUp(n);
}

// An item without a flag, such as 12, counts as armed once it is selected and lit.
bool level1::itemArmed(int n) const {
    return n >= 1 && n <= totalObjects && selectedItem() == n && dummyLit && (!ARMED[n] || hivar[ARMED[n]]);
}

// Runs after the target's own handlers: a target still unused took nothing.
void level1::refuseItem(Event& e) {
    int n = selectedItem();
    // A nonzero n means dummyObject is set, so reading it here is sound. A used item stays
    // selected but its icon is hidden, and that ends the check here.
    if (!n || !dummyObject->visible() || !dummyLit || !e.target) return;
    // In this loop t is a row of TARGETS and hides the flag family of the same name.
    for (auto& t : TARGETS) {
        auto o = find(t.path);
        if (!o || !o->contains(e.target)) continue;
        // Item 12's flag tells that it was selected there; the window's frame that it was used.
        auto window = t.item == 12 ? findClip(t.path) : nullptr;
        if (t.item == 12 ? window && window->currentFrame() != 1 : h[t.item]) return;
        lightIcon(dummyObject, false);
        dummyObject.reset();
        clearArmed();
        // The selection is already gone, so the icon is found through the n read at the start.
        TapFeedback::refuse(*this, iconOf(n));
        return;
    }
}

void level1::lightIcon(const DisplayObject::Ptr& ic, bool on) {
    if (!ic) return;
    ic->setGlow(on ? std::optional<GlowFilter>(TapFeedback::lit) : std::nullopt);
    // Callers also put out icons that are not selected; those must leave the selection's state
    // alone.
    if (ic == dummyObject) dummyLit = on;
}

// The selection itself is kept; hiding the icon is what stops refuseItem from treating the same
// press as a wrong use.
void level1::usedIcon(int n) {
    hideIcon(n);
    TapFeedback::accept(*this);
}

const std::vector<std::string>& level1::useTargets() {
    static const std::vector<std::string> paths = {
        "diamond_mc.dia1_mc", "diamond_mc.dia2_mc", "diamond_mc.dia3_mc", "pan_mc.book", "pan2_mc.kot_mc",
        "world_mc.lock1",     "cat_mc.d1_mc",       "cat1_mc.d2_mc",      "vom_mc",      "maan_mc"};
    return paths;
}

void level1::arm(const std::string& path, Fn fn) {
    // Only the listed targets take items: their pictures carry the ring.
    if (std::find(useTargets().begin(), useTargets().end(), path) == useTargets().end()) {
        logError("level 1: '" + path + "' is not a use target");
        return;
    }
    auto target = find(path);
    if (!target) return;
    target->setHandCursor(true);
    target->on(EventType::PointerDown, this, fn);
}

void level1::disarm(DisplayObject* target, Fn fn) {
    if (!target) return;
    target->off(EventType::PointerDown, this, fn);
    target->setHandCursor(false);
}

// Arming waits for the release, so the press that selects an icon does not use it; a later press
// on the target does.
void level1::leaveObject(Event&) {
    cancelObjvar(this, objvarPending_);
    int n = selectedItem();
    if (!n) return;
    // A clip that is not found gives false, so its target stays unarmed. Frame 1 is the unused
    // state, as the use handlers move their clips to frame 2.
    auto frameIs = [this](const std::string& path, int f) {
        auto c = findClip(path);
        return c && c->currentFrame() == f;
    };
    // A close-up is recognised by its visible cover, as it has no scene label of its own.
    auto shown = [this](const char* b) {
        auto o = getChildByName(b);
        return o && o->visible();
    };
    const std::string at = sceneLabel();
    if (at == "s15") {
        if (n == 1 && frameIs("diamond_mc.dia1_mc", 1)) pvfun();
        if (n == 2 && frameIs("diamond_mc.dia2_mc", 1)) arm("diamond_mc.dia2_mc", &level1::lockfun1);
        if (n == 3 && frameIs("diamond_mc.dia3_mc", 1)) arm("diamond_mc.dia3_mc", &level1::lock3fun);
    }
    if (shown("panelStop_mc") && n == 6 && !frameIs("pan_mc", 2) && hivar[4] && !h[6])
        arm("pan_mc.book", &level1::lock9fun);
    if (shown("bh_mc") && n == 4 && frameIs("pan2_mc", 1) && dummyLit && !h[4])
        arm("pan2_mc.kot_mc", &level1::lun);
    if (at == "s23" && n == 7 && frameIs("world_mc", 1)) arm("world_mc.lock1", &level1::lo);
    // Items 9 and 10 both arm this target, but l takes item 9 alone. With 10 selected the press
    // disarms the target, and refuseItem then turns the item down because h[9] is still false.
    if (at == "s24" && (n == 9 || n == 10) && frameIs("cat_mc", 1)) arm("cat_mc.d1_mc", &level1::l);
    if (at == "s25" && (n == 9 || n == 10) && frameIs("cat1_mc", 1)) arm("cat1_mc.d2_mc", &level1::loo);
    if (at == "s18" && n == 13 && frameIs("vom_mc", 1) && hivar[8]) arm("vom_mc", &level1::lo1);
    if (at == "s27" && n == 12) {
        h[12] = true;
        if (frameIs("maan_mc", 1)) arm("maan_mc", &level1::maan1);
    }
}

void level1::pvfun() {
    auto d = find("diamond_mc.dia1_mc");
    if (!d) return;
    if (selectedItem() == 1 && hivar[1])
        arm("diamond_mc.dia1_mc", &level1::lockfun);
    else
        disarm(d.get(), &level1::lockfun);
}

// --- use

bool level1::stillArmed(int n, int armed) const { return selectedItem() == n && dummyLit && hivar[armed]; }

void level1::lockfun(Event& e) {
    // A target stays wired when the selection changes, so the press checks again. If item 1 armed
    // this socket and item 2 was selected since, the press just removes the handler.
    if (!stillArmed(1, 1)) return disarm(e.currentTarget, &level1::lockfun);
    disarm(e.currentTarget, &level1::lockfun);
    // Set within the press itself: refuseItem reads h to tell that this target took its item.
    h[1] = true;
    toFrame("diamond_mc.dia1_mc", 2);
    freeSlotOf(1);
    move_inv();
    usedIcon(1);
}

void level1::lockfun1(Event& e) {
    if (!stillArmed(2, 2)) return disarm(e.currentTarget, &level1::lockfun1);
    disarm(e.currentTarget, &level1::lockfun1);
    h[2] = true;
    toFrame("diamond_mc.dia2_mc", 2);
    freeSlotOf(2);
    move_inv();
    usedIcon(2);
    if (auto* sh = shell()) sh->interAdFun();
}

void level1::lock3fun(Event& e) {
    if (!stillArmed(3, 3)) return disarm(e.currentTarget, &level1::lock3fun);
    disarm(e.currentTarget, &level1::lock3fun);
    h[3] = true;
    toFrame("diamond_mc.dia3_mc", 2);
    freeSlotOf(3);
    move_inv();
    usedIcon(3);
}

void level1::lock9fun(Event& e) {
    auto p = findClip("pan_mc");
    if (!stillArmed(6, 4) || (p && p->currentFrame() == 2)) return disarm(e.currentTarget, &level1::lock9fun);
    disarm(e.currentTarget, &level1::lock9fun);
    h[6] = true;
    toFrame("pan_mc.book.secret", 2);
    // The icon goes but the slot stays taken. It is given back when item 7 is picked up, which is
    // why objectfun counts item 6 as room for 7.
    usedIcon(6);
    if (auto* sh = shell()) sh->interAdFun();
}

void level1::lun(Event& e) {
    disarm(e.currentTarget, &level1::lun);
    // hh4 is read when close-up 11 shuts, to turn its icon to frame 2. The slot of item 4 is freed
    // later, by the pick-up of item 12.
    h[4] = hh4 = true;
    toFrame("pan2_mc.kot_mc", 2);
    usedIcon(4);
    if (auto* sh = shell()) sh->interAdFun();
}

void level1::lo(Event& e) {
    if (!stillArmed(7, 5)) return disarm(e.currentTarget, &level1::lo);
    disarm(e.currentTarget, &level1::lo);
    h[7] = true;
    toFrame("world_mc", 2);
    freeSlotOf(7);
    move_inv();
    usedIcon(7);
}

void level1::l(Event& e) {
    if (!stillArmed(9, 6)) return disarm(e.currentTarget, &level1::l);
    disarm(e.currentTarget, &level1::l);
    h[9] = true;
    toFrame("cat_mc", 2);
    usedIcon(9);
    freeSlotOf(9);
    move_inv();
}

void level1::loo(Event& e) {
    if (!stillArmed(10, 7)) return disarm(e.currentTarget, &level1::loo);
    disarm(e.currentTarget, &level1::loo);
    h[10] = true;
    toFrame("cat1_mc", 2);
    usedIcon(10);
    freeSlotOf(10);
    move_inv();
}

void level1::lo1(Event& e) {
    if (!stillArmed(13, 8)) return disarm(e.currentTarget, &level1::lo1);
    disarm(e.currentTarget, &level1::lo1);
    h[13] = true;
    toFrame("vom_mc", 2);
    freeSlotOf(13);
    move_inv();
    usedIcon(13);
}

void level1::maan1(Event& e) {
    disarm(e.currentTarget, &level1::maan1);
    // Frame 2 is the mark of use here. h[12] cannot serve, since leaveObject sets it as soon as
    // item 12 is selected in "s27".
    toFrame("maan_mc", 2);
    if (auto* sh = shell()) sh->interAdFun();
    usedIcon(12);
}

// --- close-ups

bool level1::opensCloseUp(int n) { return closeUpOf(n) != nullptr; }

bool level1::closeUpOpen(int n) const { return n >= 1 && n <= totalObjects && closeUp_[n]; }

DisplayObject::Ptr level1::closeUpControl(int n) const {
    const CloseUp* c = closeUpOf(n);
    auto p = c ? find(c->panel) : nullptr;
    return p ? p->getChildByName(c->close) : nullptr;
}

// A blocker is shown while any close-up behind it is open; ophide while any is.
void level1::syncCovers() {
    // Both covers are worked out afresh from the open flags, so closing 5 while 8 is open keeps
    // panelStop_mc on view. The flags must be updated before this is called.
    bool stop = closeUp_[5] || closeUp_[8], bh = closeUp_[11];
    if (auto b = getChildByName("panelStop_mc")) b->setVisible(stop);
    if (auto b = getChildByName("bh_mc")) b->setVisible(bh);
    if (auto* sh = shell())
        if (auto o = sh->ophide()) o->setVisible(stop || bh);
}

void level1::openCloseUp(int n) {
    const CloseUp* c = closeUpOf(n);
    if (!c || closeUp_[n]) return;
    auto p = findClip(c->panel);
    if (!p) return;
    hideIcon(n);
    // The panel is put at its rest place first, so the slide starts from there wherever an earlier
    // one left it.
    p->setPosition(c->restX, REST_Y);
    Runtime::get().tweens().to(p, FLY_S, {.x = SHOWN_X, .y = SHOWN_Y});
    closeUp_[n] = true;
    syncCovers();
    if (auto cl = p->getChildByName(c->close)) {
        cl->setHandCursor(true);
        cl->on(EventType::PointerDown, this, c->closeFn);
    }
}

void level1::closefun(Event&) { closeCloseUp(5); }
void level1::closefun1(Event&) { closeCloseUp(11); }
void level1::closefun3(Event&) { closeCloseUp(8); }

void level1::closeCloseUp(int n) {
    const CloseUp* c = closeUpOf(n);
    if (!c || !closeUp_[n]) return;
    auto p = findClip(c->panel);
    if (!p) return;
    closeUp_[n] = false;
    armObjvar();
    auto ic = iconOf(n);
    if (n == 5 && ic) {
        // Icon 5 follows the state of its panel: frame 2 once item 6 is used with the panel still
        // on frame 1, frame 3 once the panel is on frame 2. Otherwise it keeps its frame.
        if (h[6] && p->currentFrame() == 1) {
            lightIcon(ic, false);
            ic->gotoAndStop(2);
        } else if (p->currentFrame() == 2) {
            lightIcon(ic, false);
            ic->gotoAndStop(3);
        }
        // Opening hid the icon. It comes back unless item 7 has been taken, since that pick-up
        // gave up the container's slot. Items 12 and 13 decide the same for containers 11 and 8.
        ic->setVisible(!t[7]);
    } else if (n == 11) {
        p->gotoAndStop(1);
        if (ic) {
            ic->setVisible(!t[12]);
            if (hh4 && !t[12]) ic->gotoAndStop(2);
        }
        restBasket();
    } else if (n == 8) {
        p->gotoAndStop(1);
        if (ic) ic->setVisible(!t[13]);
    }
    Runtime::get().tweens().to(p, FLY_S, {.x = c->restX, .y = REST_Y});
    clearArmed();
    syncCovers();
}

} // namespace fd
