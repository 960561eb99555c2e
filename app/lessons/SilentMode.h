#pragma once
// The learner's silent mode (the setting "silentMode", false when absent, one key for every
// learning language): lessons, reviews and dialogs are then done without speaking. Follows
// writes made anywhere; the unit runner and the stand-alone review flip it from their top bar.
// Off, and a switch not kept, until the settings store comes.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quendal {

class AppSettings;

class SilentMode : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The settings store the switch is kept in.
    Q_PROPERTY(QObject *settings READ settingsObject WRITE setSettingsObject NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool on READ on WRITE setOn NOTIFY changed FINAL)
    // "mic.slash.fill" while on, "mic.fill" while off.
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed FINAL)
    // "Silent mode on" / "Silent mode off".
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed FINAL)

public:
    static constexpr char kKey[] = "silentMode";

    explicit SilentMode(QObject *parent = nullptr);

    void setSettings(AppSettings *settings);
    bool on() const { return m_on; }
    void setOn(bool on);
    QString symbol() const;
    QString accessibleLabel() const;

    Q_INVOKABLE void toggle() { setOn(!m_on); }

signals:
    void settingsChanged();
    void changed();

private:
    QObject *settingsObject() const;
    void setSettingsObject(QObject *o);
    void reload();

    QPointer<AppSettings> m_settings;
    bool m_on = false;
};

} // namespace quendal
