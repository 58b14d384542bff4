#include "controls/color_qt.h"

#include <algorithm>
#include <array>

namespace {

struct SystemRole {
    std::uint8_t index;
    QPalette::ColorRole role;
};

constexpr std::array<SystemRole, 7> kSystemRoles{{
    {drill::COLOR_WINDOW, QPalette::Base},
    {drill::COLOR_WINDOWTEXT, QPalette::Text},
    {drill::COLOR_BTNFACE, QPalette::Button},
    {COLOR_BTNSHADOW, QPalette::Dark},
    {COLOR_BTNHIGHLIGHT, QPalette::Light},
    {drill::COLOR_INFOTEXT, QPalette::ToolTipText},
    {drill::COLOR_INFOBK, QPalette::ToolTipBase},
}};

} // namespace

QColor ToQColor(drill::TColor c, const QPalette& palette)
{
    if (!drill::IsSystemColor(c))
        return QColor(drill::RedOf(c), drill::GreenOf(c), drill::BlueOf(c));
    const auto index = std::uint8_t(c & 0xFF);
    const auto* found = std::find_if(kSystemRoles.begin(), kSystemRoles.end(),
                                     [index](const SystemRole& s) { return s.index == index; });
    return found == kSystemRoles.end() ? QColor(Qt::black) : palette.color(found->role);
}
