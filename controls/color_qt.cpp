#include "controls/color_qt.h"

#include <algorithm>
#include <array>

namespace koropon::controls {

namespace {

struct SystemRole {
    Color color;
    QPalette::ColorRole role;
};

constexpr std::array<SystemRole, 7> kSystemRoles{{
    {kWindow, QPalette::Base},
    {kWindowText, QPalette::Text},
    {kBtnFace, QPalette::Button},
    {kBtnShadow, QPalette::Dark},
    {kBtnHighlight, QPalette::Light},
    {kInfoText, QPalette::ToolTipText},
    {kInfoBk, QPalette::ToolTipBase},
}};

} // namespace

QColor toQColor(Color c, const QPalette& palette)
{
    if (!isSystemColor(c))
        return QColor(redOf(c), greenOf(c), blueOf(c));
    const auto* found = std::find_if(kSystemRoles.begin(), kSystemRoles.end(),
                                     [c](const SystemRole& s) { return (s.color & 0xFF) == (c & 0xFF); });
    return found == kSystemRoles.end() ? QColor(Qt::black) : palette.color(found->role);
}

} // namespace koropon::controls
