/*
 * Turns config.json into a checked Config and keeps it for the rest of the run. config() chooses
 * the folder and caches by path, loadConfig reads the file within its limit, and parseConfig takes
 * the fields one at a time through small helpers. The first problem throws ConfigError, so a
 * caller gets either a complete Config or none.
 */
#include "platform/Config.h"
#include "platform/BoundedRead.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Text.h"

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace fd {

using json = nlohmann::json;

namespace {

// Never returns, and the helpers rely on that: they go on to use a value straight after the check
// that would have failed.
[[noreturn]] void fail(const std::string& file, const std::string& field, const std::string& why) {
    throw ConfigError(file + ": field '" + field + "': " + why);
}

// Returns a reference into doc, so doc must outlive it. The check matters because indexing a const
// json object with an absent key is undefined.
const json& required(const std::string& file, const json& doc, const std::string& field) {
    if (!doc.contains(field)) fail(file, field, "missing");
    return doc[field];
}

// Text made only of spaces and tabs counts as empty, but accepted text is returned untrimmed.
std::string text(const std::string& file, const json& doc, const std::string& field) {
    const json& v = required(file, doc, field);
    if (!v.is_string()) fail(file, field, "expected a text");
    std::string s = v.get<std::string>();
    if (s.find_first_not_of(" \t") == std::string::npos) fail(file, field, "must not be empty");
    return s;
}

// Takes the value itself rather than the document, so list entries can be checked too, under names
// such as "moreGames.3".
std::string address(const std::string& file, const json& value, const std::string& field) {
    if (!value.is_string()) fail(file, field, "expected a web address as text");
    std::string s = value.get<std::string>();
    if (!isWebAddress(s))
        fail(file, field, "\"" + s + "\" is not a web address (http:// or https://, a host, no spaces)");
    return s;
}

// A numbered list, written as an object "1".."N" so that each number stands beside its address.
template <size_t N>
std::array<std::string, N> numbered(const std::string& file, const json& doc, const std::string& field) {
    const json& obj = required(file, doc, field);
    if (!obj.is_object())
        fail(file, field, "expected an object numbered \"1\" to \"" + std::to_string(N) + "\"");
    // Stray entries are refused before missing ones are looked for. The length and digit tests
    // come before stoul, which therefore can neither throw nor overflow; "0" and "01" fail on the
    // leading zero. With N = 17, "17" passes and "18" is unknown.
    for (auto& [k, v] : obj.items()) {
        bool number = !k.empty() && k.size() <= 2 && k.find_first_not_of("0123456789") == std::string::npos &&
                      k[0] != '0' && std::stoul(k) <= N;
        if (!number) fail(file, field + "." + k, "unknown entry; the numbers are 1 to " + std::to_string(N));
    }
    std::array<std::string, N> out;
    // Fetched by number instead of in the object's own order, which is by text and puts "10"
    // before "2". Entry "1" lands at index 0.
    for (size_t i = 1; i <= N; ++i) {
        std::string k = std::to_string(i);
        if (!obj.contains(k)) fail(file, field + "." + k, "missing");
        out[i - 1] = address(file, obj[k], field + "." + k);
    }
    return out;
}

// A numbered list of any length, "1".."N" with none left out (the app checks that it covers
// every level).
std::vector<std::string> numberedList(const std::string& file, const json& doc, const std::string& field) {
    const json& obj = required(file, doc, field);
    if (!obj.is_object()) fail(file, field, "expected an object numbered \"1\", \"2\", ...");
    // Two digits at most, so a list can reach 99 entries.
    for (auto& [k, v] : obj.items()) {
        bool number = !k.empty() && k.size() <= 2 && k.find_first_not_of("0123456789") == std::string::npos &&
                      k[0] != '0';
        if (!number) fail(file, field + "." + k, "unknown entry; the entries are numbered 1, 2, ...");
    }
    std::vector<std::string> out;
    // The count of entries serves as N, which exposes gaps: "1" and "3" make two entries, so "2"
    // is looked for and reported missing. An empty object gives an empty list.
    for (size_t i = 1; i <= obj.size(); ++i) {
        std::string k = std::to_string(i);
        if (!obj.contains(k)) fail(file, field + "." + k, "missing");
        out.push_back(address(file, obj[k], field + "." + k));
    }
    return out;
}

// Static, so the accessors below can return a reference to it that stays valid.
const std::string& empty() {
    static const std::string e;
    return e;
}

} // namespace

// The reference points into this Config and lasts only as long as it does.
const std::string& Config::walkthrough(int level) const {
    return level >= 1 && level <= int(walkthroughs.size()) ? walkthroughs[size_t(level - 1)] : empty();
}

const std::string& Config::moreGame(int n) const {
    return n >= 1 && n <= MORE_GAMES ? moreGames[size_t(n - 1)] : empty();
}

// Works from the outside in: forbidden characters, scheme, then the part up to the first "/", "?"
// or "#", split into host and port. If "host:8080/a" follows the scheme, that part is "host:8080",
// the host "host" and the port "8080".
bool isWebAddress(const std::string& url) {
    if (url.size() > 2048) return false;
    // Bytes above 0x7f pass here, so they may stand in a path; the host check further down refuses
    // them in a host.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '\\' || c == '"' || c == '<' || c == '>') return false;
    // Only a copy of the first n characters is lowered, to accept a scheme in capitals; a shorter
    // url simply gives a shorter copy.
    auto lower = [&](size_t n) {
        std::string s = url.substr(0, n);
        for (auto& c : s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    size_t start;
    if (lower(8) == "https://")
        start = 8;
    else if (lower(7) == "http://")
        start = 7;
    else
        return false;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos) return false; // no credentials in a link
    std::string host = authority.substr(0, authority.find(':'));
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    if (host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") !=
        std::string::npos)
        return false;
    // Everything after the first colon is the port, so a second colon fails the digit test, and a
    // colon with nothing after it is refused too.
    if (auto colon = authority.find(':'); colon != std::string::npos) {
        std::string port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
            return false;
    }
    return true;
}

Config parseConfig(const std::string& jsonText, const std::string& file) {
    json doc;
    try {
        doc = json::parse(jsonText);
    } catch (const json::exception& e) {
        // A syntax error, or a number too big for any type (1e99999): both are no JSON to use.
        throw ConfigError(file + ": not valid JSON: " + e.what());
    }
    // A bare list or number is valid JSON as well, but has no fields to read.
    if (!doc.is_object()) throw ConfigError(file + ": expected a JSON object of settings");
    // "about" is accepted but not copied into Config. A new setting has to be added here as well
    // as read below, or files that use it are refused.
    static const std::set<std::string> known = {
        "about",        "title",     "bannerAdUnit", "interstitialAdUnit",
        "walkthroughs", "storePage", "makerPage",    "moreGames"};
    // Runs before the fields are read, so a misspelt name is reported as unknown instead of its
    // correct form as missing.
    for (auto& [k, v] : doc.items())
        if (!known.count(k)) fail(file, k, "unknown field");
    Config c;
    c.title = text(file, doc, "title");
    c.bannerAdUnit = text(file, doc, "bannerAdUnit");
    c.interstitialAdUnit = text(file, doc, "interstitialAdUnit");
    c.walkthroughs = numberedList(file, doc, "walkthroughs");
    c.storePage = address(file, required(file, doc, "storePage"), "storePage");
    c.makerPage = address(file, required(file, doc, "makerPage"), "makerPage");
    c.moreGames = numbered<Config::MORE_GAMES>(file, doc, "moreGames");
    return c;
}

Config loadConfig(const std::string& path) {
    std::string bytes, why;
    // The message already names the kind and the file, so it is passed on as it is.
    if (!readBoundedFile(path, FileKind::Config, bytes, why)) throw ConfigError(why);
    return parseConfig(decodeUtf8(bytes), path);
}

// The folder comes from the running game's services, else from the one set at build time, else
// "assets". It is worked out on each call, so a changed asset folder gets its own entry.
const Config& config() {
    std::string dir;
    if (Runtime::exists()) dir = Runtime::get().services().assetDir;
#ifdef FD_ASSET_DIR
    if (dir.empty()) dir = FD_ASSET_DIR;
#endif
    if (dir.empty()) dir = "assets";
    // Read once per file: the settings do not change while the game runs.
    static std::map<std::string, Config> loaded;
    std::string path = dir + "/config.json";
    auto it = loaded.find(path);
    // loadConfig finishes before anything is stored, so after a throw the next call tries the file
    // again. Map entries stay in place when others are added, which keeps references returned
    // earlier valid.
    if (it == loaded.end()) it = loaded.emplace(path, loadConfig(path)).first;
    return it->second;
}

} // namespace fd
