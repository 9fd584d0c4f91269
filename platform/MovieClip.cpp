/*
 * Moves a clip's playhead and keeps its placed children in step with it. The goto calls, nextFrame
 * and prevFrame go through goTo and the timeline tick through advance; both end in arrive, which
 * updates the children and then runs the scripts. Scripts may navigate again from inside arrive,
 * so navSerial_ tells an outer arrival that a newer one has replaced it.
 */
#include "platform/MovieClip.h"
#include "platform/Library.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

#include <algorithm>

namespace fd {

MovieClip::MovieClip() = default;

int MovieClip::totalFrames() const { return symbol_ ? symbol_->frames : 1; }

void MovieClip::initTimeline() {
    if (initialised_) return;
    beginTimeline();
    arrive(1);
}

// A clip sent to a frame before its first arrival still gets its scripts first.
void MovieClip::beginTimeline() {
    if (initialised_) return;
    // Set before created() so that a goto made there does not call created() again.
    initialised_ = true;
    created();
}

std::string MovieClip::currentLabel() const {
    if (!symbol_) return {};
    for (int f = frame_; f >= 1; --f) {
        std::string l = symbol_->labelAt(f);
        if (!l.empty()) return l;
    }
    return {};
}

std::string MovieClip::currentFrameLabel() const {
    return symbol_ ? symbol_->labelAt(frame_) : std::string();
}

int MovieClip::frameOf(const std::string& label) const { return symbol_ ? symbol_->frameOf(label) : 0; }

// Frame 0 stands for an unknown label; the goto calls then leave both frame and play state alone.
int MovieClip::resolve(const std::string& label) const {
    int f = frameOf(label);
    if (f == 0)
        logError("clip '" + name + "' (" + (symbol_ ? symbol_->name : "?") + ") has no frame label '" +
                 label + "'");
    return f;
}

void MovieClip::play() { playing_ = true; }
void MovieClip::stop() { playing_ = false; }

void MovieClip::goTo(int f, bool play) {
    playing_ = play;
    f = std::clamp(f, 1, totalFrames());
    // playing_ is already set, so gotoAndPlay on the current frame starts the clip without running
    // its scripts again.
    if (initialised_ && f == frame_) return;
    beginTimeline();
    arrive(f);
}

void MovieClip::gotoAndStop(int f) { goTo(f, false); }

void MovieClip::gotoAndStop(const std::string& label) {
    if (int f = resolve(label)) goTo(f, false);
}

void MovieClip::gotoAndPlay(int f) { goTo(f, true); }

void MovieClip::gotoAndPlay(const std::string& label) {
    if (int f = resolve(label)) goTo(f, true);
}

void MovieClip::nextFrame() {
    if (frame_ < totalFrames())
        gotoAndStop(frame_ + 1);
    else
        playing_ = false;
}

void MovieClip::prevFrame() {
    if (frame_ > 1)
        gotoAndStop(frame_ - 1);
    else
        playing_ = false;
}

void MovieClip::addFrameScript(int frame, std::function<void()> fn) { scripts_[frame] = std::move(fn); }

void MovieClip::addFrameScript(const std::string& label, std::function<void()> fn) {
    labelScripts_[label] = std::move(fn);
}

void MovieClip::advance() {
    int total = totalFrames();
    if (!playing_ || total <= 1) return;
    // In a three-frame clip 2 gives 3 and 3 gives 1.
    arrive(frame_ % total + 1);
}

void MovieClip::arrive(int f) {
    // If a child's script sends this clip on during serial 1, the nested arrival takes serial 2
    // and the outer one stops at its next check.
    uint64_t serial = ++navSerial_;
    frame_ = f;
    touch();
    // Holds the clip alive when a script drops the last other reference to it.
    auto keep = shared_from_this();
    // A script that moved this clip on, or took it off the display (a child's script showing
    // another scene of the level), has made the rest of this arrival moot.
    const bool shown = onStage();
    auto superseded = [&] { return navSerial_ != serial || (shown && !onStage()); };
    if (symbol_) {
        const auto& items = symbol_->items;
        placed_.resize(items.size());
        live_.resize(items.size(), false);
        for (size_t i = 0; i < items.size(); ++i) {
            if (!live_[i] || items[i].spans(f)) continue;
            if (auto c = placed_[i].lock(); c && c->parent() == this) removeChild(c);
            live_[i] = false;
            placed_[i].reset();
        }
        auto& lib = Runtime::get().library();
        for (size_t i = 0; i < items.size(); ++i) {
            // live_ decides, not the weak pointer: a child that a script removed is not made again
            // while its span lasts.
            if (live_[i] || !items[i].spans(f)) continue;
            auto obj = lib.instantiate(items[i]);
            if (!obj) continue;
            obj->placementIndex = int(i);
            // Goes before the first child with a negative or higher index: among indexes 0, 2, -1,
            // item 1 lands at position 1 and item 3 at position 2.
            int at = numChildren();
            for (int k = 0; k < numChildren(); ++k) {
                int pi = children()[k]->placementIndex;
                if (pi < 0 || pi > int(i)) {
                    at = k;
                    break;
                }
            }
            addChildAt(obj, at);
            // Marked before the child's scripts run, since one that moves this clip would
            // otherwise create the item twice.
            live_[i] = true;
            placed_[i] = obj;
            if (auto mc = std::dynamic_pointer_cast<MovieClip>(obj)) mc->initTimeline();
            if (superseded()) return;
        }
    }
    if (auto it = scripts_.find(f); it != scripts_.end()) {
        // A copy, because the script may replace its own entry while running.
        auto fn = it->second;
        fn();
        if (superseded()) return;
    }
    if (symbol_ && !labelScripts_.empty()) {
        std::string l = symbol_->labelAt(f);
        if (!l.empty())
            if (auto it = labelScripts_.find(l); it != labelScripts_.end()) {
                auto fn = it->second;
                fn();
            }
    }
}

std::optional<std::string> MovieClip::field(const std::string& n) const {
    if (n == "currentFrame") return std::to_string(frame_);
    if (n == "currentLabel") return currentLabel();
    if (n == "totalFrames") return std::to_string(totalFrames());
    return std::nullopt;
}

} // namespace fd
