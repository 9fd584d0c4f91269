/*
 * Resolves dotted instance paths against the library's symbol tree, not against live clips, and
 * gathers failures as text. The single checks only append to one problem list, so a caller must
 * end with finish(), which throws them all in one error. Path checks go through symbolsAt(), which
 * narrows a set of symbols part by part, using child lists that are cached per symbol. The two
 * free functions serve single lookups and throw at once.
 */
#include "shell/NameCheck.h"
#include "platform/MovieClip.h"
#include "platform/Text.h"

namespace fd {

void requirePlaced(const Library& lib, const MovieClip& clip, const std::string& path) {
    // A clip without a symbol has nothing to be checked against, so it passes.
    const Symbol* s = clip.symbol();
    if (!s) return;
    LevelFlags none("");
    NameCheck c(lib, *s, none);
    c.path(path, "a path the code asks for");
    c.finish();
}

void requireLabel(const MovieClip& clip, const std::string& label) {
    const Symbol* s = clip.symbol();
    if (s && !s->frameOf(label))
        throw LibraryError(s->file + ": symbol '" + s->name + "': no scene label '" + label + "'");
}

// Only references are kept, so the library, symbol and flags must outlive the checker.
NameCheck::NameCheck(const Library& lib, const Symbol& level, const LevelFlags& flags)
    : lib_(lib), level_(level), flags_(flags) {}

void NameCheck::flag(const std::string& name, const std::string& where) {
    if (!flags_.declared(name)) fail(where + ": no flag '" + name + "' is declared");
}

void NameCheck::flags(const std::vector<std::string>& names, const std::string& where) {
    for (auto& n : names)
        flag(n, where);
}

void NameCheck::fail(const std::string& why) { problems_.push_back(why); }

void NameCheck::addChild(const std::string& symbol, const std::string& name, const std::string& childSymbol) {
    extra_[symbol].push_back({name, childSymbol});
    // The cached list may predate this child; dropping it makes the next lookup rebuild it with
    // the addition.
    children_.erase(symbol);
}

const std::vector<NameCheck::Child>& NameCheck::children(const std::string& symbol) const {
    auto it = children_.find(symbol);
    if (it != children_.end()) return it->second;
    std::vector<Child> out;
    if (const Symbol* s = lib_.find(symbol))
        for (auto& item : s->items)
            if (!item.name.empty()) out.push_back({item.name, item.symbol});
    if (auto e = extra_.find(symbol); e != extra_.end())
        out.insert(out.end(), e->second.begin(), e->second.end());
    return children_[symbol] = std::move(out);
}

void NameCheck::below(const std::string& from, const std::string& name, std::set<std::string>& out,
                      std::set<std::string>& seen) const {
    // Each symbol is searched once per path part, which also ends the recursion if symbols contain
    // each other.
    if (from.empty() || !seen.insert(from).second) return;
    for (auto& c : children(from)) {
        // Art and text placements have no symbol: found, with nothing below them.
        if (c.name == name) out.insert(c.symbol);
        // The search goes on below a match too, and the recursion may add to the cache while `c`
        // is in use: std::map keeps references valid on insertion.
        below(c.symbol, name, out, seen);
    }
}

std::set<std::string> NameCheck::symbolsAt(const std::string& path) const {
    std::set<std::string> cur{level_.name};
    for (auto& part : splitOn(path, '.')) {
        std::set<std::string> next, seen;
        for (auto& s : cur)
            below(s, part, next, seen);
        if (next.empty()) return {};
        cur = std::move(next);
    }
    return cur;
}

void NameCheck::path(const std::string& paths, const std::string& where) {
    for (auto& p : splitOn(paths, '|')) {
        if (p.empty() || !symbolsAt(p).empty()) continue;
        // Name the first part that is missing.
        std::string head;
        // With "panel2.objj.thing9" and no objj, "panel2" resolves and becomes head, then
        // "panel2.objj" fails: the message says no instance 'objj' below 'panel2'.
        for (auto& part : splitOn(p, '.')) {
            std::string longer = head.empty() ? part : head + "." + part;
            if (symbolsAt(longer).empty()) {
                fail(where + ": no instance '" + part + "'" + (head.empty() ? "" : " below '" + head + "'") +
                     " (path '" + p + "')");
                break;
            }
            head = longer;
        }
    }
}

void NameCheck::label(const std::string& label, const std::string& where) {
    if (!level_.labels.count(label)) fail(where + ": no scene label '" + label + "'");
}

void NameCheck::symbol(const std::string& name, const std::string& where) {
    if (!lib_.find(name)) fail(where + ": no symbol '" + name + "'");
}

void NameCheck::finish() const {
    if (problems_.empty()) return;
    std::string msg = level_.file + ": symbol '" + level_.name + "': ";
    for (size_t i = 0; i < problems_.size(); ++i)
        msg += (i ? "; " : "") + problems_[i];
    throw LibraryError(msg);
}

} // namespace fd
