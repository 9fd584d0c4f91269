// Rating the game and the maker's page in the store, and the final screen's check boxes.
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/TextField.h"
#include "shell/Mainclass.h"
#include "shell/OutboundLinks.h"

namespace fd {

// pick runs inside the try, so a ConfigError from it or from config() is logged under `what` and
// nothing is opened.
void openConfigured(const std::function<std::string(const Config&)>& pick, const std::string& what) {
    std::string url;
    try {
        url = pick(config());
    } catch (const ConfigError& e) {
        logError(std::string("cannot open ") + what + ": " + e.what());
        return;
    }
    auto& urls = Runtime::get().services().urls;
    // An empty address and a missing link service end the same way, with a warning.
    if (url.empty() || !urls) {
        logWarn("no address set for " + what);
        return;
    }
    urls->open(url);
}

void Mainclass::rateFun() {
    openConfigured([](const Config& c) { return c.storePage; }, "the store page of this game");
}

void Mainclass::ratefun2(Event&) { rateFun(); }

void Mainclass::rateCallFun() {
    wireButton(getChildByName("Rate_mc"), EventType::Click, &Mainclass::ratefun2);
}

void Mainclass::decorefun(Event&) {
    openConfigured([](const Config& c) { return c.makerPage; }, "the maker's page");
}

void Mainclass::tryFun(Event& e) { decorefun(e); }

// Takes off the two listeners that titleEntry() adds, so the music no longer stops or restarts
// with the app's activation until the title screen comes again. It then opens the store page at
// once, without a tap, when totalsEntry() calls it.
void Mainclass::removeEventFun() {
    off(EventType::Activate, this, &Mainclass::onActivate);
    off(EventType::Deactivate, this, &Mainclass::onDeactivate);
    listeningActivation = false;
    rateFun();
}

void Mainclass::styleCheckBoxes() {
    // Their labels come from the string tables like every other text; a missing key keeps the
    // layout's own label.
    static const char* const keys[] = {
        "IDS_TR_ALL_DOORS_OPENED=", "IDS_TR_ALL_KEYS_FOUND=", "IDS_TR_BETTER_SCORE="};
    // Box i + 1 takes key i, so "box1" gets the first key; a box missing from the screen is
    // skipped.
    for (int i = 0; i < 3; ++i) {
        auto box = child<CheckBox>("box" + std::to_string(i + 1));
        if (!box) continue;
        if (auto text = tables.lookup(strloc, keys[i])) {
            box->label = *text;
            box->language = textLanguage();
        }
        // The present format is read and changed, so its other settings stay as they are.
        TextFormat f = box->labelFormat();
        f.size = 35;
        f.color = 0xFFFFFF;
        box->setLabelFormat(f);
    }
}

} // namespace fd
