#pragma once
#include <cstdint>
#include <string>

namespace fd {

// Every file the game reads has a kind, and each kind a size it can sensibly reach. A file is
// read only when it is a regular file (symbolic links followed) within that size, so that an
// endless file (/dev/zero), a FIFO with no writer or a folder gives one line naming the file
// and the limit at once, instead of memory running out or a read that never returns.
enum class FileKind { Script, Store, Library, StringTable, Config, Picture, Sound };

struct FileLimit {
    const char* name; // "script", "string table", ...
    uint64_t bytes;
};

// Limits, with the largest shipped file of each kind for scale: walkthrough scripts are
// about 12 KB but recorded play and the monkey's replays run long (64 MiB); the store holds
// under a kilobyte today and gains each level's kept progress, which the game keeps under 4 MiB
// (16 MiB, so that a larger store still gives its language and scores); library files reach
// 80 KB (16 MiB); string tables 4.5 KB (1 MiB); config.json 2 KB (1 MiB); pictures 70 KB of
// SVG, while a PNG may replace any of them at a large size (32 MiB); the music is 1.3 MB
// of WAV (64 MiB, several minutes uncompressed).
FileLimit fileLimit(FileKind kind);

// "16 MiB", "512 KiB", "100 bytes": the limit as the messages give it.
std::string byteSize(uint64_t bytes);

// Whether `path` may be read as `kind`: a regular file within the limit. Otherwise false, with
// `error` one line naming the kind, the file and the limit, e.g. "script /dev/zero is not a
// regular file (a device); a script is a regular file of at most 64 MiB". A missing file is
// "... cannot be read: no such file". Nothing is opened, so a FIFO cannot block.
bool checkReadableFile(const std::string& path, FileKind kind, std::string& error);

// Checks the file as above, then reads it whole, refusing it all the same should it have
// grown past the limit since (never more than the limit plus one byte is read).
bool readBoundedFile(const std::string& path, FileKind kind, std::string& bytes, std::string& error);

} // namespace fd
