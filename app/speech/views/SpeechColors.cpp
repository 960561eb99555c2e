/*
 * Maps vowel tones and verdicts to theme colours, with a separate verdict mapping for each place
 * that shows them. The functions hold no state and return light/dark pairs, which the caller
 * resolves for an appearance. The return after each switch gives a value outside the listed cases
 * a muted colour.
 */
#include "app/speech/views/SpeechColors.h"

namespace quendal::speechcolor {

namespace {

// An sRGB colour given in fractions, the same in both appearances.
constexpr ThemeColor fractions(double r, double g, double b)
{
    // Adding 0.5 rounds to the nearest byte, since the cast cuts the fraction off: 0.47 * 255 =
    // 119.85 becomes 120, not 119. Fractions have to stay within 0 to 1, or a byte above 255 would
    // spill into the next channel.
    const auto byte = [](double f) { return static_cast<std::uint32_t>(f * 255 + 0.5); };
    // Packed as 0xRRGGBB: the front tone (0.16, 0.47, 0.96) gives the bytes 41, 120 and 245, so
    // 0x2978F5.
    const std::uint32_t v = (byte(r) << 16) | (byte(g) << 8) | byte(b);
    return dynamicColor(v, v);
}

} // namespace

ThemeColor tone(SoundVisual::Tone tone)
{
    switch (tone) {
    case SoundVisual::Tone::front: return fractions(0.16, 0.47, 0.96);
    case SoundVisual::Tone::midFront: return fractions(0.10, 0.66, 0.66);
    case SoundVisual::Tone::back: return fractions(0.98, 0.52, 0.14);
    case SoundVisual::Tone::midBack: return fractions(0.93, 0.40, 0.20);
    case SoundVisual::Tone::open: return fractions(0.95, 0.78, 0.14);
    case SoundVisual::Tone::central: return gray2;
    case SoundVisual::Tone::neutral: return gray3;
    }
    return gray3;
}

ThemeColor resultVerdict(PhonemeScoring::Verdict verdict)
{
    switch (verdict) {
    case PhonemeScoring::Verdict::fine: return palette::success;
    case PhonemeScoring::Verdict::uncertain: return palette::inkTertiary;
    case PhonemeScoring::Verdict::flagged: return palette::warning;
    }
    return palette::inkTertiary;
}

ThemeColor rowVerdict(std::optional<PhonemeScoring::Verdict> verdict)
{
    if (!verdict)
        return standardGray;
    // Uncertain is gold here, not grey as in the other two mappings, which keeps it apart from a
    // cell without a verdict.
    switch (*verdict) {
    case PhonemeScoring::Verdict::fine: return palette::success;
    case PhonemeScoring::Verdict::uncertain: return palette::gold;
    case PhonemeScoring::Verdict::flagged: return palette::warning;
    }
    return standardGray;
}

ThemeColor markerVerdict(PhonemeScoring::Verdict verdict)
{
    switch (verdict) {
    case PhonemeScoring::Verdict::fine: return standardGreen;
    case PhonemeScoring::Verdict::uncertain: return standardGray;
    case PhonemeScoring::Verdict::flagged: return standardOrange;
    }
    return standardGray;
}

} // namespace quendal::speechcolor
