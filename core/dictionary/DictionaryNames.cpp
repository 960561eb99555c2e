#include "core/dictionary/DictionaryNames.h"

#include <array>
#include <utility>

namespace quendal {

namespace {

// Two-letter codes of the learning and native languages, and the three-letter codes FreeDict
// names its files with.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kCodes{{
    {"de", "deu"}, {"en", "eng"}, {"tr", "tur"}, {"ar", "ara"}, {"uk", "ukr"}, {"ru", "rus"}, {"pl", "pol"},
    {"ro", "ron"}, {"fa", "fas"}, {"ku", "kur"}, {"sq", "sqi"}, {"es", "spa"}, {"it", "ita"},
}};

std::optional<std::string_view> longCode(std::string_view code)
{
    for (const auto &[short_, long_] : kCodes)
        if (short_ == code)
            return long_;
    return std::nullopt;
}

} // namespace

std::optional<std::string> freedictName(std::string_view from, std::string_view to)
{
    const auto source = longCode(from);
    const auto target = longCode(to);
    if (!source || !target || source == target)
        return std::nullopt;
    return "freedict-" + std::string(*source) + "-" + std::string(*target);
}

} // namespace quendal
