// On Linux: what the C library's locale, GTK and the
// display variables ask of the program on a Linux desktop.
#include "desktop/session.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

namespace koropon::desktop {

bool hasDisplay()
{
    // Qt aborts with a long message when it finds no display; main says it
    // in one line instead.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

bool useUtf8CharacterType()
{
    auto isUtf8 = [] { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; };
    if (isUtf8())
        return true;
    // Only the character type changes: messages, numbers and dates stay in
    // the user's locale. C.UTF-8 comes with the C library on every Debian.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    return isUtf8();
}

void keepGtkAccessibilityBridgeOut()
{
    // Without overwriting: a value the user set is the user's choice.
    setenv("NO_AT_BRIDGE", "1", 0);
}

} // namespace koropon::desktop
