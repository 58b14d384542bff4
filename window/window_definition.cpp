#include "window/window_definition.h"

#include <string>

namespace ui {
namespace {

using namespace drill;
using K = ControlKind;

std::vector<ControlDef> Build()
{
    // Names must outlive the table: keep the generated ones here.
    static std::vector<std::string> names;
    auto name = [](std::string n) {
        names.push_back(std::move(n));
        return names.back().c_str();
    };
    names.reserve(64);

    std::vector<ControlDef> d = {
        {"Label1", K::Label, 502, 14, 224, 33, -1, "00ふん00びょう", Face::Gothic, 32, clBlue, clMoneyGreen},
        {"Label2", K::Label, 535, 181, 72, 24, -1, "じかん", Face::Gothic, 24, clTeal, clMoneyGreen},
        {"Label3", K::Label, 668, 168, 48, 24, -1, "せい", Face::Gothic, 24, clTeal, clMoneyGreen},
        {"Label5", K::Label, 668, 190, 48, 24, -1, "かい", Face::Gothic, 24, clTeal, clMoneyGreen},
        {"Label4", K::Label, 8, 490, 387, 13, -1,
         "Tobiramo Limited Company Since 2005\u3000ガンバレ！にほん", Face::PGothic, 13, clTeal, clMoneyGreen, true},
        {"Image1", K::Image, 8, 458, 192, 27, -1, "", Face::PGothic, 12, clWindowText, clMoneyGreen},
        {"Button2", K::Button, 504, 59, 217, 45, 0, "はじめる", Face::Gothic, 35, clNavy, clBtnFace, false,
         "れんしゅうをはじめます"},
        {"Button3", K::Button, 504, 111, 217, 45, 40, "さいてん", Face::Gothic, 35, clNavy, clBtnFace, false,
         "こたえをチェックします"},
        {"Button1", K::Button, 504, 459, 217, 45, 42, "おわる", Face::Gothic, 35, clNavy, clBtnFace, false,
         "れんしゅうをおわります"},
        {"ListBox3", K::ListBox, 492, 216, 238, 236, 41, "", Face::Gothic, 21, clTeal, clWindow},
        {"ListBox1", K::Hidden, 522, 331, 52, 97, 1, "", Face::PGothic, 12, clWindowText, clWindow},
        {"ListBox2", K::Hidden, 586, 331, 52, 97, 2, "", Face::PGothic, 12, clWindowText, clWindow},
        {"StringGrid1", K::Hidden, 368, 320, 116, 116, 3, "", Face::PGothic, 12, clWindowText, clWindow},
        {"StaticText1", K::StaticText, TileLeft(0), TileTop(0), TileWidth, TileHeight, 4, "+", Face::Gothic, 72,
         clTeal, clBtnFace},
    };
    for (int i = 2; i <= 6; ++i)
        d.push_back({name("StaticText" + std::to_string(i)), K::StaticText, TileLeft(i - 1), TileTop(0), TileWidth,
                     TileHeight, i + 3, "", Face::Gothic, 72, clTeal, clBtnFace});
    for (int i = 12; i <= 16; ++i)
        d.push_back({name("StaticText" + std::to_string(i)), K::StaticText, TileLeft(0), TileTop(i - 11),
                     TileWidth, TileHeight, i - 2, "", Face::Gothic, 72, clTeal, clBtnFace});
    for (int k = 1; k <= 25; ++k)
        d.push_back({name("Edit" + std::to_string(k)), K::AlignedEdit, TileLeft((k - 1) % 5 + 1),
                     TileTop((k - 1) / 5 + 1), TileWidth, TileHeight, 14 + k, "", Face::Gothic, 72, clNavy,
                     clInfoBk});
    return d;
}

} // namespace

const std::vector<ControlDef>& FormDefinition()
{
    static const std::vector<ControlDef> table = Build();
    return table;
}

} // namespace ui
