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

public:
    static Haptics *instance();
    static Haptics *create(QQmlEngine *, QJSEngine *);

    // A light impact at full intensity.
    Q_INVOKABLE void lightImpact();
    int lightImpacts() const { return m_lightImpacts; }

signals:
    void lightImpactsChanged();

private:
    Haptics() = default;
    int m_lightImpacts = 0;
};

} // namespace quendal
