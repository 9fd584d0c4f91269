#pragma once
#include <string>
#include <vector>

namespace fd {
// Embedded bytes as UTF-8 text; a leading byte-order mark is not part of the text.
std::string decodeUtf8(const std::vector<unsigned char>& bytes);
std::string decodeUtf8(const std::string& bytes);
// Splits at line feeds only, as the string tables require.
std::vector<std::string> splitLines(const std::string& text);
// "a.b.c" -> {"a", "b", "c"}: display paths and dotted names.
std::vector<std::string> splitOn(const std::string& text, char sep);
// How fields read back by name show a flag.
inline std::string boolText(bool b) { return b ? "true" : "false"; }
} // namespace fd
