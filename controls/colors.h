// Colours as 32-bit values: 0x00BBGGRR for an RGB colour (red in the low
// byte), 0xFF0000nn for system colour number nn, resolved when painted.
#pragma once

#include <cstdint>

namespace drill {

using TColor = std::uint32_t;

constexpr TColor SystemColor(std::uint8_t index) { return 0xFF000000u | index; }
constexpr bool IsSystemColor(TColor c) { return (c & 0xFF000000u) == 0xFF000000u; }
constexpr TColor Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return TColor(r) | TColor(g) << 8 | TColor(b) << 16;
}
constexpr std::uint8_t RedOf(TColor c) { return c & 0xFF; }
constexpr std::uint8_t GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t BlueOf(TColor c) { return (c >> 16) & 0xFF; }

// System colour numbers.
constexpr std::uint8_t COLOR_WINDOW = 5;
constexpr std::uint8_t COLOR_WINDOWTEXT = 8;
constexpr std::uint8_t COLOR_BTNFACE = 15;
constexpr std::uint8_t COLOR_INFOTEXT = 23;
constexpr std::uint8_t COLOR_INFOBK = 24;

constexpr TColor clMoneyGreen = Rgb(192, 220, 192);
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr TColor clInfoBk = SystemColor(COLOR_INFOBK);
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
constexpr TColor clInfoText = SystemColor(COLOR_INFOTEXT);
constexpr TColor clTeal = Rgb(0, 128, 128);
constexpr TColor clNavy = Rgb(0, 0, 128);
constexpr TColor clBlue = Rgb(0, 0, 255);
constexpr TColor clRed = Rgb(255, 0, 0);
constexpr TColor clAqua = Rgb(0, 255, 255);
constexpr TColor clLime = Rgb(0, 255, 0);

static_assert(clTeal == 0x00808000u && clInfoBk == 0xFF000018u);

} // namespace drill
