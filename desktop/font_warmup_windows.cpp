#include "desktop/font_warmup.h"

namespace koropon::desktop {

// Windows keeps its font list loaded for every program, so the first font
// has no configuration to parse and there is nothing to warm up.
FontConfigWarmup::FontConfigWarmup() = default;

FontConfigWarmup::~FontConfigWarmup() = default;

void FontConfigWarmup::join() {}

} // namespace koropon::desktop
