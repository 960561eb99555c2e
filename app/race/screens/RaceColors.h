#pragma once
// The race's colours as the screens draw them: a racer's car colour by its colour name, and a
// league's colour by its tier key.
#include <string_view>

#include <QColor>

namespace quendal {

QColor raceQColor(std::string_view colorName);
QColor raceLeagueQColor(std::string_view leagueKey);

} // namespace quendal
