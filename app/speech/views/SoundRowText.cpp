/*
 * Labels a stretch of a word's sounds, preferring the spelling to the letters of the sounds.
 * syllableText() takes a written syllable only when the range can be matched to one by its
 * position among the vowel groups, and falls back to phoneLetters() as soon as one condition
 * fails.
 */
#include "app/speech/views/SoundRowText.h"

#include <algorithm>

#include "app/speech/views/SyllableSource.h"
#include "core/text/UnicodeText.h"

namespace quendal {

bool isSingleToken(std::string_view text)
{
    const auto token = text::trimmed(text);
    if (token.empty())
        return false;
    // Code points are tested, not bytes, because white space outside ASCII takes several bytes in
    // UTF-8.
    const auto points = text::toCodePoints(token);
    return std::none_of(points.begin(), points.end(), [](char32_t c) { return text::isWhitespace(c); });
}

std::vector<std::string> phoneClasses(const PhoneResults &phones)
{
    std::vector<std::string> classes;
    classes.reserve(phones.size());
    for (const auto &phone : phones)
        classes.push_back(phone.phoneClass);
    return classes;
}

std::string phoneLetters(const PhoneResults &phones, IndexRange range)
{
    std::string letters;
    for (std::size_t i = range.lower; i < range.upper && i < phones.size(); ++i)
        letters += SoundVisuals::letters(phones[i].phoneClass);
    return letters;
}

std::string syllableText(std::string_view word, const PhoneResults &phones, IndexRange range,
                         const SyllableSource *syllables)
{
    if (isSingleToken(word) && syllables) {
        const auto groups = SoundVisuals::syllables(phoneClasses(phones));
        const auto match = std::find(groups.begin(), groups.end(), range);
        if (match != groups.end()) {
            const auto written = syllables->syllables(word);
            // Equal counts are what lets the n-th vowel group stand for the n-th written syllable.
            // With 3 groups and 2 written syllables the pairing is unknown, so the phone letters
            // are used.
            if (written && written->size() == groups.size())
                return (*written)[static_cast<std::size_t>(match - groups.begin())];
        }
    }
    return phoneLetters(phones, range);
}

} // namespace quendal
