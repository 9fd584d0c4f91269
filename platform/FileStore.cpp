#include "platform/FileStore.h"
#include "platform/Log.h"
#include "platform/Text.h"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fd {

using json = nlohmann::json;

namespace {

// Reads a store file entry by entry, so that a syntax error half-way (a hand edit gone wrong)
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
        error = "the file holds no JSON object";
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
        if (open_.size() >= FileStore::MAX_DEPTH) {
            error = "values nested deeper than " + std::to_string(FileStore::MAX_DEPTH) + " levels";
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

std::string storeFileStem(const std::string& name) {
    std::string stem = name.empty() ? "store" : name;
    for (size_t i = 0; i < stem.size(); ++i) {
        char c = stem[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_' || (c == '.' && i > 0);
        if (!ok) stem[i] = '_';
    }
    return stem;
}

FileStore::FileStore(std::string dir, const std::string& name)
    : dir_(std::move(dir)), path_(dir_ + "/" + storeFileStem(name) + ".json") {
    if (storeFileStem(name) != name) logWarn("store name '" + name + "' kept in " + path_);
    read();
}

void FileStore::read() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(tempPath(), ec)) {
        // Left by a flush that never reached its rename; it may be cut short, so it is no data.
        fs::remove(tempPath(), ec);
        logWarn("store " + path_ + ": dropped an unfinished save from an earlier run");
    }
    if (!fs::exists(path_, ec)) return; // no store yet: every key is absent
    auto size = fs::file_size(path_, ec);
    if (ec || !fs::is_regular_file(path_, ec)) {
        logWarn("store " + path_ + " is not a readable file; starting from the defaults");
        return;
    }
    if (size > MAX_FILE_BYTES) {
        logWarn("store " + path_ + " is " + std::to_string(size) + " bytes, too big for a store; starting " +
                "from the defaults");
        return;
    }
    bool ok = false;
    auto bytes = readFileBytes(path_, &ok);
    if (!ok) {
        logWarn("store " + path_ + " cannot be read; starting from the defaults");
        return;
    }
    SalvagingReader reader;
    bool whole = json::sax_parse(bytes.begin(), bytes.end(), &reader);
    if (reader.tooDeep) {
        // No game file nests like that: the whole file is refused, not salvaged.
        logWarn("store " + path_ + " cannot be read (" + reader.error + "); starting from the defaults");
        return;
    }
    data_ = std::move(reader.entries);
    if (whole && reader.topIsObject) return;
    std::string why = reader.error.empty() ? "the file holds no JSON object" : reader.error;
    if (data_.empty())
        logWarn("store " + path_ + " cannot be read (" + why + "); starting from the defaults");
    else
        logWarn("store " + path_ + " is damaged (" + why + "); kept the " + std::to_string(data_.size()) +
                " entries before the damage, the rest start from the defaults");
}

bool FileStore::has(const std::string& key) const { return data_.contains(key); }

std::optional<json> FileStore::get(const std::string& key) const {
    auto it = data_.find(key);
    if (it == data_.end()) return std::nullopt;
    return *it;
}

void FileStore::set(const std::string& key, const json& value) {
    // The same bound as reading, so that what is saved can always be read back.
    if (depthOf(value, MAX_DEPTH) > MAX_DEPTH) {
        logWarn("store " + path_ + ": value for " + key + " nests deeper than " + std::to_string(MAX_DEPTH) +
                " levels; not kept");
        return;
    }
    data_[key] = value;
}

bool FileStore::flush() {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const std::string tmp = tempPath();
    // Text that is not UTF-8 would make the writer throw; it is saved with replacement marks.
    const std::string text = data_.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

    int f = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (f < 0) return fail("cannot create " + tmp + ": " + std::strerror(errno));
    bool ok = true;
    std::string why;
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(f, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            why = n < 0 ? std::strerror(errno) : "nothing written";
        } else {
            done += size_t(n);
        }
    }
    if (ok && ::fsync(f) != 0) ok = false, why = std::strerror(errno);
    if (::close(f) != 0 && ok) ok = false, why = std::strerror(errno);
    if (!ok) {
        ::unlink(tmp.c_str());
        return fail("cannot write " + tmp + ": " + why);
    }
    if (crashBeforeRename_) {
        logWarn("store " + path_ + ": simulated crash before the rename");
        return false;
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        why = std::strerror(errno);
        ::unlink(tmp.c_str());
        return fail("cannot replace " + path_ + ": " + why);
    }
    // The rename itself reaches the disk only with the folder.
    if (int d = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return true;
}

bool FileStore::fail(const std::string& why) {
    logWarn("store not saved: " + why);
    return false;
}

std::unique_ptr<KeyValueStore> openFileStore(const std::string& dir, const std::string& name) {
    return std::make_unique<FileStore>(dir, name);
}

std::string defaultStoreDir() {
    char* p = SDL_GetPrefPath("FiveDoors", "fivedoors");
    if (!p) {
        logWarn(std::string("no per-user data folder: ") + SDL_GetError() + "; using the current folder");
        return ".";
    }
    std::string dir(p);
    SDL_free(p);
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}

} // namespace fd
