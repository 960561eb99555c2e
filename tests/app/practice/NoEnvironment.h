#pragma once
// The initial properties of a practice screen shown without the container's services, as in
// previews: its environment is null, so nothing records or plays unless the test opens it itself.
#include <QVariantMap>

namespace quendal::testing {

inline QVariantMap withoutEnvironment(QVariantMap properties = {})
{
    properties.insert(QStringLiteral("env"), QVariant::fromValue<QObject *>(nullptr));
    return properties;
}

} // namespace quendal::testing
