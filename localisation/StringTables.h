#pragma once
#include <optional>
#include <string>
#include <vector>

namespace fd {

// The 33 interface languages, index 1 to 33 (the language index `strloc`).
constexpr int LANGUAGE_COUNT = 33;
struct LanguageInfo {
    const char* displayName; // what the chooser shows
    const char* flagLabel;   // frame label of the language's flag
    const char* table;       // table name, file assets/strings/<table>.txt
    const char* bcp47;       // for shaping and fonts
    bool rightToLeft;
};
// Entry 0 is empty so that entry N belongs to index N.
const LanguageInfo& languageInfo(int index);
// The index of the first of `tags` (BCP 47, most wanted first) that is one of the 33, by the
// whole tag or else its language; 0 when none is.
int languageForTags(const std::vector<std::string>& tags);

// The raw bytes of every table, loaded once at start-up and never changed.
class StringTables {
  public:
    // Loads assets/strings/<table>.txt for every language; a missing file logs an error and
    // leaves that table empty. One that is not a regular file or is past the string tables'
    // size limit throws LibraryError naming it and the limit.
    void load(const std::string& stringsDir);
    const std::vector<unsigned char>& bytes(int index) const; // byteAarray<index>
    bool loaded() const { return loaded_; }

    // The lookup: take the first line whose part before "|" starts with the key and holds it
    // nowhere else; the value is what follows. Tables never change, so each is decoded and
    // split once, at load, instead of on every lookup.
    std::optional<std::string> lookup(int index, const std::string& key) const;

  private:
    std::vector<std::vector<unsigned char>> bytes_ =
        std::vector<std::vector<unsigned char>>(LANGUAGE_COUNT + 1);
    std::vector<std::vector<std::string>> parts_ = std::vector<std::vector<std::string>>(LANGUAGE_COUNT + 1);
    bool loaded_ = false;
};

// A table's text split at line feeds, each line cut at its first "|": what the lookup reads.
std::vector<std::string> tableParts(const std::string& text);
std::optional<std::string> lookupInParts(const std::vector<std::string>& parts, const std::string& key);
// The lookup on one decoded table's text, shared by the game and the tests.
std::optional<std::string> lookupInText(const std::string& text, const std::string& key);

} // namespace fd
