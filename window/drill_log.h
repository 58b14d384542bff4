// What the window tells about a drill when asked to: which control becomes
// the current one (by its object name) and each graded drill's history line,
// in the logging category "koropon.drill", off unless a user or a test turns
// it on (QT_LOGGING_RULES="koropon.drill.info=true"). It lets a test follow
// a drill where no screen reader can, as under Wine.
#pragma once

#include <QLoggingCategory>

namespace koropon::window {

Q_DECLARE_LOGGING_CATEGORY(drillLog)

} // namespace koropon::window
