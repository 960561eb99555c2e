#include "app/foundation/stores/CustomRoad.h"

#include <QStringList>

namespace quendal {

CustomRoad CustomRoad::decode(const json::Node &n)
{
    return CustomRoad{
        .id = n.required<Uuid>("id"),
        .name = n.required<std::string>("name"),
        .words = n.required<std::vector<std::string>>("words"),
        .focusTopic = n.optional<std::string>("focusTopic"),
        .created = n.required<Instant>("created"),
    };
}

json::Json CustomRoad::toJson() const
{
    json::Json out = json::Json::object();
    json::put(out, "id", id);
    json::put(out, "name", name);
    json::put(out, "words", words);
    json::putOptional(out, "focusTopic", focusTopic);
    json::put(out, "created", created);
    return out;
}

QVariantMap CustomRoad::toVariant() const
{
    QStringList list;
    for (const std::string &w : words)
        list.append(QString::fromStdString(w));
    QVariantMap map{{QStringLiteral("id"), QString::fromStdString(id.text())},
                    {QStringLiteral("name"), QString::fromStdString(name)},
                    {QStringLiteral("words"), list},
                    {QStringLiteral("created"), created.unixSeconds()}};
    if (focusTopic)
        map.insert(QStringLiteral("focusTopic"), QString::fromStdString(*focusTopic));
    return map;
}

QList<QByteArray> CustomRoad::viewRoles()
{
    return {"id", "name", "words", "focusTopic", "created"};
}

} // namespace quendal
