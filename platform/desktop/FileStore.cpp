/*
 * Loads a JSON store from its file when constructed and writes the whole store back on each flush.
 * A flush goes through a temporary file beside the real one, and the next construction deletes a
 * temporary file that was left behind. Failures are logged, and a failed flush also returns false.
 */
#include "platform/desktop/FileStore.h"
#include "platform/BoundedRead.h"
#include "platform/Log.h"

#include <SDL.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fd {

using json = nlohmann::json;

std::string storeFileStem(const std::string& name) {
    std::string stem = name.empty() ? "store" : name;
    for (size_t i = 0; i < stem.size(); ++i) {
        char c = stem[i];
        // A dot in first place is replaced, so no stem is hidden or climbs out of the folder:
        // "../a" becomes "_._a".
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_' || (c == '.' && i > 0);
        if (!ok) stem[i] = '_';
    }
    return stem;
}

// The path is built from dir_, not from the moved-from parameter, so dir_ must stay declared
// before path_.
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
    // Looks at the link itself, so a link whose target is gone still goes on to the read instead
    // of passing for a new store.
    if (!fs::exists(fs::symlink_status(path_, ec))) return; // no store yet: every key is absent
    std::string text, why;
    if (!readBoundedFile(path_, FileKind::Store, text, why)) {
        logWarn(why + "; starting from the defaults");
        return;
    }
    load(text, path_);
}

bool FileStore::flush() {
    std::error_code ec;
    // An error here is not reported on its own: without the folder, the open below fails and gives
    // the reason.
    std::filesystem::create_directories(dir_, ec);
    const std::string tmp = tempPath();
    const std::string text = this->text();

    int f = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (f < 0) return fail("cannot create " + tmp + ": " + std::strerror(errno));
    bool ok = true;
    std::string why;
    // One write may take only part of the text, so the loop goes on from the bytes already done.
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(f, text.data() + done, text.size() - done);
        // A signal came before anything was written: the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            why = n < 0 ? std::strerror(errno) : "nothing written";
        } else {
            done += size_t(n);
        }
    }
    // The data must be on disk before the rename, or a power loss could leave the new name on an
    // incomplete file.
    if (ok && ::fsync(f) != 0) ok = false, why = std::strerror(errno);
    // Closes after a failure too, so the descriptor is not leaked, and keeps the first error as
    // the reason.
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
        // Taken before the unlink, which may overwrite errno.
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
    // The constructor adds its own slash between folder and file name.
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}

} // namespace fd
