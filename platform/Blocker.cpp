/*
 * Keeps the set of keys holding a cover and, after each change, makes the cover visible exactly
 * when that set is not empty.
 */
#include "platform/Blocker.h"

namespace fd {

std::string Blocker::hold(const std::string& key) {
    std::string k = key.empty() ? "#" + std::to_string(++next_) : key;
    keys_.insert(k);
    apply();
    return k;
}

void Blocker::release(const std::string& key) {
    keys_.erase(key);
    apply();
}

void Blocker::transfer(const std::string& from, const std::string& to) {
    // If `from` holds nothing, `to` gains no hold.
    if (keys_.erase(from)) keys_.insert(to);
    apply();
}

void Blocker::apply() const {
    if (!target_) return;
    if (auto o = target_()) o->setVisible(held());
}

} // namespace fd
