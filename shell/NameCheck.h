#pragma once
// Checks the names that a level's tables use (flags, instance paths, scene labels, symbols)
// against its declared flags and its symbol in the library, when the level is made: a wrong
// name stops the level with the library file, the symbol and the name, as the library's own
// errors do (LibraryError).
//
// Instances count on every frame of a symbol, not only on the frame on display: a scene's
// things are placed on their scene's frames only. A path "panel2.objj.thing9" is found as
// the level's find() finds it: its first name anywhere below the level, each further name
// below the one before.
#include "platform/Library.h"
#include "shell/LevelFlags.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace fd {

class MovieClip;

// For names met while playing: throws LibraryError (file, symbol, name) unless the symbol of
// `clip` places `path` on some frame, or has the frame label.
void requirePlaced(const Library& lib, const MovieClip& clip, const std::string& path);
void requireLabel(const MovieClip& clip, const std::string& label);

class NameCheck {
  public:
    NameCheck(const Library& lib, const Symbol& level, const LevelFlags& flags);

    // Each check notes what is wrong, with `where` saying what uses the name ("use rule 4").
    void flag(const std::string& name, const std::string& where);
    void flags(const std::vector<std::string>& names, const std::string& where);
    // A path, or alternatives "thing18|zs4", each of which must exist.
    void path(const std::string& path, const std::string& where);
    void label(const std::string& label, const std::string& where);
    void symbol(const std::string& name, const std::string& where);
    void fail(const std::string& why);
    // Children that code adds to every instance of `symbol` (the engine's item clips in the
    // storage device), as if placed there.
    void addChild(const std::string& symbol, const std::string& name, const std::string& childSymbol);
    // The symbols of the instances at `path` (several when the name is used more than once).
    std::set<std::string> symbolsAt(const std::string& path) const;
    // Throws LibraryError with every problem found, naming the library file and the symbol.
    void finish() const;

  private:
    struct Child {
        std::string name, symbol;
    };
    const std::vector<Child>& children(const std::string& symbol) const;
    // The symbols of every instance named `name` anywhere below `from`.
    void below(const std::string& from, const std::string& name, std::set<std::string>& out,
               std::set<std::string>& seen) const;

    const Library& lib_;
    const Symbol& level_;
    const LevelFlags& flags_;
    std::map<std::string, std::vector<Child>> extra_;
    mutable std::map<std::string, std::vector<Child>> children_;
    std::vector<std::string> problems_;
};

} // namespace fd
