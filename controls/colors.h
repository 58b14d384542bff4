// The window's colours. Each is either an exact RGB value or a role of the
// palette, looked up when painted, so that it follows the desktop's colours.
#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

namespace koropon::controls {

class Color {
public:
    constexpr Color() = default;
    static constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Color(qRgb(r, g, b), kNoRole); }
    static constexpr Color role(QPalette::ColorRole role) { return Color(0, int(role)); }

    constexpr bool isRole() const { return role_ != kNoRole; }
    // The colour as painted: the RGB value, or the role's colour in `palette`.
    QColor resolved(const QPalette& palette) const
    {
        return isRole() ? palette.color(QPalette::ColorRole(role_)) : QColor::fromRgb(rgb_);
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    static constexpr int kNoRole = -1;
    constexpr Color(QRgb rgb, int role) : rgb_(rgb), role_(role) {}

    QRgb rgb_ = qRgb(0, 0, 0);
    int role_ = kNoRole;
};

// The desktop's colours, named by the palette role they are.
constexpr Color kButton = Color::role(QPalette::Button);
constexpr Color kToolTipBase = Color::role(QPalette::ToolTipBase);
constexpr Color kText = Color::role(QPalette::Text);
constexpr Color kBase = Color::role(QPalette::Base);
constexpr Color kDark = Color::role(QPalette::Dark);   // the dark 3D edge
constexpr Color kLight = Color::role(QPalette::Light); // the light 3D edge
// The design's own colours, named by colour.
constexpr Color kMoneyGreen = Color::rgb(192, 220, 192);
constexpr Color kTeal = Color::rgb(0, 128, 128);
constexpr Color kNavy = Color::rgb(0, 0, 128);
constexpr Color kBlue = Color::rgb(0, 0, 255);
constexpr Color kRed = Color::rgb(255, 0, 0);
constexpr Color kAqua = Color::rgb(0, 255, 255);
constexpr Color kLime = Color::rgb(0, 255, 0);

} // namespace koropon::controls

// For QtTest data rows and QVariant.
Q_DECLARE_METATYPE(koropon::controls::Color)
