#pragma once
// A list of gadget values as QML lists them: each value wrapped in a QVariant, in order.
#include <QList>
#include <QVariant>
#include <QVariantList>

namespace quendal {

template <class T> QVariantList variantList(const QList<T> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const T &value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

} // namespace quendal
