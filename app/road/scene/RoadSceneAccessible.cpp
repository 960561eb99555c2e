/*
 * Gives Qt's accessibility a childless graphic for the scene view, answering from the live view at
 * the time of the question, so no state is kept here that could go stale.
 */
#include "app/road/scene/RoadSceneAccessible.h"

#include <QAccessibleObject>
#include <QQuickWindow>

#include "app/road/scene/RoadSceneView.h"

namespace quendal {

namespace {

class Accessible final : public QAccessibleObject {
public:
    explicit Accessible(RoadSceneView *view) : QAccessibleObject(view) {}

    // The cast holds because the factory below builds this class for a RoadSceneView and nothing
    // else.
    RoadSceneView *view() const { return static_cast<RoadSceneView *>(object()); }

    QAccessibleInterface *parent() const override
    {
        QQuickItem *up = view()->parentItem();
        // An item without a parent item reports its window as parent, which keeps it attached to
        // the accessibility tree.
        if (up)
            return QAccessible::queryAccessibleInterface(up);
        return view()->window() ? QAccessible::queryAccessibleInterface(view()->window()) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !view()->isVisible();
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? view()->accessibleLabel() : QString();
    }
    QRect rect() const override
    {
        const QQuickWindow *window = view()->window();
        if (!window)
            return {};
        const QRectF scene = view()->mapRectToScene(view()->boundingRect());
        // Accessibility expects screen coordinates, so the window's position is added to the
        // scene's; rounding outwards keeps the whole view inside.
        return scene.translated(window->position()).toAlignedRect();
    }
};

} // namespace

QAccessibleInterface *roadSceneAccessible(const QString &className, QObject *object)
{
    // Qt asks with the class names along an object's inheritance chain, so a subclass of the view
    // is served when its base name comes up. Qt takes ownership of the returned interface.
    if (className == QLatin1String(RoadSceneView::staticMetaObject.className()))
        if (auto *view = qobject_cast<RoadSceneView *>(object))
            return new Accessible(view);
    return nullptr;
}

} // namespace quendal
