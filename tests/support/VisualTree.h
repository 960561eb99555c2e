#pragma once
// Finding a Qt Quick item by object name through the visual tree, which also reaches the items
// a Repeater made (they have no QObject parent).
#include <QQuickItem>
#include <QString>

namespace quendal::testing {

inline QQuickItem *findVisualItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findVisualItem(child, name))
            return found;
    return nullptr;
}

} // namespace quendal::testing
