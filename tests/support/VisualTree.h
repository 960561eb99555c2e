#pragma once
// Finding a Qt Quick item by object name, or a shown button by its text, through the visual
// tree, which also reaches the items a Repeater made (they have no QObject parent).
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

// The first shown button whose text is `text`: for controls that carry no name of their own.
inline QQuickItem *findShownButton(QQuickItem *root, const QString &text)
{
    if (!root->isVisible())
        return nullptr;
    if (root->inherits("QQuickAbstractButton") && root->property("text").toString() == text)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findShownButton(child, text))
            return found;
    return nullptr;
}

} // namespace quendal::testing
