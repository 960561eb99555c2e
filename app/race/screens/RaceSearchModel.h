#pragma once
// The public race search (RaceSearchView.qml lays it out). Opened with a level and a mode; when
// it shows with an idle client it asks the server for other learners; shows the connection, the
// learners waiting with their leagues and the countdown; after 40 s alone it offers a practice
// race; builds the race when the server asks this client for it and moves on to the race screen
// when the race starts. "Find another race" leaves the room for a new search; "Cancel" closes.
// UI thread only.
//
//   RaceSearchView { env: playEnv.race; level: "A1"; mode: RaceEntryModel.Mixed }
#include <chrono>

#include <QString>
#include <QVariantList>

#include "app/foundation/time/Scheduler.h"
#include "app/race/screens/RaceEntryModel.h"
#include "app/race/screens/RaceRoomModel.h"
#include "core/race/RaceMessage.h"

namespace quendal {

class RaceSearchModel : public quendal::RaceRoomModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString level READ level NOTIFY entryChanged FINAL)
    // Speaking, Silent or Mixed.
    Q_PROPERTY(quendal::RaceEntryModel::Mode mode READ mode NOTIFY entryChanged FINAL)
    Q_PROPERTY(bool showsPlayers READ showsPlayers NOTIFY changed FINAL)
    // [{id, name, league, leagueColor}] in the server's order; league "" when none.
    Q_PROPERTY(QVariantList waiting READ waiting NOTIFY changed FINAL)
    // "Starts in 12 s", or "" while no countdown shows.
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY changed FINAL)
    Q_PROPERTY(bool showsPractice READ showsPractice NOTIFY changed FINAL)
    Q_PROPERTY(bool showsAgain READ showsAgain NOTIFY changed FINAL)
    // Seconds spent searching.
    Q_PROPERTY(int waited READ waited NOTIFY changed FINAL)
    // "A2 · Without speaking · Server: host".
    Q_PROPERTY(QString footer READ footer NOTIFY entryChanged FINAL)

public:
    // Alone this long, the learner is offered practice rivals.
    static constexpr int kPracticeAfterSeconds = 40;
    static constexpr int kPracticeStations = 20;

    using Mode = RaceEntryModel::Mode;

    struct Entry {
        QString level;
        Mode mode = Mode::Mixed;

        // The level, a dash and the mode's raw text ("A1-mixed").
        QString id() const { return level + QLatin1Char('-') + RaceEntryModel::modeText(mode); }
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    explicit RaceSearchModel(QObject *parent = nullptr);

    // The search for a level code and a mode; Other (a stored text that names no mode) searches
    // the mixed race.
    Q_INVOKABLE void open(const QString &level, quendal::RaceEntryModel::Mode mode);
    const Entry &entry() const { return m_entry; }

    // ---- Actions
    // The screen shows (first, or again after a race): no race waits any more; searches when
    // the client is idle, not searching and in no room.
    Q_INVOKABLE void appear();
    // The server asks this client to build the race.
    void build(const QString &level, const QString &mode, std::int64_t count);
    // Every server message after the client applied it.
    void handleMessage(const RaceMessage &message);
    // "Drive with practice rivals".
    Q_INVOKABLE void drivePractice();
    // "Find another race".
    Q_INVOKABLE void findAnother();
    // "Cancel": ends the search and closes the screen.
    Q_INVOKABLE void cancel();

    // ---- What the view reads
    QString level() const { return m_entry.level; }
    Mode mode() const { return m_entry.mode; }
    // Connecting, Searching, Finished, Connected, Reconnecting or Failed.
    Status status() const override;
    bool showsPlayers() const;
    QVariantList waiting() const;
    QString countdownText() const;
    bool showsPractice() const;
    bool showsAgain() const;
    int waited() const { return m_waited; }
    QString footer() const;

signals:
    void entryChanged();

private:
    void clientMade(RaceClient &client) override;
    void search();
    // The waiting clock follows the client's searching flag.
    void followSearching();

    Entry m_entry;
    int m_waited = 0;
    bool m_timedSearch = false;
    ScheduledJob m_tick;
};

} // namespace quendal
