/*
 * Picks the hint for a blocking sound, from the most specific text to the most general, and fills
 * sound labels into the two general ones.
 */
#include "core/road/RoadTexts.h"

#include "core/lexicon/PronunciationHints.h"
#include "core/scoring/PhoneClasses.h"
#include "core/visuals/SoundVisuals.h"

namespace quendal::RoadTexts {

std::string filled(std::string_view text, const std::vector<std::string> &arguments)
{
    constexpr std::string_view placeholder = "%@";
    std::string out;
    std::size_t from = 0;
    for (const std::string &argument : arguments) {
        // The search runs over the template alone, so a "%@" inside an argument is copied as it
        // stands. Arguments beyond the last placeholder are dropped.
        const std::size_t at = text.find(placeholder, from);
        if (at == std::string_view::npos)
            break;
        out.append(text.substr(from, at - from)).append(argument);
        from = at + placeholder.size();
    }
    out.append(text.substr(from));
    return out;
}

std::string flaggedSoundHint(const std::string &phoneClass, const std::optional<std::string> &competitor,
                             std::string_view language, const Lookup &lookup)
{
    const auto label = [&](const std::string &c) { return lookup(PhonemeScoring::label(c, language)); };
    if (competitor) {
        if (const auto advice = PronunciationHints::hint(phoneClass, *competitor, language))
            return lookup(*advice);
        // The key is looked up before it is filled, since a filled text would no longer match a
        // key. Arguments go in by position, so a translation must name the spoken sound first and
        // the competitor second.
        return filled(lookup(soundedLike), {label(phoneClass), label(*competitor)});
    }
    if (const auto explanation = SoundVisuals::explanation(phoneClass, language))
        return lookup(*explanation);
    return filled(lookup(differentSound), {label(phoneClass)});
}

} // namespace quendal::RoadTexts
