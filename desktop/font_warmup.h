// Reads fontconfig's configuration and font caches on a spare core while the
// application is still connecting to the display.
#pragma once

#include <thread>

namespace koropon::desktop {

// The window's first font would otherwise parse fontconfig's configuration on
// the way to the first paint: about 3 ms, a tenth of the start-up. join()
// before anything asks for a font, so fontconfig is never entered from two
// threads at once.
class FontConfigWarmup {
public:
    FontConfigWarmup();
    ~FontConfigWarmup();
    FontConfigWarmup(const FontConfigWarmup&) = delete;
    FontConfigWarmup& operator=(const FontConfigWarmup&) = delete;

    void join();

private:
    std::thread thread_;
};

} // namespace koropon::desktop
