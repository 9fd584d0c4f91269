#pragma once
#include "platform/Services.h"

#include <memory>
#include <string>

namespace fd {

// A key-value store kept as one JSON file per store name in a folder.
//
// Flushing writes NAME.json.tmp, syncs it to disk and renames it over NAME.json (then syncs
// the folder), so a crash or power loss at any moment leaves either the old or the new file,
// never a half-written one. A .tmp left by an earlier crash is never read as data: it may be
// cut short, so it is deleted when the store opens.
//
// An unreadable or hand-edited file gives the defaults for what cannot be read: the entries
// before a syntax error are kept, the rest are absent, and a warning goes to the log. What a
// value means (its type, its range) is the caller's business.
class FileStore : public KeyValueStore {
  public:
    FileStore(std::string dir, const std::string& name);

    bool has(const std::string& key) const override;
    std::optional<nlohmann::json> get(const std::string& key) const override;
    void set(const std::string& key, const nlohmann::json& value) override;
    bool flush() override;

    const std::string& path() const { return path_; }
    std::string tempPath() const { return path_ + ".tmp"; }
    size_t size() const { return data_.size(); }

    // For tests: while on, a flush stops once the temporary file is complete on disk, as if
    // the process died before the rename; the temporary file stays and flush returns false.
    void simulateCrashBeforeRename(bool on) { crashBeforeRename_ = on; }

    // Files above this size are not store files (the game keeps a few dozen small values).
    static constexpr size_t MAX_FILE_BYTES = 1 << 20;
    // Values nest at most this deep (objects and lists inside each other), in a file and in
    // set(): a file nested deeper is refused whole, a deeper value is not kept.
    static constexpr size_t MAX_DEPTH = 64;

  private:
    void read();
    bool fail(const std::string& why);
    std::string dir_, path_;
    nlohmann::json data_ = nlohmann::json::object();
    bool crashBeforeRename_ = false;
};

// The store's file name for a store name: letters, digits, '-', '_' and inner dots are kept,
// anything else (path separators above all) becomes '_'.
std::string storeFileStem(const std::string& name);

std::unique_ptr<KeyValueStore> openFileStore(const std::string& dir, const std::string& name);

// The per-user data folder of the game (SDL's preference path), created if needed.
std::string defaultStoreDir();

} // namespace fd
