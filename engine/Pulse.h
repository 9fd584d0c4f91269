#pragma once
// A control that is the only way on from a view whose back button is hidden pulses, growing
// and fading a little about its centre and back, until a press takes it off the view (its
// item taken, its clip moved on); then it stands as it was. The tween belongs to the control's owner (its
// level), so it stops with the level.
#include "platform/DisplayObject.h"

namespace fd {

void pulseUntilTapped(const DisplayObject::Ptr& control);

} // namespace fd
