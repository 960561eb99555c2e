#pragma once
// Phone classes as the result screens draw them (shape and tone, German letters, a one-line
// explanation) and words cut into syllables along their phones. Constant tables; nothing
// here fails.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/visuals/SoundVisual.h"

namespace quendal {

// Half-open range of indices [lower, upper).
struct IndexRange {
    std::size_t lower = 0;
    std::size_t upper = 0;

    bool operator==(const IndexRange &) const = default;
};

// Closed range of times in seconds [lower, upper].
struct TimeRange {
    double lower = 0;
    double upper = 0;

    bool operator==(const TimeRange &) const = default;
};

namespace SoundVisuals {

// The visual of a phone class. Only the German vowels get vowel shapes; every class the
// table does not know (English and Persian vowels among them) is a neutral square.
SoundVisual visual(std::string_view phoneClass);

// The German letters that spell a phone class ("ç" → "ch"); any other class is itself.
std::string letters(std::string_view phoneClass);

// The letters of a phone class for a learning language's tips and voice band: the language's
// own label where it has one (English ʃ "sh", Persian x "kh (خ)"), else the German letters.
std::string letters(std::string_view phoneClass, std::string_view language);

// The letters of an expected class and of the class heard instead, told apart where both spell
// alike: ç and x give "ch (ich)" and "ch (ach)", any other such pair adds its sound ("s /z/").
std::pair<std::string, std::string> contrast(std::string_view expected, std::string_view heard);
// The same with the letters of a learning language, as above.
std::pair<std::string, std::string> contrast(std::string_view expected, std::string_view heard, std::string_view language);

// How to make the sound, for 16 classes; none for every other. The text is a string-catalog key.
std::optional<std::string> explanation(std::string_view phoneClass);
// How to make the sound in a learning language ("de", "en", "fa"; any other code is German):
// each language explains its own sounds, none for a class it has no text for.
std::optional<std::string> explanation(std::string_view phoneClass, std::string_view language);

// Syllables along the phones: one per vowel nucleus, in order, together covering the whole
// list. A single consonant between two vowels opens the next syllable; of two or more, the
// first closes this one. No vowel at all gives one syllable; an empty list none.
std::vector<IndexRange> syllables(const std::vector<std::string> &phoneClasses);
// As above for a run of words: each word (from one start to the next) is cut on its own, so no
// syllable spans two words. Starts are phone indices in rising order; 0, repeats and starts past
// the end change nothing.
std::vector<IndexRange> syllables(const std::vector<std::string> &phoneClasses, const std::vector<std::size_t> &wordStarts);

// One time range per start: up to the next start, the last up to the smaller of its start +
// lastLength and end. An upper bound below its start is raised to the start.
std::vector<TimeRange> spans(const std::vector<double> &starts, double end, double lastLength);

} // namespace SoundVisuals
} // namespace quendal
