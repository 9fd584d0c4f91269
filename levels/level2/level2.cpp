#include "levels/level2/level2.h"
#include "levels/level2/flags.h"

#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "platform/Tweens.h"
#include "shell/TapFeedback.h"
#include "shell/contract.h"
#include <cmath>

namespace fd {

FD_REGISTER_CLASS("level2", level2);

namespace {

// The ghost rooms: scene, drop flag open<20+K>, call flag open<16+K>, appearance open<25+K>,
// target 20+K with its used flag use<20+K>.
const char* const ROOMS[5] = {"", "zoom37", "zoom39", "zoom41", "zoom43"};

// The over and out handlers of each room's drop spot d<K>.
void (level2::*const OVERS[5])(Event&) = {nullptr, &level2::overFun1, &level2::overFun2, &level2::overFun3,
                                          &level2::overFun4};
void (level2::*const OUTS[5])(Event&) = {nullptr, &level2::outFun1, &level2::outFun2, &level2::outFun3,
                                         &level2::outFun4};

// A glass eye goes into a gargoyle: which one is remembered for the colour of its pupils.
UseRule eyeRule(int target, std::string flag, std::string host) {
    UseRule r = rule({7, 8}, target, std::move(flag), std::move(host), 2);
    r.before = [target](LevelBase& l) { static_cast<level2&>(l).eyeIn[target] = l.inventory().num; };
    return r;
}

// A ghost takes item 21 without using it up: the jar shows one more spirit and waits,
// hidden, until the ghost has gone into it. Each ghost is caught once: a second use of the
// jar on a caught ghost would push the jar past its last picture and lose target 8.
UseRule ghostRule(int k) {
    int t = 20 + k;
    std::vector<Condition> conds{flagNot("use" + std::to_string(t))};
    if (k > 1) conds.push_back(flagIs("use" + std::to_string(t - 1)));
    UseRule r = rule({21}, t, "use" + std::to_string(t), "ghost" + std::to_string(k) + ".gh", 21);
    r.when = allOf(std::move(conds));
    r.item = UseRule::Item::Stay;
    r.ad = k == 1 || k == 4;
    r.after = [](LevelBase& l) {
        auto& me = static_cast<level2&>(l);
        me.strrr += 1;
        if (auto jar = l.item(21)) {
            jar->gotoAndStop(me.strrr);
            jar->hide();
        }
    };
    return r;
}

} // namespace

level2::level2() : LevelBase(makeConstants(), level2Flags()) {
    declareField("strrr", strrr);
    declareField("candleRoom", candleRoom);
    rules_ = {
        rule({16}, 1, "use1", "place1", 2),
        withAd(rule({9}, 2, "use2", "place2", 2)),
        eyeRule(3, "use3", "place3"),
        withAd(eyeRule(4, "use4", "place4")),
        rule({25}, 5, "use5", "place5", 2),
        rule({14}, 6, "use6", "place6", 2),
        withAd(rule({18}, 7, "use7", "place7", 2)),
        when(rule({21}, 8, "use8", "place8", 2), frameIs("stobj21", 5)),
        withAd(rule({20}, 9, "use9", "place9", 2)),
        rule({12}, 10, "use10", "place9", 7),
        [] {
            // The tune starts the ending: from now on the options button stays covered,
            // whatever is tapped, until the level-complete screen.
            UseRule r = rule({15}, 11, "use11", "panel1.objj", 2);
            r.after = [](LevelBase& l) { l.opHide().hold("ending"); };
            return r;
        }(),
        rule({22}, 12, "use12", "panel2.objj", 2),
        [] {
            UseRule r = withAd(when(rule({10, 11}, 12, "use12", "panel2.objj", 3), flagIs("use12")));
            r.hide = {"panel2.hitstobj12"};
            return r;
        }(),
        rule({19}, 13, "use13", "panel3.objj", 3),
        rule({28}, 14, "use14", "panel5.objj", 2),
        withAd(when(rule({26}, 14, "use15", "panel5.objj", 3), flagIs("use14"))),
        // Only once the lid has finished lifting: a pending step of that animation would
        // otherwise pull the reliquary back from the later frames and lose the candle.
        when(rule({27}, 14, "use16", "panel5.objj", 6), flagIs("use15")),
        [] {
            UseRule r = when(rule({10, 11}, 14, "use17", "panel5.objj", 7), flagIs("use16"));
            r.hide = {"panel5.hitstobj14"};
            return r;
        }(),
        [] {
            UseRule r = rule({17, 23}, 18, "use18", "panel7.objj", 0);
            r.move = UseRule::Move::NextFrame;
            r.after = [](LevelBase& l) {
                if (auto o = l.findClip("panel7.objj"); o && o->currentFrame() == 3)
                    if (auto t = l.find("panel7.hitstobj18")) t->hide();
            };
            return r;
        }(),
        ghostRule(1),
        ghostRule(2),
        ghostRule(3),
        ghostRule(4),
    };
}

const std::vector<UseRule>& level2::useRules() const { return rules_; }

bool level2::takesItemAt(const DisplayObject& o) const {
    for (int k = 1; k <= 4; ++k)
        if (spot(k).get() == &o) return true;
    return false;
}

int level2::roomOf(const std::string& label) {
    for (int k = 1; k <= 4; ++k)
        if (label == ROOMS[k]) return k;
    return 0;
}

// --- scenes

void level2::pictures(std::initializer_list<int> ns) {
    // Items seen from afar: visible until taken, never takeable here.
    for (int n : ns)
        if (auto p = getChildByName("thing" + std::to_string(n))) p->setVisible(!th[n]);
}

void level2::refreshMainView() {
    if (sceneLabel() != "bg1") return;
    bool open = use[2];
    if (auto h = getChildByName("hit4")) h->setVisible(!open);
    for (int i = 5; i <= 8; ++i)
        if (auto h = getChildByName("hit" + std::to_string(i))) h->setVisible(open);
    for (const char* n : {"next1", "next2"})
        if (auto b = getChildByName(n)) {
            b->setVisible(open);
            b->setHandCursor(true);
        }
}

void level2::setupLevel() {
    addFrameScript("bg1", [this] {
        mainViewEntry();
        refreshMainView();
        if (auto b = getChildByName("next1")) b->on(EventType::Click, this, &level2::nextfun1);
        if (auto b = getChildByName("next2")) b->on(EventType::Click, this, &level2::nextfun2);
        showMan();
        pictures({16, 6, 7, 8, 5});
    });
    auto fixed = [this](const std::string& name, void (level2::*fn)(Event&)) {
        if (auto z = getChildByName(name)) {
            z->setHandCursor(true);
            z->on(EventType::Click, this, fn);
        }
    };
    addFrameScript("zoom3", [this, fixed] {
        sceneEntry("bg1");
        wirePickup(getChildByName("thing24"));
        fixed("zss7", &level2::zsssfun7);
        fixed("zss8", &level2::zsssfun8);
        fixed("zss9", &level2::zsssfun9);
        fixed("zss10", &level2::zsssfun10);
        fixed("zss11", &level2::zsssfun11);
        fixed("zss12", &level2::zsssfun12);
    });
    addFrameScript("zoom4", [this, fixed] {
        sceneEntry("bg1");
        fixed("zss4", &level2::zsssfun4);
        fixed("zss5", &level2::zsssfun5);
        fixed("zss6", &level2::zsssfun6);
    });
    auto pickups = [this](const std::string& label, std::string parent, std::vector<int> ns) {
        addFrameScript(label, [this, parent, ns] {
            sceneEntry(parent);
            for (int n : ns)
                wirePickup(getChildByName("thing" + std::to_string(n)));
        });
    };
    pickups("zoom5", "bg1", {16});
    pickups("zoom8", "bg1", {2, 22});
    pickups("zoom9", "bg1", {6});
    pickups("zoom14", "bg1", {5});
    pickups("zoom15", "bg1", {7, 8});
    for (const char* l : {"zoom13", "zoom17"})
        addFrameScript(l, [this] {
            sceneEntry("bg1");
            showMan();
            pictures({5, 7, 8});
        });
    for (const char* l : {"zoom6", "zoom20", "zoom47"})
        addFrameScript(l, [this] { sceneEntry("bg1"); });
    for (const char* l : {"zoom24", "zoom28", "zoom32"})
        addFrameScript(l, [this] { sceneEntry("zoom4"); });
    for (const char* l : {"zoom29", "zoom30"})
        addFrameScript(l, [this] { sceneEntry("zoom3"); });
    for (int k = 1; k <= 4; ++k)
        addFrameScript(ROOMS[k], [this, k] {
            sceneEntry("zoom3");
            if (auto d = spot(k)) {
                d->on(EventType::PointerDown, this, &level2::spotTapped);
                if (open[20 + k]) d->hide();
            }
            selectionChanged();
        });
    addFrameScript("zoom50", [this] {
        sceneEntry("bg1");
        showMan();
        if (open[31]) {
            if (auto b = back_btn()) b->hide();
            after(1000, [this] { jkk(); });
        }
    });
}

// The butler is seen from the hall, through the bars and in his room: once item 1 was
// first taken he stands reaching for the door.
void level2::showMan() {
    if (th[1])
        if (auto m = child<MovieClip>("man")) m->gotoAndStop(50);
}

void level2::nextfun1(Event&) { showScene("zoom3"); }
void level2::nextfun2(Event&) { showScene("zoom4"); }
void level2::zsssfun4(Event&) { showScene("zoom24"); }
void level2::zsssfun5(Event&) { showScene("zoom28"); }
void level2::zsssfun6(Event&) { showScene("zoom32"); }
void level2::zsssfun7(Event&) { showScene("zoom29"); }
void level2::zsssfun8(Event&) { showScene("zoom30"); }
void level2::zsssfun9(Event&) { showScene("zoom37"); }
void level2::zsssfun10(Event&) { showScene("zoom39"); }
void level2::zsssfun11(Event&) { showScene("zoom41"); }
void level2::zsssfun12(Event&) { showScene("zoom43"); }

// --- dragging item 13

void level2::afterSelect(int n) {
    if (n != 13 || panelvar1 || dragRoom_ || returning_) return;
    int k = roomOf(sceneLabel());
    if (!k) return;
    auto it = item(13);
    if (!it || !it->visible()) return;
    it->setGlow(TapFeedback::lit);
    if (auto s = stop_mc()) s->show();
    auto& st = Runtime::get().stage();
    downAt_ = st.pointer();
    st.startDrag(it);
    it->mouseEnabled = false;
    it->mouseChildren = false;
    it->gotoAndStop(2);
    it->setScaleX(it->scaleX() + 0.8);
    it->setScaleY(it->scaleY() + 0.8);
    if (k == 4) it->setRotation(-119);
    dragRoom_ = k;
    overSpot_ = false;
    if (!open[20 + k])
        if (auto d = spot(k)) {
            d->on(EventType::PointerOver, this, OVERS[k]);
            d->on(EventType::PointerOut, this, OUTS[k]);
            // stop_mc lies over the spot while the item is dragged, so over and out are
            // also worked out from the pointer's moves.
            st.on(EventType::PointerMove, this, &level2::dragMove);
        }
    st.on(EventType::PointerUp, this, &level2::itemfuns1);
}

void level2::dragMove(Event& e) {
    int k = dragRoom_;
    if (!k) return;
    auto d = spot(k);
    bool over = d && d->shownOnStage() && d->hitDeep({e.stageX, e.stageY});
    if (over == overSpot_) return;
    overSpot_ = over;
    if (over)
        overFun(k);
    else
        outFun(k);
}

void level2::overFun(int k) {
    if (k < 1 || k > 4 || open[20 + k]) return;
    if (auto it = item(13)) it->gotoAndStop(2 + k);
}

void level2::outFun(int k) {
    if (k < 1 || k > 4 || open[20 + k]) return;
    if (auto it = item(13)) it->gotoAndStop(2);
    if (auto g = child<MovieClip>("ghost" + std::to_string(k))) g->gotoAndStop(1);
}

DisplayObject::Ptr level2::spot(int k) const { return getChildByName("d" + std::to_string(k)); }

DisplayObject::Ptr level2::item13Slot() const {
    const auto& items = inventory().items;
    int s = items.size() > 13 ? items[13].refid : 0;
    return s ? slot(s) : nullptr;
}

void level2::unwireSpot(int k) {
    auto d = spot(k);
    if (!d) return;
    d->off(EventType::PointerOver, this, OVERS[k]);
    d->off(EventType::PointerOut, this, OUTS[k]);
}

void level2::endDragHandling() {
    auto& st = Runtime::get().stage();
    st.off(EventType::PointerUp, this, &level2::itemfuns1);
    st.off(EventType::PointerMove, this, &level2::dragMove);
    if (dragRoom_) unwireSpot(dragRoom_);
    dragRoom_ = 0;
    overSpot_ = false;
}

void level2::itemfuns1(Event& e) {
    int k = dragRoom_;
    if (!k) return;
    auto it = item(13);
    if (!it) {
        endDragHandling();
        return;
    }
    it->setRotation(0);
    it->gotoAndStop(1);
    it->mouseEnabled = true;
    it->mouseChildren = true;
    auto d = spot(k);
    bool hit = roomOf(sceneLabel()) == k && !open[20 + k] && d && d->shownOnStage() && d->hitTestObject(*it);
    // Let go where it was picked up: a tap, not a drag. The candle stays selected, so that a
    // tap on the circle sets it down there.
    bool tapped = std::hypot(e.stageX - downAt_.x, e.stageY - downAt_.y) < TAP_SLOP;
    if (hit)
        drop(k);
    else if (tapped)
        keepSelected();
    else
        resetpos();
    afterDrop();
    endDragHandling();
}

void level2::keepSelected() {
    Runtime::get().stage().stopDrag();
    if (auto s = stop_mc()) s->hide();
    homeItem13();
}

void level2::afterDrop() {
    if (!allDropped()) return;
    if (auto it = item(13)) it->hide();
    removeItem(13);
}

// The tap alternative of the drag: with the candle selected, a tap on the circle.
void level2::spotTapped(Event&) {
    int k = roomOf(sceneLabel());
    if (!k || open[20 + k] || panelvar1 || dragRoom_ || returning_ || !inventory().dummy ||
        inventory().num != 13)
        return;
    drop(k);
    afterDrop();
}

// The circles of the ghost rooms show a target's ring while the candle is selected.
void level2::selectionChanged() {
    bool candle = inventory().dummy && inventory().num == 13;
    for (int k = 1; k <= 4; ++k)
        if (auto d = spot(k))
            if (auto ring = d->getChildByName("ring")) ring->setVisible(candle && !open[20 + k]);
}

void level2::drop(int k) {
    if (auto b = back_btn()) b->hide();
    if (auto s = stop_mc()) s->hide();
    open[20 + k] = true;
    if (allDropped()) candleRoom = k;
    if (auto g = child<MovieClip>("ghost" + std::to_string(k))) g->gotoAndStop(3);
    Runtime::get().stage().stopDrag();
    if (auto it = item(13)) it->hide();
    stobjfixed();
    unwireSpot(k);
    if (auto d = spot(k)) d->hide();
}

void level2::homeItem13() {
    // The slot's current place, not the one remembered at the drag's start: paging or a
    // removal may have moved the slot meanwhile.
    auto it = item(13);
    if (!it) return;
    it->setScale(1);
    it->setRotation(0);
    if (auto sl = item13Slot()) it->setPosition(sl->x(), sl->y());
}

void level2::resetpos() {
    stobjfixed();
    auto& st = Runtime::get().stage();
    st.stopDrag();
    endDragHandling();
    auto it = item(13);
    if (!it) return;
    auto sl = item13Slot();
    returning_ = true;
    // Taps on the item while it flies home would start a drag from mid-air.
    it->mouseEnabled = false;
    TweenTo to{.scaleX = 1.0, .scaleY = 1.0};
    if (sl) to.x = sl->x(), to.y = sl->y();
    TweenOptions opt;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    opt.onComplete = [this, weak] {
        if (!weak.expired()) repeatfun();
    };
    Runtime::get().tweens().to(it, 0.5, to, std::move(opt));
}

void level2::repeatfun() {
    if (auto s = stop_mc()) s->hide();
    returning_ = false;
    if (auto it = item(13)) it->mouseEnabled = true;
    homeItem13();
}

void level2::ressetplace() {
    auto it = item(13);
    if (!it) return;
    Runtime::get().tweens().killOf(it.get());
    if (returning_) {
        returning_ = false;
        it->mouseEnabled = true;
    }
    homeItem13();
}

void level2::onRemovedFromStage() {
    // Dropped mid-drag (the player left through the options panel): let go of the item.
    if (dragRoom_ && Runtime::exists()) {
        auto& st = Runtime::get().stage();
        if (auto it = item(13); it && st.dragging() == it.get()) st.stopDrag();
        endDragHandling();
    }
    LevelBase::onRemovedFromStage();
}

// --- the ending

void level2::finalfun() {
    // The panel leaves without its close rule, so the music box is not put back.
    dismissPanel(1);
    if (auto it = item(1)) {
        it->hide();
        it->setGlow(std::nullopt);
    }
    open[31] = true;
    showScene("zoom50");
    if (auto b = back_btn()) b->hide();
    after(1000, [this] { jkk(); });
}

void level2::jkk() {
    if (auto m = findClip("man")) m->gotoAndPlay(51);
}

void level2::finalfun1() {
    if (auto d = findClip("door")) d->gotoAndStop(2);
    if (auto s = find("sh")) s->hide();
}

} // namespace fd
