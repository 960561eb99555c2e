/*
 * Splits the work in two: gateGeometryTable() fetches the bytes for a language and
 * decodeGateGeometry() parses them. The first turns both a failed read and a failed parse into an
 * empty map, so a caller that must tell the two apart has to read the file and decode it
 * separately.
 */
#include "app/road/scene/GateGeometryTable.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "app/foundation/content/ContentFile.h"

namespace quendal {

std::map<std::string, GateGeometry> gateGeometryTable(LearnLanguage language)
{
    const std::optional<QByteArray> data = readContentFile(language, QStringLiteral("gates"));
    return data ? decodeGateGeometry(*data).value_or(std::map<std::string, GateGeometry>{}) : std::map<std::string, GateGeometry>{};
}

std::optional<std::map<std::string, GateGeometry>> decodeGateGeometry(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    std::map<std::string, GateGeometry> table;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QJsonValue left = entry.value(QStringLiteral("left"));
        const QJsonValue right = entry.value(QStringLiteral("right"));
        const QJsonValue beam = entry.value(QStringLiteral("beam"));
        // toObject() turns a non-object into an empty object, whose values are undefined, so this
        // one test can follow the lookups. A number written as a string, such as "0.3", fails it
        // too.
        if (!it.value().isObject() || !left.isDouble() || !right.isDouble() || !beam.isDouble())
            return std::nullopt;
        table.emplace(it.key().toStdString(), GateGeometry{left.toDouble(), right.toDouble(), beam.toDouble()});
    }
    return table;
}

} // namespace quendal
