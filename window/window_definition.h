// The main window's stored definition: every control with its geometry,
// tab place, text, font and colours, as one table that the window reads.
#pragma once

#include "controls/colors.h"

#include <vector>

namespace ui {

enum class ControlKind { Label, Image, Button, ListBox, StaticText, AlignedEdit, Hidden };

// The window's two faces, "ＭＳ ゴシック" and "ＭＳ Ｐゴシック"; fonts.cpp
// maps them to the installed fonts that stand in for them.
enum class Face { Gothic, PGothic };

struct ControlDef {
    const char* name;
    ControlKind kind;
    int left, top, width, height; // within Panel2, which fills the client area
    int tab;                      // place in Panel2's tab order; -1 = none
    const char* text;
    Face face;
    int fontPx;                   // character height in pixels
    drill::TColor fontColor;
    drill::TColor color;          // background
    bool bold = false;
    const char* hint = nullptr;
};

inline constexpr int ClientWidth = 740;
inline constexpr int ClientHeight = 509;
inline constexpr int TileWidth = 80;
inline constexpr int TileHeight = 75;
inline constexpr int ListBox3ItemHeight = 21;

inline constexpr const char* FormCaption = " (^-^)) ころぽん";

// Board tile (column, row), both 0..5: the corner, headers and answer cells.
constexpr int TileLeft(int column) { return 4 + TileWidth * column; }
constexpr int TileTop(int row) { return 3 + TileHeight * row; }

// Panel2's children in the order they are created.
const std::vector<ControlDef>& FormDefinition();

} // namespace ui
