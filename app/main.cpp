#include "app/application.h"
#include "controls/classic_style.h"
#include "app/display_failure.h"
#include "app/font_warmup.h"
#include "window/fonts.h"
#include "window/drill_window.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Qt aborts with a long message when it finds no display; one line is enough.
bool HasDisplay()
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char* argv[])
{
    if (!HasDisplay()) {
        std::fprintf(stderr, "koropon: no display to open the window on (DISPLAY is not set)\n");
        return 1;
    }
    ui::FontConfigWarmup warmup;
    // The window is drawn in the classic look: sunken cells, raised buttons.
    // That style also draws a cell's frame without antialiased curves, which
    // made up much of the first paint.
    QApplication::setStyle(new ui::TClassicStyle);
    std::optional<ui::DisplayFailureReport> failure(std::in_place, "koropon");
    TApplication app(argc, argv);
    failure.reset();
    warmup.Join();
    ui::PinApplicationFont();
    ui::TForm1 form;
    form.show();
    return app.exec();
}
