#include "localisation/LanguageChooser.h"
#include "localisation/StringTables.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

#include <charconv>

namespace fd {

namespace {

std::shared_ptr<TextField> textOf(const DisplayObject::Ptr& holder) {
    return holder ? holder->child<TextField>("txt") : nullptr;
}
std::shared_ptr<MovieClip> flagOf(const DisplayObject::Ptr& holder) {
    return holder ? holder->child<MovieClip>("flag") : nullptr;
}

void showText(const DisplayObject::Ptr& holder, const std::string& text, const std::string& lang) {
    if (auto t = textOf(holder)) {
        t->setText(text);
        t->setLanguage(lang);
    }
}

// The language index of a row, read from its instance name after "lb"; 0 when it is no row.
int rowIndex(const DisplayObject& row) {
    // A name of two characters or fewer has no digits to read, and the test keeps the pointer
    // below inside the string. "lb12" gives 12; "lb12a" gives 0 because parsing stops before the
    // end, and "lb34" gives 0 because it is past the last language.
    if (row.name.size() <= 2) return 0;
    int n = 0;
    const char* first = row.name.data() + 2;
    const char* last = row.name.data() + row.name.size();
    auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last || n < 1 || n > LANGUAGE_COUNT) return 0;
    return n;
}

using Host = LanguageChooser::Host;

// The shell's language fields, without which the chooser can neither show nor keep a choice.
bool hasFields(const Host& h) { return h.strloc && h.loc1 && h.loc2; }

DisplayObject::Ptr findOn(const Host& h, const std::string& name) { return h.find ? h.find(name) : nullptr; }

DisplayObject::Ptr row(const Host& h, int n) {
    auto list = findOn(h, "langbox");
    if (!list) return nullptr;
    std::string name = "lb" + std::to_string(n);
    if (auto r = list->getChildByName(name)) return r;
    return list->findDescendant(name); // rows laid out in columns
}

// The rate button's badge shows the current language.
void showRate(const Host& h) {
    if (!h.strloc) return;
    if (auto rate = findOn(h, "Rate_mc"))
        if (auto r = rate->child<MovieClip>("Rate")) r->gotoAndStop(*h.strloc);
}

// The object under the pointer is usually a part of a row or of the box, so contains walks up from
// it to its ancestors. With nothing under the pointer, both tests are false.
bool pointerOnChooser(const Host& h, Point p) {
    auto box = findOn(h, "combobox");
    auto list = findOn(h, "langbox");
    Stage* st = box ? box->stage() : list ? list->stage() : nullptr;
    if (!st) return false;
    DisplayObject* under = st->hitTarget(p);
    return (box && box->contains(under)) || (list && list->contains(under));
}

} // namespace

void LanguageChooser::startfunloc() {
    if (!host_.find || !hasFields(host_)) {
        logError("language chooser: not attached to the shell");
        return;
    }
    auto box = host_.find("combobox");
    auto list = host_.find("langbox");
    if (!box || !list) logError("language chooser: the title screen has no combobox or langbox");

    // The language spoken, by its own name, until a pick names it (a first start may speak
    // the system's language).
    const LanguageInfo& spoken = languageInfo(*host_.strloc >= 1 ? *host_.strloc : 1);
    showText(box, spoken.displayName, spoken.bcp47);
    auto boxFlag = flagOf(box);
    if (boxFlag) boxFlag->gotoAndStop(spoken.flagLabel);
    if (*host_.loc1) {
        showText(box, **host_.loc1, languageInfo(*host_.strloc).bcp47);
        if (boxFlag && *host_.loc2) boxFlag->gotoAndStop(**host_.loc2);
    }
    showRate(host_);

    if (list) list->hide();
    if (box) {
        box->setHandCursor(true);
        box->on(EventType::PointerOver, this, &LanguageChooser::over_fun);
        box->on(EventType::PointerOut, this, &LanguageChooser::out_fun);
    }
    if (list) {
        list->on(EventType::PointerOver, this, &LanguageChooser::over_fun);
        list->on(EventType::PointerOut, this, &LanguageChooser::out_fun);
    }
    for (int n = 1; n <= LANGUAGE_COUNT; ++n) {
        auto r = row(host_, n);
        if (!r) {
            if (list) logError("language chooser: langbox has no row lb" + std::to_string(n));
            continue;
        }
        const LanguageInfo& info = languageInfo(n);
        r->on(EventType::PointerDown, this, &LanguageChooser::click_fun);
        r->setHandCursor(true);
        showText(r, info.displayName, info.bcp47);
        if (auto f = flagOf(r)) f->gotoAndStop(info.flagLabel);
    }
}

void LanguageChooser::over_fun(Event&) {
    if (auto list = findOn(host_, "langbox")) list->show();
}

void LanguageChooser::out_fun(Event& e) {
    // A touch screen has no hover: the touch that leaves the box for a row first sends the
    // box an out, and the list must still be there for the row to be pressed. So the list
    // closes only when the pointer is over neither the box nor the list.
    if (pointerOnChooser(host_, {e.stageX, e.stageY})) return;
    if (auto list = findOn(host_, "langbox")) list->hide();
}

void LanguageChooser::click_fun(Event& e) {
    if (!e.currentTarget || !hasFields(host_)) return;
    int n = rowIndex(*e.currentTarget);
    if (n == 0) {
        logError("language chooser: '" + e.currentTarget->name + "' is no language row");
        return;
    }
    auto r = e.currentTarget->self();
    auto box = findOn(host_, "combobox");

    *host_.strloc = n;
    auto rowText = textOf(r);
    *host_.loc1 = rowText ? rowText->text() : std::string(languageInfo(n).displayName);
    auto rowFlag = flagOf(r);
    // The row's own flag supplies the frame number. If it has none, the box's flag is asked for
    // the label's frame, and if that fails too, loc2 is emptied and the box keeps its flag.
    int frame = rowFlag ? rowFlag->currentFrame() : 0;
    if (frame < 1)
        if (auto bf = flagOf(box)) frame = bf->frameOf(languageInfo(n).flagLabel);
    *host_.loc2 = frame >= 1 ? std::optional<int>(frame) : std::nullopt;

    // showText sets the text before the language. This first call switches the language on an
    // empty field, so the name that follows is set with its language already in place.
    showText(box, "", languageInfo(n).bcp47);
    showText(box, **host_.loc1, languageInfo(n).bcp47);
    if (auto bf = flagOf(box); bf && *host_.loc2) bf->gotoAndStop(**host_.loc2);
    showRate(host_);
    // Called once all three fields hold the new choice, so whatever it reads from them is current.
    if (host_.getLanguage) host_.getLanguage();
    loadcook();
    if (auto list = findOn(host_, "langbox")) list->hide();
}

void LanguageChooser::loadcook() {
    if (!host_.store || !hasFields(host_)) {
        logError("language chooser: no store to keep the language in");
        return;
    }
    host_.store->set("strloc", *host_.strloc);
    if (*host_.loc1) host_.store->set("loc1", **host_.loc1);
    if (*host_.loc2) host_.store->set("loc2", **host_.loc2);
    // A failed write only warns: the choice still holds in the shell's fields for this run.
    if (!host_.store->flush()) logWarn("language chooser: the language choice could not be written");
}

} // namespace fd
