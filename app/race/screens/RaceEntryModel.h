#pragma once
// What the race entries share (PublicRaceModel, PrivateRoomModel, the practice race's
// RaceSetupModel): the race environment, the race mode kept in the settings, and whether the
// language package is ready, without which no button leads to a race. UI thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/race/screens/RaceEnvironment.h"
#include "app/race/screens/RaceSettings.h"

namespace quendal {

class RaceEntryModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(quendal::RaceEnvironment *env READ environment WRITE setEnvironment NOTIFY environmentChanged FINAL)
    // "speaking", "silent" or "mixed" as stored (any other stored text is shown as no choice).
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QStringList modeValues READ modeValues CONSTANT FINAL)
    Q_PROPERTY(QStringList modeLabels READ modeLabels CONSTANT FINAL)
    Q_PROPERTY(bool packageReady READ packageReady NOTIFY packageReadyChanged FINAL)

public:
    explicit RaceEntryModel(QObject *parent = nullptr);

    RaceEnvironment *environment() const { return m_env; }
    void setEnvironment(RaceEnvironment *env);

    QString mode() const { return settings().modeText(); }
    void setMode(const QString &raw);
    static QStringList modeValues();
    static QStringList modeLabels();
    bool packageReady() const;

signals:
    void environmentChanged();
    void settingsChanged();
    void packageReadyChanged();

protected:
    RaceSettings settings() const;

private:
    QPointer<RaceEnvironment> m_env;
    QMetaObject::Connection m_modelsConnection;
};

} // namespace quendal
