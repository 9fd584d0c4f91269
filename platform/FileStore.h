#pragma once
#include "platform/Services.h"

#include <memory>
#include <string>

namespace fd {

// A key-value store kept as one JSON file per store name in `dir`. Flushing writes a
// temporary file, syncs it and renames it over the old one, so a crash mid-write leaves
// the old content. An unreadable file gives an empty store and a warning on the log.
std::unique_ptr<KeyValueStore> openFileStore(const std::string& dir, const std::string& name);

// The per-user data folder of the game (SDL's preference path), created if needed.
std::string defaultStoreDir();

} // namespace fd
