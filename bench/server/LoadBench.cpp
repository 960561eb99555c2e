// The race server's goals under load, against the real program on loopback: 1,000 learners
// racing in private rooms of six, with the points in SQLite on this machine's disk, alone and
// with attackers beside them (each kind from an address of its own), and 1,000 learners on three
// instances sharing a Redis, one instance killed mid-race. Figures: the relay latency of an
// "advance" to the five others, the WebSocket handshake, the server's peak memory (VmHWM), and
// whether the points ledger holds exactly what the results award.
#include <sys/resource.h>
#include <sys/vfs.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "bench/server/Attackers.h"
#include "bench/server/Learners.h"
#include "bench/server/LoadSocket.h"
#include "server/Redis.h"
#include "tests/support/RaceServerProcess.h"
#include "tests/support/RedisServerProcess.h"

namespace {

using namespace quendal::bench;
using quendal::testing::RaceServerProcess;
using quendal::testing::RedisServerProcess;

constexpr int kRooms = 167; // 1,002 learners
constexpr int kAttackKinds = 6;
constexpr int kLearnerThreads = 4;
constexpr int kRacingSeconds = 30;
constexpr long kTmpfsMagic = 0x01021994;

// Runs the event loop for ms (the server programs' output is read meanwhile).
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits (running the event loop) until done or the seconds passed.
bool waitUntil(const std::function<bool()> &done, int seconds, const std::function<void()> &meanwhile = {})
{
    for (int i = 0; i < seconds * 10; ++i) {
        if (done())
            return true;
        if (meanwhile)
            meanwhile();
        pause(100);
    }
    return done();
}

// A kibibyte figure of /proc/<pid>/status ("VmRSS", "VmHWM"), in MiB.
double statusMiB(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The thousands of sockets need descriptors: the soft limit goes up to the hard one.
void raiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Where the points database goes: the build folder, on this machine's disk. Empty (and the
// reason in why) when that is a memory file system.
QString diskFolder(QString &why)
{
    const QString folder = QCoreApplication::applicationDirPath();
    struct statfs fs {};
    if (statfs(QFile::encodeName(folder).constData(), &fs) != 0 || long(fs.f_type) == kTmpfsMagic) {
        why = QStringLiteral("%1 is not on a disk").arg(folder);
        return {};
    }
    return folder;
}

// The learners of a run on their threads.
struct Learners {
    explicit Learners(const LearnerPlan &plan)
    {
        const int per = (plan.rooms + kLearnerThreads - 1) / kLearnerThreads;
        for (int first = 0; first < plan.rooms; first += per) {
            threads.push_back(std::make_unique<LearnerThread>(plan, first, std::min(per, plan.rooms - first)));
            threads.back()->start();
        }
    }
    int seated() const
    {
        int n = 0;
        for (const auto &t : threads)
            n += t->seated();
        return n;
    }
    int idle() const
    {
        int n = 0;
        for (const auto &t : threads)
            n += t->idle();
        return n;
    }
    LearnerFigures finish()
    {
        LearnerFigures all;
        for (auto &t : threads) {
            t->finish();
            all.add(t->figures());
        }
        return all;
    }
    void stopRacing()
    {
        for (auto &t : threads)
            t->stopRacing();
    }

    std::vector<std::unique_ptr<LearnerThread>> threads;
};

// Races for the seconds once every room sits, then lets the races running finish; meanwhile
// runs every 100 ms. False when the rooms never sat.
bool race(benchmark::State &state, Learners &learners, int rooms, int seconds,
          const std::function<void(qint64 elapsedMs)> &meanwhile)
{
    qint64 elapsed = 0;
    if (!waitUntil([&] { return learners.seated() == rooms; }, 60)) {
        state.SkipWithError(QStringLiteral("only %1 of %2 rooms sat").arg(learners.seated()).arg(rooms).toStdString().c_str());
        return false;
    }
    waitUntil([] { return false; }, seconds, [&] { meanwhile(elapsed += 100); });
    learners.stopRacing();
    waitUntil([&] { return learners.idle() == rooms; }, 60, [&] { meanwhile(elapsed += 100); });
    return true;
}

void report(benchmark::State &state, const LearnerFigures &f)
{
    state.counters["relay_p50_ms"] = percentile(f.relayMs, 0.50);
    state.counters["relay_p99_ms"] = percentile(f.relayMs, 0.99);
    state.counters["relay_max_ms"] = percentile(f.relayMs, 1.0);
    state.counters["connect_p50_ms"] = percentile(f.connectMs, 0.50);
    state.counters["connect_p99_ms"] = percentile(f.connectMs, 0.99);
    state.counters["greet_p99_ms"] = percentile(f.greetMs, 0.99);
    state.counters["races"] = f.racesFinished;
    std::printf("  handshakes: min %.0f, p10 %.0f, p50 %.0f, p90 %.0f, max %.0f ms\n", percentile(f.connectMs, 0),
                percentile(f.connectMs, 0.1), percentile(f.connectMs, 0.5), percentile(f.connectMs, 0.9),
                percentile(f.connectMs, 1));
    state.counters["unfinished"] = f.racesStarted - f.racesFinished + f.roomsUnfinished;
    std::printf("  %zu relays, %zu connections, %d races started, %d finished, %d reconnections\n", f.relayMs.size(),
                f.connectMs.size(), f.racesStarted, f.racesFinished, f.reconnections);
    for (const auto &[code, n] : f.errors)
        std::printf("  learners heard error %s %d times\n", qPrintable(code), n);
}

// Every total in the ledger is what the results award by the rule, and every learner was told
// all of its points (when everyone was there for every result) or no more than it has.
bool ledgerMatches(const LearnerFigures &f, const std::map<QString, std::map<QString, qint64>> &stored,
                   bool everyoneTold)
{
    bool exact = stored.size() == f.expected.size();
    for (const auto &[token, keys] : f.expected)
        exact = exact && stored.contains(token) && stored.at(token) == keys;
    for (const auto &[token, keys] : f.told)
        for (const auto &[key, sum] : keys)
            exact = exact && f.expected.contains(token) && f.expected.at(token).contains(key)
                    && (everyoneTold ? f.expected.at(token).at(key) == sum : f.expected.at(token).at(key) >= sum);
    qint64 total = 0;
    for (const auto &[token, keys] : stored)
        for (const auto &[key, sum] : keys)
            total += sum;
    std::printf("  ledger: %zu learners with points, %lld points, %s\n", stored.size(), static_cast<long long>(total),
                exact ? "exact" : "NOT EXACT");
    return exact;
}

std::map<QString, std::map<QString, qint64>> sqliteLedger(const QString &path)
{
    std::map<QString, std::map<QString, qint64>> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ledger"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT token, key, total FROM points"));
            while (query.next())
                if (query.value(2).toLongLong() != 0)
                    out[query.value(0).toString()][query.value(1).toString()] = query.value(2).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ledger"));
    return out;
}

// The folder of a points database on disk, with the descriptor limit raised and the server's
// info lines quiet; empty (and the benchmark skipped) where there is none.
QString quietDiskFolder(benchmark::State &state)
{
    raiseDescriptorLimit();
    QString why;
    const QString folder = diskFolder(why);
    if (folder.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return {};
    }
    qputenv("QT_LOGGING_RULES", "quendal.race.info=false");
    return folder;
}

// 1,002 learners on one instance, their points in SQLite on disk; state.range(0) chooses the
// attack beside them (0: none, 1-6: one kind, 7: all at once). A minute after the attacks stop
// (and their rooms closed) the server's memory is read again.
void BM_ThousandLearners(benchmark::State &state)
{
    const QString folder = quietDiskFolder(state);
    if (folder.isEmpty())
        return;
    for (auto _ : state) {
        RaceServerProcess server(folder);
        if (!server.start()) {
            state.SkipWithError("the race server did not start");
            return;
        }
        LearnerPlan plan;
        plan.ports = {server.port()};
        plan.rooms = kRooms;
        plan.seed = quint32(state.range(0)) + 1;
        Learners learners(plan);
        std::vector<std::unique_ptr<AttackThread>> attacks;
        double before = 0, peak = 0;
        const bool raced = race(state, learners, kRooms, kRacingSeconds, [&](qint64 elapsed) {
            if (elapsed == 100) {
                before = statusMiB(server.pid(), "VmRSS");
                const int chosen = int(state.range(0));
                for (int kind = 1; kind <= kAttackKinds; ++kind)
                    if (chosen == kind || chosen == kAttackKinds + 1)
                        attacks.push_back(std::make_unique<AttackThread>(
                            Attack(kind - 1), QHostAddress(QStringLiteral("127.%1.0.1").arg(kind)), server.port()));
            }
            peak = std::max(peak, statusMiB(server.pid(), "VmRSS"));
        });
        const double hwm = statusMiB(server.pid(), "VmHWM");
        for (auto &attack : attacks) {
            attack->finish();
            std::printf("  attack %s: %d accepted, %d closed", qPrintable(attackName(attack->kind())),
                        attack->accepted(), attack->closed());
            for (const auto &[code, n] : attack->answers())
                std::printf(", %s %d", qPrintable(code), n);
            std::printf("\n");
        }
        const LearnerFigures figures = learners.finish();
        double after = 0;
        if (!attacks.empty()) {
            pause(60'000);
            after = statusMiB(server.pid(), "VmRSS");
        }
        server.kill(); // a crash: what a learner was told must be on disk
        if (!raced)
            return;
        report(state, figures);
        state.counters["rss_before_mib"] = before;
        state.counters["rss_peak_mib"] = std::max(peak, hwm);
        state.counters["rss_after_mib"] = after;
        state.counters["ledger_exact"] = ledgerMatches(figures, sqliteLedger(server.database()), true) ? 1 : 0;
    }
}
BENCHMARK(BM_ThousandLearners)->ArgName("attack")->DenseRange(0, kAttackKinds + 1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The memory of rooms: attackers from state.range(0) addresses open rooms with the largest race
// the server takes and hang up, again and again, for 20 s; the server's memory before, at its
// peak and a minute after they stopped (when their rooms have closed).
void BM_RoomBurst(benchmark::State &state)
{
    const QString folder = quietDiskFolder(state);
    if (folder.isEmpty())
        return;
    for (auto _ : state) {
        RaceServerProcess server(folder);
        if (!server.start()) {
            state.SkipWithError("the race server did not start");
            return;
        }
        pause(500);
        const double before = statusMiB(server.pid(), "VmRSS");
        std::vector<std::unique_ptr<AttackThread>> attacks;
        for (int i = 0; i < state.range(0); ++i)
            attacks.push_back(std::make_unique<AttackThread>(
                Attack::Rooms, QHostAddress(QStringLiteral("127.9.%1.1").arg(i)), server.port()));
        double peak = before;
        waitUntil([] { return false; }, 20, [&] { peak = std::max(peak, statusMiB(server.pid(), "VmRSS")); });
        std::map<QString, int> answers;
        int accepted = 0;
        for (auto &attack : attacks) {
            attack->finish();
            accepted += attack->accepted();
            for (const auto &[code, n] : attack->answers())
                answers[code] += n;
        }
        std::printf("  %d connections accepted", accepted);
        for (const auto &[code, n] : answers)
            std::printf(", %s %d", qPrintable(code), n);
        std::printf("\n");
        pause(60'000);
        state.counters["rss_before_mib"] = before;
        state.counters["rss_peak_mib"] = std::max(peak, statusMiB(server.pid(), "VmHWM"));
        state.counters["rss_after_mib"] = statusMiB(server.pid(), "VmRSS");
        server.kill();
    }
}
BENCHMARK(BM_RoomBurst)->ArgName("addresses")->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// 1,002 learners on three instances sharing a Redis, each room's racers spread over all three;
// the first instance is killed (by its pid) a third of the way in. Every room must finish its
// race and the ledger hold exactly what the results award.
void BM_ThreeInstancesOneKilled(benchmark::State &state)
{
    raiseDescriptorLimit();
    if (!RedisServerProcess::isInstalled()) {
        state.SkipWithError("redis-server is not installed");
        return;
    }
    qputenv("QT_LOGGING_RULES", "quendal.race.info=false");
    for (auto _ : state) {
        RedisServerProcess redis;
        std::vector<std::unique_ptr<RaceServerProcess>> instances;
        LearnerPlan plan;
        if (!redis.start()) {
            state.SkipWithError("redis-server did not start");
            return;
        }
        for (int i = 0; i < 3; ++i) {
            instances.push_back(std::make_unique<RaceServerProcess>());
            if (!instances.back()->start({QStringLiteral("--redis"), redis.address()})) {
                state.SkipWithError("a race server did not start");
                return;
            }
            plan.ports.push_back(instances.back()->port());
        }
        plan.rooms = kRooms;
        plan.seed = 100;
        Learners learners(plan);
        double peak = 0;
        const bool raced = race(state, learners, kRooms, kRacingSeconds, [&](qint64 elapsed) {
            if (elapsed == kRacingSeconds * 1000 / 3) {
                std::printf("  instance on port %u killed\n", unsigned(instances[0]->port()));
                instances[0]->kill();
            }
            for (std::size_t i = 1; i < instances.size(); ++i)
                peak = std::max(peak, statusMiB(instances[i]->pid(), "VmRSS"));
        });
        const LearnerFigures figures = learners.finish();
        if (!raced)
            return;
        report(state, figures);
        state.counters["rss_peak_mib"] = peak;
        quendal::server::RedisLink link(QStringLiteral("127.0.0.1"), redis.port());
        std::map<QString, std::map<QString, qint64>> stored;
        bool awardsAddUp = true;
        for (const auto &key : link.command({"KEYS", "quendal:points:*"}).elements) {
            const QString token = QString::fromUtf8(key.string.mid(int(sizeof("quendal:points:")) - 1));
            const auto totals = link.command({"HGETALL", key.string});
            const auto awards = link.command({"HGETALL", "quendal:awards:" + token.toUtf8()});
            std::map<QString, qint64> sums;
            for (std::size_t i = 0; i + 1 < awards.elements.size(); i += 2)
                sums[QString::fromUtf8(awards.elements[i].string.split('|').first())]
                    += awards.elements[i + 1].string.toLongLong();
            for (std::size_t i = 0; i + 1 < totals.elements.size(); i += 2) {
                const QString statsKey = QString::fromUtf8(totals.elements[i].string);
                const qint64 total = totals.elements[i + 1].string.toLongLong();
                awardsAddUp = awardsAddUp && sums[statsKey] == total;
                if (total != 0)
                    stored[token][statsKey] = total;
            }
        }
        state.counters["ledger_exact"] = ledgerMatches(figures, stored, false) && awardsAddUp ? 1 : 0;
    }
}
BENCHMARK(BM_ThreeInstancesOneKilled)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
