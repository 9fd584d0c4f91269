// A level keeps its progress: its input since it was made is kept in the store after each
// input, and entering the level again replays it on the virtual clock, without drawing.
#include "platform/BoundedRead.h"
#include "platform/Events.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Stage.h"
#include "shell/Levels.h"
#include "shell/Mainclass.h"

#include <cmath>

namespace fd {

namespace {

std::string sceneOf(const DisplayObject::Ptr& level) {
    auto clip = std::dynamic_pointer_cast<MovieClip>(level);
    return clip ? clip->currentLabel() : std::string();
}

std::string digestOf(const std::string& cls) {
    const Symbol* sym = Runtime::get().library().find(cls);
    std::string text, why;
    if (sym && !readBoundedFile(sym->file, FileKind::Library, text, why)) text.clear();
    return levelDigest(cls + "\n" + text);
}

} // namespace

void Mainclass::keepInput(const StageInput& in) {
    if (in.kind == 0) pressed_ = true;
    bool wasPressed = pressed_;
    if (in.kind == 2) pressed_ = false;
    if (replaying_ || !keptLevel_ || !store) return;
    // An ad's input is not the level's, but the level time it took is.
    if (inputToAd_) {
        if (in.kind != 1) keepTime();
        return;
    }
    // Hovering changes nothing in a level; the moves of a press are its drag.
    if (in.kind == 1 && !wasPressed) return;
    if (in.kind == 3 && in.key != KEY_BACK) return;
    // The input that left the level, or quit the game, is not the level's: replayed, it would
    // leave again.
    auto level = keptClip_.lock();
    if (!level || bgClip != level || inputLevel_.lock() != level || currentFrameLabel() != "addlevel" ||
        lev != keptLevel_)
        return;
    if (auto* app = Runtime::get().services().app.get(); app && app->exitRequested()) return;
    kept_.inputs.push_back(
        {sinceMade(), in.kind == 3 ? int(KeptInput::Back) : in.kind, in.x, in.y, sceneOf(level)});
    writeKept();
}

// Never before the last kept input: a rebuild leaves the clock where that input was, give or
// take the last bit of a double.
double Mainclass::sinceMade() const {
    double ms = Runtime::get().scheduler().now() - levelMadeAt_;
    return kept_.inputs.empty() ? ms : std::max(ms, kept_.inputs.back().ms);
}

void Mainclass::keepTime() {
    if (!keptLevel_ || replaying_ || !store) return;
    if (kept_.inputs.empty()) return; // nothing to rebuild: a visit with no input keeps nothing
    writeKept();
}

void Mainclass::writeKept() {
    kept_.time = timeCount[keptLevel_];
    nlohmann::json j = keptToJson(kept_);
    std::string key = keptKey(keptLevel_);
    if (j.dump().size() > KEPT_LEVEL_MAX_BYTES) {
        logWarn("shell: level " + std::to_string(keptLevel_) + "'s kept progress grew past " +
                byteSize(KEPT_LEVEL_MAX_BYTES) + "; it is no longer kept");
        store->remove(key);
        keptLevel_ = 0;
    } else {
        store->set(key, j);
    }
    fitStoreBudget();
    if (!store->flush()) logWarn("shell: the level's kept progress could not be written");
}

// The store stays within its budget: kept progress goes first, the running level's last,
// never the language, the unlock count or the scores. True when anything was given up.
bool Mainclass::fitStoreBudget() {
    bool gaveUp = false;
    auto over = [this] { return store->textBytes() >= STORE_BUDGET_BYTES; };
    for (int n = 1; n <= LEVEL_SLOTS && over(); ++n)
        if (n != keptLevel_ && store->has(keptKey(n))) {
            store->remove(keptKey(n));
            gaveUp = true;
        }
    if (keptLevel_ && over() && store->has(keptKey(keptLevel_))) {
        store->remove(keptKey(keptLevel_));
        keptLevel_ = 0;
        gaveUp = true;
    }
    return gaveUp;
}

void Mainclass::dropKeptProgress(int n) {
    if (n == keptLevel_) {
        keptLevel_ = 0;
        kept_ = {};
    }
    if (!store || !store->has(keptKey(n))) return;
    store->remove(keptKey(n));
    if (!store->flush()) logWarn("shell: the level's kept progress could not be dropped");
}

void Mainclass::markRetryPoint(int n) {
    if (n != keptLevel_ || replaying_) return;
    retry_ = kept_;
    // Without the press now being handled: the player's next tap makes it anew.
    for (size_t i = retry_.inputs.size(); i-- > 0;)
        if (retry_.inputs[i].kind == KeptInput::Down) {
            retry_.inputs.resize(i);
            break;
        }
    retryLevel_ = n;
}

void Mainclass::retryLevel(int n) {
    if (n != retryLevel_ || n != lev || !store || currentFrameLabel() != "addlevel") return;
    retryLevel_ = 0;
    retry_.time = timeCount[n];
    store->set(keptKey(n), keptToJson(retry_));
    if (!store->flush()) logWarn("shell: the level's point to try again from could not be written");
    if (auto o = options()) o->show();
    startFunc();
}

Mainclass::StoredKept Mainclass::storedKept() const {
    StoredKept s;
    auto v = store && levelEntry(lev) ? store->get(keptKey(lev)) : std::nullopt;
    s.present = v.has_value();
    if (v) s.level = keptFromJson(*v, s.why);
    return s;
}

// A kept level is made again at the place between two frames where it was first made.
double Mainclass::keptMadeTime(const std::optional<KeptLevel>& k) {
    auto& sched = Runtime::get().scheduler();
    double now = sched.now();
    if (!k) return now;
    constexpr double F = Scheduler::FRAME_MS;
    double t = std::floor(now / F) * F + k->phase;
    if (t < now) t += F;
    sched.leapTo(t);
    return t;
}

void Mainclass::rebuildLevel(double madeAt, StoredKept stored) {
    keptLevel_ = 0;
    kept_ = {};
    keptClip_.reset();
    retryLevel_ = 0;
    if (!store || !levelEntry(lev) || !bgClip) return;
    const int n = lev;
    levelMadeAt_ = madeAt;
    keptClip_ = bgClip;
    const KeptLevel fresh{digestOf(levelClass(n)), 0, std::fmod(madeAt, Scheduler::FRAME_MS), {}};
    std::string why = std::move(stored.why);
    auto& k = stored.level;
    if (k && k->digest != fresh.digest) {
        why = "it was kept by another version of the level";
        k.reset();
    }
    bool replayed = false, ok = false;
    if (k) {
        replaying_ = replayed = true;
        ok = replayKept(*k, why);
        replaying_ = false;
    }
    if (stored.present && !ok) {
        logWarn("shell: level " + std::to_string(n) + "'s kept progress is dropped (" + why +
                "); the level starts afresh");
        dropKeptProgress(n);
        // A replay that strayed has changed the level: it is made anew.
        if (replayed) return startFunc();
    }
    keptLevel_ = n;
    if (!ok) {
        kept_ = fresh;
        return;
    }
    kept_ = *k;
    timeCount[n] = k->time;
    // What the rebuild closes was open when the level was left: the next rebuild closes it here too.
    if (closeCovers()) {
        kept_.inputs.push_back({sinceMade(), KeptInput::Settle, 0, 0, sceneOf(bgClip)});
        writeKept();
    }
    // The sounds the replay started would all sound at once: only the music goes on.
    if (auto* snd = Runtime::get().services().sound.get();
        snd && snd->activeCount() > (bgSoundChannel && snd->playing(bgSoundChannel) ? 1 : 0)) {
        snd->stopAll();
        if (!pauseSoundVar) startMusic();
    }
}

bool Mainclass::replayKept(const KeptLevel& k, std::string& why) {
    auto level = bgClip;
    auto& sched = Runtime::get().scheduler();
    Stage& st = Runtime::get().stage();
    for (size_t i = 0; i < k.inputs.size(); ++i) {
        const KeptInput& in = k.inputs[i];
        sched.leapTo(levelMadeAt_ + in.ms);
        if (bgClip != level || currentFrameLabel() != "addlevel") {
            why = "the level ended before input " + std::to_string(i + 1);
            return false;
        }
        switch (in.kind) {
        case KeptInput::Down:
            st.pointerDown(in.x, in.y);
            break;
        case KeptInput::Move:
            st.pointerMove(in.x, in.y);
            break;
        case KeptInput::Up:
            st.pointerUp(in.x, in.y);
            break;
        case KeptInput::Back:
            st.keyDown(KEY_BACK);
            break;
        default:
            closeCovers();
        }
        if (bgClip != level || sceneOf(level) != in.scene) {
            why = "after input " + std::to_string(i + 1) + " the level shows '" +
                  (bgClip == level ? sceneOf(level) : std::string("no level")) + "', not '" + in.scene + "'";
            return false;
        }
    }
    return true;
}

} // namespace fd
