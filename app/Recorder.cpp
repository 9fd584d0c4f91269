#include "app/Recorder.h"
#include "platform/Events.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace fd {

Recorder::Recorder(double startMs) : start_(startMs) {
    emit("# Five Doors, recorded with --record; replay with: fivedoors --headless --script FILE");
}

bool Recorder::open(const std::string& path, std::string& error) {
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    // Catches the file up with the lines emitted before it was opened, at least the header from
    // the constructor; `emit` writes the later ones directly.
    file_ << text_;
    file_.flush();
    return true;
}

// For example, -3 becomes 0, 12.34 becomes 12.3 and 640.0 becomes 640.
std::string Recorder::point(double x, double y) {
    // Scripts only take points on the screen; a drag may leave the window.
    auto fmt = [](double v, double hi) {
        v = std::clamp(v, 0.0, hi);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", std::round(v * 10) / 10);
        std::string s = buf;
        if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
        return s;
    };
    return fmt(x, Stage::WIDTH) + " " + fmt(y, Stage::HEIGHT);
}

void Recorder::emit(const std::string& line) {
    text_ += line + "\n";
    if (file_.is_open()) {
        file_ << line << "\n";
        file_.flush();
    }
}

void Recorder::waitUntil(double ms) {
    // Rounded against the start, not the last event, so that rounding never drifts.
    long long target = std::llround(std::max(0.0, ms - start_));
    // With a start of 0, events at 10.4, 20.8 and 31.2 ms give waits of 10, 11 and 10. A time at
    // or before the clock writes nothing, since a script cannot go back.
    if (target > clock_) {
        emit("wait " + std::to_string(target - clock_));
        clock_ = target;
    }
}

void Recorder::flushPendingDown() {
    if (!press_) return;
    waitUntil(press_->ms);
    emit("down " + point(press_->x, press_->y));
    press_.reset();
    dragging_ = true;
    lastMoveMs_ = clock_ + start_;
}

void Recorder::input(const std::string& kind, double x, double y, int key, double atMs) {
    if (finished_) return;
    if (kind == "down") {
        if (press_) flushPendingDown(); // the lift of the last press never came
        press_ = At{x, y, atMs};
        dragging_ = false;
        skippedMove_.reset();
        return;
    }
    if (kind == "move") {
        if (press_) {
            if (std::hypot(x - press_->x, y - press_->y) <= TAP_SLOP) return;
            flushPendingDown();
        }
        if (!dragging_) return; // hovering
        if (atMs - lastMoveMs_ < Scheduler::FRAME_MS) {
            skippedMove_ = At{x, y, atMs};
            return;
        }
        skippedMove_.reset();
        waitUntil(atMs);
        emit("move " + point(x, y));
        lastMoveMs_ = atMs;
        return;
    }
    if (kind == "up") {
        if (press_) {
            // A tap: down and up together, where the finger went down.
            waitUntil(press_->ms);
            emit("tap " + point(press_->x, press_->y));
            press_.reset();
            return;
        }
        if (skippedMove_ && (skippedMove_->x != x || skippedMove_->y != y)) {
            waitUntil(skippedMove_->ms);
            emit("move " + point(skippedMove_->x, skippedMove_->y));
        }
        skippedMove_.reset();
        waitUntil(atMs);
        emit("up " + point(x, y));
        dragging_ = false;
        return;
    }
    if (kind == "deactivate" || kind == "activate") {
        // The game's clock stands still while it is away, so no wait lies between the two.
        flushPendingDown();
        waitUntil(atMs);
        emit(kind);
        return;
    }
    if (kind == "key") {
        // Only the back key and Enter mean anything to the game.
        if (key != KEY_BACK && key != KEY_ENTER) return;
        flushPendingDown();
        waitUntil(atMs);
        emit(key == KEY_BACK ? "key back" : "key enter");
    }
}

void Recorder::finish(double atMs) {
    if (finished_) return;
    flushPendingDown();
    waitUntil(atMs);
    finished_ = true;
    if (file_.is_open()) file_.close();
}

} // namespace fd
