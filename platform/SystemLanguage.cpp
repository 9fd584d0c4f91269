/*
 * Turns the POSIX locale settings into a language list of at most one tag, with an unset or empty
 * variable passing the choice to the next.
 */
#include "platform/SystemLanguage.h"

#include <cstdlib>

namespace fd {

std::string localeTag(const std::string& locale) {
    // With neither mark present, find_first_of gives npos and the whole name is kept.
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    // Checked after the cut, so "C.UTF-8" counts as "C" too.
    if (name.empty() || name == "C" || name == "POSIX") return {};
    for (char& c : name)
        if (c == '_') c = '-';
    return name;
}

std::vector<std::string> localeLanguages(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* v : {lcAll, lcMessages, lang}) {
        if (!v || !*v) continue;
        std::string tag = localeTag(v);
        // A variable set to "C" settles the matter: LC_ALL=C gives an empty list even when LANG
        // names a language.
        if (tag.empty()) return {};
        return {tag};
    }
    return {};
}

std::vector<std::string> environmentLanguages() {
    return localeLanguages(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

} // namespace fd
