#pragma once
// Touch feedback. This platform has no haptic engine, so an impact is only counted; the count lets
// tests see that a control asked for one, and when.
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendal {

class Haptics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int lightImpacts READ lightImpacts NOTIFY lightImpactsChanged)
    Q_PROPERTY(int selectionChanges READ selectionChanges NOTIFY selectionChangesChanged)

public:
    static Haptics *instance();
    static Haptics *create(QQmlEngine *, QJSEngine *);

    // A light impact at full intensity.
    Q_INVOKABLE void lightImpact();
    int lightImpacts() const { return m_lightImpacts; }
    // The tick of a changed selection.
    Q_INVOKABLE void selectionChanged();
    int selectionChanges() const { return m_selectionChanges; }

signals:
    void lightImpactsChanged();
    void selectionChangesChanged();

private:
    Haptics() = default;
    int m_lightImpacts = 0;
    int m_selectionChanges = 0;
};

} // namespace quendal
