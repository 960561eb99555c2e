#pragma once
// How one phone class is drawn: a shape for the kind of sound and a tone for where a vowel
// is made in the mouth. The screens pick the colour of each tone.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/StrictJson.h"

namespace quendal {

struct SoundVisual {
    enum class Shape { dot, ring, square, wave, soft, slash, glide };
    enum class Tone { front, midFront, back, midBack, open, central, neutral };

    std::string phoneClass;
    Shape shape = Shape::square;
    Tone tone = Tone::neutral;

    bool operator==(const SoundVisual &) const = default;
};

inline constexpr std::array<SoundVisual::Shape, 7> kAllShapes{
    SoundVisual::Shape::dot,  SoundVisual::Shape::ring,  SoundVisual::Shape::square, SoundVisual::Shape::wave,
    SoundVisual::Shape::soft, SoundVisual::Shape::slash, SoundVisual::Shape::glide};
inline constexpr std::array<SoundVisual::Tone, 7> kAllTones{
    SoundVisual::Tone::front, SoundVisual::Tone::midFront, SoundVisual::Tone::back,   SoundVisual::Tone::midBack,
    SoundVisual::Tone::open,  SoundVisual::Tone::central,  SoundVisual::Tone::neutral};

// Dot, ring and glide are the vowel shapes; only they make syllable nuclei.
bool isVowel(SoundVisual::Shape shape);

// The case name ("dot", "midFront", …): the form stored and exchanged.
std::string_view rawValue(SoundVisual::Shape shape);
std::string_view rawValue(SoundVisual::Tone tone);
// Only the exact case names; anything else is none.
std::optional<SoundVisual::Shape> shapeFromRaw(std::string_view raw);
std::optional<SoundVisual::Tone> toneFromRaw(std::string_view raw);

namespace json {
// Strict decoding: any other text fails the document.
template <> struct Decoder<SoundVisual::Shape> {
    static SoundVisual::Shape decode(const Node &n);
};
template <> struct Encoder<SoundVisual::Shape> {
    static Json encode(SoundVisual::Shape s) { return std::string(rawValue(s)); }
};
template <> struct Decoder<SoundVisual::Tone> {
    static SoundVisual::Tone decode(const Node &n);
};
template <> struct Encoder<SoundVisual::Tone> {
    static Json encode(SoundVisual::Tone t) { return std::string(rawValue(t)); }
};
} // namespace json

} // namespace quendal
