#pragma once
// How the round microphone key looks and what it offers a screen reader: the level ring that
// grows with the input while the check listens, the disc and symbol of each state, and whether a
// tap counts (automatic mode ignores taps while the check assesses; hold mode never does).
// MicKey.qml lays it out and turns touches into the caller's calls. UI thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/speech/SpeakCheckState.h"

namespace quendal {

class SpeakCheck;

class MicKeyModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The running speaking check (a SpeakCheck); without one the key reads as idle at level 0.
    Q_PROPERTY(QObject *check READ checkObject WRITE setCheckObject NOTIFY checkChanged)
    // True: a tap asks to listen; false: the key is held while speaking.
    Q_PROPERTY(bool autoListen READ autoListen WRITE setAutoListen NOTIFY autoListenChanged)
    // The host paused listening: the idle key shows a pause symbol until it listens again.
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY stateChanged)
    Q_PROPERTY(bool listening READ listening NOTIFY stateChanged)
    Q_PROPERTY(bool assessing READ assessing NOTIFY stateChanged)
    // 70 points at level 0 up to the key's 92 at level 1.
    Q_PROPERTY(double ringDiameter READ ringDiameter NOTIFY levelChanged)
    // 0.45 while listening, 0.9 once the voice is heard, 0 otherwise.
    Q_PROPERTY(double ringOpacity READ ringOpacity NOTIFY stateChanged)
    // Palette colours of the disc and its shadow.
    Q_PROPERTY(QString discTone READ discTone NOTIFY stateChanged)
    Q_PROPERTY(QString shadowTone READ shadowTone NOTIFY stateChanged)
    // The white symbol, empty while the spinner turns instead.
    Q_PROPERTY(QString symbol READ symbol NOTIFY stateChanged)
    Q_PROPERTY(bool tapEnabled READ tapEnabled NOTIFY appearanceChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY appearanceChanged)
    // The one action a screen reader offers in hold mode; empty in automatic mode (a tap).
    Q_PROPERTY(QString actionName READ actionName NOTIFY appearanceChanged)

public:
    static constexpr double kSize = 92;
    static constexpr double kRingAtRest = 70;

    explicit MicKeyModel(QObject *parent = nullptr);

    void setCheck(SpeakCheck *check);
    bool autoListen() const { return m_autoListen; }
    void setAutoListen(bool on);
    bool paused() const { return m_paused; }
    void setPaused(bool paused);

    SpeakCheckState state() const;
    double level() const;
    bool listening() const { return state() == SpeakCheckState::listening; }
    bool assessing() const { return state() == SpeakCheckState::assessing; }
    double ringDiameter() const;
    bool hearing() const;
    double ringOpacity() const { return !listening() ? 0 : hearing() ? 0.9 : 0.45; }
    QString discTone() const;
    QString shadowTone() const;
    QString symbol() const;
    bool tapEnabled() const { return !(m_autoListen && assessing()); }
    QString accessibleName() const;
    QString actionName() const;

signals:
    void checkChanged();
    void autoListenChanged();
    void stateChanged();
    void levelChanged();
    // Anything that follows the state or the mode.
    void appearanceChanged();

private:
    QObject *checkObject() const;
    void setCheckObject(QObject *check);

    QPointer<SpeakCheck> m_check;
    QList<QMetaObject::Connection> m_connections;
    bool m_autoListen = true;
    bool m_paused = false;
};

} // namespace quendal
