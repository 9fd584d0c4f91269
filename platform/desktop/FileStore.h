#pragma once
#include "platform/JsonStore.h"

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
// An unreadable or hand-edited file is read as far as it goes (see JsonStore).
class FileStore : public JsonStore {
  public:
    FileStore(std::string dir, const std::string& name);

    bool flush() override;

    const std::string& path() const { return path_; }
    std::string tempPath() const { return path_ + ".tmp"; }

    // For tests: while on, a flush stops once the temporary file is complete on disk, as if
    // the process died before the rename; the temporary file stays and flush returns false.
    void simulateCrashBeforeRename(bool on) { crashBeforeRename_ = on; }

  private:
    void read();
    bool fail(const std::string& why);
    std::string dir_, path_;
    bool crashBeforeRename_ = false;
};

// The store's file name for a store name: letters, digits, '-', '_' and inner dots are kept,
// anything else (path separators above all) becomes '_'.
std::string storeFileStem(const std::string& name);

std::unique_ptr<KeyValueStore> openFileStore(const std::string& dir, const std::string& name);

// The per-user data folder of the game (SDL's preference path), created if needed.
std::string defaultStoreDir();

} // namespace fd
