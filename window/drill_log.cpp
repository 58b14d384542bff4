#include "window/drill_log.h"

namespace koropon::window {

Q_LOGGING_CATEGORY(drillLog, "koropon.drill", QtWarningMsg)

} // namespace koropon::window
