/*
 * Tells vowel shapes from the rest, which SoundVisuals uses to find syllable nuclei.
 */
#include "core/visuals/SoundVisual.h"

namespace quendal {

using Shape = SoundVisual::Shape;
using Tone = SoundVisual::Tone;

bool isVowel(Shape shape) { return shape == Shape::dot || shape == Shape::ring || shape == Shape::glide; }

} // namespace quendal
