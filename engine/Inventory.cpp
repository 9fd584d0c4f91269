// The inventory: pick-ups and counted pieces into slots, closing up the slots, paging, and
// selecting an item (a container item opens its close-up panel).
#include "engine/LevelBase.h"
#include "platform/Log.h"
#include "platform/TextField.h"

#include <algorithm>

namespace fd {

bool LevelBase::refused(int n) const {
    return (n == k_.refusedItem1 && gcout > 1) || (n == k_.refusedItem2 && ggcout > 1);
}

bool LevelBase::slotFree() const {
    for (int i = 1; i <= SLOTS; ++i)
        if (slots[i].free == 0) return true;
    return false;
}

void LevelBase::addstoragefunction(Event& e) {
    if (!e.currentTarget) return;
    auto clip = e.currentTarget->self();
    int n = numberAfter(clip->name, 5);
    // With every slot taken the item stays where it lies, to be taken once a slot is free;
    // taking it would lose it for good.
    if (!slotFree() && !refused(n)) return;
    if (k_.showItemAtPickup)
        if (auto it = item(n)) it->show();
    clip->hide();
    if (n >= 1) th[n] = true;
    for (auto& h : k_.pickupHooks) {
        if (!h.guard.empty() && isSet(h.guard)) continue;
        if (!allSet(h.needs)) continue;
        if (!h.guard.empty()) setFlag(h.guard);
        if (h.act) h.act(*this);
    }
    addstorage(item(n), n);
    move_inv();
}

void LevelBase::addfun1(Event& e) { countPiece(e, false); }
void LevelBase::addfun2(Event& e) { countPiece(e, true); }

void LevelBase::countPiece(Event& e, bool second) {
    if (!e.currentTarget) return;
    auto clip = e.currentTarget->self();
    int p = numberAfter(clip->name, 5);
    int& count = second ? ggcout : gcout;
    const CountedItem& ci = second ? k_.counted2 : k_.counted1;
    // The first piece places the item: with no slot free it stays, like any pick-up.
    if (count == 0 && ci.item > 0 && !slotFree()) return;
    clip->hide();
    if (p >= 1) (second ? gg : g)[p] = true;
    ++count;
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

void LevelBase::addstorage(const DisplayObject::Ptr& clip, int n) {
    if (refused(n)) return;
    if (!clip || n < 1 || n >= int(items.size())) {
        logError("level " + std::to_string(k_.number) + ": no item clip for item " + std::to_string(n));
        return;
    }
    int s = getfreespace();
    if (s == 0) return;
    items[size_t(n)].refid = s;
    items[size_t(n)].id = n;
    placeobj(clip);
}

int LevelBase::getfreespace() {
    for (int i = 1; i <= SLOTS; ++i)
        if (slots[i].free == 0) {
            slots[i].free = 1;
            return i;
        }
    return 0;
}

void LevelBase::placeobj(const DisplayObject::Ptr& clip) {
    if (!clip) return;
    int n = numberAfter(clip->name, 5);
    if (n < 1 || n >= int(items.size())) return;
    int s = items[size_t(n)].refid;
    if (s < 1 || s > SLOTS) return;
    items[size_t(n)].id = n;
    slots[s].objectId = n;
    if (auto sl = slot(s)) clip->setPosition(sl->x(), sl->y());
}

void LevelBase::move_inv() {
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
}

void LevelBase::checkout() {
    int p = scount1;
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

void LevelBase::layoutPage(int q) {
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

void LevelBase::movenext_inv(Event&) {
    scount1 = std::min(scount1 + 1, 5);
    layoutPage(scount1);
    checkout();
}

void LevelBase::moveprev_inv(Event&) {
    // Never below the first page: laying out page -1 would push every slot down by a page.
    scount1 = std::max(scount1 - 1, 0);
    layoutPage(scount1);
    checkout();
}

void LevelBase::selectfun(Event& e) {
    if (!e.currentTarget) return;
    auto clip = e.currentTarget->self();
    int n = numberAfter(clip->name, 5);
    if (n < 1 || n >= int(items.size())) return;
    fillnull();
    clearSelection();
    clip->setGlow(glow);
    if (auto s = slot(items[size_t(n)].refid)) s->setGlow(glow1);
    num = n;
    dummy = clip;
    selectionChanged();
    items[size_t(n)].id = n;
    if (auto* c = k_.container(n); c && !panelvar1 && (c->needs.empty() || isSet(c->needs)))
        openPanel(c->panel, n);
    afterSelect(n);
}

void LevelBase::fillnull() {
    for (int i = 1; i <= SLOTS; ++i)
        if (auto s = slot(i)) s->setGlow(std::nullopt);
    for (int n = 1; n <= k_.itemCount; ++n)
        if (auto it = item(n)) it->setGlow(std::nullopt);
}

void LevelBase::stobjfixed(bool) {
    fillnull();
    clearSelection();
}

void LevelBase::clearSelection() {
    dummy.reset();
    selectionChanged();
}

void LevelBase::stopfly() {
    for (int k = 1; k <= std::max(k_.panelCount, 8); ++k)
        if (auto p = panel(k))
            if (auto fly = p->child<MovieClip>("fly")) fly->gotoAndStop(1);
}

void LevelBase::removeItem(int n) {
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
        while (scount1 > 0 && pageEmpty(scount1))
            --scount1;
        layoutPage(scount1);
        checkout();
    }
}

bool LevelBase::pageEmpty(int q) const {
    for (int i = 5 * q + 1; i <= std::min(5 * q + 5, SLOTS); ++i)
        if (slots[i].free == 1) return false;
    return true;
}

void LevelBase::shakeItem(int n) {
    auto it = item(n);
    if (!it || !it->visible()) return;
    std::weak_ptr<DisplayObject> weak = it;
    const double angles[] = {14, -14, 9, -9, 0};
    for (size_t i = 0; i < std::size(angles); ++i)
        after(60.0 * double(i + 1), [weak, a = angles[i]] {
            if (auto o = weak.lock()) o->setRotation(a);
        });
}

void LevelBase::freeObject() { removeItem(num); }

bool LevelBase::holdsItem(int n) const {
    if (n < 1 || n >= int(items.size())) return false;
    int s = items[size_t(n)].refid;
    return s >= 1 && s <= SLOTS && slots[s].free == 1 && slots[s].objectId == n;
}

void LevelBase::wirePickup(const DisplayObject::Ptr& thing) {
    if (!thing) return;
    int n = numberAfter(thing->name, 5);
    thing->setHandCursor(true);
    thing->on(EventType::PointerDown, this, &LevelBase::addstoragefunction);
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
