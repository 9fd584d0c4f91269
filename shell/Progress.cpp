// The progress store "Keydra", the level time counts and the scores.
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "shell/Levels.h"
#include "shell/Mainclass.h"

#include <climits>
#include <cmath>

namespace fd {

namespace {

std::string twoDigits(int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

} // namespace

std::string Mainclass::clockText(int seconds) {
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

std::optional<int> Mainclass::storedInt(const std::string& key, int lo, int hi) const {
    if (!store) return std::nullopt;
    auto v = store->get(key);
    if (!v) return std::nullopt;
    if (v->is_number()) {
        double d = v->get<double>();
        if (std::isfinite(d) && d == std::floor(d) && d >= lo && d <= hi) return int(d);
    }
    logWarn("shell: stored " + key + " = " + v->dump() + " is not a whole number from " + std::to_string(lo) +
            " to " + std::to_string(hi) + "; it is ignored");
    return std::nullopt;
}

// The frames of the chooser's flag clip, as the layout has them: a stored flag frame must be
// one of them.
int Mainclass::flagFrames() const {
    auto& lib = Runtime::get().library();
    auto itemSymbol = [&lib](const Symbol* in, const char* name) -> const Symbol* {
        if (!in) return nullptr;
        for (const LibraryItem& it : in->items)
            if (it.name == name && it.kind == LibraryItem::Kind::Clip) return lib.find(it.symbol);
        return nullptr;
    };
    const Symbol* flag = itemSymbol(itemSymbol(symbol(), "combobox"), "flag");
    return flag ? flag->frames : LANGUAGE_COUNT;
}

void Mainclass::restoreStored() {
    if (!store) return;
    if (auto v = storedInt("strloc", 1, LANGUAGE_COUNT)) {
        strloc = *v;
        // The shown name and flag belong to the stored language; they mean nothing without it.
        if (auto l1 = store->get("loc1")) {
            bool known = false;
            if (l1->is_string())
                for (int i = 1; i <= LANGUAGE_COUNT && !known; ++i)
                    known = l1->get<std::string>() == languageInfo(i).displayName;
            if (known)
                loc1 = l1->get<std::string>();
            else
                logWarn("shell: stored loc1 = " + l1->dump() + " is no language name; it is ignored");
        }
        if (auto v2 = storedInt("loc2", 1, flagFrames())) loc2 = *v2;
    } else {
        if (store->has("loc1") || store->has("loc2"))
            logWarn("shell: stored language name and flag are ignored without a valid language index");
        // No choice yet: the system's language when the game has it. Nothing is stored, so
        // the player's own pick is the only thing that ever is.
        auto& app = Runtime::get().services().app;
        if (int n = app ? languageForTags(app->systemLanguages) : 0) strloc = n;
    }
    if (auto v = store->get(SOUND_MUTED_KEY)) {
        if (v->is_boolean())
            pauseSoundVar = soundVar = v->get<bool>();
        else
            logWarn(std::string("shell: stored ") + SOUND_MUTED_KEY + " = " + v->dump() +
                    " is not true or false; it is ignored");
    }
    // The unlock count never enables a button of a level that does not exist.
    if (auto v = storedInt("selectCnt", 1, levelCount())) selectCnt = *v;
    final_refresh();
}

void Mainclass::final_refresh() {
    for (int n = 1; n <= LEVEL_SLOTS; ++n) {
        if (auto v = storedInt("gameScore" + std::to_string(n), 0, INT_MAX)) gameScore[n] = *v;
        if (auto v = storedInt("timeCount" + std::to_string(n), 0, INT_MAX)) timeCount[n] = *v;
    }
}

void Mainclass::timerFunc(int n) {
    if (n < 1 || n > LEVEL_SLOTS) return;
    if (timeCount[n] < INT_MAX) ++timeCount[n];
}

void Mainclass::scoreFunc(int n) {
    if (n < 1 || n > LEVEL_SLOTS) return;
    stopTimeCount(n);
    // A finished level starts afresh on its next visit.
    dropKeptProgress(n);
    // No time, no score: 50000 / 0 would be infinite, and an infinite double has no integer.
    int t = timeCount[n];
    gameScore[n] = t > 0 ? int(50000.0 / t * 100) : 0;
}

void Mainclass::incFunc() {
    if (selectCnt < LEVEL_SLOTS) {
        if (auto v = storedInt("selectCnt", 1, levelCount())) selectCnt = *v;
        // Raised to the level after the one completed, but never past the last level.
        double want = std::min(lev + 1, levelCount());
        if (selectCnt < want) selectCnt = want;
        if (store) store->set("selectCnt", int(selectCnt));
    }
    // A value already stored stays; one held only in memory is stored.
    auto record = [this](const std::string& key, int& value) {
        if (value <= 0) return;
        if (auto v = storedInt(key, 0, INT_MAX)) value = *v;
        if (store) store->set(key, value);
    };
    for (int n = 1; n <= LEVEL_SLOTS; ++n) {
        record("gameScore" + std::to_string(n), gameScore[n]);
        record("timeCount" + std::to_string(n), timeCount[n]);
    }
    if (store && !store->flush())
        logWarn("shell: progress could not be written; play goes on with it in memory");
}

void Mainclass::totalScrCalculation() {
    long long score = 0, time = 0;
    for (int n = 1; n <= levelCount(); ++n) {
        score += gameScore[n];
        time += timeCount[n];
    }
    overallScore = int(std::min<long long>(score, INT_MAX));
    overallTime = int(std::min<long long>(time, INT_MAX));
    mint = twoDigits(overallTime / 60);
    sec = twoDigits(overallTime % 60);
    if (auto t = child<TextField>("totaltime_mc")) t->setText(mint + ":" + sec);
    if (auto t = child<TextField>("totalscore_mc")) t->setText(std::to_string(overallScore));
}

} // namespace fd
