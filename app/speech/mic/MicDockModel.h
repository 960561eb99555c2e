#pragma once
// The decisions of the microphone dock at the bottom of the one-word speaking screens: the status
// line above the key (the failure of the check, what it is doing, or the caller's note) with its
// colour, the capture-mode chip that switches between hands-free listening and hold-to-speak, and
// the one call to the caller after each change of that mode. It reads the check and the package
// store and never changes the check: what a tap or press does is the caller's decision.
// MicDock.qml lays it out. UI thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/speech/SpeakCheckState.h"
#include "app/speech/SpeechSettings.h"

namespace quendal {

class ModelStore;
class SpeakCheck;

class MicDockModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The running speaking check (a SpeakCheck); without one the dock reads as idle.
    Q_PROPERTY(QObject *check READ checkObject WRITE setCheckObject NOTIFY checkChanged)
    // The package store (a ModelStore), or nothing; only the failure rule reads it.
    Q_PROPERTY(QObject *models READ modelsObject WRITE setModelsObject NOTIFY modelsChanged)
    // The learner's shared speech settings (QML: the SpeechSettings singleton).
    Q_PROPERTY(quendal::SpeechSettings *settings READ settings WRITE setSettings NOTIFY settingsChanged REQUIRED FINAL)
    // The caller's hint while the check rests; empty for none.
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(bool autoListen READ autoListen NOTIFY autoListenChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    // The palette colour of the status line: "warning", "accent", "danger" or "inkSecondary".
    Q_PROPERTY(QString statusTone READ statusTone NOTIFY statusChanged)
    Q_PROPERTY(bool assessing READ assessing NOTIFY statusChanged)
    Q_PROPERTY(QString chipSymbol READ chipSymbol NOTIFY autoListenChanged)
    Q_PROPERTY(QString chipTitle READ chipTitle NOTIFY autoListenChanged)
    Q_PROPERTY(QString chipAccessibleName READ chipAccessibleName NOTIFY autoListenChanged)

public:
    // QML's: the settings come as the required property.
    explicit MicDockModel(QObject *parent = nullptr);
    // `settings` must outlive the dock.
    explicit MicDockModel(SpeechSettings &settings, QObject *parent = nullptr);

    SpeechSettings *settings() const { return m_settings; }
    void setSettings(SpeechSettings *settings);

    void setCheck(SpeakCheck *check);
    void setModels(ModelStore *models);
    const QString &note() const { return m_note; }
    void setNote(const QString &note);

    SpeakCheckState state() const;
    // The learner's capture mode, the shared setting "roadAutoListen"; hands-free until the
    // settings are given.
    bool autoListen() const;
    QString statusText() const;
    QString statusTone() const;
    bool assessing() const { return state() == SpeakCheckState::assessing; }
    QString chipSymbol() const;
    QString chipTitle() const;
    QString chipAccessibleName() const;

    // The chip was tapped: inverts the capture mode; nothing while the check assesses.
    Q_INVOKABLE void toggleMode();

signals:
    // The capture mode changed (from this dock or anywhere else) while the dock exists.
    void modeChange();
    void settingsChanged();
    void checkChanged();
    void modelsChanged();
    void noteChanged();
    void autoListenChanged();
    void statusChanged();

private:
    QObject *checkObject() const;
    void setCheckObject(QObject *check);
    QObject *modelsObject() const;
    void setModelsObject(QObject *models);

    QPointer<SpeechSettings> m_settings;
    QMetaObject::Connection m_settingsConnection;
    QPointer<SpeakCheck> m_check;
    QMetaObject::Connection m_checkConnection;
    QPointer<ModelStore> m_models;
    QMetaObject::Connection m_modelsConnection;
    QString m_note;
};

} // namespace quendal
