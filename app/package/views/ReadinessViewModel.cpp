/*
 * Moves the view model from one readiness to another and folds the signals of the readiness, its
 * store and its transcriber into the single changed signal. Bindings therefore read their values
 * again without knowing which part moved.
 */
#include "app/package/views/ReadinessViewModel.h"

namespace quendal {

void ReadinessViewModel::setReadiness(Readiness *readiness)
{
    if (m_readiness == readiness)
        return;
    // The list also holds links to the old readiness's store and transcriber, so disconnecting
    // from the readiness alone would leave those firing.
    for (const QMetaObject::Connection &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_readiness = readiness;
    if (readiness) {
        const auto changedSignal = &ReadinessViewModel::changed;
        m_connections << connect(readiness, &Readiness::packageStatusChanged, this, changedSignal)
                      << connect(readiness, &Readiness::capabilitiesChanged, this, changedSignal)
                      << connect(readiness, &QObject::destroyed, this, changedSignal);
        ModelStore *models = &readiness->models();
        for (auto signal : {&ModelStore::manifestChanged, &ModelStore::silentChanged,
                            &ModelStore::installedVersionChanged, &ModelStore::stateChanged})
            m_connections << connect(models, signal, this, changedSignal);
        m_connections << connect(&readiness->speech(), &Transcriber::stateChanged, this, changedSignal);
    }
    emit changed();
}

} // namespace quendal
