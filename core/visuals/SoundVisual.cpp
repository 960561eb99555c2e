#include "core/visuals/SoundVisual.h"
#include "core/json/RawValue.h"

namespace quendal {

using Shape = SoundVisual::Shape;
using Tone = SoundVisual::Tone;

bool isVowel(Shape shape) { return shape == Shape::dot || shape == Shape::ring || shape == Shape::glide; }

std::string_view rawValue(Shape shape)
{
    switch (shape) {
    case Shape::dot: return "dot";
    case Shape::ring: return "ring";
    case Shape::square: return "square";
    case Shape::wave: return "wave";
    case Shape::soft: return "soft";
    case Shape::slash: return "slash";
    case Shape::glide: return "glide";
    }
    return "square";
}

std::string_view rawValue(Tone tone)
{
    switch (tone) {
    case Tone::front: return "front";
    case Tone::midFront: return "midFront";
    case Tone::back: return "back";
    case Tone::midBack: return "midBack";
    case Tone::open: return "open";
    case Tone::central: return "central";
    case Tone::neutral: return "neutral";
    }
    return "neutral";
}

std::optional<Shape> shapeFromRaw(std::string_view raw)
{
    return caseFromRaw(kAllShapes, raw);
}

std::optional<Tone> toneFromRaw(std::string_view raw)
{
    return caseFromRaw(kAllTones, raw);
}

namespace json {

Shape Decoder<Shape>::decode(const Node &n)
{
    return json::decodeCase(n, kAllShapes, "shape");
}

Tone Decoder<Tone>::decode(const Node &n)
{
    return json::decodeCase(n, kAllTones, "tone");
}

} // namespace json
} // namespace quendal
