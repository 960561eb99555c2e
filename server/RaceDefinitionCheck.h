#pragma once
// Whether a race definition is one the app could have built, before a room relays it to every
// racer and awards points for it: the app's own reader takes it (known station kinds, the fields'
// types), its station count is the builder's (5 to 100), the stations are numbered in order,
// and no text or option list is larger than the builder makes them. What passes is the
// definition as that reader understood it: keys the format does not know (and so any nesting
// they carried) are gone.
#include <optional>

#include <QJsonObject>

namespace quendal::server {

struct DefinitionBounds {
    int minStations = 0;
    int maxStations = 0;
    int maxOptions = 8;      // choices of one station
    int maxTextChars = 600;  // any one text: a prompt, an option, an explanation, an audio name
    int maxBytes = 48 * 1024; // the whole definition as relayed
};

std::optional<QJsonObject> checkedDefinition(const QJsonObject &definition, const DefinitionBounds &bounds);

} // namespace quendal::server
