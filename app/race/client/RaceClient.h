#pragma once
// The one object through which a screen talks to the race server, over its connection
// (RaceConnection: one socket at a time, greeted with `hello`, pinged, reconnected). Server
// messages become room state here, then go to the attached race game or a buffer, then to
// onMessage. Messages of the game wait in a queue of at most 300 across reconnections. UI thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "app/race/client/RaceClientStatus.h"
#include "app/race/client/RaceConnection.h"
#include "app/race/client/RaceGameLink.h"
#include "app/race/client/RaceSocket.h"
#include "core/race/RaceDefinition.h"
#include "core/race/RaceMessage.h"
#include "core/race/RacePlayer.h"
#include "core/time/Instant.h"

namespace quendal {

class AppSettings;

class RaceClient : public QObject {
    Q_OBJECT
public:
    using Status = RaceClientStatus;
    using Failure = RaceClientFailure;
    using Award = RaceClientAward;
    using Stats = std::map<std::string, std::int64_t>;

    static constexpr int kQueueLimit = 300;
    static constexpr int kPendingLimit = 300;

    // The ten event types kept for a race game that is not attached yet.
    static const std::set<std::string> &bufferedTypes();
    // The eight types a failed send never puts back in the queue.
    static const std::set<std::string> &neverRequeuedTypes();
    // The application's build number sent to the server ("0" when unknown).
    static QString build();

    // Who the learner is to the server: the race token and country sent with every greeting, and
    // the learning language it races in and files its points under. Taken when the client is made.
    struct Identity {
        QString token;
        QString country;
        LearnLanguage language;
    };

    // The race points the server awards are kept in `settings`.
    RaceClient(Scheduler &scheduler, const Clock &clock, RaceSocketFactory sockets, AppSettings &settings,
               Identity identity, QObject *parent = nullptr);
    // Closes the socket with 1001 (going away).
    ~RaceClient() override;

    // --- connection ---------------------------------------------------------------------------
    // Connects to the address the race server setting gives (failed(badServer) when none).
    void open(const QString &server);
    // Ends the connection (1000) and all reconnection; status idle.
    void close();
    // The learner's "try again" after a failure; nothing in any other state.
    void retry();
    // Connects a closed client again with its kept hello.
    void reopen();

    // --- commands -----------------------------------------------------------------------------
    void search(const QString &server, const QString &level, RaceMode mode);
    void create(const QString &server, const QString &level, RaceMode mode, std::int64_t count);
    // The code is upper-cased and trimmed of blanks and tabs.
    void join(const QString &server, const QString &code);
    // Asks the server to delete the learner's race points (the greeting carries the token alone);
    // resetDone() turns true when it confirms.
    void reset(const QString &server);
    void cancel();
    void leave();
    // Leaves the running race; "back" takes the learner in again (the server lets in a racer who
    // left the race so, never one who was away beyond its grace).
    void leaveRace();
    void back();
    void endRace();
    // Sends now over a confirmed connection, else queues (horn and emoji are dropped instead).
    void send(const RaceMessage &message);
    // Transmits every queued message on the current socket.
    void flushQueue();

    bool isHost() const;
    bool isRunning() const;
    // A race runs that the learner is still in: not finished, and not out of it, unless by its
    // own leaveRace of that race (which "back" undoes).
    bool canResume() const;

    // The race game of the running round, held weakly. Attaching one hands it the buffered events.
    RaceGameLink *game() const { return m_game; }
    void setGame(RaceGameLink *game);

    // --- server messages ----------------------------------------------------------------------
    // The state step for one server message, then the hand-over (game or buffer, then onMessage).
    void handle(const RaceMessage &m);
    // raceStart from the message's startedAt and now (server milliseconds).
    void applyRaceStart(const RaceMessage &m);

    // --- state --------------------------------------------------------------------------------
    const Status &status() const { return m_connection.status(); }
    const std::optional<QString> &code() const { return m_code; }
    const std::optional<QString> &selfID() const { return m_selfID; }
    const std::optional<QString> &hostID() const { return m_hostID; }
    const QString &roomState() const { return m_roomState; }
    const std::vector<RacePlayer> &players() const { return m_players; }
    const QString &level() const { return m_level; }
    const QString &mode() const { return m_mode; }
    std::int64_t count() const { return m_count; }
    const std::optional<RaceDefinition> &definition() const { return m_definition; }
    bool definitionBroken() const { return m_definitionBroken; }
    const std::optional<Instant> &raceStart() const { return m_raceStart; }
    const std::optional<QString> &error() const { return m_error; }
    bool isPublic() const { return m_isPublic; }
    bool searching() const { return m_searching; }
    const std::vector<RacePlayer> &waiting() const { return m_waiting; }
    const std::optional<std::int64_t> &countdown() const { return m_countdown; }
    const std::optional<Instant> &searchStarted() const { return m_searchStarted; }
    const std::optional<Award> &award() const { return m_award; }
    const Stats &stats() const { return m_stats; }
    const std::optional<std::vector<RacePlayer>> &results() const { return m_results; }
    const std::vector<RaceMessage> &pendingEvents() const { return m_pendingEvents; }
    const std::optional<QUrl> &url() const { return m_connection.url(); }
    const std::optional<RaceMessage> &hello() const { return m_connection.hello(); }
    const std::vector<RaceMessage> &queue() const { return m_queue; }
    int attempts() const { return m_connection.attempts(); }
    bool everConnected() const { return m_connection.everConnected(); }
    bool closed() const { return m_connection.closed(); }
    bool resetDone() const { return m_resetDone; }
    const Identity &identity() const { return m_identity; }
    const std::set<std::string> &loggedUnreadable() const { return m_connection.loggedUnreadable(); }
    bool hasSocket() const { return m_connection.socket() != nullptr; }

    // Asked to build a race definition (level, mode, station count); set by matchmaking.
    std::function<void(const QString &level, const QString &mode, std::int64_t count)> onBuild;
    // Called with every handled server message, after the state step and the game.
    std::function<void(const RaceMessage &)> onMessage;

signals:
    void statusChanged();
    void roomChanged(); // code, selfID, hostID, isPublic, level, mode, count
    void roomStateChanged();
    void playersChanged();
    void definitionChanged();
    void raceStartChanged();
    void errorChanged();
    void searchChanged(); // searching, waiting, countdown, searchStarted
    void awardChanged();
    void statsChanged();
    void resultsChanged();
    void helloChanged();
    void queueChanged();
    void pendingEventsChanged();
    void gameChanged();
    void resetDoneChanged();

private:
    // Stores the value; emits the signal only when it differs.
    template <class T, class Signal> void assign(T &field, T value, Signal signal)
    {
        const bool changed = !(field == value);
        field = std::move(value);
        if (changed)
            emit(this->*signal)();
    }
    void setQueue(std::vector<RaceMessage> queue);
    void setPending(std::vector<RaceMessage> pending);

    void sendFailed(const RaceMessage &message);
    void failFatally(const QString &code);

    // handling
    void step(const RaceMessage &m);
    void handOver(const RaceMessage &m);
    void handleRoom(const RaceMessage &m);
    RacePlayer *entry(const std::optional<std::string> &id);
    void storeStats() const;

    const Clock &m_clock;
    AppSettings &m_settings;
    Identity m_identity;

    std::optional<QString> m_code;
    std::optional<QString> m_selfID;
    std::optional<QString> m_hostID;
    QString m_roomState = QStringLiteral("lobby");
    std::vector<RacePlayer> m_players;
    QString m_level;
    QString m_mode;
    std::int64_t m_count = 0;
    std::optional<RaceDefinition> m_definition;
    bool m_definitionBroken = false;
    std::optional<Instant> m_raceStart;
    std::optional<QString> m_error;
    bool m_isPublic = false;
    bool m_searching = false;
    std::vector<RacePlayer> m_waiting;
    std::optional<std::int64_t> m_countdown;
    std::optional<Instant> m_searchStarted;
    std::optional<Award> m_award;
    Stats m_stats;
    std::optional<std::vector<RacePlayer>> m_results;
    QPointer<RaceGameLink> m_game;
    std::vector<RaceMessage> m_pendingEvents;
    std::vector<RaceMessage> m_queue;
    bool m_resetDone = false;
    // The definition id of the race the learner left with leaveRace.
    std::optional<std::string> m_leftRace;
    // Last, so that it goes first: its socket's last signals still find the client whole. A child
    // of the client, so the client's object tree holds the socket.
    RaceConnection m_connection;
};

} // namespace quendal
