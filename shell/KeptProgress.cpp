/*
 * Turns a kept level into JSON and back, and computes a digest of a level's content. Reading
 * checks the type of each value before converting it, and the first fault gives nullopt with the
 * reason in `why`, so a caller gets a whole level or none. An input is an array of five values,
 * whose order the writer and the reader must share.
 */
#include "shell/KeptProgress.h"
#include "platform/Scheduler.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace fd {

namespace {
// Raised when what is kept, or how a level replays it, changes meaning.
constexpr const char* KEPT_FORMAT = "kept-2";
} // namespace

std::string keptKey(int n) { return "keep" + std::to_string(n); }

nlohmann::json keptToJson(const KeptLevel& k) {
    // Starts as an array, so a level without inputs is written as [] and not as null, which
    // keptFromJson would refuse.
    nlohmann::json inputs = nlohmann::json::array();
    for (const KeptInput& in : k.inputs)
        inputs.push_back({in.ms, in.kind, in.x, in.y, in.scene});
    return {{"digest", k.digest}, {"time", k.time}, {"phase", k.phase}, {"inputs", std::move(inputs)}};
}

std::optional<KeptLevel> keptFromJson(const nlohmann::json& v, std::string& why) {
    auto bad = [&why](const std::string& w) {
        why = w;
        return std::nullopt;
    };
    if (!v.is_object()) return bad("not an object");
    KeptLevel k;
    auto d = v.find("digest");
    auto t = v.find("time");
    auto in = v.find("inputs");
    auto ph = v.find("phase");
    if (d == v.end() || !d->is_string()) return bad("no digest");
    if (t == v.end() || !t->is_number_integer() || t->get<long long>() < 0 || t->get<long long>() > INT32_MAX)
        return bad("no time count");
    if (in == v.end() || !in->is_array()) return bad("no inputs");
    if (ph == v.end() || !ph->is_number() || !(ph->get<double>() >= 0 && ph->get<double>() < Scheduler::FRAME_MS))
        return bad("no place between frames");
    k.digest = d->get<std::string>();
    k.time = t->get<int>();
    k.phase = ph->get<double>();
    double last = 0;
    for (const auto& e : *in) {
        if (!e.is_array() || e.size() != 5 || !e[0].is_number() || !e[1].is_number_integer() ||
            !e[2].is_number() || !e[3].is_number() || !e[4].is_string())
            return bad("an input that is not [ms, kind, x, y, scene]");
        KeptInput ki{e[0].get<double>(), e[1].get<int>(), e[2].get<double>(), e[3].get<double>(),
                     e[4].get<std::string>()};
        // Times may repeat but not go back: 0, 120, 120 passes, while 0, 120, 90 does not. The
        // isfinite test is needed because NaN would slip through the comparison with last.
        if (!std::isfinite(ki.ms) || ki.ms < last || ki.kind < KeptInput::Down || ki.kind > KeptInput::Settle ||
            !std::isfinite(ki.x) || !std::isfinite(ki.y))
            return bad("an input out of order or of no known kind");
        last = ki.ms;
        k.inputs.push_back(std::move(ki));
    }
    return k;
}

std::string levelDigest(const std::string& libraryText) {
    // FNV-1a, 64 bits: enough to tell one content from another, not a secret.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const std::string& s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
    };
    // The format goes into the hash as well as the prefix, so raising it changes both for the same
    // text.
    mix(KEPT_FORMAT);
    mix(libraryText);
    char buf[32];
    // Padded with zeros to 16 digits, so the digest keeps one length: 7 characters of prefix and
    // 16 of hash.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return std::string(KEPT_FORMAT) + ":" + buf;
}

} // namespace fd
