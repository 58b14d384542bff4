#include "desktop/font_warmup.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace koropon::desktop {

FontConfigWarmup::FontConfigWarmup()
{
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the first font reads the configuration itself.
    }
}

FontConfigWarmup::~FontConfigWarmup() { join(); }

void FontConfigWarmup::join()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace koropon::desktop
