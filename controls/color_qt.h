// Turns the program's colours into Qt colours.
#pragma once

#include "controls/colors.h"

#include <QColor>
#include <QPalette>

namespace koropon::controls {

// An RGB colour comes out exactly; a palette role is looked up in
// `palette`, which stands in for the desktop's colours.
inline QColor toQColor(controls::Color c, const QPalette& palette) { return c.resolved(palette); }

} // namespace koropon::controls
