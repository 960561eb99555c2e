#pragma once
// Colour values of the theme: every palette and article colour is a light/dark pair of 24-bit sRGB values.
#include <QColor>
#include <cstdint>

#include "core/vocabulary/Levels.h"

namespace quendal {

// The appearance a colour is resolved for; unspecified resolves like light.
enum class ColorScheme { unspecified, light, dark };

// A pair of opaque sRGB values (0xRRGGBB), one per appearance.
struct ThemeColor {
    std::uint32_t light = 0;
    std::uint32_t dark = 0;

    // The value for `scheme` (dark only for dark) as an opaque QColor.
    QColor resolve(ColorScheme scheme) const;
    friend constexpr bool operator==(const ThemeColor &, const ThemeColor &) = default;
};

// A colour that follows the appearance: the light value unless the scheme is dark.
constexpr ThemeColor dynamicColor(std::uint32_t light, std::uint32_t dark)
{
    return ThemeColor{light & 0xFFFFFFu, dark & 0xFFFFFFu};
}

// The fifteen palette colours. Opacity variants belong to the controls that draw them.
namespace palette {
inline constexpr ThemeColor background = dynamicColor(0xF6F2EA, 0x121110);
inline constexpr ThemeColor card = dynamicColor(0xFFFFFF, 0x1E1C1A);
inline constexpr ThemeColor secondaryFill = dynamicColor(0xEEE8DD, 0x2A2724);
inline constexpr ThemeColor border = dynamicColor(0xE2DACC, 0x3A3530);
inline constexpr ThemeColor ink = dynamicColor(0x1E1A16, 0xF4F0E9);
inline constexpr ThemeColor inkSecondary = dynamicColor(0x5E564C, 0xB7AEA2);
inline constexpr ThemeColor inkTertiary = dynamicColor(0x978D80, 0x7E766B);
inline constexpr ThemeColor accent = dynamicColor(0x5B3FD9, 0x9A84FF);
inline constexpr ThemeColor accentFill = dynamicColor(0x5B3FD9, 0x6E54F0);
inline constexpr ThemeColor accentSoft = dynamicColor(0xECE7FC, 0x2B2545);
inline constexpr ThemeColor goldInk = dynamicColor(0x9A5800, 0xF2C14E);
inline constexpr ThemeColor gold = dynamicColor(0xE3A21A, 0xF4C04E);
inline constexpr ThemeColor success = dynamicColor(0x1F8F55, 0x4CC983);
inline constexpr ThemeColor warning = dynamicColor(0xC9650E, 0xFF9F45);
inline constexpr ThemeColor danger = dynamicColor(0xD93636, 0xFF5A5A);
} // namespace palette

// The colour an article is shown in; deliberately not the signal colours (die is not danger).
ThemeColor articleColor(Article article);

// The sound road's dark ground: the same in both appearances, built from fractions, not bytes.
QColor roadBackground();
// Exactly gold and success, following the appearance as those do.
inline constexpr ThemeColor roadGold = palette::gold;
inline constexpr ThemeColor roadSuccess = palette::success;

} // namespace quendal
