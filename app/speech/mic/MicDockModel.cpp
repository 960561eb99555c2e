/*
 * Derives the dock's texts, colours and chip from three objects it observes, the settings, the
 * check and the package store, plus the caller's note. Each setter drops the old object's
 * connection, stores and connects the new one, then signals what may now read differently. Nothing
 * derived is cached: the getters compute their answer on each read, so a missed signal would leave
 * the screen stale.
 */
#include "app/speech/mic/MicDockModel.h"

#include "app/package/ModelStore.h"
#include "app/speech/SpeakCheck.h"
#include "app/speech/SpeechSettings.h"

namespace quendal {

MicDockModel::MicDockModel(QObject *parent) : QObject(parent) {}

MicDockModel::MicDockModel(SpeechSettings &settings, QObject *parent) : QObject(parent) { setSettings(&settings); }

void MicDockModel::setSettings(SpeechSettings *settings)
{
    if (settings == m_settings)
        return;
    // Without this the previous settings object would go on triggering this dock's signals.
    disconnect(m_settingsConnection);
    m_settings = settings;
    // modeChange is sent only from this connection, when the setting itself changes. Handing over
    // another settings object updates the bindings but does not report a mode change.
    if (settings)
        m_settingsConnection = connect(settings, &SpeechSettings::autoListenChanged, this, [this] {
            emit autoListenChanged();
            emit statusChanged();
            emit modeChange();
        });
    emit settingsChanged();
    emit autoListenChanged();
    emit statusChanged();
}

QObject *MicDockModel::checkObject() const { return m_check.data(); }

// An object of another type casts to null and so clears the check, just as passing nothing does.
void MicDockModel::setCheckObject(QObject *check) { setCheck(qobject_cast<SpeakCheck *>(check)); }

void MicDockModel::setCheck(SpeakCheck *check)
{
    if (check == m_check)
        return;
    disconnect(m_checkConnection);
    m_check = check;
    if (check)
        m_checkConnection = connect(check, &SpeakCheck::stateChanged, this, &MicDockModel::statusChanged);
    emit checkChanged();
    emit statusChanged();
}

QObject *MicDockModel::modelsObject() const { return m_models.data(); }

void MicDockModel::setModelsObject(QObject *models) { setModels(qobject_cast<ModelStore *>(models)); }

void MicDockModel::setModels(ModelStore *models)
{
    if (models == m_models)
        return;
    disconnect(m_modelsConnection);
    m_models = models;
    if (models)
        m_modelsConnection = connect(models, &ModelStore::stateChanged, this, &MicDockModel::statusChanged);
    emit modelsChanged();
    emit statusChanged();
}

void MicDockModel::setNote(const QString &note)
{
    if (note == m_note)
        return;
    m_note = note;
    emit noteChanged();
    emit statusChanged();
}

// The pointer to the check turns null when the check is destroyed, and the dock then reads as
// idle.
SpeakCheckState MicDockModel::state() const { return m_check ? m_check->state() : SpeakCheckState::idle; }

bool MicDockModel::autoListen() const { return m_settings ? m_settings->autoListen() : true; }

QString MicDockModel::statusText() const
{
    const SpeakCheckState now = state();
    // The store's state is kept in a local, so the pointer handed to errorFor stays valid during
    // the call.
    const std::optional<ModelStoreState> store =
        m_models ? std::optional<ModelStoreState>(m_models->state()) : std::nullopt;
    // A failure comes first, so its title wins over the caller's note.
    if (const std::optional<AppError> error = errorFor(now, store ? &*store : nullptr))
        return error->title();
    switch (now) {
    case SpeakCheckState::preparing: return tr("The pronunciation check is loading …");
    case SpeakCheckState::assessing: return tr("Checking …");
    case SpeakCheckState::listening:
        return autoListen() ? tr("Listening … speak now") : tr("Speak – release when done");
    default: break;
    }
    // Reached only by states with neither an error card nor a text above, such as idle. The note
    // replaces the general hint here, and never the text of a running check.
    if (!m_note.isEmpty())
        return m_note;
    return autoListen() ? tr("Tap the microphone and speak") : tr("Hold the microphone while you speak");
}

// Judges by the check's state alone, so a note does not alter the colour.
QString MicDockModel::statusTone() const
{
    switch (state()) {
    case SpeakCheckState::micDenied:
    case SpeakCheckState::micFailed:
    case SpeakCheckState::checkFailed:
    case SpeakCheckState::noModel: return QStringLiteral("warning");
    case SpeakCheckState::assessing: return QStringLiteral("accent");
    case SpeakCheckState::listening: return QStringLiteral("danger");
    default: return QStringLiteral("inkSecondary");
    }
}

QString MicDockModel::chipSymbol() const
{
    return autoListen() ? QStringLiteral("waveform.badge.mic") : QStringLiteral("hand.tap.fill");
}

QString MicDockModel::chipTitle() const { return autoListen() ? tr("Automatic") : tr("Hold"); }

QString MicDockModel::chipAccessibleName() const
{
    return autoListen() ? tr("Microphone: automatic") : tr("Microphone: hold to speak");
}

void MicDockModel::toggleMode()
{
    // The mode stays fixed while a take is assessed, and without settings there is nowhere to
    // store it.
    if (assessing() || !m_settings)
        return;
    // Nothing is signalled here: the settings object announces the change, and the connection made
    // in setSettings() passes it on. A change from another screen takes the same path.
    m_settings->setAutoListen(!autoListen());
}

} // namespace quendal
