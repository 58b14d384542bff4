// The colours the window was designed in, whatever the desktop's style.
#pragma once

#include <QPalette>

namespace koropon::app {

// The light palette Qt gives a desktop without a colour scheme of its own,
// which the window was designed and pictured in, every role of every colour
// group set.
QPalette designPalette();

// Makes designPalette() the palette of every window of the program: the main
// window, the enlarged hint and the error box.
//
// The board's colours are the design's own RGB values (teal and navy text,
// money green, lime, aqua) and are not the desktop's to change; only the
// system colours beneath them come from the palette. A dark or high-contrast
// desktop palette would put dark tiles, buttons and list under text that
// stays teal, so the program keeps to the palette those colours were chosen
// against. Call once the application exists and before any window shows.
void pinDesignPalette();

} // namespace koropon::app
