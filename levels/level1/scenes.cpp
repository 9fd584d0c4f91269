// Level 1's scenes: what each entry wires and restores, the exits, the back stack and the
// ending.
#include "levels/level1/level1.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"
#include "shell/NameCheck.h"
#include "shell/contract.h"

namespace fd {

// Drives level 1's movement between labelled frames. setupScenes gives each label a script; on
// entry that script calls enter, attaches tap handlers through wire, and sets nested clips to the
// frames that match the progress flags, so a scene's look is rebuilt from flags on each visit.
// Most handlers end in showScene, which checks the label before jumping. For the way back, enter
// pushes the scene to return to and previousFrame pops it.
void level1::showScene(const std::string& label) {
    requireLabel(*this, label);
    gotoAndStop(label);
}

// The two labels without the button are the ones whose scripts pass enter no way back. The ending
// "s2" is not exempt here, so its own script hides the button again.
void level1::changeFrame(const std::string& label) {
    if (auto b = getChildByName("bck_btn")) b->setVisible(label != "s1" && label != "s3");
}

LevelAids::BackKey level1::backKey() {
    auto* st = stage();
    auto cover = getChildByName("stopAction_mc");
    // Taken without any action swallows the press: nothing may move while there is no stage,
    // during the ending, or under the cover.
    if (!st || ending_ || (cover && cover->shownOnStage())) return BackKey::Taken;
    // The first open close-up in this order claims the press, even if its control cannot be
    // tapped, so the scene underneath does not react.
    for (int n : {5, 11, 8})
        if (closeUpOpen(n)) {
            if (auto c = closeUpControl(n)) st->tapIfReachable(*c);
            return BackKey::Taken;
        }
    if (auto b = getChildByName("bck_btn"); b && st->tapIfReachable(*b)) return BackKey::Taken;
    // The study's two halves are its main view: their way out is the quit question.
    std::string here = sceneLabel();
    return here == "s1" || here == "s3" ? BackKey::Quit : BackKey::Taken;
}

bool level1::inputHeld() const {
    auto cover = getChildByName("stopAction_mc");
    // Once ending_ is set this reports false, even if the cover is visible.
    return !ending_ && cover && cover->visible();
}

void level1::enter(const std::string& label, const char* back) {
    stop();
    changeFrame(label);
    // Each entry pushes its own parent and previousFrame reads only the top, so the label pushed
    // last decides where back leads.
    if (back) backArray.push_back(back);
}

// A path that is not on display is skipped; one that no frame places is a fault.
void level1::wire(const std::string& path, void (level1::*fn)(Event&)) {
    if (auto o = find(path)) {
        o->setHandCursor(true);
        o->on(EventType::PointerDown, this, fn);
    } else {
        requirePlaced(Runtime::get().library(), *this, path);
    }
}

// Follows the same rule as wire, so scripts may name a clip without testing for it first.
void level1::toFrame(const std::string& path, int frame) {
    if (auto c = findClip(path))
        c->gotoAndStop(frame);
    else
        requirePlaced(Runtime::get().library(), *this, path);
}

// This only registers scripts. No label occurs in more than one of the three groups, so their
// order is free.
void level1::setupScenes() {
    studyScenes();
    studyCloseUps();
    roomScenes();
}

// The study's view "s1" and the ending "s2".
void level1::studyScenes() {
    addFrameScript("s1", [this] {
        enter("s1", nullptr);
        startGame();
        // Among these scripts only this one attaches the back button's handler, although the
        // button is hidden here; the other scenes depend on it.
        wire("bck_btn", &level1::previousFrame);
        for (int i = 1; i <= 4; ++i)
            wire("hit" + std::to_string(i), &level1::hitfun);
        wire("forw_btn", &level1::forwfun);
        // The comma joins both calls into one statement, so the condition governs the pair.
        if (pomx) toFrame("pom.pg_mc", 2), toFrame("pom.drag1_mc", 2);
        if (tear1) toFrame("pomi.pg1_mc", 2), toFrame("pomi.drag", 2);
        if (tear2) toFrame("poms.pg3_mc", 2), toFrame("poms.dra", 2);
        if (candy) toFrame("door_mc.g1", 2), toFrame("seat1", 2);
        if (spoon) toFrame("door_mc.g2", 2), toFrame("seat2", 2);
        if (cloth) toFrame("door_mc.g3", 2), toFrame("seat3", 2);
        if (candy && spoon && cloth) toFrame("door_mc", 2);
        if (t[9] && t[10]) toFrame("box", 2);
        // The screened hearth leads nowhere any more: its frame goes with it.
        if (auto b = findClip("box"); b && b->currentFrame() == 2)
            if (auto h3 = find("hit3")) h3->hide();
        // Must stay after the frame 2 step above so that frame 3 wins. hitfun reads frame 3 as the
        // sign that hit4 no longer leads to "s15".
        if (ka) toFrame("door_mc", 3);
    });
    addFrameScript("s2", [this] {
        enter("s2", "s1");
        // Needed after enter, which has just made the button visible for this label.
        if (auto b = getChildByName("bck_btn")) b->hide();
        if (auto s = getChildByName("stopAction_mc")) s->hide();
        if (auto c = getChildByName("homepanel_mc")) c->show();
        // From the first moment of the ending the options panel can no longer open, so
        // leaving through it can never drop a completion already earned.
        if (auto* sh = shell())
            if (auto o = sh->options()) o->hide();
        hints_.end();
        // A repeated entry stops here, so the delayed call to vsfun is scheduled only once.
        if (ending_) return;
        ending_ = true;
        after(5000, [this] { vsfun(); });
    });
}

// What the study's hotspots lead to, and their own close-ups.
void level1::studyCloseUps() {
    addFrameScript("s4", [this] {
        enter("s4", "s1");
        wirePickup(find("sobj4_mc"), 4);
        wire("rock_mc", &level1::rockfun);
        wire("hits", &level1::hitsfun);
        if (t[5])
            if (auto b = find("sobj5_mc")) b->hide();
        // The flags count only when exactly one is set: open1 alone gives frame 2, close1 alone
        // frame 3. With both or neither, the clip keeps its frame.
        if (open1 && !close1) toFrame("wy", 2);
        if (close1 && !open1) toFrame("wy", 3);
    });
    addFrameScript("s5", [this] {
        enter("s5", "s1");
        // All four are wired whatever the flags say. The visibility set below leaves one of each
        // pair showing, and the handlers test the same flags again.
        wire("p1_mc", &level1::p1fun);
        wire("p2_mc", &level1::p2fun);
        wire("vo_mc", &level1::vofun);
        wire("vo1_mc", &level1::vo1fun);
        // A solved picture no longer leads to its puzzle; its open drawer leads to the gem.
        if (auto o = find("p1_mc")) o->setVisible(!pomx);
        if (auto o = find("vo_mc")) o->setVisible(pomx);
        if (auto o = find("p2_mc")) o->setVisible(!tear1);
        if (auto o = find("vo1_mc")) o->setVisible(tear1);
        if (pomx) toFrame("drg_mc.drag1_mc", 2), toFrame("drg_mc.pg_mc", 2);
        if (tear1) toFrame("drg1_mc.drag", 2), toFrame("drg1_mc.pg1_mc", 2);
    });
    // The lambda copies s, a pointer to a string literal, so it stays valid after the loop ends.
    for (const char* s : {"s6", "s9"})
        addFrameScript(s, [this, s] { enter(s, "s5"); });
    addFrameScript("s7", [this] {
        enter("s7", "s1");
        wirePickup(find("sobj1_mc"), 1);
    });
    addFrameScript("s10", [this] {
        enter("s10", "s1");
        wirePickup(find("sobj2_mc"), 2);
    });
    addFrameScript("s13", [this] {
        enter("s13", "s1");
        wirePickup(find("sobj3_mc"), 3);
    });
    for (const char* s : {"s8", "s11", "s12", "s20"})
        addFrameScript(s, [this, s] { enter(s, "s1"); });
    addFrameScript("s14", [this] {
        enter("s14", "s1");
        wire("puz_mc", &level1::puz1fun);
        wire("vo2_mc", &level1::vo2fun);
        if (auto o = find("vo2_mc")) o->setVisible(tear2);
        if (tear2) toFrame("dr_mc.dra", 2), toFrame("dr_mc.pg3_mc", 2);
        for (int i = 1; i <= 3; ++i)
            if (h[i]) toFrame("pog.g" + std::to_string(i), 2);
    });
    addFrameScript("s15", [this] {
        enter("s15", "s1");
        if (candy) toFrame("diamond_mc.dia1_mc", 2);
        if (spoon) toFrame("diamond_mc.dia2_mc", 2);
        if (cloth) toFrame("diamond_mc.dia3_mc", 2);
        // With all three set, entry goes straight on to "s1", whose script then moves door_mc to
        // frame 2.
        if (candy && spoon && cloth) showScene("s1");
    });
    addFrameScript("s17", [this] {
        enter("s17", "s1");
        wire("vow_mc", &level1::vowfun);
    });
    addFrameScript("s18", [this] {
        enter("s18", "s17");
        if (h[13]) toFrame("vom_mc", 4);
    });
    addFrameScript("s19", [this] {
        enter("s19", "s1");
        // The niche is still opening: its steps keep the back button away.
        if (!acc) backfuns();
        if (acc) toFrame("yt", 5);
        // The "s1" script answers the same two flags by putting box on frame 2 and hiding hit3.
        if (t[9] && t[10]) showScene("s1");
    });
    addFrameScript("s21", [this] {
        enter("s21", "s4");
        wire("ro1_mc", &level1::ro1fun);
        wire("hito", &level1::hitofun);
        if (t[5])
            if (auto b = find("sobj5_mc")) b->hide();
        if (open1 && !close1) toFrame("wo1", 2);
        if (close1 && !open1) toFrame("wo1", 3);
    });
    addFrameScript("s22", [this] {
        enter("s22", "s21");
        wirePickup(find("sobj5_mc"), 5);
    });
    addFrameScript("s23", [this] {
        // Back leads to "s4" even when the player came from "s21" through hitofun.
        enter("s23", "s4");
        // Amounts to close1 being clear while open1 or h[7] is set. With h[7] alone, for example,
        // the clip goes to frame 2.
        if ((h[7] && !open1 && !close1) || (open1 && !close1)) toFrame("world_mc", 2);
        if (close1 && !open1) toFrame("world_mc", 3);
    });
}

// The room beyond the study ("s3") and what its hotspots lead to.
void level1::roomScenes() {
    addFrameScript("s3", [this] {
        enter("s3", nullptr);
        wire("prev_btn", &level1::prevfun);
        for (int i = 5; i <= 8; ++i)
            wire("hit" + std::to_string(i), &level1::hitfun1);
        wire("hith", &level1::hithfun);
        if (h[9]) toFrame("pilk_mc", 2);
        if (h[10]) toFrame("pilk1_mc", 2);
        if (h[9] && h[10]) toFrame("dub", 6);
        if (h[12]) toFrame("maa", 2);
        if (auto k = find("handkey")) k->setVisible(!t[6]);
    });
    addFrameScript("s16", [this] {
        enter("s16", "s3");
        wirePickup(find("hold6_mc.sobj6_mc"), 6);
    });
    addFrameScript("s24", [this] {
        // Back leads to "s26" even when hit6 in "s3" opened this scene directly.
        enter("s24", "s26");
        if (h[9]) toFrame("cat_mc", 3);
    });
    addFrameScript("s25", [this] {
        enter("s25", "s26");
        if (h[10]) toFrame("cat1_mc", 3);
    });
    addFrameScript("s26", [this] {
        enter("s26", "s3");
        wire("hip", &level1::hipfun);
        wire("hip1", &level1::hipfun1);
        wirePickup(find("hold11_mc.sobj11_mc"), 11);
        if (h[9]) toFrame("kang1_mc", 2);
        if (h[10]) toFrame("kang_mc", 2);
        if (h[9] && h[10] && !nu)
            if (auto d = findClip("dub")) d->gotoAndStop(2);
        // Comes after the frame 2 case, which applies only while nu is clear; "s3" and "s27" go to
        // frame 6 on h[9] and h[10] alone.
        if (nu) toFrame("dub", 6);
        // The basket waits behind the clock until it has struck, however nu was set.
        if (auto b = find("hold11_mc")) b->setVisible(nu);
        // Has to follow wirePickup, because it switches off the mouse and hand cursor on that same
        // object.
        restBasket();
    });
    addFrameScript("s27", [this] {
        enter("s27", "s3");
        wire("hich", &level1::hichfun);
        if (h[9]) toFrame("kang1_mc", 2);
        if (h[10]) toFrame("kang_mc", 2);
        if (h[9] && h[10]) toFrame("dub", 6);
    });
    addFrameScript("s28", [this] { enter("s28", "s3"); });
}

// Once the kitten has given up the moon key, it sleeps in its basket in the clock again:
// drawn there, no longer to be taken.
void level1::restBasket() {
    if (!t[12]) return;
    if (auto b = find("hold11_mc.sobj11_mc")) {
        b->show();
        b->mouseEnabled = false;
        b->setHandCursor(false);
    }
}

// --- exits

void level1::previousFrame(Event&) {
    armObjvar();
    if (backArray.empty()) return;
    lastLeft = sceneLabel();
    // Copy the label before popping, since back() refers into the vector. Pop before the jump,
    // because the new scene's script pushes an entry of its own that a later pop would remove.
    std::string to = backArray.back();
    backArray.pop_back();
    showScene(to);
}

void level1::forwfun(Event&) { showScene("s3"); }
void level1::prevfun(Event&) {
    lastLeft = sceneLabel();
    // h[12] turns the way out of the room into the ending; until then it leads to the study.
    showScene(h[12] ? "s2" : "s1");
}

void level1::hitfun(Event& e) {
    if (!e.currentTarget) return;
    // The 3 skips the letters of "hit", so "hit2" gives 2 and opens "s14".
    switch (numberAfter(e.currentTarget->name, 3)) {
    case 1:
        showScene("s5");
        break;
    case 2:
        showScene("s14");
        break;
    case 3:
        // Once box has left frame 1 the tap does nothing.
        if (auto b = findClip("box"); b && b->currentFrame() == 1) showScene("s17");
        break;
    case 4:
        if (auto d = findClip("door_mc"); d && d->currentFrame() == 3)
            e.currentTarget->hide();
        else
            showScene("s15");
        break;
    default:
        break;
    }
}

void level1::hitfun1(Event& e) {
    if (!e.currentTarget) return;
    static const char* const TO[] = {"s16", "s24", "s25", "s27"};
    int n = numberAfter(e.currentTarget->name, 3);
    // The range test guards the table: "hit7" gives 7, so TO[2] opens "s25", while a number
    // outside 5 to 8 is ignored.
    if (n >= 5 && n <= 8) showScene(TO[n - 5]);
}

void level1::hithfun(Event&) { showScene("s26"); }
void level1::rockfun(Event&) { showScene("s21"); }
void level1::hitsfun(Event&) { showScene("s23"); }
void level1::hitofun(Event&) { showScene("s23"); }
void level1::ro1fun(Event&) { showScene("s22"); }
void level1::hipfun(Event&) { showScene("s24"); }
void level1::hipfun1(Event&) { showScene("s25"); }
void level1::hichfun(Event&) { showScene("s26"); }
void level1::p1fun(Event&) {
    if (!pomx) showScene("s6");
}
void level1::p2fun(Event&) {
    if (!tear1) showScene("s9");
}
void level1::puz1fun(Event&) {
    if (!tear2)
        showScene("s12");
    else
        toFrame("dr_mc.dra", 2);
}
void level1::vofun(Event&) {
    if (pomx) showScene("s7");
}
void level1::vo1fun(Event&) {
    if (tear1) showScene("s10");
}
void level1::vo2fun(Event&) {
    if (tear2) showScene("s13");
}
void level1::vowfun(Event&) { showScene("s18"); }

void level1::backfuns() {
    if (auto s = getChildByName("stopAction_mc")) s->hide();
    if (auto b = getChildByName("bck_btn")) b->hide();
}

// Brings back only the button; the cover that backfuns also hid stays hidden.
void level1::backfuns1() {
    if (auto b = getChildByName("bck_btn")) b->show();
}

void level1::ufun() { showScene("s1"); }

void level1::vsfun() { toFrame("vampire", 2); }

} // namespace fd
