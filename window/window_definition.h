// The main window's stored definition: every control with its geometry,
// tab place, text, font and colours, as one table that the window reads.
#pragma once

#include "controls/colors.h"

#include <vector>

namespace koropon::window {

// What each control of the table is. The header tiles come in table order:
// column headers left to right, row headers top to bottom; answer cells row
// by row. Hidden entries are the design's invisible stores of the drill data,
// which the window keeps as plain members instead.
enum class ControlKind { Label, Logo, Button, HistoryList, CornerTile, ColumnHeader, RowHeader, AnswerCell, Hidden };

// The window's two faces, "ＭＳ ゴシック" and "ＭＳ Ｐゴシック"; fonts.cpp
// maps them to the installed fonts that stand in for them.
enum class Face { Gothic, PGothic };

struct ControlDef {
    const char* name;             // the control's objectName
    ControlKind kind;
    int left, top, width, height; // within the board panel, which fills the client area
    int tab;                      // place in the board's tab order; -1 = none
    const char* text;
    Face face;
    int fontPx;                   // character height in pixels
    controls::Color fontColor;
    controls::Color color;          // background
    bool bold = false;
    const char* hint = nullptr;
};

inline constexpr int kClientWidth = 740;
inline constexpr int kClientHeight = 509;
inline constexpr int kTileWidth = 80;
inline constexpr int kTileHeight = 75;
inline constexpr int kHistoryItemHeight = 21;

inline constexpr const char* kWindowCaption = " (^-^)) ころぽん";

// Board tile (column, row), both 0..5: the corner, headers and answer cells.
constexpr int tileLeft(int column) { return 4 + kTileWidth * column; }
constexpr int tileTop(int row) { return 3 + kTileHeight * row; }

// The board panel's children in the order they are created.
const std::vector<ControlDef>& windowDefinition();

} // namespace koropon::window
