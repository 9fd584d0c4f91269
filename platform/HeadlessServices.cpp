/*
 * Hands out rising channel numbers and records each play; a channel counts as playing until
 * stopAll, whatever its loop count.
 */
#include "platform/HeadlessServices.h"

#include <algorithm>

namespace fd {

SoundChannel RecordingSound::play(const std::string& asset, int loops) {
    SoundChannel ch = next_++;
    plays.push_back({asset, loops, ch});
    active_.push_back(ch);
    return ch;
}

void RecordingSound::stopAll() {
    ++stopAllCalls;
    active_.clear();
}

bool RecordingSound::playing(SoundChannel ch) const {
    return std::find(active_.begin(), active_.end(), ch) != active_.end();
}

} // namespace fd
