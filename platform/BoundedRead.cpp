/*
 * Decides whether a file may be read and reads it within a size limit set by its kind.
 * readBoundedFile first has checkReadableFile look at type and size without opening anything, then
 * reads in chunks and measures again, as the file may change in between. Failures come back as
 * false with a one-line message built from the same limit and kind name.
 */
#include "platform/BoundedRead.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fd {

namespace {
constexpr uint64_t KiB = 1024, MiB = 1024 * KiB;

// Called only once the type is known not to be regular; links need no case because status() has
// followed them.
const char* typeName(std::filesystem::file_type t) {
    using T = std::filesystem::file_type;
    switch (t) {
    case T::directory:
        return "a folder";
    case T::fifo:
        return "a FIFO";
    case T::character:
    case T::block:
        return "a device";
    case T::socket:
        return "a socket";
    default:
        return "of an unknown type";
    }
}
} // namespace

FileLimit fileLimit(FileKind kind) {
    switch (kind) {
    case FileKind::Script:
        return {"script", 64 * MiB};
    case FileKind::Store:
        return {"store", 16 * MiB};
    case FileKind::Library:
        return {"library file", 16 * MiB};
    case FileKind::StringTable:
        return {"string table", 1 * MiB};
    case FileKind::Config:
        return {"configuration file", 1 * MiB};
    case FileKind::Picture:
        return {"picture", 32 * MiB};
    case FileKind::Sound:
        return {"sound", 64 * MiB};
    }
    // Reached only by a value outside the enum; it gets one of the smallest limits.
    return {"file", 1 * MiB};
}

// A larger unit is used only when it divides exactly, so nothing is rounded: 2048 gives "2 KiB",
// 1536 gives "1536 bytes".
std::string byteSize(uint64_t bytes) {
    if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
    if (bytes >= KiB && bytes % KiB == 0) return std::to_string(bytes / KiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

bool checkReadableFile(const std::string& path, FileKind kind, std::string& error) {
    namespace fs = std::filesystem;
    const FileLimit limit = fileLimit(kind);
    const std::string what = std::string(limit.name) + " " + path;
    std::error_code ec;
    // status() follows symbolic links: a link to /dev/zero is a device.
    fs::file_status st = fs::status(path, ec);
    // Tested before ec, which may also be set for a missing file; the other order could replace
    // "no such file" with the system's wording.
    if (st.type() == fs::file_type::not_found) {
        error = what + " cannot be read: no such file";
        return false;
    }
    if (ec) {
        error = what + " cannot be read: " + ec.message();
        return false;
    }
    // Must come before file_size, whose result for something other than a regular file is not
    // dependable.
    if (st.type() != fs::file_type::regular) {
        error = what + " is not a regular file (" + typeName(st.type()) + "); a " + limit.name +
                " is a regular file of at most " + byteSize(limit.bytes);
        return false;
    }
    uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        error = what + " cannot be read: " + ec.message();
        return false;
    }
    // A file of exactly the limit passes.
    if (size > limit.bytes) {
        error = what + " is " + std::to_string(size) + " bytes, over the " + byteSize(limit.bytes) + " a " +
                limit.name + " may hold";
        return false;
    }
    return true;
}

bool readBoundedFile(const std::string& path, FileKind kind, std::string& bytes, std::string& error) {
    // Emptied first, so that a refused file never leaves the caller with old contents.
    bytes.clear();
    if (!checkReadableFile(path, kind, error)) return false;
    const FileLimit limit = fileLimit(kind);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string(limit.name) + " " + path + " cannot be read: it cannot be opened";
        return false;
    }
    char buf[64 * 1024];
    // The last read usually comes up short and sets the fail state, but gcount still gives its
    // length, so the tail is appended before the loop ends. An empty file succeeds with no bytes.
    while (in) {
        in.read(buf, sizeof buf);
        bytes.append(buf, size_t(in.gcount()));
        // Checked after each chunk, so a file that keeps growing cannot keep the loop running.
        if (bytes.size() > limit.bytes) {
            bytes.clear();
            error = std::string(limit.name) + " " + path + " grew past the " + byteSize(limit.bytes) + " a " +
                    limit.name + " may hold while it was read";
            return false;
        }
    }
    // Only bad() marks a real error here; fail() is also set by an ordinary end of file.
    if (in.bad()) {
        bytes.clear();
        error = std::string(limit.name) + " " + path + " cannot be read: a read error";
        return false;
    }
    return true;
}

} // namespace fd
