#pragma once
// The colours of the speech views beyond the theme palette: the platform's greys and standard
// colours as light/dark pairs, the colour of each vowel tone, and the verdict colours of the
// result view and the sound row. QML reaches them through SpeechPalette.
#include <optional>

#include "app/shell/ThemeColor.h"
#include "core/scoring/Verdict.h"
#include "core/visuals/SoundVisual.h"

namespace quendal::speechcolor {

inline constexpr ThemeColor systemGray = dynamicColor(0x8E8E93, 0x8E8E93);
inline constexpr ThemeColor systemGray2 = dynamicColor(0xAEAEB2, 0x636366);
inline constexpr ThemeColor systemGray3 = dynamicColor(0xC7C7CC, 0x48484A);
inline constexpr ThemeColor systemGray4 = dynamicColor(0xD1D1D6, 0x3A3A3C);
inline constexpr ThemeColor systemGreen = dynamicColor(0x34C759, 0x30D158);
inline constexpr ThemeColor systemOrange = dynamicColor(0xFF9500, 0xFF9F0A);

// A vowel tone's colour (the same in both appearances); central and neutral are platform greys.
ThemeColor tone(SoundVisual::Tone tone);

// The result view: fine green, uncertain muted grey, flagged orange.
ThemeColor resultVerdict(PhonemeScoring::Verdict verdict);
// The sound row: fine green, uncertain amber, flagged orange; no verdict the standard grey.
ThemeColor rowVerdict(std::optional<PhonemeScoring::Verdict> verdict);
// A ribbon marker: the platform's green, gray and orange.
ThemeColor markerVerdict(PhonemeScoring::Verdict verdict);

} // namespace quendal::speechcolor
