#pragma once
// The race protocol's frames as the server reads and writes them: one JSON object per frame with
// its type under "t". Incoming keys are read by their expected JSON type; a key of another type
// reads as absent, so a sloppy client loses that value and never the room.
#include <optional>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace quendal::server {

class WireMessage {
public:
    // The frame's message, or nothing when it is not a JSON object with a text "t".
    static std::optional<WireMessage> decode(const QByteArray &utf8);
    // A message of the given type and nothing else, to fill with set().
    static WireMessage make(const QString &type);
    // {"t": "error", "msg": code}
    static WireMessage error(const QString &code);

    const QString &type() const { return m_type; }
    std::optional<QString> text(const char *key) const;
    std::optional<qint64> integer(const char *key) const;
    std::optional<bool> boolean(const char *key) const;
    // A nested object (the race definition); absent when the key holds anything else.
    std::optional<QJsonObject> object(const char *key) const;

    WireMessage &set(const char *key, const QJsonValue &value);
    const QJsonObject &json() const { return m_json; }
    // Compact UTF-8 JSON text, as sent in a text frame.
    QByteArray encode() const;

private:
    QString m_type;
    QJsonObject m_json;
};

} // namespace quendal::server
