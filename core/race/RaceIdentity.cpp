/*
 * Pure string rules for race identity. Awards and stats share one key format because raceAwardKey
 * falls back on raceStatsKey. The flag and address helpers stand apart and keep no state.
 */
#include "core/race/RaceIdentity.h"

#include <algorithm>
#include <vector>

#include "core/text/UnicodeText.h"

namespace quendal {

std::string raceStatsKey(std::string_view level, std::string_view languageCode)
{
    const std::string upperLevel = text::toUpper(level);
    // The code is compared exactly: "de" with "b1" gives "B1", while "DE" gives "DE-B1".
    if (languageCode == "de")
        return upperLevel;
    return text::toUpper(languageCode) + "-" + upperLevel;
}

std::string raceAwardKey(std::string_view level, std::string_view languageCode)
{
    // A hyphen marks a level that already names its language; it is returned without upper-casing.
    if (level.find('-') != std::string_view::npos)
        return std::string(level);
    return raceStatsKey(level, languageCode);
}

std::string raceFlag(std::string_view country)
{
    constexpr char32_t indicatorOffset = 127397; // "A" → U+1F1E6
    const std::string upper = text::toUpper(country);
    const std::vector<std::string> characters = text::graphemes(upper);
    const bool twoLetters = characters.size() == 2 && std::all_of(characters.begin(), characters.end(), [](const auto &c) {
        return text::isLetter(text::toCodePoints(c).front());
    });
    if (!twoLetters)
        return "\U0001F30D";
    std::u32string flag;
    for (char32_t c : text::toCodePoints(upper)) {
        // "D" is 68, and 68 + 127397 gives U+1F1E9, its regional indicator.
        const char32_t shifted = c + indicatorOffset;
        if (shifted <= 0x10FFFF && (shifted < 0xD800 || shifted > 0xDFFF))
            flag.push_back(shifted);
    }
    return text::fromCodePoints(flag);
}

std::string raceServerAddress(std::string_view setting)
{
    std::string address = text::trim(setting);
    if (address.empty())
        address = race::builtInEndpoint;
    if (address.find("://") == std::string::npos)
        address.insert(0, "wss://");
    if (address.find("/rennen") == std::string::npos) {
        if (address.back() != '/')
            address += '/';
        address += "rennen/ws";
    }
    return address;
}

} // namespace quendal
