/*
 * Turns a frame's bytes into a JSON object plus a separate copy of its type, and back into bytes.
 * decode() and make() fill both the copy and the object's "t", so the type compared by is()
 * matches the one encode() writes; set() touches the object alone. The typed getters look the key
 * up, check its JSON type and return nothing on a mismatch.
 */
#include "server/WireMessage.h"

#include <cmath>

#include <QJsonDocument>
#include <QJsonParseError>

namespace quendal::server {

std::optional<WireMessage> WireMessage::decode(const QByteArray &utf8)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    WireMessage message;
    message.m_json = document.object();
    const QJsonValue type = message.m_json.value(latin1(protocol::key::t));
    // A missing "t" yields an undefined value, which is no string either, so this check covers
    // both cases.
    if (!type.isString())
        return std::nullopt;
    message.m_type = type.toString().toStdString();
    return message;
}

WireMessage WireMessage::make(std::string_view type)
{
    WireMessage message;
    message.m_type = std::string(type);
    message.m_json.insert(latin1(protocol::key::t), QString::fromUtf8(type.data(), qsizetype(type.size())));
    return message;
}

WireMessage WireMessage::error(std::string_view code)
{
    // set() returns a reference into the temporary from make(); returning by value copies it
    // before the temporary ends.
    return make(protocol::type::error).set(protocol::key::msg, wireText(code));
}

std::optional<QString> WireMessage::text(std::string_view key) const
{
    const QJsonValue v = m_json.value(latin1(key));
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

std::optional<qint64> WireMessage::integer(std::string_view key) const
{
    const QJsonValue v = m_json.value(latin1(key));
    if (!v.isDouble())
        return std::nullopt;
    // A JSON integer keeps its 64 bits; a number with a fraction is no integer.
    const double d = v.toDouble();
    // 2.5 differs from its floor 2 and is refused, while 3.0 passes as 3.
    if (std::isfinite(d) && d != std::floor(d))
        return std::nullopt;
    return v.toInteger();
}

std::optional<bool> WireMessage::boolean(std::string_view key) const
{
    const QJsonValue v = m_json.value(latin1(key));
    return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

std::optional<QJsonObject> WireMessage::object(std::string_view key) const
{
    const QJsonValue v = m_json.value(latin1(key));
    return v.isObject() ? std::optional<QJsonObject>(v.toObject()) : std::nullopt;
}

WireMessage &WireMessage::set(std::string_view key, const QJsonValue &value)
{
    // insert() replaces an existing value, so the last set() of a key wins.
    m_json.insert(latin1(key), value);
    return *this;
}

QByteArray WireMessage::encode() const
{
    return QJsonDocument(m_json).toJson(QJsonDocument::Compact);
}

} // namespace quendal::server
