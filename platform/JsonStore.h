#pragma once
#include "platform/Services.h"

#include <string>

namespace fd {

// A key-value store held as one JSON object, read from and saved as text. Where the text lives
// (a file, the browser's local storage) is the backend's part.
//
// Text that cannot be read whole gives the defaults for what cannot be read: the entries
// before a syntax error are kept, the rest are absent, and a warning goes to the log. What a
// value means (its type, its range) is the caller's business.
class JsonStore : public KeyValueStore {
  public:
    bool has(const std::string& key) const override;
    std::optional<nlohmann::json> get(const std::string& key) const override;
    void set(const std::string& key, const nlohmann::json& value) override;
    void remove(const std::string& key) override { data_.erase(key); }
    size_t textBytes() const override { return text().size(); }

    size_t size() const { return data_.size(); }

    // Values nest at most this deep (objects and lists inside each other), in a text and in
    // set(): a text nested deeper is refused whole, a deeper value is not kept.
    static constexpr size_t MAX_DEPTH = 64;

  protected:
    // Replaces the entries with what `text` holds; `where` names the text in warnings.
    void load(const std::string& text, const std::string& where);
    // The entries as the text to save.
    std::string text() const;

    nlohmann::json data_ = nlohmann::json::object();
};

// Puts the stored values that the JSON object in `file` holds (a walkthrough's
// levelN.store.json) into `store` and saves it. False with `why`, a line naming the file as
// `shownAs` (its path when empty), when the file cannot be read or holds no such object, or
// when the store cannot be saved.
bool seedStore(KeyValueStore& store, const std::string& file, std::string& why,
               const std::string& shownAs = {});

} // namespace fd
