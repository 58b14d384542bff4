// Turns the program's 32-bit colours into Qt colours.
#pragma once

#include "controls/colors.h"

#include <QColor>
#include <QPalette>

// The 3D edge colours, needed for frames drawn by hand.
constexpr std::uint8_t COLOR_BTNSHADOW = 16;
constexpr std::uint8_t COLOR_BTNHIGHLIGHT = 20;
constexpr drill::TColor clBtnShadow = drill::SystemColor(COLOR_BTNSHADOW);
constexpr drill::TColor clBtnHighlight = drill::SystemColor(COLOR_BTNHIGHLIGHT);

// An RGB colour comes out exactly; a system colour is looked up in `palette`,
// which stands in for the desktop's colour scheme. An unknown system colour
// number gives black, as the desktop gives no colour for it.
QColor ToQColor(drill::TColor c, const QPalette& palette);
