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
    const QJsonValue type = message.m_json.value(QLatin1String("t"));
    if (!type.isString())
        return std::nullopt;
    message.m_type = type.toString();
    return message;
}

WireMessage WireMessage::make(const QString &type)
{
    WireMessage message;
    message.m_type = type;
    message.m_json.insert(QLatin1String("t"), type);
    return message;
}

WireMessage WireMessage::error(const QString &code)
{
    return make(QStringLiteral("error")).set("msg", code);
}

std::optional<QString> WireMessage::text(const char *key) const
{
    const QJsonValue v = m_json.value(QLatin1String(key));
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

std::optional<qint64> WireMessage::integer(const char *key) const
{
    const QJsonValue v = m_json.value(QLatin1String(key));
    if (!v.isDouble())
        return std::nullopt;
    // A JSON integer keeps its 64 bits; a number with a fraction is no integer.
    const double d = v.toDouble();
    if (std::isfinite(d) && d != std::floor(d))
        return std::nullopt;
    return v.toInteger();
}

std::optional<bool> WireMessage::boolean(const char *key) const
{
    const QJsonValue v = m_json.value(QLatin1String(key));
    return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

std::optional<QJsonObject> WireMessage::object(const char *key) const
{
    const QJsonValue v = m_json.value(QLatin1String(key));
    return v.isObject() ? std::optional<QJsonObject>(v.toObject()) : std::nullopt;
}

WireMessage &WireMessage::set(const char *key, const QJsonValue &value)
{
    m_json.insert(QLatin1String(key), value);
    return *this;
}

QByteArray WireMessage::encode() const
{
    return QJsonDocument(m_json).toJson(QJsonDocument::Compact);
}

} // namespace quendal::server
