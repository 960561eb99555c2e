#pragma once
// The sound road's own settings: its sound effects ("roadSounds"), its ambient sound
// ("roadAmbience") and the translation on its signs ("roadTranslation": "always",
// "afterAnswer" or "never"). The hands-free switch and the reference tempo are the shared
// speaking settings (SpeechSettings). One object the app makes at start and hands to the road
// and QML, following writes made anywhere in the app.
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace quendal {

class AppSettings;

class RoadSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool soundsOn READ soundsOn WRITE setSoundsOn NOTIFY soundsOnChanged)
    Q_PROPERTY(bool ambienceOn READ ambienceOn WRITE setAmbienceOn NOTIFY ambienceOnChanged)
    Q_PROPERTY(QString translationDisplay READ translationDisplay WRITE setTranslationDisplay NOTIFY translationDisplayChanged)

public:
    static constexpr char kSoundsKey[] = "roadSounds";
    static constexpr char kAmbienceKey[] = "roadAmbience";
    static constexpr char kTranslationKey[] = "roadTranslation";

    // UI thread only.
    // No default: QML would make its own singleton with it instead of asking create().
    RoadSettings(AppSettings &settings, QObject *parent);

    // Makes `settings` QML's singleton "RoadSettings" for the engines that ask for it from now on.
    static void shareWithQml(RoadSettings *settings);
    // QML's singleton: the object shared with it; the engine does not own that one. One must
    // be shared before any engine asks (see SettingsForQml.h).
    static RoadSettings *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // True when absent.
    bool soundsOn() const { return m_soundsOn; }
    void setSoundsOn(bool on);
    // False when absent.
    bool ambienceOn() const { return m_ambienceOn; }
    void setAmbienceOn(bool on);
    // The stored text as it stands ("always" when absent); the scene reads any other as "always".
    QString translationDisplay() const { return m_translation; }
    void setTranslationDisplay(const QString &value);

    void reload();

signals:
    void soundsOnChanged();
    void ambienceOnChanged();
    void translationDisplayChanged();

private:
    AppSettings &m_settings;
    bool m_soundsOn = true;
    bool m_ambienceOn = false;
    QString m_translation = QStringLiteral("always");
};

} // namespace quendal
