#include "engine/LevelBase.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Text.h"
#include "platform/TextField.h"
#include "platform/Tweens.h"
#include "shell/contract.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace fd {

namespace {

// The parking point of slots before the page on view, out of sight above the window.
constexpr double PARK_X = 0.45, PARK_Y = -428.6;
constexpr double PANEL_IN_X = -430, PANEL_IN_Y = -699, PANEL_OPEN_X = 578, PANEL_OPEN_Y = 213;
constexpr double PANEL_OUT_X = 1900, PANEL_OUT_Y = -587, PANEL_FLY_S = 0.7;
constexpr int SLOTS = 30;

GlowFilter makeGlow(double blur, double strength, int quality) {
    GlowFilter g;
    g.color = 0xFFFFFF;
    g.alpha = 1;
    g.blurX = g.blurY = blur;
    g.strength = strength;
    g.quality = quality;
    g.inner = g.knockout = false;
    return g;
}

std::string numText(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// "th16" -> ("th", 16); stem only when the rest is all digits.
bool splitFamily(const std::string& name, std::string& stem, int& n) {
    size_t i = name.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1])))
        --i;
    if (i == 0 || i == name.size() || name.size() - i > 4) return false;
    stem = name.substr(0, i);
    n = std::stoi(name.substr(i));
    return true;
}

} // namespace

const GlowFilter LevelBase::glow = makeGlow(5, 4, 4);
const GlowFilter LevelBase::glow1 = makeGlow(7, 5, 5);

LevelBase::LevelBase(int levelNumber) : LevelBase(levelConstants(levelNumber)) {}

LevelBase::LevelBase(LevelConstants constants) : k_(std::move(constants)) {
    bg1array = k_.bg1array;
    items.resize(size_t(std::max(0, k_.itemCount)) + 1);
}

LevelBase::~LevelBase() = default;

void LevelBase::created() { setupLevel(); }

LevelBase* LevelBase::of(const DisplayObject* obj) {
    for (auto* p = obj; p; p = p->parent())
        if (auto* l = dynamic_cast<const LevelBase*>(p)) return const_cast<LevelBase*>(l);
    if (auto* s = ShellContract::of(obj)) return dynamic_cast<LevelBase*>(s->bgClip.get());
    return nullptr;
}

ShellContract* LevelBase::shell() const { return ShellContract::of(this); }

int LevelBase::numberAfter(const std::string& name, size_t stemLength) {
    if (name.size() <= stemLength || name.size() - stemLength > 6) return 0;
    int n = 0;
    for (size_t i = stemLength; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// --- flags and fields

bool* LevelBase::flag(const std::string& name) {
    if (name == "gamestart") return &gamestart;
    if (name == "panelvar1") return &panelvar1;
    if (name == "gvarr") return &gvarr;
    if (name == "ggvarr") return &ggvarr;
    std::string stem;
    int n = 0;
    if (splitFamily(name, stem, n)) {
        auto pick = [n](bool* arr, int size) -> bool* { return n >= 1 && n < size ? &arr[n] : nullptr; };
        if (stem == "th") return pick(th, 41);
        if (stem == "use") return pick(use, 41);
        if (stem == "open") return pick(open, 41);
        if (stem == "fr") return pick(fr, 16);
        if (stem == "cl") return pick(cl, 12);
        if (stem == "g") return pick(g, 41);
        if (stem == "gg") return pick(gg, 41);
    }
    return contentFlag(name);
}

bool LevelBase::isSet(const std::string& name) const {
    bool* f = const_cast<LevelBase*>(this)->flag(name);
    return f && *f;
}

bool LevelBase::allSet(const std::vector<std::string>& names) const {
    return std::all_of(names.begin(), names.end(), [this](const std::string& f) { return isSet(f); });
}

void LevelBase::setFlag(const std::string& name, bool v) {
    if (bool* f = flag(name))
        *f = v;
    else
        logError("level " + std::to_string(k_.number) + " has no flag '" + name + "'");
}

std::optional<std::string> LevelBase::field(const std::string& name) const {
    if (const bool* f = const_cast<LevelBase*>(this)->flag(name)) return boolText(*f);
    if (name == "gcout") return std::to_string(gcout);
    if (name == "ggcout") return std::to_string(ggcout);
    if (name == "num") return std::to_string(num);
    if (name == "scount1") return std::to_string(scount1);
    if (name == "dummy") return dummy ? dummy->name : std::string("null");
    if (name == "backarray" || name == "bg1array") {
        const auto& v = name == "backarray" ? backarray : bg1array;
        std::string out;
        for (size_t i = 0; i < v.size(); ++i)
            out += (i ? "," : "") + v[i];
        return out;
    }
    if (name == "openPanel") return std::to_string(openPanel_);
    auto dot = name.find('.');
    if (dot != std::string::npos) {
        std::string head = name.substr(0, dot), tail = name.substr(dot + 1);
        if (int s = numberAfter(head, 3); s >= 1 && s <= SLOTS && head.rfind("pos", 0) == 0) {
            if (tail == "free") return std::to_string(slots[s].free);
            if (tail == "objectId") return std::to_string(slots[s].objectId);
        }
        if (int n = numberAfter(head, 5); n >= 1 && n < int(items.size()) && head.rfind("stobj", 0) == 0) {
            if (tail == "id") return std::to_string(items[size_t(n)].id);
            if (tail == "refid") return std::to_string(items[size_t(n)].refid);
        }
    }
    std::string stem;
    int n = 0;
    if (splitFamily(name, stem, n) && n >= 1 && n <= SLOTS) {
        if (stem == "xpos") return numText(xpos[n]);
        if (stem == "ypos") return numText(ypos[n]);
    }
    if (auto c = contentField(name)) return c;
    return MovieClip::field(name);
}

// --- children

DisplayObject::Ptr LevelBase::find(const std::string& path) const {
    auto parts = splitOn(path, '.');
    if (parts.empty() || parts[0].empty()) return nullptr;
    if (parts[0].rfind("stobj", 0) == 0) ensureItems();
    DisplayObject::Ptr cur = findDescendant(parts[0]);
    for (size_t i = 1; cur && i < parts.size(); ++i) {
        auto next = cur->getChildByName(parts[i]);
        cur = next ? next : cur->findDescendant(parts[i]);
    }
    return cur;
}

MovieClip::Ptr LevelBase::findClip(const std::string& path) const {
    return std::dynamic_pointer_cast<MovieClip>(find(path));
}

DisplayObject::Ptr LevelBase::back_btn() const { return getChildByName("back_btn"); }
DisplayObject::Ptr LevelBase::panel_stop_mc() const { return getChildByName("panel_stop_mc"); }
DisplayObject::Ptr LevelBase::stop_mc() const { return getChildByName("stop_mc"); }
DisplayObject::Ptr LevelBase::storagedevice() const { return getChildByName("storagedevice"); }

namespace {
DisplayObject::Ptr inStorageOrLevel(const LevelBase& l, const std::string& n) {
    if (auto sd = l.storagedevice())
        if (auto c = sd->getChildByName(n)) return c;
    return l.getChildByName(n);
}
} // namespace

DisplayObject::Ptr LevelBase::next_inv() const { return inStorageOrLevel(*this, "next_inv"); }
DisplayObject::Ptr LevelBase::prev_inv() const { return inStorageOrLevel(*this, "prev_inv"); }
DisplayObject::Ptr LevelBase::nhit() const { return inStorageOrLevel(*this, "nhit"); }
DisplayObject::Ptr LevelBase::phit() const { return inStorageOrLevel(*this, "phit"); }

DisplayObject::Ptr LevelBase::slot(int n) const {
    auto sd = storagedevice();
    return sd ? sd->getChildByName("pos" + std::to_string(n)) : nullptr;
}

MovieClip::Ptr LevelBase::item(int n) const {
    ensureItems();
    auto sd = storagedevice();
    return sd ? sd->child<MovieClip>("stobj" + std::to_string(n)) : nullptr;
}

MovieClip::Ptr LevelBase::panel(int k) const { return child<MovieClip>("panel" + std::to_string(k)); }

MovieClip::Ptr LevelBase::itemPart(int n, const std::string& part) const {
    auto it = item(n);
    return it ? it->child<MovieClip>(part) : nullptr;
}

std::string LevelBase::itemClass(int n) const {
    return (symbol() ? symbol()->name : k_.className) + "_stobj" + std::to_string(n);
}

// The item clips are made from the level's symbols "<level>_stobj<N>" unless the level's
// own storage device already holds them.
void LevelBase::ensureItems() const {
    if (itemsReady_) return;
    auto sd = storagedevice();
    if (!sd) return;
    itemsReady_ = true;
    auto& lib = Runtime::get().library();
    for (int n = 1; n <= k_.itemCount; ++n) {
        std::string nm = "stobj" + std::to_string(n);
        if (sd->getChildByName(nm)) continue;
        std::string sym = itemClass(n);
        if (!lib.find(sym)) {
            logError("level " + std::to_string(k_.number) + ": no item clip '" + nm + "' and no symbol '" +
                     sym + "'");
            continue;
        }
        auto clip = lib.instantiateClip(sym);
        clip->name = nm;
        clip->setPosition(PARK_X, PARK_Y);
        sd->addChild(clip);
        clip->initTimeline();
    }
}

// --- scenes

void LevelBase::showScene(const std::string& label) { gotoAndStop(label); }

void LevelBase::currentbg(const std::string& label) {
    if (auto b = back_btn()) b->setVisible(label != "bg1");
}

void LevelBase::hitfun(Event& e) {
    if (!e.currentTarget) return;
    int n = numberAfter(e.currentTarget->name, 3);
    if (n >= 1 && n < int(bg1array.size()) && !bg1array[size_t(n)].empty()) showScene(bg1array[size_t(n)]);
}

void LevelBase::backfun(Event&) {
    if (k_.extraBack) k_.extraBack(*this);
    if (auto b = back_btn()) b->setAlpha(1);
    if (backarray.empty()) return;
    std::string label = backarray.back();
    backarray.pop_back();
    showScene(label);
}

void LevelBase::mainViewEntry() {
    ensureItems();
    stop();
    currentbg("bg1");
    after(10, [this] { startGame(); });
    if (auto b = back_btn()) b->on(EventType::PointerDown, this, &LevelBase::backfun);
    if (auto n = next_inv()) n->on(EventType::PointerDown, this, &LevelBase::movenext_inv);
    if (auto p = prev_inv()) p->on(EventType::PointerDown, this, &LevelBase::moveprev_inv);
    wireHotspots(1, k_.mainHotspots);
}

void LevelBase::sceneEntry(const std::string& parent) {
    ensureItems();
    stop();
    currentbg(currentLabel());
    backarray.push_back(parent);
}

void LevelBase::wireHotspots(int from, int to) {
    for (int i = from; i <= to; ++i) {
        auto h = getChildByName("hit" + std::to_string(i));
        if (!h) continue;
        h->mouseEnabled = true;
        h->mouseChildren = true;
        h->setHandCursor(true);
        h->on(EventType::PointerDown, this, &LevelBase::hitfun);
    }
}

void LevelBase::startGame() {
    if (auto p = panel_stop_mc()) p->hide();
    if (auto s = stop_mc()) s->hide();
    auto* sh = shell();
    if (sh)
        if (auto o = sh->ophide()) o->hide();
    if (k_.extraStart) k_.extraStart(*this);
    if (gamestart) return;
    stopfly();
    if (sh)
        sh->startTimeCount(k_.number);
    else
        logError("level " + std::to_string(k_.number) + " has no shell: the level time does not run");
    for (auto c : {nhit(), phit()})
        if (c) c->show();
    for (auto a : {prev_inv(), next_inv()})
        if (a) a->setAlpha(0.58);
    gamestart = true;
    clearSelection();
    for (int i = 1; i <= SLOTS; ++i) {
        if (auto s = slot(i))
            xpos[i] = s->x(), ypos[i] = s->y();
        else
            logError("storagedevice has no slot pos" + std::to_string(i));
        slots[i] = {};
    }
    for (int n = 1; n <= k_.itemCount; ++n)
        if (auto it = item(n)) {
            it->setHandCursor(true);
            it->tabEnabled = false;
            it->on(EventType::PointerDown, this, &LevelBase::selectfun);
        }
}

// --- inventory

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
    if (n >= 1 && n <= 35) th[n] = true;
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
    if (p >= 1 && p <= 40) (second ? gg : g)[p] = true;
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

void LevelBase::clearSelection() { dummy.reset(); }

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
}

void LevelBase::freeObject() { removeItem(num); }

void LevelBase::wirePickup(const DisplayObject::Ptr& thing) {
    if (!thing) return;
    int n = numberAfter(thing->name, 5);
    thing->setHandCursor(true);
    thing->on(EventType::PointerDown, this, &LevelBase::addstoragefunction);
    if (n >= 1 && n <= 40 && th[n]) thing->hide();
}

void LevelBase::wirePiece(const DisplayObject::Ptr& piece, bool second) {
    if (!piece) return;
    int p = numberAfter(piece->name, 5);
    piece->setHandCursor(true);
    if (second)
        piece->on(EventType::PointerDown, this, &LevelBase::addfun2);
    else
        piece->on(EventType::PointerDown, this, &LevelBase::addfun1);
    if (p >= 1 && p <= 40 && (second ? gg : g)[p]) piece->hide();
}

// --- close-up panels

void LevelBase::openPanel(int k, int n) {
    auto p = panel(k);
    if (!p) {
        logError("level " + std::to_string(k_.number) + " has no panel" + std::to_string(k));
        return;
    }
    auto* sh = shell();
    if (sh)
        if (auto o = sh->ophide()) o->show();
    if (auto b = panel_stop_mc()) b->show();
    clearSelection();
    panelvar1 = true;
    openPanel_ = k;
    openPanelItem_ = n;
    if (auto it = item(n)) it->hide();
    p->show();
    p->setPosition(PANEL_IN_X, PANEL_IN_Y);
    flyPanel(p, PANEL_OPEN_X, PANEL_OPEN_Y);
    if (auto c = p->getChildByName("close" + std::to_string(k))) {
        c->setHandCursor(true);
        c->on(EventType::Click, this, &LevelBase::closefun);
    }
}

void LevelBase::closefun(Event& e) {
    if (!e.currentTarget) return;
    closePanel(numberAfter(e.currentTarget->name, 5));
}

// The panel's fly plays while it moves, and stops with the move.
void LevelBase::flyPanel(const MovieClip::Ptr& p, double x, double y) {
    if (auto fly = p->child<MovieClip>("fly")) fly->gotoAndPlay(2);
    TweenOptions opt;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    opt.onComplete = [this, weak] {
        if (!weak.expired()) stopfly();
    };
    Runtime::get().tweens().to(p, PANEL_FLY_S, {.x = x, .y = y}, std::move(opt));
}

void LevelBase::flyOut(int k) {
    if (auto p = panel(k)) flyPanel(p, PANEL_OUT_X, PANEL_OUT_Y);
}

void LevelBase::dismissPanel(int k) {
    if (k == 0 || k != openPanel_) return;
    flyOut(k);
    clearSelection();
    if (auto b = panel_stop_mc()) b->hide();
    panelvar1 = false;
    openPanel_ = 0;
    openPanelItem_ = 0;
}

void LevelBase::closePanel(int k) {
    // A second tap while the panel flies out, or a tap on a panel that is not the open
    // one, must not hide the blocker of another panel or bring its item back twice.
    if (k == 0 || k != openPanel_) return;
    int n = openPanelItem_;
    const ContainerRule* c = k_.container(n);
    if (c && c->closing) c->closing(*this);
    auto* sh = shell();
    if (sh)
        if (auto o = sh->ophide()) o->hide();
    dismissPanel(k);
    if (c) {
        if (c->leaveWhen.empty() || !allSet(c->leaveWhen)) {
            if (auto it = item(n)) {
                it->show();
                it->setGlow(std::nullopt);
            }
        } else if (c->guard.empty() || !isSet(c->guard)) {
            if (!c->guard.empty()) setFlag(c->guard);
            removeItem(n);
        }
        if (c->closed) c->closed(*this);
    }
    fillnull();
}

// --- item use

const std::vector<UseRule>& LevelBase::useRules() const {
    static const std::vector<UseRule> none;
    return none;
}

void LevelBase::wireTarget(const DisplayObject::Ptr& target) {
    if (!target) return;
    target->setHandCursor(true);
    target->on(EventType::PointerDown, this, &LevelBase::hitobject);
}

DisplayObject::Ptr LevelBase::resolveHost(const std::string& path, DisplayObject* from) const {
    auto parts = splitOn(path, '.');
    if (parts.empty()) return nullptr;
    DisplayObject::Ptr cur;
    for (auto* p = from; p && p != this; p = p->parent())
        if (p->name == parts[0]) {
            cur = p->self();
            break;
        }
    if (!cur) return find(path);
    for (size_t i = 1; cur && i < parts.size(); ++i) {
        auto next = cur->getChildByName(parts[i]);
        cur = next ? next : cur->findDescendant(parts[i]);
    }
    return cur;
}

void LevelBase::applyRule(const UseRule& r, DisplayObject* target) {
    auto keep = self();
    if (r.before) r.before(*this);
    if (!r.setFlag.empty()) setFlag(r.setFlag);
    if (!r.host.empty() && r.move != UseRule::Move::None) {
        auto host = std::dynamic_pointer_cast<MovieClip>(resolveHost(r.host, target));
        if (!host)
            logError("level " + std::to_string(k_.number) + ": no host '" + r.host + "' for target " +
                     std::to_string(r.target));
        else if (r.move == UseRule::Move::ToFrame)
            host->gotoAndStop(r.frame);
        else if (r.move == UseRule::Move::NextFrame)
            host->nextFrame();
        else
            host->gotoAndPlay(r.frame);
    }
    for (auto& h : r.hide)
        if (auto o = find(h)) o->hide();
    if (r.item == UseRule::Item::Remove)
        removeItem(num);
    else if (r.item == UseRule::Item::Hide)
        if (auto it = item(num)) it->hide();
    if (r.ad)
        if (auto* sh = shell()) sh->interAdFun();
    if (r.after) r.after(*this);
}

void LevelBase::hitobject(Event& e) {
    if (!e.currentTarget) return;
    auto target = e.currentTarget->self();
    int t = numberAfter(target->name, 8);
    if (!dummy) {
        hitWithoutSelection(t, target.get());
        return;
    }
    int n = num;
    for (auto& r : useRules()) {
        if (r.target != t || std::find(r.items.begin(), r.items.end(), n) == r.items.end()) continue;
        if (r.when && !r.when(*this)) continue;
        applyRule(r, target.get());
    }
    stobjfixed(false);
}

// --- completion

void LevelBase::tweeningFunc() {
    auto* sh = shell();
    if (!sh) {
        logError("level " + std::to_string(k_.number) + " has no shell to hand over to");
        return;
    }
    sh->stopTimeCount(k_.number);
    std::string screen = k_.completionScreen;
    Runtime::get().scheduler().setTimeout(sh->shellOwner(), 500, [sh, screen] { sh->gotoScreen(screen); });
}

void LevelBase::exitHandOff() {
    // Started once: a second start would score and record the level twice.
    if (exitStarted_) return;
    exitStarted_ = true;
    if (auto* sh = shell())
        if (auto o = sh->options()) o->hide();
    after(k_.exitDelayMs, [this] {
        tweeningFunc();
        if (auto* sh = shell()) {
            sh->scoreFunc(k_.number);
            if (k_.callsIncFunc) sh->incFunc();
        }
    });
}

} // namespace fd
