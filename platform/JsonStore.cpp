#include "platform/JsonStore.h"
#include "platform/BoundedRead.h"
#include "platform/Log.h"

#include <algorithm>
#include <vector>

namespace fd {

using json = nlohmann::json;

namespace {

// Reads a store text entry by entry, so that a syntax error half-way (a hand edit gone wrong)
// loses only what follows it. An entry counts once the next key or the closing brace has been
// read: a file cut short after "12" of "1234" must not give 12.
class SalvagingReader : public nlohmann::json_sax<json> {
  public:
    json entries = json::object();
    bool topIsObject = false, tooDeep = false;
    std::string error;

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(v); }
    bool binary(binary_t&) override { return false; } // never in JSON text

    bool start_object(std::size_t) override {
        if (!inTop_) {
            if (topIsObject) return false; // a second document
            inTop_ = topIsObject = true;
            return true;
        }
        return open(json::object());
    }
    bool key(string_t& k) override {
        if (open_.empty()) {
            commit();
            topKey_ = k;
        } else {
            keys_.back() = k;
        }
        return true;
    }
    bool end_object() override {
        if (open_.empty()) {
            commit();
            inTop_ = false;
            return true;
        }
        return close();
    }
    bool start_array(std::size_t) override {
        if (!inTop_) return notAnObject();
        return open(json::array());
    }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

  private:
    bool notAnObject() {
        error = "it holds no JSON object";
        return false;
    }
    // The slot a new value goes to: the entry under construction or its innermost container.
    json* slot(json v) {
        if (open_.empty()) {
            entry_ = std::move(v);
            return &entry_;
        }
        json* c = open_.back();
        if (c->is_array()) {
            c->push_back(std::move(v));
            return &c->back();
        }
        return &((*c)[keys_.back()] = std::move(v));
    }
    bool put(json v) {
        if (!inTop_) return notAnObject();
        slot(std::move(v));
        if (open_.empty()) pending_ = true;
        return true;
    }
    bool open(json container) {
        // Printing or copying a value recurses once per level: a deeper one is damage.
        if (open_.size() >= JsonStore::MAX_DEPTH) {
            error = "values nested deeper than " + std::to_string(JsonStore::MAX_DEPTH) + " levels";
            tooDeep = true;
            return false;
        }
        // Only the innermost container grows, so pointers to the outer ones stay valid.
        open_.push_back(slot(std::move(container)));
        keys_.emplace_back();
        return true;
    }
    bool close() {
        open_.pop_back();
        keys_.pop_back();
        if (open_.empty()) pending_ = true;
        return true;
    }
    void commit() {
        if (pending_) entries[topKey_] = std::move(entry_);
        pending_ = false;
    }

    bool inTop_ = false, pending_ = false;
    std::string topKey_;
    json entry_;
    std::vector<json*> open_;
    std::vector<std::string> keys_;
};

// How deeply a value nests, counted without recursion; stops counting past `limit`.
size_t depthOf(const json& v, size_t limit) {
    size_t deepest = 0;
    std::vector<std::pair<const json*, size_t>> todo{{&v, 1}};
    while (!todo.empty()) {
        auto [j, d] = todo.back();
        todo.pop_back();
        if (!j->is_structured()) continue;
        deepest = std::max(deepest, d);
        if (deepest > limit) return deepest;
        for (const json& c : *j)
            todo.push_back({&c, d + 1});
    }
    return deepest;
}

} // namespace

bool JsonStore::has(const std::string& key) const { return data_.contains(key); }

std::optional<json> JsonStore::get(const std::string& key) const {
    auto it = data_.find(key);
    if (it == data_.end()) return std::nullopt;
    return *it;
}

void JsonStore::set(const std::string& key, const json& value) {
    // The same bound as reading, so that what is saved can always be read back.
    if (depthOf(value, MAX_DEPTH) > MAX_DEPTH) {
        logWarn("store: the value for " + key + " nests deeper than " + std::to_string(MAX_DEPTH) +
                " levels; not kept");
        return;
    }
    data_[key] = value;
}

void JsonStore::load(const std::string& text, const std::string& where) {
    SalvagingReader reader;
    bool whole = json::sax_parse(text.begin(), text.end(), &reader);
    if (reader.tooDeep) {
        // No game file nests like that: the whole text is refused, not salvaged.
        data_ = json::object();
        logWarn("store " + where + " cannot be read (" + reader.error + "); starting from the defaults");
        return;
    }
    data_ = std::move(reader.entries);
    if (whole && reader.topIsObject) return;
    std::string why = reader.error.empty() ? "it holds no JSON object" : reader.error;
    if (data_.empty())
        logWarn("store " + where + " cannot be read (" + why + "); starting from the defaults");
    else
        logWarn("store " + where + " is damaged (" + why + "); kept the " + std::to_string(data_.size()) +
                " entries before the damage, the rest start from the defaults");
}

std::string JsonStore::text() const {
    // Text that is not UTF-8 would make the writer throw; it is saved with replacement marks.
    return data_.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool seedStore(KeyValueStore& store, const std::string& file, std::string& why, const std::string& shownAs) {
    const std::string name = shownAs.empty() ? file : shownAs;
    std::string text;
    if (!readBoundedFile(file, FileKind::Store, text, why)) {
        // The helper names the file by its path; the caller's name is what the user gave.
        if (!shownAs.empty()) why = "the stored values " + name + ": " + why;
        return false;
    }
    json values = json::parse(text, nullptr, false);
    if (!values.is_object()) {
        why = name + ": not a JSON object of stored values";
        return false;
    }
    for (auto& [k, v] : values.items())
        store.set(k, v);
    if (store.flush()) return true;
    why = name + ": the store cannot be saved";
    return false;
}

} // namespace fd
