// Colours as 32-bit values: 0x00BBGGRR for an RGB colour (red in the low
// byte), 0xFF0000nn for system colour number nn, resolved when painted.
#pragma once

#include <cstdint>

namespace koropon::controls {

using Color = std::uint32_t;

constexpr Color systemColor(std::uint8_t index) { return 0xFF000000u | index; }
constexpr bool isSystemColor(Color c) { return (c & 0xFF000000u) == 0xFF000000u; }
constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return Color(r) | Color(g) << 8 | Color(b) << 16;
}
constexpr std::uint8_t redOf(Color c) { return c & 0xFF; }
constexpr std::uint8_t greenOf(Color c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t blueOf(Color c) { return (c >> 16) & 0xFF; }

// The window's named colours. A system colour takes its number from the
// Windows colour scheme and is resolved when painted.
constexpr Color kMoneyGreen = rgb(192, 220, 192);
constexpr Color kBtnFace = systemColor(15);      // COLOR_BTNFACE
constexpr Color kInfoBk = systemColor(24);       // COLOR_INFOBK
constexpr Color kWindowText = systemColor(8);    // COLOR_WINDOWTEXT
constexpr Color kWindow = systemColor(5);        // COLOR_WINDOW
constexpr Color kInfoText = systemColor(23);     // COLOR_INFOTEXT
constexpr Color kBtnShadow = systemColor(16);    // COLOR_BTNSHADOW, the dark 3D edge
constexpr Color kBtnHighlight = systemColor(20); // COLOR_BTNHIGHLIGHT, the light 3D edge
constexpr Color kTeal = rgb(0, 128, 128);
constexpr Color kNavy = rgb(0, 0, 128);
constexpr Color kBlue = rgb(0, 0, 255);
constexpr Color kRed = rgb(255, 0, 0);
constexpr Color kAqua = rgb(0, 255, 255);
constexpr Color kLime = rgb(0, 255, 0);

static_assert(kTeal == 0x00808000u && kInfoBk == 0xFF000018u);

} // namespace koropon::controls
