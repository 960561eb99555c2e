#pragma once
// The common ground of the package screens' view models: the `readiness` input (the service
// container's Readiness, null where a view tree has none) and one `changed` signal, sent
// whenever anything a package screen shows may have changed: the package status, the
// capabilities, the transcriber's state, the store's version, manifest and silent update, or the
// readiness going away.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "app/package/Readiness.h"

namespace quendal {

class ReadinessViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(quendal::Readiness *readiness READ readiness WRITE setReadiness NOTIFY changed)

public:
    explicit ReadinessViewModel(QObject *parent = nullptr) : QObject(parent) {}

    Readiness *readiness() const { return m_readiness; }
    void setReadiness(Readiness *readiness);

signals:
    void changed();

private:
    QPointer<Readiness> m_readiness;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace quendal
