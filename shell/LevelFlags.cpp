/*
 * Gives a level's variables lookup by name. A family checks each index against the numbers it was
 * built with. The table holds only pointers to families, flags, fields and timer ids that live in
 * the level, so reads see current values and writes through find or at reach the level itself.
 * Both at and text go through find first, but an unknown name makes at throw while text returns
 * nothing.
 */
#include "shell/LevelFlags.h"
#include "platform/Runtime.h"

#include <algorithm>
#include <cctype>

namespace fd {

FlagNumbers& FlagNumbers::operator+=(const FlagNumbers& more) {
    numbers.insert(numbers.end(), more.numbers.begin(), more.numbers.end());
    return *this;
}

// A range with from above to comes out empty.
FlagNumbers span(int from, int to) {
    std::vector<int> ns;
    for (int n = from; n <= to; ++n)
        ns.push_back(n);
    return ns;
}

FlagNumbers operator+(FlagNumbers a, const FlagNumbers& b) { return a += b; }

FlagFamily::FlagFamily(std::string owner, std::string stem, const FlagNumbers& declared)
    : owner_(std::move(owner)), stem_(std::move(stem)), numbers_(declared.numbers) {
    // Sorting and dropping repeats turns {9, 2, 2} into 2, 9. The arrays are then sized by the
    // highest number, 10 slots here, so a number is its own index and slot 0 stays undeclared.
    std::sort(numbers_.begin(), numbers_.end());
    numbers_.erase(std::unique(numbers_.begin(), numbers_.end()), numbers_.end());
    int last = numbers_.empty() ? 0 : numbers_.back();
    declared_.assign(size_t(last) + 1, false);
    values_.assign(size_t(last) + 1, false);
    for (int n : numbers_)
        if (n >= 1) declared_[size_t(n)] = true;
}

void FlagFamily::undeclared(int n) const { throw UndeclaredName(owner_ + " has no flag '" + name(n) + "'"); }

bool& FlagFamily::operator[](int n) {
    if (!declared(n)) undeclared(n);
    return values_[size_t(n)];
}

bool FlagFamily::operator[](int n) const {
    if (!declared(n)) undeclared(n);
    return values_[size_t(n)];
}

// The gaps between declared numbers are scanned too, but operator[] throws for them, so they stay
// false and can't give a wrong hit.
bool FlagFamily::any() const { return std::find(values_.begin(), values_.end(), true) != values_.end(); }

void LevelFlags::add(FlagFamily& family) { families_.push_back(&family); }
void LevelFlags::add(std::string name, bool& flag) { singles_.emplace_back(std::move(name), &flag); }
void LevelFlags::addField(std::string name, int& field) { fields_.emplace_back(std::move(name), &field); }
void LevelFlags::addField(std::string name, std::string& field) {
    texts_.emplace_back(std::move(name), &field);
}

void LevelFlags::addTimer(std::string name, int& timerId) { timers_.emplace_back(std::move(name), &timerId); }

bool* LevelFlags::find(const std::string& name) const {
    for (auto& [n, f] : singles_)
        if (n == name) return f;
    // Walks back over the trailing digits: "use12" splits at 3 into "use" and 12. A family whose
    // stem itself ends in a digit would therefore not be found.
    size_t i = name.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1])))
        --i;
    // A number of the family: all digits after the stem, no leading zero.
    if (i == 0 || i == name.size() || name.size() - i > 6 || name[i] == '0') return nullptr;
    // At most six digits get this far, so stoi can't overflow.
    int n = std::stoi(name.substr(i));
    for (auto* fam : families_)
        if (fam->stem().size() == i && name.compare(0, i, fam->stem()) == 0)
            return fam->declared(n) ? &(*fam)[n] : nullptr;
    return nullptr;
}

void LevelFlags::undeclared(const std::string& name) const {
    throw UndeclaredName(owner_ + " has no flag '" + name + "'");
}

bool& LevelFlags::at(const std::string& name) const {
    if (bool* f = find(name)) return *f;
    undeclared(name);
}

std::optional<std::string> LevelFlags::text(const std::string& name) const {
    if (const bool* f = find(name)) return std::string(*f ? "true" : "false");
    for (auto& [n, v] : fields_)
        if (n == name) return std::to_string(*v);
    for (auto& [n, v] : texts_)
        if (n == name) return *v;
    for (auto& [n, v] : timers_)
        if (n == name)
            return std::string(*v == 0 ? "0" : Runtime::get().scheduler().isActive(*v) ? "running" : "stopped");
    return std::nullopt;
}

// A family's numbers come out ascending, as its constructor sorted them; the other names keep the
// order in which they were added.
std::vector<std::string> LevelFlags::names() const {
    std::vector<std::string> all;
    for (const FlagFamily* f : families_)
        for (int n : f->numbers())
            all.push_back(f->name(n));
    for (auto& [n, v] : singles_)
        all.push_back(n);
    for (auto& [n, v] : fields_)
        all.push_back(n);
    for (auto& [n, v] : texts_)
        all.push_back(n);
    for (auto& [n, v] : timers_)
        all.push_back(n);
    return all;
}

} // namespace fd
