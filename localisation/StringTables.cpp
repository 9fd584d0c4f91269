/*
 * Keeps the game's languages and their texts, both addressed by the same language index. The
 * language table supplies the file names that load reads, the tags that languageForTags matches
 * and the facts that languageInfo hands out. load stores each file twice, as raw bytes and as
 * decoded, cut lines, in two lists that share the index; lookup searches only the cut lines. Until
 * load has run, those lists are empty and lookup finds nothing.
 */
#include "localisation/StringTables.h"
#include "platform/BoundedRead.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fd {

namespace {
// A row's position is its language index, which the chooser also writes to the store, so moving a
// row would change the meaning of choices already saved. A row too few would leave null pointers
// at the end, which the string comparisons below cannot take.
const LanguageInfo kLanguages[LANGUAGE_COUNT + 1] = {
    {"", "", "", "", false},
    {"english", "en", "Mainclass_EN", "en", false},
    {"português", "pt", "Mainclass_PT", "pt", false},
    {"русский", "ru", "Mainclass_RU", "ru", false},
    {"Română", "ro", "Mainclass_RO", "ro", false},
    {"Deutsche", "rm", "Mainclass_RM", "de", false},
    {"italiano", "it", "Mainclass_IT", "it", false},
    {"日本語", "jb", "Mainclass_JP", "ja", false},
    {"français", "fr", "Mainclass_FR", "fr", false},
    {"中文", "ch", "Mainclass_CH", "zh-cn", false},
    {"العربية", "ar", "Mainclass_AR", "ar", true},
    {"Indonesian", "in", "Mainclass_IN", "id", false},
    {"Español", "sp", "Mainclass_SP", "es", false},
    {"हिंदी", "hi", "Mainclass_HI", "hi", false},
    {"Nederlands", "ne", "Mainclass_NE", "nl", false},
    {"한국어", "ko", "Mainclass_KO", "ko", false},
    {"čeština", "cz", "Mainclass_CZ", "cs", false},
    {"Polskie", "po", "Mainclass_PO", "pl", false},
    {"svenska", "sv", "Mainclass_SV", "sv", false},
    {"dansk", "da", "Mainclass_DA", "da", false},
    {"עִברִית", "he", "Mainclass_HE", "he", true},
    {"Türk", "tr", "Mainclass_TR", "tr", false},
    {"Tiếng Việt", "vi", "Mainclass_VI", "vi", false},
    {"eesti", "ea", "Mainclass_EA", "et", false},
    {"Pilipino", "fp", "Mainclass_FP", "fil", false},
    {"Ελληνικά", "gk", "Mainclass_GK", "el", false},
    {"Kurdî", "kh", "Mainclass_KH", "ku", false},
    {"Latvijas", "la", "Mainclass_LA", "lv", false},
    {"Malay", "my", "Mainclass_MY", "ms", false},
    {"فارسی", "pn", "Mainclass_PN", "fa", true},
    {"Српски", "sa", "Mainclass_SA", "sr", false},
    {"slovenský", "sk", "Mainclass_SK", "sk", false},
    {"ไทย", "ti", "Mainclass_TI", "th", false},
    {"український", "un", "Mainclass_UN", "uk", false},
};
} // namespace

// An index out of range gets entry 0, whose texts are empty but not null, so callers can use the
// result unchecked.
const LanguageInfo& languageInfo(int index) {
    if (index < 0 || index > LANGUAGE_COUNT) return kLanguages[0];
    return kLanguages[index];
}

// Each tag is tried in full, whole tag first and then language, before the next one gets a turn.
// "zh-TW" becomes "zh-tw", equals no entry, then matches "zh-cn" on "zh" and gives 9.
int languageForTags(const std::vector<std::string>& tags) {
    auto lower = [](std::string t) {
        // System locales may be written "pt_BR" and the table is in lower case with hyphens, so
        // both sides must agree before comparing.
        for (char& c : t)
            c = c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    auto primary = [](const std::string& t) { return t.substr(0, t.find('-')); };
    for (const std::string& raw : tags) {
        std::string tag = lower(raw);
        if (tag.empty()) continue;
        // "zh-CN" is Chinese by its whole tag, "pt-BR" Portuguese by its language; Filipino
        // is also asked for as Tagalog.
        if (primary(tag) == "tl") tag = "fil";
        // Starts at 1 because entry 0 is the empty one, and a result of 0 means no match.
        for (int i = 1; i <= LANGUAGE_COUNT; ++i)
            if (tag == kLanguages[i].bcp47) return i;
        // Whole language parts are compared, not prefixes, so "fi" does not match "fil".
        for (int i = 1; i <= LANGUAGE_COUNT; ++i)
            if (primary(tag) == primary(kLanguages[i].bcp47)) return i;
    }
    return 0;
}

// Loading again replaces the tables one by one. If it throws, the languages before the bad one are
// already replaced and the later ones keep what they had.
void StringTables::load(const std::string& dir) {
    for (int i = 1; i <= LANGUAGE_COUNT; ++i) {
        std::string path = dir + "/" + kLanguages[i].table + ".txt";
        std::error_code ec;
        // Cleared before the file is looked for, so a missing file leaves this language empty even
        // on a second load.
        bytes_[size_t(i)].clear();
        parts_[size_t(i)].clear();
        // The link itself is examined, not its target: a link that leads nowhere counts as present
        // and so ends in the LibraryError below.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
            logError("string table missing: " + path);
            continue;
        }
        // A table that is there but cannot be a table (a folder, a device, far too big) is a
        // damaged install, like a damaged library file.
        std::string text, why;
        if (!readBoundedFile(path, FileKind::StringTable, text, why)) throw LibraryError(why);
        bytes_[size_t(i)].assign(text.begin(), text.end());
        parts_[size_t(i)] = tableParts(decodeUtf8(text));
    }
    loaded_ = true;
}

const std::vector<unsigned char>& StringTables::bytes(int index) const {
    if (index < 1 || index > LANGUAGE_COUNT) return bytes_[0];
    return bytes_[size_t(index)];
}

// A line without "|" is kept whole, since min then picks its own length; "playGo|note" becomes
// "playGo".
std::vector<std::string> tableParts(const std::string& text) {
    std::vector<std::string> parts = splitLines(text);
    for (auto& line : parts)
        line.resize(std::min(line.size(), line.find('|')));
    return parts;
}

// The first match wins, so the order of lines counts. With the key "play", "playGo" gives "Go",
// while "playplay" is passed over. A line equal to the key gives an empty text, which differs from
// no result.
std::optional<std::string> lookupInParts(const std::vector<std::string>& parts, const std::string& key) {
    // Without this, an empty key would match the first empty line.
    if (key.empty()) return std::nullopt;
    for (const std::string& part : parts)
        // The key stands at the start and nowhere further on.
        if (part.compare(0, key.size(), key) == 0 && part.find(key, 1) == std::string::npos)
            return part.substr(key.size());
    return std::nullopt;
}

// Splits the text again on each call and expects it already decoded.
std::optional<std::string> lookupInText(const std::string& text, const std::string& key) {
    return lookupInParts(tableParts(text), key);
}

std::optional<std::string> StringTables::lookup(int index, const std::string& key) const {
    if (index < 1 || index > LANGUAGE_COUNT) return std::nullopt;
    return lookupInParts(parts_[size_t(index)], key);
}

} // namespace fd
