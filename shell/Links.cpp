// Rating the game and the maker's page in the store, and the final screen's check boxes.
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/TextField.h"
#include "shell/Mainclass.h"
#include "shell/OutboundLinks.h"

namespace fd {

void openConfigured(const std::function<std::string(const Config&)>& pick, const std::string& what) {
    std::string url;
    try {
        url = pick(config());
    } catch (const ConfigError& e) {
        logError(std::string("cannot open ") + what + ": " + e.what());
        return;
    }
    auto& urls = Runtime::get().services().urls;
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

void Mainclass::removeEventFun() {
    off(EventType::Activate, this, &Mainclass::onActivate);
    off(EventType::Deactivate, this, &Mainclass::onDeactivate);
    listeningActivation = false;
    rateFun();
}

void Mainclass::styleCheckBoxes() {
    for (auto& obj : {getChildByName("box1"), getChildByName("box2"), getChildByName("box3")}) {
        auto box = std::dynamic_pointer_cast<CheckBox>(obj);
        if (!box) continue;
        TextFormat f = box->labelFormat();
        f.size = 35;
        f.color = 0xFFFFFF;
        box->setLabelFormat(f);
    }
}

} // namespace fd
