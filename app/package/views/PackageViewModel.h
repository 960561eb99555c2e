#pragma once
// The common ground of view models over the package store: the `models` input (a ModelStore
// given from QML as an object) and one `changed` signal, sent whenever the store's manifest or
// videos change, or the store goes.
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "app/package/ModelStore.h"

namespace quendal {

class PackageViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QObject *models READ modelsObject WRITE setModelsObject NOTIFY changed)

public:
    explicit PackageViewModel(QObject *parent = nullptr) : QObject(parent) {}

    void setModels(ModelStore *models);
    ModelStore *models() const { return m_models; }

signals:
    void changed();

private:
    QObject *modelsObject() const { return m_models; }
    void setModelsObject(QObject *models) { setModels(qobject_cast<ModelStore *>(models)); }

    QPointer<ModelStore> m_models;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace quendal
