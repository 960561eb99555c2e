#pragma once
// The five tabs of the root view: the area each selects, its title and its symbol, and the start
// names that pick one at launch.
#include <array>
#include <optional>
#include <string_view>

#include <QString>

#include "core/json/RecordFields.h"

namespace quendal {

// One case per tab, in tab order; stored as its case name.
enum class RootArea { way, play, practice, words, progress };

template <>
inline constexpr EnumNames<RootArea, 5> enumNames<RootArea>{"area",
                                                            {{{RootArea::way, "way"},
                                                              {RootArea::play, "play"},
                                                              {RootArea::practice, "practice"},
                                                              {RootArea::words, "words"},
                                                              {RootArea::progress, "progress"}}}};

QString rawValue(RootArea area);
// Only an exact case name makes an area.
std::optional<RootArea> rootAreaFromRaw(const QString &raw);

struct RootTab {
    RootArea area;
    std::string_view title;  // shown under the symbol
    std::string_view symbol; // a platform symbol name
};

// The tabs in the order they are shown.
inline constexpr std::array<RootTab, 5> kRootTabs{{
    {RootArea::way, "Learn", "book.fill"},
    {RootArea::play, "Play", "flag.checkered"},
    {RootArea::practice, "Speak", "mic.fill"},
    {RootArea::words, "Words", "character.book.closed.fill"},
    {RootArea::progress, "Progress", "chart.line.uptrend.xyaxis"},
}};

// The tab a start name asks for (exact, case-sensitive); none for an absent or unknown name.
std::optional<RootArea> rootAreaForLaunchName(const std::optional<QString> &name);
// The tab to start on: the one the start name asks for, else Speak when a start word is given
// (`hasStartWord`), else Learn.
RootArea startArea(const std::optional<QString> &launchName, bool hasStartWord);

} // namespace quendal
