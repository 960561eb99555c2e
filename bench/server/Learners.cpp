/*
 * Simulates rooms of six learners who connect, race, reconnect and measure what the server relays
 * to them. A LearnerThread owns its rooms and drives them from one timer: step() does whatever is
 * due by the clock, while the socket callbacks update the state that the next step acts on. The
 * first learner creates the room, the others join once its code is known, and a race begins when
 * everyone has an id. The rooms of a thread write to one LearnerFigures without locks, so it may
 * be read only after finish(); the progress counts go out through atomics.
 */
#include "bench/server/Learners.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include "bench/server/LoadSocket.h"
#include "tests/support/RaceDefinitionJson.h"

namespace quendal::bench {

namespace {

constexpr int kSeats = 6;
constexpr qint64 kMs = 1'000'000;
constexpr qint64 kStationNs = 1000 * kMs; // the server's fastest station
constexpr qint64 kLeadInNs = 4000 * kMs;  // and the countdown before the first
constexpr qint64 kStepNs = 20 * kMs;

QByteArray encode(const QJsonObject &m)
{
    return QJsonDocument(m).toJson(QJsonDocument::Compact);
}

} // namespace

// Sums are added key by key, with a missing entry starting at 0, so the result is the same in
// whatever order the threads are merged.
void LearnerFigures::add(const LearnerFigures &other)
{
    relayMs.insert(relayMs.end(), other.relayMs.begin(), other.relayMs.end());
    connectMs.insert(connectMs.end(), other.connectMs.begin(), other.connectMs.end());
    greetMs.insert(greetMs.end(), other.greetMs.begin(), other.greetMs.end());
    for (const auto &[token, keys] : other.told)
        for (const auto &[key, sum] : keys)
            told[token][key] += sum;
    for (const auto &[token, keys] : other.expected)
        for (const auto &[key, sum] : keys)
            expected[token][key] += sum;
    racesStarted += other.racesStarted;
    racesFinished += other.racesFinished;
    roomsUnfinished += other.roomsUnfinished;
    reconnections += other.reconnections;
    for (const auto &[code, n] : other.errors)
        errors[code] += n;
}

// Takes the values by copy because sorting reorders them. With ten values, q = 0.5 gives rank 5
// and so index 4, q = 0.99 gives rank 10 and index 9, and q = 0 falls back to the smallest.
double percentile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(q * double(values.size())));
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

// Six learners in one private room.
class LearnerRoom {
public:
    // Plan, random generator, figures and flag are held by reference and must outlive the room.
    // The callbacks capture this and a learner's address, so a room must not be moved once built.
    LearnerRoom(int index, const LearnerPlan &plan, std::mt19937 &random, LearnerFigures &figures,
                const std::atomic<bool> &racing)
        : m_plan(plan)
        , m_random(random)
        , m_figures(figures)
        , m_racing(racing)
    {
        for (int i = 0; i < kSeats; ++i) {
            const int learner = index * kSeats + i;
            Learner &l = m_learners[std::size_t(i)];
            l.index = i;
            l.token = QStringLiteral("load-%1-%2").arg(plan.seed).arg(learner);
            // With the default plan, learner 95 gets 2 + 95 / 40 = 4 and so connects from
            // 127.0.0.4. Numbering runs on across rooms, so an address can be shared by learners
            // of different rooms.
            l.source = QHostAddress(quint32((127u << 24) + quint32(plan.firstSource + learner / plan.perSource)));
            l.port = std::size_t(i) % plan.ports.size();
            l.socket.onOpen = [this, &l] { opened(l); };
            l.socket.onText = [this, &l](const QByteArray &text) { heard(l, QJsonDocument::fromJson(text).object()); };
            l.socket.onClosed = [this, &l] { lost(l); };
        }
    }

    void start()
    {
        for (Learner &l : m_learners)
            l.socket.open(l.source, m_plan.ports[l.port]);
    }

    void step(qint64 now)
    {
        for (Learner &l : m_learners) {
            if (l.reconnectAt > 0 && now >= l.reconnectAt) {
                // Due times are cleared before acting on them, so that a later tick does not
                // repeat the connection or greeting.
                l.reconnectAt = 0;
                l.socket.open(l.source, m_plan.ports[l.port]);
            }
            if (l.rejoinAt > 0 && now >= l.rejoinAt) {
                l.rejoinAt = 0;
                greet(l);
            }
            if (!l.racing || !l.socket.isOpen() || l.progress >= m_plan.stations || now < l.nextMove)
                continue;
            // Never sooner than the server counts the station: a claim ahead of it waits there.
            if (now < l.raceAt + kLeadInNs + qint64(l.progress + 1) * kStationNs + 50 * kMs)
                continue;
            ++l.progress;
            if (chance(0.2))
                l.socket.send(encode({{"t", "mistake"}, {"cross", false}}));
            // Noted before sending, and with the tick's time, so that a relay is measured from
            // here in the others' heard().
            m_sentAt[std::size_t(l.index)][std::size_t(l.progress)] = now;
            l.socket.send(encode({{"t", "advance"},
                                  {"progress", l.progress},
                                  {"finished", l.progress == m_plan.stations},
                                  {"mistakes", 0},
                                  {"crosses", 0}}));
            l.nextMove = now + uniform(1000, 2000) * kMs;
        }
        if (m_nextRaceAt > 0 && now >= m_nextRaceAt && m_racing.load()) {
            // Without a known, connected host the due time stays set, and later steps try again.
            if (Learner *host = hostLearner(); host && host->socket.isOpen()) {
                m_nextRaceAt = 0;
                host->socket.send(encode(
                    {{"t", "newRace"},
                     {"definition", test::appRaceJson(m_plan.stations, QStringLiteral("load-%1").arg(++m_races).toStdString())}}));
            }
        }
    }

    // Ids are never cleared, so a room that has sat once keeps counting as seated while its
    // learners reconnect.
    bool seated() const
    {
        return std::all_of(m_learners.begin(), m_learners.end(), [](const Learner &l) { return !l.id.isEmpty(); });
    }
    // Every race started has its results.
    bool idle() const { return m_resultsOf == m_raceOf; }

    void close()
    {
        // Must come before the aborts and read the state as the run left it, so an open race is
        // counted as unfinished.
        if (!idle())
            ++m_figures.roomsUnfinished;
        // Set before aborting, so that a close reported from here on counts as no reconnection and
        // schedules none.
        m_closing = true;
        for (Learner &l : m_learners)
            l.socket.abort();
    }

private:
    struct Learner {
        LoadSocket socket;
        int index = 0;
        QString token;
        // Given by the server in "room"; empty until the first one arrives.
        QString id;
        QHostAddress source;
        std::size_t port = 0;
        bool firstOpen = true;
        bool racing = false;
        int progress = 0;
        // When this learner heard of the race on the local clock, not the server's startedAt; 0
        // until the first race.
        qint64 raceAt = 0;
        qint64 nextMove = 0;
        qint64 greetedAt = 0;
        qint64 reconnectAt = 0;
        qint64 rejoinAt = 0;
    };

    void opened(Learner &l)
    {
        // Only the first handshake is measured, so reconnections after a killed instance do not
        // mix into the connection figures.
        if (l.firstOpen)
            m_figures.connectMs.push_back(double(l.socket.handshakeNs()) / double(kMs));
        l.firstOpen = false;
        // Until a code exists only learner 0 greets, or several rooms would be created. The others
        // wait and are greeted for when the first "room" arrives.
        if (l.index == 0 || !m_code.isEmpty())
            greet(l);
    }

    void greet(Learner &l)
    {
        l.greetedAt = nowNs();
        if (m_code.isEmpty())
            l.socket.send(encode({{"t", "create"}, {"token", l.token}, {"lang", "de"}, {"level", "A1"}}));
        else
            l.socket.send(encode({{"t", "join"}, {"token", l.token}, {"code", m_code}}));
    }

    void lost(Learner &l)
    {
        if (m_closing)
            return;
        l.racing = false;
        ++m_figures.reconnections;
        // With three ports, a learner dropped from port index 1 tries 2, then 0; with a single
        // port it returns to the same one.
        l.port = (l.port + 1) % m_plan.ports.size();
        l.reconnectAt = nowNs() + uniform(100, 500) * kMs;
    }

    void heard(Learner &l, const QJsonObject &m)
    {
        const qint64 now = nowNs();
        const QString t = m.value("t").toString();
        if (t == "advance") {
            const QString id = m.value("id").toString();
            const auto sender = m_ids.find(id);
            const int progress = m.value("progress").toInt();
            // The sender's own echo is skipped, and the bounds keep the message's progress inside
            // the table of sending times.
            if (id != l.id && sender != m_ids.end() && progress >= 0 && progress <= m_plan.stations) {
                const qint64 sent = m_sentAt[std::size_t(sender->second)][std::size_t(progress)];
                if (sent > 0)
                    m_figures.relayMs.push_back(double(now - sent) / double(kMs));
            }
        } else if (t == "room") {
            if (l.greetedAt > 0)
                m_figures.greetMs.push_back(double(now - l.greetedAt) / double(kMs));
            // Cleared so that a "room" that answers no greeting adds no sample.
            l.greetedAt = 0;
            const bool first = m_code.isEmpty();
            m_code = m.value("code").toString();
            l.id = m.value("you").toString();
            m_ids[l.id] = l.index;
            m_hostId = m.value("host").toString(m_hostId);
            // Learners who connected before the code was known are greeted for now; those who open
            // later do it in opened().
            if (first)
                for (Learner &other : m_learners)
                    if (&other != &l && other.socket.isOpen())
                        greet(other);
            const QString state = m.value("state").toString();
            if (state == "running") {
                noteRace(qint64(m.value("startedAt").toDouble()));
                // A learner who came back mid-race takes up the progress the server holds for it,
                // unless it has finished or left. An earlier raceAt is kept, so returning does not
                // start the countdown anew.
                for (const QJsonValue &p : m.value("players").toArray())
                    if (p.toObject().value("id").toString() == l.id && !p.toObject().value("finished").toBool()
                        && !p.toObject().value("left").toBool()) {
                        l.racing = true;
                        l.progress = p.toObject().value("progress").toInt();
                        l.raceAt = std::min(l.raceAt > 0 ? l.raceAt : now, now);
                    }
            } else if (state == "finished") {
                // The results went by unheard: the race counts as finished, but without a list of
                // players no expected points are added.
                results(QJsonArray{}, false);
            }
            // Only the first full seating schedules a race here; later ones are scheduled by
            // results().
            if (!m_started && seated()) {
                m_started = true;
                m_nextRaceAt = now;
            }
        } else if (t == "race") {
            noteRace(qint64(m.value("startedAt").toDouble()));
            // Each learner clears its own row, so that times from the previous race are not
            // matched with this one's progress.
            std::fill(m_sentAt[std::size_t(l.index)].begin(), m_sentAt[std::size_t(l.index)].end(), 0);
            l.racing = true;
            l.progress = 0;
            l.raceAt = now;
            l.nextMove = now + uniform(1000, 2000) * kMs;
        } else if (t == "results") {
            l.racing = false;
            results(m.value("players").toArray(), true);
        } else if (t == "points") {
            // Kept apart from the expected points, which are worked out from the results, so the
            // two can be compared after the run.
            m_figures.told[l.token][m.value("level").toString()] += qint64(m.value("delta").toDouble());
        } else if (t == "host") {
            m_hostId = m.value("id").toString();
        } else if (t == "error") {
            const QString code = m.value("msg").toString();
            ++m_figures.errors[code];
            if (code == "unavailable" || code == "slow_down" || code == "not_found")
                l.rejoinAt = now + 500 * kMs; // an instance taking the room over may not know it yet
        }
    }

    void noteRace(qint64 startedAt)
    {
        // Up to six learners hear of the same race, and some again after reconnecting; the
        // unchanged start time makes it count once.
        if (startedAt == m_raceStartedAt)
            return;
        m_raceStartedAt = startedAt;
        ++m_raceOf;
        ++m_figures.racesStarted;
    }

    // The results of the current race, once: the points every finisher has by the rule.
    void results(const QJsonArray &players, bool known)
    {
        // The first learner to report settles the race; the same results heard by the others are
        // ignored, or the points would be added up to six times.
        if (m_resultsOf == m_raceOf)
            return;
        m_resultsOf = m_raceOf;
        ++m_figures.racesFinished;
        if (m_racing.load())
            m_nextRaceAt = nowNs() + uniform(1000, 2000) * kMs;
        if (!known)
            return;
        const int field = int(players.size());
        for (const QJsonValue &v : players) {
            const QJsonObject p = v.toObject();
            const auto who = m_ids.find(p.value("id").toString());
            // Only finishers score, and a race with a single player awards nothing.
            if (who == m_ids.end() || !p.value("finished").toBool() || field < 2)
                continue;
            // In a field of six, first place earns 10 * (6 - 1 + 1) = 60 and sixth earns 10. The
            // key "A1" matches the level the room was created with.
            m_figures.expected[m_learners[std::size_t(who->second)].token]["A1"]
                += 10 * (field - p.value("place").toInt() + 1);
        }
    }

    Learner *hostLearner()
    {
        const auto it = m_ids.find(m_hostId);
        return it == m_ids.end() ? nullptr : &m_learners[std::size_t(it->second)];
    }

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    qint64 uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }

    const LearnerPlan &m_plan;
    std::mt19937 &m_random;
    LearnerFigures &m_figures;
    const std::atomic<bool> &m_racing;
    std::array<Learner, kSeats> m_learners;
    // Sending times by learner and progress, 0 for none. The second index reaches 100, so a plan
    // may have at most 100 stations.
    std::array<std::array<qint64, 101>, kSeats> m_sentAt{};
    std::map<QString, int> m_ids;
    QString m_code;
    QString m_hostId;
    bool m_started = false;
    bool m_closing = false;
    qint64 m_nextRaceAt = 0;
    int m_races = 0;
    qint64 m_raceStartedAt = -1;
    int m_raceOf = 0;
    // Number of the last race with results; equal to m_raceOf when none is open, as before the
    // first race.
    int m_resultsOf = 0;
};

LearnerThread::LearnerThread(const LearnerPlan &plan, int firstRoom, int roomCount)
    : m_plan(plan)
    , m_firstRoom(firstRoom)
    , m_roomCount(roomCount)
{
}

LearnerThread::~LearnerThread()
{
    finish();
}

void LearnerThread::finish()
{
    m_finishing.store(true);
    wait();
}

void LearnerThread::run()
{
    // The first room's number goes into the seed, so threads of one plan draw different sequences,
    // while the same plan seeds them alike in each run.
    std::mt19937 random(m_plan.seed * 7919 + quint32(m_firstRoom));
    std::vector<std::unique_ptr<LearnerRoom>> rooms;
    for (int i = 0; i < m_roomCount; ++i)
        rooms.push_back(std::make_unique<LearnerRoom>(m_firstRoom + i, m_plan, random, m_figures, m_racing));
    // The learners arrive over the first seconds, as after a restart of the server, not within
    // one millisecond: a handshake then measures the server, not this thread opening the rest.
    const qint64 begin = nowNs();
    std::size_t started = 0;
    QTimer stepper;
    QObject::connect(&stepper, &QTimer::timeout, [&] {
        const qint64 now = nowNs();
        // With 42 rooms and 2,000 ms, room 21 starts after 21 * 2000 / 42 = 1,000 ms. The loop
        // catches up when a tick comes late, and the size check also guards the division when
        // there are no rooms.
        while (started < rooms.size() && now - begin >= qint64(started) * m_plan.arrivalMs * kMs / qint64(rooms.size()))
            rooms[started++]->start();
        int seated = 0, idle = 0;
        for (auto &room : rooms) {
            room->step(now);
            seated += room->seated() ? 1 : 0;
            idle += room->idle() ? 1 : 0;
        }
        m_seated.store(seated);
        m_idle.store(idle);
        if (m_finishing.load()) {
            for (auto &room : rooms)
                room->close();
            quit();
        }
    });
    stepper.start(int(kStepNs / kMs));
    exec();
    // Destroys the rooms on this thread, while the generator they refer to still exists.
    rooms.clear();
}

} // namespace quendal::bench
