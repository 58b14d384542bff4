#include "app/design_palette.h"

#include <QApplication>
#include <QToolTip>

#include <iterator>

namespace koropon::app {

QPalette designPalette()
{
    // Qt 6.4's Fusion style offers the same colours as its standard palette
    // (every role of every group). They are written out rather than taken
    // from there, since a later Qt derives that palette from the desktop's
    // light or dark scheme, which is what the window must not follow.
    // Active and inactive windows look alike; a disabled control greys its
    // text and its bevel.
    struct Role {
        QPalette::ColorRole role;
        QRgb normal;
        QRgb disabled;
    };
    static constexpr Role kRoles[] = {
        {QPalette::WindowText, 0xff000000, 0xffbebebe},
        {QPalette::Button, 0xffefefef, 0xffefefef},
        {QPalette::Light, 0xffffffff, 0xffffffff},
        {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
        {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
        {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
        {QPalette::Text, 0xff000000, 0xffbebebe},
        {QPalette::BrightText, 0xffffffff, 0xffffffff},
        {QPalette::ButtonText, 0xff000000, 0xffbebebe},
        {QPalette::Base, 0xffffffff, 0xffefefef},
        {QPalette::Window, 0xffefefef, 0xffefefef},
        {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
        {QPalette::Highlight, 0xff308cc6, 0xff919191},
        {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
        {QPalette::Link, 0xff0000ff, 0xff0000ff},
        {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
        {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
        {QPalette::NoRole, 0xff000000, 0xff000000},
        {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
        {QPalette::ToolTipText, 0xff000000, 0xff000000},
        {QPalette::PlaceholderText, 0x80000000, 0x80000000},
    };
    static_assert(std::size(kRoles) == QPalette::NColorRoles);
    QPalette palette;
    for (const Role& r : kRoles) {
        // Setting each colour marks it as the program's own, so a later
        // change of the desktop's theme does not replace it.
        palette.setColor(QPalette::Active, r.role, QColor::fromRgba(r.normal));
        palette.setColor(QPalette::Inactive, r.role, QColor::fromRgba(r.normal));
        palette.setColor(QPalette::Disabled, r.role, QColor::fromRgba(r.disabled));
    }
    return palette;
}

void pinDesignPalette()
{
    const QPalette palette = designPalette();
    QApplication::setPalette(palette);
    // The hint takes its colours from the tool tip palette, which Qt fills
    // from the desktop's theme separately.
    QToolTip::setPalette(palette);
}

} // namespace koropon::app
