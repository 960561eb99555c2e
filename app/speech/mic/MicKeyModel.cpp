/*
 * Derives the look and screen reader texts of a microphone key from the followed check and two
 * flags held here. Nothing derived is stored: the getters compute from the check's current state
 * and level on every read, and the check's signals are passed on as the model's own so that
 * bindings read again. A change of state or of mode also raises appearanceChanged, for the values
 * that depend on both.
 */
#include "app/speech/mic/MicKeyModel.h"

#include <algorithm>

#include "app/speech/SpeakCheck.h"
#include "app/speech/mic/PressGesture.h"

namespace quendal {

MicKeyModel::MicKeyModel(QObject *parent) : QObject(parent)
{
    connect(this, &MicKeyModel::stateChanged, this, &MicKeyModel::appearanceChanged);
    connect(this, &MicKeyModel::autoListenChanged, this, &MicKeyModel::appearanceChanged);
}

QObject *MicKeyModel::checkObject() const { return m_check.data(); }

// An object of another type casts to null, so it detaches the current check.
void MicKeyModel::setCheckObject(QObject *check) { setCheck(qobject_cast<SpeakCheck *>(check)); }

void MicKeyModel::setCheck(SpeakCheck *check)
{
    if (check == m_check)
        return;
    // Without this the former check would go on raising this model's signals after the switch.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_check = check;
    if (check) {
        m_connections.append(connect(check, &SpeakCheck::stateChanged, this, &MicKeyModel::stateChanged));
        m_connections.append(connect(check, &SpeakCheck::levelChanged, this, &MicKeyModel::levelChanged));
        m_connections.append(connect(check, &SpeakCheck::hearingChanged, this, &MicKeyModel::stateChanged));
    }
    emit checkChanged();
    emit stateChanged();
    emit levelChanged();
}

void MicKeyModel::setAutoListen(bool on)
{
    if (on == m_autoListen)
        return;
    m_autoListen = on;
    emit autoListenChanged();
}

void MicKeyModel::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    emit stateChanged();
}

bool MicKeyModel::hearing() const { return m_check && m_check->hearing(); }

SpeakCheckState MicKeyModel::state() const { return m_check ? m_check->state() : SpeakCheckState::idle; }

double MicKeyModel::level() const { return m_check ? m_check->level() : 0; }

double MicKeyModel::ringDiameter() const
{
    // Level 0.5 gives 70 + 22 * 0.5 = 81; a level above 1 stays at 92.
    return kRingAtRest + (kSize - kRingAtRest) * std::clamp(level(), 0.0, 1.0);
}

QString MicKeyModel::discTone() const { return listening() ? QStringLiteral("danger") : QStringLiteral("accentFill"); }

QString MicKeyModel::shadowTone() const { return listening() ? QStringLiteral("danger") : QStringLiteral("accent"); }

QString MicKeyModel::symbol() const
{
    // Assessing is tested first, so it hides the pause symbol too.
    if (assessing())
        return {};
    if (listening())
        return QStringLiteral("waveform");
    return m_paused ? QStringLiteral("pause.fill") : QStringLiteral("mic.fill");
}

QString MicKeyModel::accessibleName() const
{
    if (m_autoListen)
        return listening() ? tr("Stop listening") : tr("Speak");
    return holdControlName(listening());
}

QString MicKeyModel::actionName() const
{
    if (m_autoListen)
        return {};
    return holdControlAction(listening());
}

} // namespace quendal
