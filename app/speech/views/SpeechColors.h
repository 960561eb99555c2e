#pragma once
// The colours of the speech views beyond the theme palette: the system's greys and standard
// colours as light/dark pairs, the colour of each vowel tone, and the verdict colours of the
// result view and the sound row. QML reaches them through SpeechPalette.
#include <optional>

#include "app/ui/ThemeColor.h"
#include "core/scoring/Verdict.h"
#include "core/visuals/SoundVisual.h"

namespace quendal::speechcolor {

// Greys of decreasing contrast with the ground (the standard one, then 2 to 4) and the standard
// green and orange: the system's usual control colours, not entries of the theme palette.
inline constexpr ThemeColor standardGray = dynamicColor(0x8E8E93, 0x8E8E93);
inline constexpr ThemeColor gray2 = dynamicColor(0xAEAEB2, 0x636366);
inline constexpr ThemeColor gray3 = dynamicColor(0xC7C7CC, 0x48484A);
inline constexpr ThemeColor gray4 = dynamicColor(0xD1D1D6, 0x3A3A3C);
inline constexpr ThemeColor standardGreen = dynamicColor(0x34C759, 0x30D158);
inline constexpr ThemeColor standardOrange = dynamicColor(0xFF9500, 0xFF9F0A);

// A vowel tone's colour (the same in both appearances); central is grey 2, neutral grey 3.
ThemeColor tone(SoundVisual::Tone tone);

// The result view: fine green, uncertain muted grey, flagged orange.
ThemeColor resultVerdict(PhonemeScoring::Verdict verdict);
// The sound row: fine green, uncertain amber, flagged orange; no verdict the standard grey.
ThemeColor rowVerdict(std::optional<PhonemeScoring::Verdict> verdict);
// A ribbon marker: the standard green, grey and orange.
ThemeColor markerVerdict(PhonemeScoring::Verdict verdict);

} // namespace quendal::speechcolor
