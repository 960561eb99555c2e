/*
 * Swaps the store a view model listens to, cutting the old store's connections first so that a
 * replaced store can no longer raise changed.
 */
#include "app/package/views/PackageViewModel.h"

namespace quendal {

void PackageViewModel::setModels(ModelStore *models)
{
    if (m_models == models)
        return;
    for (const QMetaObject::Connection &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_models = models;
    // With null the connection list stays empty, and the emit below still makes bindings read the
    // missing store.
    if (models) {
        m_connections << connect(models, &ModelStore::manifestChanged, this, &PackageViewModel::changed)
                      << connect(models, &ModelStore::videosChanged, this, &PackageViewModel::changed)
                      << connect(models, &QObject::destroyed, this, &PackageViewModel::changed);
    }
    emit changed();
}

} // namespace quendal
