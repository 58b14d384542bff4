// The main window's stored definition: every control with its role,
// geometry, tab place, text, font and colours, as one table that the window
// reads.
#pragma once

#include "controls/colors.h"

#include <string>
#include <vector>

namespace koropon::window {

// What each control of the table is for. The window builds and wires each
// role its own way; the board's tiles carry their column and row.
enum class Role {
    ClockLabel,   // the clock text
    Label,        // a fixed text: the history's headings, the footer
    Logo,
    StartButton,
    GradeButton,
    QuitButton,
    HistoryList,
    CornerTile,   // the "+" at board column 0, row 0
    ColumnHeader, // board row 0, columns 1..5
    RowHeader,    // board column 0, rows 1..5
    AnswerCell,   // board columns and rows 1..5
};

// The window's two faces, "ＭＳ ゴシック" and "ＭＳ Ｐゴシック"; fonts.cpp
// maps them to the installed fonts that stand in for them.
enum class Face { Gothic, PGothic };

struct ControlDef {
    std::string name{}; // the control's objectName
    Role role = Role::Label;
    int column = 0, row = 0;                          // board position (tiles and cells), 0..5
    int left = 0, top = 0, width = 0, height = 0;     // within the board panel, which fills the client area
    int tab = -1;                                     // place in the board's tab order; -1 = none
    std::string text{};
    Face face = Face::Gothic;
    int fontPx = 12;                                  // character height in pixels
    controls::Color fontColor = controls::kText;
    controls::Color color = controls::kButton;       // background
    bool bold = false;
    std::string hint{};                               // empty: no hint
};

inline constexpr int kClientWidth = 740;
inline constexpr int kClientHeight = 509;
inline constexpr int kTileWidth = 80;
inline constexpr int kTileHeight = 75;
inline constexpr int kHistoryItemHeight = 21;

inline constexpr const char* kWindowTitle = " (^-^)) ころぽん";

// Board tile (column, row), both 0..5: the corner, headers and answer cells.
constexpr int tileLeft(int column) { return 4 + kTileWidth * column; }
constexpr int tileTop(int row) { return 3 + kTileHeight * row; }

// The board panel's children in the order they are created.
const std::vector<ControlDef>& windowDefinition();

} // namespace koropon::window
