#pragma once
// The title screen's language chooser: a box with the current language's name and flag,
// and a list of the 33 languages that opens while the pointer (or a touch) is on the box.
#include "platform/DisplayObject.h"
#include "platform/Events.h"
#include "platform/Services.h"

#include <functional>
#include <optional>
#include <string>

namespace fd {

class LanguageChooser {
  public:
    // What the chooser needs of the shell: its language fields, its store and its lookup.
    struct Host {
        int* strloc = nullptr;
        std::optional<std::string>* loc1 = nullptr;
        std::optional<int>* loc2 = nullptr;
        KeyValueStore* store = nullptr;
        std::function<void()> getLanguage;
        // The title screen's instances: "combobox", "langbox", "Rate_mc".
        std::function<DisplayObject::Ptr(const std::string&)> find;
    };
    void attach(Host h) { host_ = std::move(h); }

    void startfunloc();
    void over_fun(Event&);
    void out_fun(Event&);
    void click_fun(Event&);
    void loadcook();

  private:
    Host host_;
};

} // namespace fd
