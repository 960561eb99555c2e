#pragma once
// How one phone class is drawn: a shape for the kind of sound and a tone for where a vowel
// is made in the mouth. The screens pick the colour of each tone.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/RecordFields.h"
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

// The case names ("dot", "midFront", …): the form stored and exchanged. Decoding is strict: any
// other text fails the document.
template <>
inline constexpr EnumNames<SoundVisual::Shape, 7> enumNames<SoundVisual::Shape>{
    "shape",
    {{{SoundVisual::Shape::dot, "dot"},
      {SoundVisual::Shape::ring, "ring"},
      {SoundVisual::Shape::square, "square"},
      {SoundVisual::Shape::wave, "wave"},
      {SoundVisual::Shape::soft, "soft"},
      {SoundVisual::Shape::slash, "slash"},
      {SoundVisual::Shape::glide, "glide"}}}};
template <>
inline constexpr EnumNames<SoundVisual::Tone, 7> enumNames<SoundVisual::Tone>{
    "tone",
    {{{SoundVisual::Tone::front, "front"},
      {SoundVisual::Tone::midFront, "midFront"},
      {SoundVisual::Tone::back, "back"},
      {SoundVisual::Tone::midBack, "midBack"},
      {SoundVisual::Tone::open, "open"},
      {SoundVisual::Tone::central, "central"},
      {SoundVisual::Tone::neutral, "neutral"}}}};

inline constexpr std::array<SoundVisual::Shape, 7> kAllShapes = enumCases<SoundVisual::Shape>();
inline constexpr std::array<SoundVisual::Tone, 7> kAllTones = enumCases<SoundVisual::Tone>();

// Dot, ring and glide are the vowel shapes; only they make syllable nuclei.
bool isVowel(SoundVisual::Shape shape);

inline std::string_view rawValue(SoundVisual::Shape shape) { return enumText(shape); }
inline std::string_view rawValue(SoundVisual::Tone tone) { return enumText(tone); }
// Only the exact case names; anything else is none.
inline std::optional<SoundVisual::Shape> shapeFromRaw(std::string_view raw) { return enumFromRaw<SoundVisual::Shape>(raw); }
inline std::optional<SoundVisual::Tone> toneFromRaw(std::string_view raw) { return enumFromRaw<SoundVisual::Tone>(raw); }

} // namespace quendal
