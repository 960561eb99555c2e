// The Play tab's decisions without a window: the league card at the points that change it, the
// flag and race settings, the online count from the health endpoint (a stand-in for its answers
// and time-out, and the race server program itself), and the deletion of the race points with
// its outcome in the error centre.
#include <QFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "QuendalPaths.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/RaceServerURL.h"
#include "app/play/PlayTabModel.h"
#include "app/race/client/RaceClient.h"
#include "app/race/client/RaceIdentity.h"
#include "app/race/client/RacePointsReset.h"
#include "app/race/StoredRaceIdentity.h"
#include "app/race/screens/RaceSettings.h"
#include "tests/app/play/HealthDouble.h"
#include "tests/app/play/PlayTabRig.h"
#ifdef QUENDAL_RACE_SERVER
#include "support/RaceServerProcess.h"
#endif

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

class PlayTabModelTest : public ::testing::Test, protected PlayTabRig {
protected:
    PlayTabModelTest()
    {
        model.setEnvironment(environment.get());
        model.setErrors(&errors);
        model.setRegion(&region);
        model.setResetPoints([this](const QString &server) {
            resetServers << server;
            auto promise = std::make_shared<QPromise<bool>>();
            promise->start();
            pendingReset = promise;
            return promise->future();
        });
    }
    void endReset(bool confirmed)
    {
        ASSERT_TRUE(pendingReset);
        pendingReset->addResult(confirmed);
        pendingReset->finish();
        pendingReset.reset();
        settle();
    }
    bool probed() { return QTest::qWaitFor([&] { return !model.probing(); }, 10'000); }
    void setServer(const QString &setting)
    {
        env.settings().setValue(QString::fromLatin1(RaceSettings::kServerKey), setting);
    }

    PlayTabModel model;
    QStringList resetServers;
    std::shared_ptr<QPromise<bool>> pendingReset;
};

} // namespace

TEST_F(PlayTabModelTest, TheLeagueCardShowsThePointsLeagueAndDistanceOfTheLearnersLevel)
{
    struct Case {
        std::int64_t points;
        const char *title;
        const char *points_line;
        const char *next;
    };
    const Case cases[] = {
        {0, "League Bronze \u00B7 A1", "0 race points", "200 to the next league"},
        {199, "League Bronze \u00B7 A1", "199 race points", "1 to the next league"},
        {200, "League Silver \u00B7 A1", "200 race points", "300 to the next league"},
        {1999, "League Platinum \u00B7 A1", "1999 race points", "1 to the next league"},
        {2000, "League Diamond \u00B7 A1", "2000 race points", "Top league reached"},
        {54321, "League Diamond \u00B7 A1", "54321 race points", "Top league reached"},
    };
    QSignalSpy changed(&model, &PlayTabModel::cardChanged);
    for (const Case &c : cases) {
        RaceIdentity(env.settings()).storeStats({{"A1", c.points}, {"B1", 7}});
        EXPECT_GE(changed.count(), 1) << "a stored award shows at once";
        changed.clear();
        EXPECT_EQ(model.leagueTitle().toStdString(), c.title) << c.points;
        EXPECT_EQ(model.pointsLine().toStdString(), c.points_line) << c.points;
        EXPECT_EQ(model.nextLeagueLine().toStdString(), c.next) << c.points;
    }
    EXPECT_NE(model.leagueColor(), QColor()) << "the top league has its colour";

    // The points of the level as stored: a B1 learner sees the B1 points.
    LearnerSettings(env.settings(), LearnLanguage::de).setLevel(QStringLiteral("B1"));
    EXPECT_EQ(model.leagueTitle().toStdString(), "League Bronze \u00B7 B1");
    EXPECT_EQ(model.pointsLine().toStdString(), "7 race points");
    EXPECT_EQ(model.nextLeagueLine().toStdString(), "193 to the next league");
}

TEST_F(PlayTabModelTest, TheFlagAndRaceSettingsAreWrittenAtOnce)
{
    const QString germany = QStringLiteral("\U0001F1E9\U0001F1EA");
    const QString globe = QStringLiteral("\U0001F30D");
    EXPECT_EQ(model.country(), QString());
    EXPECT_EQ(model.flag(), germany) << "no choice: the device region";
    EXPECT_EQ(model.countryLabels(), QStringList({QStringLiteral("Device region (") + germany + ")",
                                                  QStringLiteral("Neutral ") + globe}));
    EXPECT_EQ(model.countryValues(), QStringList({QString(), QStringLiteral("ZZ")}));

    model.setCountry(QStringLiteral("ZZ"));
    EXPECT_EQ(env.settings().string(QStringLiteral("raceCountry")), QStringLiteral("ZZ"));
    EXPECT_EQ(model.flag(), globe);
    // A code stored elsewhere matches neither choice and shows its own flag.
    env.settings().setValue(QStringLiteral("raceCountry"), QStringLiteral("FR"));
    EXPECT_EQ(model.flag(), QStringLiteral("\U0001F1EB\U0001F1F7"));
    EXPECT_EQ(model.countryValues().indexOf(model.country()), -1);

    // A device without a region: the globe for both.
    FakeDeviceRegion none{QString()};
    model.setRegion(&none);
    model.setCountry(QString());
    EXPECT_EQ(model.flag(), globe);
    EXPECT_EQ(model.countryLabels().first(), QStringLiteral("Device region (") + globe + ")");
    model.setRegion(&region);

    EXPECT_FALSE(model.hideReactions());
    model.setHideReactions(true);
    EXPECT_TRUE(env.settings().value(QStringLiteral("raceHideReactions")).toBool());
    EXPECT_TRUE(RaceSettings(env.settings(), LearnerSettings(env.settings(), LearnLanguage::de)).hideReactions());
    EXPECT_TRUE(model.hideReactions());
}

TEST_F(PlayTabModelTest, TheServerLineNamesTheHostOrTheRawSetting)
{
    EXPECT_EQ(model.serverLine(), QStringLiteral("Server: race.quendal.app"));
    setServer(QStringLiteral("ws://127.0.0.1:8080/rennen/ws"));
    EXPECT_EQ(model.serverLine(), QStringLiteral("Server: 127.0.0.1"));
    setServer(QStringLiteral("ws://race example.org"));
    EXPECT_EQ(model.serverLine(), QStringLiteral("Server: ws://race example.org"));
}

TEST_F(PlayTabModelTest, TheOnlineCountFollowsReadableAnswersOnly)
{
    HealthDouble health;
    setServer(health.setting());
    QSignalSpy probing(&model, &PlayTabModel::probingChanged);

    struct Step {
        QByteArray body;
        QByteArray status;
        int online;
        const char *badge;
    };
    const Step steps[] = {
        {R"({"online": 3})", "200 OK", 3, "3 online"},
        {R"([1, 2])", "200 OK", 3, "3 online"},                 // not an object: kept
        {"Service Unavailable", "503 Service Unavailable", 3, "3 online"}, // not JSON: kept
        {R"({"online": 2})", "503 Service Unavailable", 2, "2 online"},   // the status is not looked at
        {R"({"online": 0})", "200 OK", 0, ""},
        {R"({"online": 5})", "200 OK", 5, "5 online"},
        {R"({"online": "5"})", "200 OK", -1, ""},               // another type: no count
        {R"({"players": 5})", "200 OK", -1, ""},
    };
    model.appear();
    ASSERT_TRUE(probed());
    for (const Step &s : steps) {
        health.answer(s.body, s.status);
        model.loadOnline();
        EXPECT_TRUE(model.probing());
        ASSERT_TRUE(probed()) << s.body.constData();
        EXPECT_EQ(model.online(), s.online) << s.body.constData();
        EXPECT_EQ(model.onlineBadge().toStdString(), s.badge) << s.body.constData();
    }
    ASSERT_FALSE(health.requests.isEmpty());
    EXPECT_EQ(health.requests.last(), "GET /rennen/health HTTP/1.1");
    EXPECT_EQ(probing.count(), 2 * (int(std::size(steps)) + 1)) << "each probe starts and ends once";
}

TEST_F(PlayTabModelTest, AProbeEndsAfterEightSecondsAndWithThePageKeepingTheCount)
{
    HealthDouble health;
    setServer(health.setting());
    health.answer(R"({"online": 4})");
    model.loadOnline();
    ASSERT_TRUE(probed());
    ASSERT_EQ(model.online(), 4);

    // No answer: the probe gives up after 8 s and the count stays.
    health.hold = true;
    model.loadOnline();
    ASSERT_TRUE(QTest::qWaitFor([&] { return health.requests.size() == 2; }, 10'000));
    advance(7900ms);
    settle();
    EXPECT_TRUE(model.probing());
    advance(100ms);
    ASSERT_TRUE(probed());
    EXPECT_EQ(model.online(), 4);

    // The page goes away while a probe waits: the request is dropped, so a late answer finds
    // no one to apply it.
    model.loadOnline();
    ASSERT_TRUE(QTest::qWaitFor([&] { return health.requests.size() == 3; }, 10'000));
    health.answer(R"({"online": 9})");
    model.disappear();
    EXPECT_FALSE(model.probing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return health.heldDropped(); }, 10'000));
    health.answerHeld();
    settle();
    EXPECT_EQ(model.online(), 4);

    // A setting that makes no address: nothing is asked, nothing changes.
    setServer(QStringLiteral("ws://race example.org/ws"));
    model.appear();
    ASSERT_TRUE(probed());
    EXPECT_EQ(model.online(), 4);
    EXPECT_EQ(health.requests.size(), 3);
}

TEST_F(PlayTabModelTest, TheRefreshGestureLastsAsLongAsItsOwnProbe)
{
    HealthDouble health;
    setServer(health.setting());
    QSignalSpy refreshing(&model, &PlayTabModel::refreshingChanged);

    // The appearance's probe is no refresh: no spinner while it waits.
    health.hold = true;
    model.appear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return health.requests.size() == 1; }, 10'000));
    EXPECT_TRUE(model.probing());
    EXPECT_FALSE(model.refreshing());

    // A pull over it ends with its own answer, while the appearance's probe still waits.
    health.hold = false;
    health.answer(R"({"online": 6})");
    model.refresh();
    EXPECT_TRUE(model.refreshing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.refreshing(); }, 10'000));
    EXPECT_EQ(model.online(), 6);
    EXPECT_TRUE(model.probing());
    health.answerHeld();
    ASSERT_TRUE(probed());
    EXPECT_EQ(refreshing.count(), 2);

    // A pull whose answer never comes ends with the probe's time-out, and with the page.
    health.hold = true;
    model.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return health.requests.size() == 3; }, 10'000));
    advance(8000ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.refreshing(); }, 10'000));
    model.refresh();
    EXPECT_TRUE(model.refreshing());
    model.disappear();
    EXPECT_FALSE(model.refreshing());
    EXPECT_EQ(refreshing.count(), 6);
    EXPECT_EQ(model.online(), 6);
}

TEST_F(PlayTabModelTest, ADeletionReportsItsOutcomeToTheErrorCentreEvenAfterThePageWent)
{
    QSignalSpy resetting(&model, &PlayTabModel::resettingChanged);
    model.setConfirmReset(true);
    model.deletePoints();
    EXPECT_FALSE(model.confirmReset()) << "the dialog closes";
    EXPECT_TRUE(model.resetting());
    model.deletePoints();
    EXPECT_EQ(resetServers.size(), 1) << "one deletion at a time";
    EXPECT_EQ(resetServers.first(), QString::fromLatin1(kBuiltInRaceEndpoint));

    endReset(false);
    EXPECT_FALSE(model.resetting());
    EXPECT_EQ(resetting.count(), 2);
    const std::optional<AppError> open = errors.openError(ErrorArea::race);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->kind, AppErrorKind::raceResetFailed());
    EXPECT_FALSE(open->quiet);

    model.deletePoints();
    endReset(true);
    EXPECT_FALSE(errors.openError(ErrorArea::race)) << "a confirmed deletion clears the race error";

    // The deletion runs on when the page goes; its failure still reaches the centre.
    auto gone = std::make_unique<PlayTabModel>();
    gone->setErrors(&errors);
    gone->setResetPoints([this](const QString &) {
        auto promise = std::make_shared<QPromise<bool>>();
        promise->start();
        pendingReset = promise;
        return promise->future();
    });
    gone->deletePoints();
    gone.reset();
    endReset(false);
    EXPECT_TRUE(errors.openError(ErrorArea::race));

    // Without a centre nothing is reported, and the row is free again.
    errors.clear(ErrorArea::race);
    model.setErrors(nullptr);
    model.deletePoints();
    endReset(false);
    EXPECT_FALSE(errors.openError(ErrorArea::race));
    EXPECT_FALSE(model.resetting());
}

#ifdef QUENDAL_RACE_SERVER
TEST_F(PlayTabModelTest, TheRaceServerTellsThePlayersOnlineAndDeletesThePoints)
{
    RaceServerProcess server;
    ASSERT_TRUE(server.start());
    setServer(server.setting());
    model.appear();
    ASSERT_TRUE(probed());
    EXPECT_EQ(model.online(), 0);
    EXPECT_EQ(model.onlineBadge(), QString());

    // A host with a room is one player online.
    TimerScheduler scheduler;
    RaceClient host(scheduler, Clock::system(), makeWebRaceSocket, env.settings(), storedRaceIdentity(env.settings()));
    host.create(server.setting(), QStringLiteral("A1"), RaceMode::mixed, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.code().has_value(); }, 10'000));
    model.loadOnline();
    ASSERT_TRUE(probed());
    EXPECT_EQ(model.online(), 1);
    EXPECT_EQ(model.onlineBadge(), QStringLiteral("1 online"));
    host.close();

    // The server deletes the points: a new identity, no stored points, the race error cleared.
    RaceIdentity(env.settings()).storeStats({{"A1", 250}});
    const QString token = RaceIdentity(env.settings()).storedToken();
    errors.report(AppError(ErrorArea::race, AppErrorKind::raceResetFailed()));
    model.setResetPoints([&](const QString &setting) {
        return RacePointsReset::start(setting, env.settings(), scheduler, Clock::system(), makeWebRaceSocket);
    });
    model.deletePoints();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.resetting(); }, 15'000));
    EXPECT_FALSE(errors.openError(ErrorArea::race));
    EXPECT_EQ(model.points(), 0);
    EXPECT_EQ(model.leagueTitle().toStdString(), "League Bronze \u00B7 A1");
    EXPECT_NE(RaceIdentity(env.settings()).storedToken(), token);
}
#endif
