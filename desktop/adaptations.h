// What the program does for the window managers and compositors it meets,
// installed on its window by one call: the window is placed centred by its
// outer size and takes the keyboard where no window manager gives it
// (first_placement.h), stays painted whole, at its screen's scale and in its
// normal state whatever is done to it once mapped (window_guards.h), and its
// current control is followed whether or not a window manager makes it
// active (current_control_tracker.h).
#pragma once

class QWidget;

namespace koropon::desktop {

class CurrentControlTracker;

// Adapts `window`, a top-level widget not shown yet, to the desktop; the
// adaptations live as long as it does. Returns the tracker of its current
// control, which the window owns.
CurrentControlTracker& adapt(QWidget& window);

} // namespace koropon::desktop
