#pragma once
// The race protocol's frames as the server reads and writes them: one JSON object per frame with
// its type under "t". Incoming keys are read by their expected JSON type; a key of another type
// reads as absent, so a sloppy client loses that value and never the room. Types, keys and error
// codes are the protocol's own (core/race/protocol), turned into Qt's strings here and only here.
#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QJsonObject>
#include <QLatin1String>
#include <QString>

#include "core/race/protocol/RaceCatalogue.h"
#include "core/race/protocol/RaceErrorCodes.h"
#include "core/race/protocol/RaceMessageTypes.h"
#include "core/race/protocol/RaceWireKeys.h"

namespace quendal::server {

namespace protocol = race::protocol;

// A name of the protocol as Qt reads it: the names are ASCII, so Latin-1 without a copy.
inline QLatin1String latin1(std::string_view name) { return QLatin1String(name.data(), qsizetype(name.size())); }
// A name of the protocol kept as a QString (an error code, a room's state).
inline QString wireText(std::string_view name) { return QString(latin1(name)); }

class WireMessage {
public:
    // The frame's message, or nothing when it is not a JSON object with a text "t".
    static std::optional<WireMessage> decode(const QByteArray &utf8);
    // A message of the given type and nothing else, to fill with set().
    static WireMessage make(std::string_view type);
    // {"t": "error", "msg": code}
    static WireMessage error(std::string_view code);

    // The type as it came (UTF-8), to compare with the protocol's names.
    std::string_view type() const { return m_type; }
    bool is(std::string_view type) const { return m_type == type; }
    std::optional<QString> text(std::string_view key) const;
    std::optional<qint64> integer(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    // A nested object (the race definition); absent when the key holds anything else.
    std::optional<QJsonObject> object(std::string_view key) const;

    WireMessage &set(std::string_view key, const QJsonValue &value);
    const QJsonObject &json() const { return m_json; }
    // Compact UTF-8 JSON text, as sent in a text frame.
    QByteArray encode() const;

private:
    std::string m_type;
    QJsonObject m_json;
};

} // namespace quendal::server
