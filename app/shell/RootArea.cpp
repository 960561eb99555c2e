/*
 * Turns text into tabs and tabs into text. Case names go through the name table of the enum,
 * launch names through a separate list of aliases in which several names lead to one tab. The
 * choice of the start tab tries the alias first and only then looks at whether a start word was
 * given.
 */
#include "app/shell/RootArea.h"

#include <utility>

namespace quendal {
namespace {

// Start names as older links and tools spell them, each leading to its tab.
constexpr std::array<std::pair<std::string_view, RootArea>, 14> kLaunchNames{{
    {"way", RootArea::way},
    {"road", RootArea::way},
    {"sounds", RootArea::way},
    {"learn", RootArea::way},
    {"play", RootArea::play},
    {"race", RootArea::play},
    {"games", RootArea::play},
    {"practice", RootArea::practice},
    {"speak", RootArea::practice},
    {"freeSpeech", RootArea::practice},
    {"spelling", RootArea::practice},
    {"words", RootArea::words},
    {"myWords", RootArea::words},
    {"progress", RootArea::progress},
}};

} // namespace

QString rawValue(RootArea area) { return QString::fromLatin1(enumText(area)); }

std::optional<RootArea> rootAreaFromRaw(const QString &raw) { return enumFromRaw<RootArea>(raw.toStdString()); }

std::optional<RootArea> rootAreaForLaunchName(const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    const std::string text = name->toStdString();
    for (const auto &[launchName, area] : kLaunchNames)
        if (launchName == text)
            return area;
    return std::nullopt;
}

RootArea startArea(const std::optional<QString> &launchName, bool hasStartWord)
{
    // A known name wins over the start word: "race" gives play even with a word. An unknown name
    // counts like an absent one, so it gives practice with a word and way without.
    if (const auto area = rootAreaForLaunchName(launchName))
        return *area;
    return hasStartWord ? RootArea::practice : RootArea::way;
}

} // namespace quendal
