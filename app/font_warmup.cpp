#include "app/font_warmup.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace ui {

FontConfigWarmup::FontConfigWarmup()
{
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the first font reads the configuration itself.
    }
}

FontConfigWarmup::~FontConfigWarmup() { Join(); }

void FontConfigWarmup::Join()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace ui
