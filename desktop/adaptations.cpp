#include "desktop/adaptations.h"

#include "desktop/current_control_tracker.h"
#include "desktop/first_placement.h"
#include "desktop/window_guards.h"

namespace koropon::desktop {

CurrentControlTracker& adapt(QWidget& window)
{
    new FirstPlacement(&window);
    new WholeRepaintOnNewFrame(&window);
    new NativeScaleKeeper(&window);
    new NormalStateKeeper(&window);
    return *new CurrentControlTracker(&window);
}

} // namespace koropon::desktop
