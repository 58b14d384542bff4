#include "window/window_definition.h"

#include "drill/clock.h"

namespace koropon::window {
namespace {

using namespace controls;

// A tile of the board at (column, row) with its tab place.
ControlDef tile(std::string name, Role role, int column, int row, int tab, std::string text, Color fontColor,
                Color color)
{
    return {.name = std::move(name), .role = role, .column = column, .row = row, .left = tileLeft(column),
            .top = tileTop(row), .width = kTileWidth, .height = kTileHeight, .tab = tab, .text = std::move(text),
            .fontPx = 72, .fontColor = fontColor, .color = color};
}

ControlDef label(std::string name, Role role, int left, int top, int width, int height, std::string text,
                 int fontPx, Color fontColor)
{
    return {.name = std::move(name), .role = role, .left = left, .top = top, .width = width, .height = height,
            .text = std::move(text), .fontPx = fontPx, .fontColor = fontColor, .color = kMoneyGreen};
}

ControlDef button(std::string name, Role role, int top, int tab, std::string text, std::string hint)
{
    return {.name = std::move(name), .role = role, .left = 504, .top = top, .width = 217, .height = 45,
            .tab = tab, .text = std::move(text), .fontPx = 35, .fontColor = kNavy, .color = kButton,
            .hint = std::move(hint)};
}

// The design also held the drill in three invisible controls (two list
// boxes for the headers, a grid for the answer table, at tab places 1 to 3);
// the window keeps the drill in plain members, and as invisible controls
// never take the focus, the tab order is the same without them.
std::vector<ControlDef> build()
{
    std::vector<ControlDef> d = {
        label("Label1", Role::ClockLabel, 502, 14, 224, 33, drill::kInitialClockText, 32, kBlue),
        label("Label2", Role::Label, 535, 181, 72, 24, "じかん", 24, kTeal),
        label("Label3", Role::Label, 668, 168, 48, 24, "せい", 24, kTeal),
        label("Label5", Role::Label, 668, 190, 48, 24, "かい", 24, kTeal),
        {.name = "Label4", .role = Role::Label, .left = 8, .top = 490, .width = 387, .height = 13,
         .text = "Tobiramo Limited Company Since 2005\u3000ガンバレ！にほん", .face = Face::PGothic, .fontPx = 13,
         .fontColor = kTeal, .color = kMoneyGreen, .bold = true},
        {.name = "Image1", .role = Role::Logo, .left = 8, .top = 458, .width = 192, .height = 27,
         .face = Face::PGothic, .fontPx = 12, .fontColor = kText, .color = kMoneyGreen},
        button("Button2", Role::StartButton, 59, 0, "はじめる", "れんしゅうをはじめます"),
        button("Button3", Role::GradeButton, 111, 40, "さいてん", "こたえをチェックします"),
        button("Button1", Role::QuitButton, 459, 42, "おわる", "れんしゅうをおわります"),
        {.name = "ListBox3", .role = Role::HistoryList, .left = 492, .top = 216, .width = 238, .height = 236,
         .tab = 41, .fontPx = 21, .fontColor = kTeal, .color = kBase},
        tile("StaticText1", Role::CornerTile, 0, 0, 4, "+", kTeal, kButton),
    };
    for (int column = 1; column <= 5; ++column)
        d.push_back(tile("StaticText" + std::to_string(column + 1), Role::ColumnHeader, column, 0, column + 4, "",
                         kTeal, kButton));
    for (int row = 1; row <= 5; ++row)
        d.push_back(tile("StaticText" + std::to_string(row + 11), Role::RowHeader, 0, row, row + 9, "", kTeal,
                         kButton));
    for (int row = 1; row <= 5; ++row) {
        for (int column = 1; column <= 5; ++column) {
            const int k = 5 * (row - 1) + column;
            d.push_back(tile("Edit" + std::to_string(k), Role::AnswerCell, column, row, 14 + k, "", kNavy, kToolTipBase));
        }
    }
    return d;
}

} // namespace

const std::vector<ControlDef>& windowDefinition()
{
    static const std::vector<ControlDef> table = build();
    return table;
}

} // namespace koropon::window
