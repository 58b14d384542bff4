// Turns the program's 32-bit colours into Qt colours.
#pragma once

#include "controls/colors.h"

#include <QColor>
#include <QPalette>

namespace koropon::controls {

// An RGB colour comes out exactly; a system colour is looked up in `palette`,
// which stands in for the desktop's colour scheme. An unknown system colour
// number gives black, as the desktop gives no colour for it.
QColor toQColor(controls::Color c, const QPalette& palette);

} // namespace koropon::controls
