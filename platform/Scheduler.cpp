/*
 * Keeps one-shot steps and intervals in one table and runs them, together with the frame tick, in
 * order of due time. Setting a timer only stores an entry; advanceTo then has runOne take one item
 * after another up to the limit. The clock moves on to an item's due time before the item runs,
 * and never goes back.
 */
#include "platform/Scheduler.h"
#include <cmath>
#include <limits>

namespace fd {

Scheduler::Scheduler() = default;

TimerId Scheduler::setTimeout(const Owner& owner, double ms, std::function<void()> fn) {
    TimerId id = nextId_++;
    entries_[id] = Entry{id, now_ + std::max(0.0, ms), 0, seq_++, owner, owner.get(), std::move(fn)};
    return id;
}

TimerId Scheduler::setInterval(const Owner& owner, double ms, std::function<void()> fn) {
    TimerId id = nextId_++;
    // At least 1 ms, because a period of 0 marks a one-shot entry in runOne.
    double p = std::max(1.0, ms);
    entries_[id] = Entry{id, now_ + p, p, seq_++, owner, owner.get(), std::move(fn)};
    return id;
}

void Scheduler::clear(TimerId id) { entries_.erase(id); }

void Scheduler::cancelOwner(const Owner& owner) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.ownerKey == owner.get())
            it = entries_.erase(it);
        else
            ++it;
    }
}

bool Scheduler::isActive(TimerId id) const { return entries_.count(id) != 0; }

size_t Scheduler::pendingCount(const Owner& owner) const {
    size_t n = 0;
    for (auto& [id, e] : entries_)
        if (e.ownerKey == owner.get()) ++n;
    return n;
}

void Scheduler::setFrameHandler(std::function<void()> tick, std::function<bool()> wanted) {
    frameTick_ = std::move(tick);
    frameWanted_ = std::move(wanted);
}

double Scheduler::nextFrameTime() const {
    if (!frameTick_ || !frameWanted_ || !frameWanted_()) return std::numeric_limits<double>::infinity();
    // Frames fall on a fixed 30 per second grid so that runs are repeatable.
    double k = std::floor(now_ / FRAME_MS) + 1;
    double t = k * FRAME_MS;
    // Rounding can leave the division just below a whole number and yield the frame that has just
    // run; this moves on to the one after it.
    if (t <= lastFrame_ + 1e-9) t = lastFrame_ + FRAME_MS;
    return t;
}

double Scheduler::nextDue() const {
    double best = nextFrameTime();
    for (auto& [id, e] : entries_)
        best = std::min(best, e.due);
    return best;
}

// Runs the earliest item due no later than `limit`; false when none is due.
bool Scheduler::runOne(double limit) {
    const Entry* best = nullptr;
    for (auto& [id, e] : entries_) {
        if (e.due > limit + 1e-9) continue;
        if (!best || e.due < best->due - 1e-9 || (std::fabs(e.due - best->due) <= 1e-9 && e.seq < best->seq))
            best = &e;
    }
    double ft = nextFrameTime();
    // A step due at the same moment as a frame goes first.
    bool frameFirst = ft <= limit + 1e-9 && (!best || ft < best->due - 1e-9);
    if (frameFirst) {
        now_ = std::max(now_, ft);
        lastFrame_ = ft;
        ++frames_;
        frameTick_();
        return true;
    }
    if (!best) return false;
    // A copy, since the entry may be erased below or by its own function. An interval is re-armed
    // before the call, so that it can clear itself from inside.
    Entry e = *best;
    now_ = std::max(now_, e.due);
    if (e.period > 0) {
        auto& live = entries_[e.id];
        live.due = e.due + e.period;
        live.seq = seq_++;
    } else {
        entries_.erase(e.id);
    }
    if (e.owner.expired() && e.ownerKey != nullptr) {
        entries_.erase(e.id); // owner gone: nothing of it may act any more
        return true;
    }
    e.fn();
    return true;
}

void Scheduler::advanceTo(double t) {
    double leapt = leapt_;
    // A step may call leapTo while this loop runs, and the limit then grows by the leap: advancing
    // to 100 with a leap of 1000 inside ends at 1100.
    while (runOne(t + (leapt_ - leapt))) {
    }
    now_ = std::max(now_, t + (leapt_ - leapt));
}

void Scheduler::leapTo(double t) {
    double from = now_;
    advanceTo(t);
    leapt_ += now_ - from;
}

void Scheduler::runDue(double realNow) { advanceTo(realNow); }

} // namespace fd
