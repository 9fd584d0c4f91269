#pragma once
// The game's answers to a tap, shared by every level and the shell: the selected item lit, a
// wrong item's shake and sound, a working use's sound, the magnifier badge of an item that
// opens a close-up, and the ripple of a tap that hit nothing that answers. Each draws only
// its own small area and none takes the pointer.
#include "platform/DisplayObject.h"

#include <string>

namespace fd {

namespace TapFeedback {

// The selected item: a warm light round it; the icon itself keeps its full colour, as a
// darker icon reads as one that cannot be used.
extern const GlowFilter lit;

// A wrong item shakes this long in its slot, swinging up to SHAKE_DEG either way.
constexpr double SHAKE_MS = 400, SHAKE_DEG = 22;
// The ripple's ring grows and fades over this long.
constexpr double RIPPLE_MS = 350;
constexpr const char* RIPPLE_NAME = "tapRipple";
constexpr const char* BADGE_NAME = "closeUpBadge";
constexpr const char* WRONG_SOUND = "wrongSound";
constexpr const char* RIGHT_SOUND = "rightSound";

// A wrong item: `icon` shakes (timed steps owned by `owner`) and the wrong sound plays.
void refuse(DisplayObject& owner, const DisplayObject::Ptr& icon);
// A use that worked: the right sound.
void accept(const DisplayObject& from);
// Puts the magnifier badge in the lower right corner of an item icon (once).
void badge(DisplayObject& icon);
// A short ring at (x, y) of `layer`'s coordinates, on top of its children.
void ripple(DisplayObject& layer, double x, double y);

} // namespace TapFeedback

} // namespace fd
