#pragma once
// A race definition shaped as the app's builder makes it (numbered stations of known kinds), as
// the race server receives it: for server tests and benchmarks.
#include <string>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "core/race/RaceDefinition.h"

namespace quendal::test {

// `promptChars` long prompts make a larger race of the same shape.
inline RaceDefinition appRace(int stations, std::string id = "race-1", int promptChars = 0)
{
    RaceDefinition d;
    d.id = std::move(id);
    d.level = "A1";
    d.mode = RaceMode::silent;
    d.contentVersion = "1";
    for (int i = 1; i <= stations; ++i) {
        RaceStation s;
        s.number = i;
        s.kind = RaceStationKind::article;
        s.word = "Haus";
        s.prompt = promptChars > 0 ? std::string(std::size_t(promptChars), 'x') : std::string("Haus");
        s.options = {"der", "die", "das"};
        s.answer = 2;
        s.resolution = "das Haus";
        s.level = "A1";
        d.stations.push_back(std::move(s));
    }
    return d;
}

inline QJsonObject toQt(const RaceDefinition &d)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(d.toJson().dump())).object();
}

inline QJsonObject appRaceJson(int stations, const std::string &id = "race-1", int promptChars = 0)
{
    return toQt(appRace(stations, id, promptChars));
}

} // namespace quendal::test
