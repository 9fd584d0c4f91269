#pragma once
// Whole-file reads and writes for tests that check what the game left on disk.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace testfiles {

// The file's bytes, or "" when it cannot be read.
inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The text's lines, without their line ends.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Files that no reader may take whole: a link to /dev/zero (endless), a FIFO with no writer,
// a folder, and a sparse regular file one byte past a limit.
enum class BadFile { Endless, Fifo, Folder, Oversized };

struct BadFileCase {
    BadFile kind;
    const char* name;
    const char* says; // a part of the one-line error
};
inline const BadFileCase BAD_FILES[] = {
    {BadFile::Endless, "a link to /dev/zero", "(a device)"},
    {BadFile::Fifo, "a FIFO with no writer", "(a FIFO)"},
    {BadFile::Folder, "a folder", "(a folder)"},
    {BadFile::Oversized, "one byte past the limit", "bytes, over the"},
};

inline void makeBadFile(const std::string& path, BadFile kind, uintmax_t limit) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(path, ec);
    switch (kind) {
    case BadFile::Endless:
        fs::create_symlink("/dev/zero", path);
        break;
    case BadFile::Fifo:
        ::mkfifo(path.c_str(), 0644);
        break;
    case BadFile::Folder:
        fs::create_directories(path);
        break;
    case BadFile::Oversized:
        std::ofstream(path, std::ios::binary).put('{');
        fs::resize_file(path, limit + 1);
        break;
    }
}

} // namespace testfiles
