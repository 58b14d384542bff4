#include "window/window_definition.h"

#include <string>

namespace koropon::window {
namespace {

using namespace controls;
using K = ControlKind;

std::vector<ControlDef> build()
{
    // Names must outlive the table: keep the generated ones here.
    static std::vector<std::string> names;
    auto name = [](std::string n) {
        names.push_back(std::move(n));
        return names.back().c_str();
    };
    names.reserve(64);

    std::vector<ControlDef> d = {
        {"Label1", K::Label, 502, 14, 224, 33, -1, "00ふん00びょう", Face::Gothic, 32, kBlue, kMoneyGreen},
        {"Label2", K::Label, 535, 181, 72, 24, -1, "じかん", Face::Gothic, 24, kTeal, kMoneyGreen},
        {"Label3", K::Label, 668, 168, 48, 24, -1, "せい", Face::Gothic, 24, kTeal, kMoneyGreen},
        {"Label5", K::Label, 668, 190, 48, 24, -1, "かい", Face::Gothic, 24, kTeal, kMoneyGreen},
        {"Label4", K::Label, 8, 490, 387, 13, -1,
         "Tobiramo Limited Company Since 2005\u3000ガンバレ！にほん", Face::PGothic, 13, kTeal, kMoneyGreen, true},
        {"Image1", K::Logo, 8, 458, 192, 27, -1, "", Face::PGothic, 12, kWindowText, kMoneyGreen},
        {"Button2", K::Button, 504, 59, 217, 45, 0, "はじめる", Face::Gothic, 35, kNavy, kBtnFace, false,
         "れんしゅうをはじめます"},
        {"Button3", K::Button, 504, 111, 217, 45, 40, "さいてん", Face::Gothic, 35, kNavy, kBtnFace, false,
         "こたえをチェックします"},
        {"Button1", K::Button, 504, 459, 217, 45, 42, "おわる", Face::Gothic, 35, kNavy, kBtnFace, false,
         "れんしゅうをおわります"},
        {"ListBox3", K::HistoryList, 492, 216, 238, 236, 41, "", Face::Gothic, 21, kTeal, kWindow},
        {"ListBox1", K::Hidden, 522, 331, 52, 97, 1, "", Face::PGothic, 12, kWindowText, kWindow},
        {"ListBox2", K::Hidden, 586, 331, 52, 97, 2, "", Face::PGothic, 12, kWindowText, kWindow},
        {"StringGrid1", K::Hidden, 368, 320, 116, 116, 3, "", Face::PGothic, 12, kWindowText, kWindow},
        {"StaticText1", K::CornerTile, tileLeft(0), tileTop(0), kTileWidth, kTileHeight, 4, "+", Face::Gothic, 72,
         kTeal, kBtnFace},
    };
    for (int i = 2; i <= 6; ++i)
        d.push_back({name("StaticText" + std::to_string(i)), K::ColumnHeader, tileLeft(i - 1), tileTop(0), kTileWidth,
                     kTileHeight, i + 3, "", Face::Gothic, 72, kTeal, kBtnFace});
    for (int i = 12; i <= 16; ++i)
        d.push_back({name("StaticText" + std::to_string(i)), K::RowHeader, tileLeft(0), tileTop(i - 11),
                     kTileWidth, kTileHeight, i - 2, "", Face::Gothic, 72, kTeal, kBtnFace});
    for (int k = 1; k <= 25; ++k)
        d.push_back({name("Edit" + std::to_string(k)), K::AnswerCell, tileLeft((k - 1) % 5 + 1),
                     tileTop((k - 1) / 5 + 1), kTileWidth, kTileHeight, 14 + k, "", Face::Gothic, 72, kNavy,
                     kInfoBk});
    return d;
}

} // namespace

const std::vector<ControlDef>& windowDefinition()
{
    static const std::vector<ControlDef> table = build();
    return table;
}

} // namespace koropon::window
