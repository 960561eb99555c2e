#pragma once
// The practice race setup (RaceSetupView.qml lays it out): the learner's level, and the station
// count, mode and content focus, each written to the settings as soon as it is picked; "Start
// race" builds a race of the course content (or raises the note that the level has too little
// of it), enabled only while the language package is ready; and the launch key that starts a
// race by itself 1.5 s after the setup first shows in a run of the app. UI thread only.
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/time/Scheduler.h"
#include "app/race/screens/RaceEntryModel.h"

namespace quendal {

class RaceSetupModel : public quendal::RaceEntryModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString levelName READ levelName NOTIFY settingsChanged FINAL)
    Q_PROPERTY(int stations READ stations WRITE setStations NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QString focus READ focus WRITE setFocus NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QVariantList stationChoices READ stationChoices CONSTANT FINAL)
    Q_PROPERTY(QStringList focusValues READ focusValues CONSTANT FINAL)
    Q_PROPERTY(QStringList focusLabels READ focusLabels CONSTANT FINAL)
    Q_PROPERTY(bool canStart READ canStart NOTIFY packageReadyChanged FINAL)
    Q_PROPERTY(bool noContent READ noContent WRITE setNoContent NOTIFY noContentChanged FINAL)

public:
    static constexpr Scheduler::Duration kStartHookDelay{1500};

    explicit RaceSetupModel(QObject *parent = nullptr);

    QString levelName() const;
    int stations() const;
    void setStations(int count);
    QString focus() const;
    void setFocus(const QString &raw);
    static QVariantList stationChoices();
    static QStringList focusValues();
    static QStringList focusLabels();
    bool canStart() const;
    bool noContent() const { return m_noContent; }
    void setNoContent(bool shown);

    // The race built by the last start, until the race screen takes it.
    const std::optional<RaceDefinition> &definition() const { return m_definition; }

    // Builds a race of the chosen settings: raceReady() with it, or the note about missing
    // content. Acts whether or not the button is enabled (the launch key relies on it).
    Q_INVOKABLE void start();
    // The screen shows: the launch key, when set and not yet taken in this run, starts a race
    // after 1.5 s.
    Q_INVOKABLE void autoStart();

signals:
    void noContentChanged();
    // A race is built: the screen opens the race screen for it.
    void raceReady();

private:
    std::optional<RaceDefinition> m_definition;
    bool m_noContent = false;
    ScheduledJob m_hook;
};

} // namespace quendal
