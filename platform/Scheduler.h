#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fd {

// Everything that is timed has an owner; dropping a level cancels every step, interval
// and tween of its owner group at once.
struct OwnerGroup {
    explicit OwnerGroup(std::string n = {}) : name(std::move(n)) {}
    std::string name;
};
using Owner = std::shared_ptr<OwnerGroup>;

using TimerId = int;

// One clock and one queue for every timed step, interval and frame tick, on one thread.
// Steps due at the same moment run in the order they were scheduled.
class Scheduler {
  public:
    static constexpr double FRAME_MS = 1000.0 / 30.0;

    Scheduler();
    double now() const { return now_; }

    TimerId setTimeout(const Owner& owner, double ms, std::function<void()> fn);
    TimerId setInterval(const Owner& owner, double ms, std::function<void()> fn);
    void clear(TimerId id);
    void cancelOwner(const Owner& owner);
    bool isActive(TimerId id) const;
    size_t pendingCount(const Owner& owner) const;

    // The per-frame tick (timelines, enter-frame listeners, tweens). It is only due while
    // `frameWanted` says something needs it, so a still screen schedules nothing.
    void setFrameHandler(std::function<void()> tick, std::function<bool()> frameWanted);

    // Time of the next due step or frame tick; infinity when nothing is pending.
    double nextDue() const;
    // Runs everything due up to `t` in time order and leaves the clock at `t`.
    void advanceTo(double t);
    void advance(double ms) { advanceTo(now_ + ms); }
    // Runs everything up to `t` as a leap that takes no time of its own (a level rebuilt from
    // its kept input): an advance under way when it happens goes on as far past it.
    void leapTo(double t);
    // Runs what is due at the current clock reading (for the real clock).
    void runDue(double realNow);
    uint64_t framesTicked() const { return frames_; }

  private:
    struct Entry {
        TimerId id;
        double due;
        double period; // 0 for one-shot
        uint64_t seq;
        std::weak_ptr<OwnerGroup> owner;
        const OwnerGroup* ownerKey;
        std::function<void()> fn;
    };
    bool runOne(double limit);
    double nextFrameTime() const;

    double now_ = 0;
    uint64_t seq_ = 0;
    TimerId nextId_ = 1;
    std::map<TimerId, Entry> entries_;
    std::function<void()> frameTick_;
    std::function<bool()> frameWanted_;
    double lastFrame_ = 0;
    uint64_t frames_ = 0;
    double leapt_ = 0; // all leaps so far
};

} // namespace fd
