#include "app/application.h"
#include "app/design_palette.h"
#include "app/display_failure.h"
#include "controls/classic_style.h"
#include "desktop/font_warmup.h"
#include "desktop/session.h"
#include "window/drill_window.h"
#include "window/fonts.h"

#include <cstdio>
#include <optional>

int main(int argc, char* argv[])
{
    if (!koropon::desktop::hasDisplay()) {
        std::fprintf(stderr, "koropon: no display to open the window on (DISPLAY is not set)\n");
        return 1;
    }
    // Before the application, whose platform theme may start GTK, and before
    // the warm-up thread, as the environment must not change while another
    // thread may read it.
    koropon::desktop::keepGtkAccessibilityBridgeOut();
    koropon::desktop::FontConfigWarmup warmup;
    // The window is drawn in the classic look: sunken cells, raised buttons.
    // That style also draws a cell's frame without antialiased curves, which
    // made up much of the first paint.
    QApplication::setStyle(new koropon::controls::ClassicStyle);
    std::optional<koropon::app::DisplayFailureReport> failure(std::in_place, "koropon");
    koropon::app::Application app(argc, argv);
    failure.reset();
    koropon::app::pinDesignPalette();
    warmup.join();
    koropon::window::pinApplicationFont();
    koropon::window::DrillWindow form;
    form.show();
    return app.exec();
}
