#pragma once
// The road scene view as one accessibility element: a picture named by the view's label,
// whose drawn parts are not elements of their own.
class QAccessibleInterface;
class QObject;
class QString;

namespace quendal {

// The interface for a RoadSceneView, or null for any other object (an accessibility factory).
QAccessibleInterface *roadSceneAccessible(const QString &className, QObject *object);

} // namespace quendal
