/*
 * Hands a learner's road to the views as a variant map with Qt types in place of the standard
 * ones. viewRoles() names the keys that map may hold, so the two must change together.
 */
#include "app/foundation/stores/CustomRoad.h"

#include <QStringList>

namespace quendal {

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
    // "focusTopic" is listed although a road without one has no such key.
    return {"id", "name", "words", "focusTopic", "created"};
}

} // namespace quendal
