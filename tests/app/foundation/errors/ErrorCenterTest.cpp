/*
 * Tests the error centre, which keeps at most one open error per area beside a bounded history,
 * and writes reports and retries to the log. Reports made on the centre's thread act at once;
 * posts from a worker wait in the event queue until processPosted() runs. Most tests build their
 * own centre, while those for static posts and QML use the shared one and so allow for state left
 * by others. Attached fake services supply the status lines and the package retry.
 */
#include <thread>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include "FakeServices.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using Kind = AppErrorKind;
using quendal::testing::FakeServices;
using quendal::testing::TempAppEnvironment;

namespace {


// The defaults give an error without debug text that is not quiet. A quiet one is logged at level
// W, the others at E.
AppError error(ErrorArea area, Kind kind, std::optional<QString> debug = std::nullopt, bool quiet = false)
{
    return AppError(area, std::move(kind), std::move(debug), quiet);
}

// Lets queued calls to the centre run.
void processPosted()
{
    // Delivers only events queued for the calling thread's objects, so call it on the centre's
    // thread, and after joining the worker so that its posts are already queued.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

TEST(ErrorCenter, ReportOpensOneErrorPerAreaAndLogsIt)
{
    TempAppEnvironment env;
    ErrorCenter center;
    QSignalSpy changed(&center, &ErrorCenter::openChanged);

    // `words` and `saving` share the storage area, so the second replaces the first as the open
    // error while the history keeps both.
    const AppError words = error(ErrorArea::storage, Kind::storeUnreadable("words"), "decoding «x»");
    const AppError saving = error(ErrorArea::storage, Kind::saveFailed("words"));
    const AppError offline = error(ErrorArea::package, Kind::offline(), std::nullopt, true);
    center.report(words);
    center.report(saving);
    center.report(offline);

    // Replacing an open error with a different one is announced too: three reports give three
    // signals but only two open areas.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(center.open().size(), 2u);
    EXPECT_EQ(center.openError(ErrorArea::storage), saving);
    EXPECT_EQ(center.openError(ErrorArea::package), offline);
    EXPECT_FALSE(center.openError(ErrorArea::race).has_value());
    ASSERT_EQ(center.history().size(), 3u);
    EXPECT_EQ(center.history()[0], words);
    EXPECT_EQ(center.history()[2], offline);
    // Package comes first though storage was reported first, so the list does not follow the order
    // of reports.
    EXPECT_EQ(center.openAreas(), QStringList({"package", "storage"}));
    EXPECT_EQ(center.openErrors().value("storage").value<AppError>(), saving);
    EXPECT_EQ(center.openErrorFor("package").value<AppError>(), offline);
    EXPECT_FALSE(center.openErrorFor("race").isValid());

    // The storage area is logged under the tag `store`. Debug text follows a dash when there is
    // some, and the quiet offline error gets W.
    EXPECT_EQ(env.logLines(), QStringList({"E store: storeUnreadable(file: \"words\") \u2013 decoding «x»",
                                          "E store: saveFailed(file: \"words\")", "W package: offline"}));

    // The same error again leaves the open errors as they are: nothing to announce.
    center.report(saving);
    EXPECT_EQ(changed.count(), 3);
    // The history records the repeat even though the open errors did not change.
    EXPECT_EQ(center.history().size(), 4u);
}

TEST(ErrorCenter, HistoryKeepsTheLastThirtyOldestFirst)
{
    TempAppEnvironment env;
    ErrorCenter center;
    std::vector<AppError> reported;
    // One more than the history holds, each with its own status from 500 to 530, so the dropped
    // entry can be told from the rest.
    for (int i = 0; i < 31; ++i) {
        reported.push_back(error(ErrorArea::race, Kind::serverStatus(500 + i)));
        center.report(reported.back());
    }
    ASSERT_EQ(center.history().size(), 30u);
    // Status 500 has been pushed out; the oldest one left is reported[1], with 501.
    EXPECT_EQ(center.history().front(), reported[1]);
    EXPECT_EQ(center.history().back(), reported[30]);
    // All 31 reports went to the same area, each replacing the one before, so only status 530 is
    // open.
    EXPECT_EQ(center.open().size(), 1u);
    EXPECT_EQ(center.openError(ErrorArea::race)->kind, Kind::serverStatus(530));
}

TEST(ErrorCenter, ClearAndRetry)
{
    TempAppEnvironment env;
    ErrorCenter center;
    QSignalSpy changed(&center, &ErrorCenter::openChanged);

    // Nothing open, no action: only the log line.
    center.retry(ErrorArea::microphone);
    center.clear(ErrorArea::microphone);
    EXPECT_EQ(changed.count(), 0);
    // The retry is logged even without an action to run, under the tag `mic`; clearing an area
    // with nothing open writes no line.
    EXPECT_EQ(env.logLines(), QStringList({"I mic: retry"}));

    int runs = 0;
    center.setRetry(ErrorArea::check, [&] { ++runs; });
    EXPECT_TRUE(center.hasRetry(ErrorArea::check));
    center.report(error(ErrorArea::check, Kind::checkFailed()));
    center.report(error(ErrorArea::voice, Kind::voiceFailed()));
    // The overloads taking a name do the same as those taking an ErrorArea. Retrying runs the
    // action once and closes that area's error, leaving the voice error open.
    center.retry("check");
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(center.openError(ErrorArea::check).has_value());
    EXPECT_TRUE(center.openError(ErrorArea::voice).has_value());
    center.clear("voice");
    // Names that match no area are ignored: no signal, no action run.
    center.clear("no such area");
    center.retry("no such area");
    EXPECT_TRUE(center.open().empty());
    // Two reports, the retry that closed the check error and the clearing of voice make 4.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(runs, 1);
    // Closing an error by retry or clear leaves its entry in the history.
    EXPECT_EQ(center.history().size(), 2u);

    // An empty function removes the action.
    center.setRetry(ErrorArea::check, {});
    EXPECT_FALSE(center.hasRetry(ErrorArea::check));
}

TEST(ErrorCenter, PostFromAnotherThreadLandsOnTheCentresThread)
{
    TempAppEnvironment env;
    ErrorCenter center;
    QThread *reportedOn = nullptr;
    // A direct connection runs the lambda on whichever thread emits the signal, so it records
    // where the report really happened. The default connection type would queue an emission from
    // the worker to the centre's thread and hide the mistake.
    QObject::connect(&center, &ErrorCenter::openChanged, &center, [&] { reportedOn = QThread::currentThread(); },
                     Qt::DirectConnection);
    QSignalSpy changed(&center, &ErrorCenter::openChanged);

    const AppError failed = error(ErrorArea::speech, Kind::transcriptionFailed());
    std::thread worker([&] { center.postHere(failed); });
    // After the join the post has surely been made, so an empty open() shows that it is waiting
    // and not that the worker was slow.
    worker.join();
    EXPECT_TRUE(center.open().empty()); // not before the centre's thread runs it

    processPosted();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(reportedOn, center.thread());
    EXPECT_EQ(center.openError(ErrorArea::speech), failed);
}

TEST(ErrorCenter, OnceKeyReportsOnlyTheFirstPost)
{
    TempAppEnvironment env;
    ErrorCenter center;
    const AppError first = error(ErrorArea::storage, Kind::storeUnreadable("words"));
    const AppError second = error(ErrorArea::storage, Kind::storeUnreadable("words"));
    // Three posts with two keys: the second `store.words` is dropped, while `save.words` gets
    // through even though it concerns the same area.
    std::thread worker([&] {
        center.postHere(first, "store.words");
        center.postHere(second, "store.words");
        center.postHere(error(ErrorArea::storage, Kind::saveFailed("words")), "save.words");
    });
    worker.join();
    processPosted();

    ASSERT_EQ(center.history().size(), 2u);
    EXPECT_EQ(center.history()[0], first);
    // The later save error has replaced the first one as the open storage error.
    EXPECT_EQ(center.openError(ErrorArea::storage)->kind, Kind::saveFailed("words"));
    EXPECT_TRUE(center.hasShownOnce("store.words"));
    EXPECT_EQ(env.logLines(), QStringList({"E store: storeUnreadable(file: \"words\")",
                                          "E store: saveFailed(file: \"words\")"}));

    // Without a key every post counts.
    center.postHere(second);
    // Both unkeyed posts are kept, although the key `store.words` was already used for this kind
    // of error: 2 + 2 = 4 entries.
    center.postHere(second);
    processPosted();
    EXPECT_EQ(center.history().size(), 4u);
}

// The shared centre outlives this test, so the test uses a key of its own and clears the area at
// the end.
TEST(ErrorCenter, StaticPostReportsToTheSharedCentre)
{
    TempAppEnvironment env;
    ErrorCenter &shared = ErrorCenter::shared();
    EXPECT_EQ(&shared, &ErrorCenter::shared());
    // Posts to the shared centre are delivered by the application's thread, which is the one
    // processPosted() runs on here.
    EXPECT_EQ(shared.thread(), QCoreApplication::instance()->thread());

    const AppError missing = error(ErrorArea::voice, Kind::sentenceAudioMissing("B2"), std::nullopt, true);
    std::thread worker([&] {
        ErrorCenter::post(missing, "voice.B2-static-post-test");
        ErrorCenter::post(missing, "voice.B2-static-post-test");
    });
    worker.join();
    processPosted();
    EXPECT_EQ(shared.openError(ErrorArea::voice), missing);
    // Counts this error instead of checking the history's size, because other tests may have
    // reported to the same centre.
    EXPECT_EQ(std::count(shared.history().begin(), shared.history().end(), missing), 1);
    shared.clear(ErrorArea::voice);
}

TEST(ErrorCenter, AttachLogsWhatItFoundAndSetsThreeStatusLines)
{
    TempAppEnvironment env;
    ErrorCenter center;
    // Added before attach(), so it stays ahead of the three lines that attaching sets.
    center.addStatusLine("speech", [] { return QString("ready"); });

    auto first = std::make_shared<FakeServices>(env.settings());
    first->modelStore->state = "needsDownload(bytes: 1200)";
    first->language = LearnLanguage::fa;
    first->microphone->answer = RecordPermission::undetermined;
    center.attach(first);
    // Attaching the same container again writes no second log line, which is why only two are
    // expected below.
    center.attach(first); // the same container: nothing happens

    // A different container replaces the first and is logged with `(rebuilt)`.
    auto second = std::make_shared<FakeServices>(env.settings());
    second->language = LearnLanguage::fa;
    center.attach(second);

    EXPECT_EQ(center.attached(), second);
    EXPECT_EQ(env.logLines(),
              QStringList({"I app: services: learn fa \u00B7 pack needsDownload(bytes: 1200) \u00B7 mic not asked",
                           "I app: services: learn fa \u00B7 pack ready \u00B7 mic not asked (rebuilt)"}));
    // Still one line each for package, sentence and race after two containers: lines are replaced
    // by name, not added again. The values are those of the second container.
    EXPECT_EQ(center.statusLines(),
              QStringList({"speech: ready",
                           "package: ready \u00B7 installed v3 \u00B7 remote v4 \u00B7 cpuOnly false \u00B7 lexicon "
                           "true \u00B7 voices 2",
                           "sentence: loaded A1 \u00B7 missing B1 \u00B7 unreadable - \u00B7 fallbacks 0",
                           "race: race.quendal.app \u00B7 health -"}));

    // The lines read the services of the moment.
    second->modelStore->manifest.reset();
    // Changed after attaching and without telling the centre; the text is built on each call to
    // statusLines(), so the next call shows it.
    second->modelStore->onCpuOnly = true;
    second->library->line = "loaded - \u00B7 missing - \u00B7 unreadable - \u00B7 fallbacks 3";
    const QStringList lines = center.statusLines();
    EXPECT_EQ(lines[1], "package: ready \u00B7 installed v3 \u00B7 remote - \u00B7 cpuOnly true \u00B7 lexicon true "
                        "\u00B7 voices 2");
    EXPECT_EQ(lines[2], "sentence: loaded - \u00B7 missing - \u00B7 unreadable - \u00B7 fallbacks 3");
}

// Neither the status lines nor the package retry may keep a service alive once its container has
// let go of it.
TEST(ErrorCenter, StatusLinesAndRetryHoldTheServicesWeakly)
{
    TempAppEnvironment env;
    ErrorCenter center;
    auto services = std::make_shared<FakeServices>(env.settings());
    center.attach(services);

    // Attaching alone installed this action; the test never calls setRetry().
    ASSERT_TRUE(center.hasRetry(ErrorArea::package));
    center.report(error(ErrorArea::package, Kind::offline()));
    center.retry(ErrorArea::package);
    // Fatal on a mismatch, since the next lines index the first recorded download.
    ASSERT_EQ(services->modelStore->downloads.size(), 1u);
    EXPECT_FALSE(services->modelStore->downloads[0].first);
    EXPECT_FALSE(services->modelStore->downloads[0].second.has_value());
    EXPECT_FALSE(center.openError(ErrorArea::package).has_value());

    std::weak_ptr<quendal::testing::FakeModelStore> store = services->modelStore;
    // The container itself stays attached and only drops its members, so any strong reference held
    // by the centre would keep the store from expiring.
    services->modelStore.reset();
    services->library.reset();
    EXPECT_TRUE(store.expired());
    // A service that is gone shows as a dash after its name.
    EXPECT_EQ(center.statusLines().mid(0, 2), QStringList({"package: -", "sentence: -"}));
    center.retry(ErrorArea::package); // the store is gone: nothing to start
    // The second retry is logged as well, even though it had no store left to call.
    EXPECT_EQ(env.logLines().count("I package: retry"), 2);
}

TEST(ErrorCenter, RaceLineShowsTheHostOfTheServerSetting)
{
    TempAppEnvironment env;
    ErrorCenter center;
    center.attach(std::make_shared<FakeServices>(env.settings()));
    // Each pair is a setting and the line it must give. Scheme and port are left out, outer spaces
    // are trimmed, a bare host needs no scheme, and an empty setting falls back to the default
    // host.
    const std::vector<std::pair<QString, QString>> cases = {
        {"ws://192.168.1.20:8080", "race: 192.168.1.20 \u00B7 health -"},
        {"  race.example.org  ", "race: race.example.org \u00B7 health -"},
        {"", "race: race.quendal.app \u00B7 health -"},
        // No address: the raw text stands.
        {"bad host", "race: bad host \u00B7 health -"},
    };
    for (const auto &[setting, line] : cases) {
        // Written after attaching, so the line has to read the setting anew each time. The race
        // line is the last of the three that attach() sets.
        env.settings().setValue("raceServer", setting);
        EXPECT_EQ(center.statusLines().last(), line);
    }
}

TEST(ErrorCenter, AddStatusLineReplacesByNameAndMovesItLast)
{
    ErrorCenter center;
    center.addStatusLine("a", [] { return QString("1"); });
    center.addStatusLine("b", [] { return QString("2"); });
    // Reusing the name `a` drops its old entry and appends the new one, so the order changes from
    // a, b to b, a.
    center.addStatusLine("a", [] { return QString("3"); });
    EXPECT_EQ(center.statusLines(), QStringList({"b: 2", "a: 3"}));
}

TEST(ErrorCenter, QmlSeesTheSharedCentreAndItsOpenErrors)
{
    TempAppEnvironment env;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // `open` is undefined while the translate area has no error, hence the empty fallbacks for
    // kind and title.
    component.setData(R"(
        import QtQuick
        import Quendal
        Item {
            property var open: ErrorCenter.openErrors.translate
            property string kind: open ? open.kind : ""
            property string title: open ? open.title : ""
            property int count: ErrorCenter.openAreas.length
            function dismiss() { ErrorCenter.clear("translate") }
        }
    )", QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();

    ErrorCenter &shared = ErrorCenter::shared();
    // Other tests may have left errors open in the shared centre, so the count is checked against
    // this starting value.
    const int before = int(shared.open().size());
    shared.report(error(ErrorArea::translate, Kind::translateFailed(), "http 500"));
    // No events are processed between the report and this check: the change signal updates the
    // bindings during report() itself.
    EXPECT_EQ(object->property("kind").toString(), "translateFailed");
    EXPECT_EQ(object->property("title").toString(), "Translation did not work");
    EXPECT_EQ(object->property("count").toInt(), before + 1);

    QMetaObject::invokeMethod(object.get(), "dismiss");
    // The clear() called from QML acts on the same centre that C++ sees, and the bindings fall
    // back to their empty values.
    EXPECT_FALSE(shared.openError(ErrorArea::translate).has_value());
    EXPECT_EQ(object->property("kind").toString(), "");
    object.reset();
    EXPECT_EQ(&shared, &ErrorCenter::shared()); // the engine does not own it
}
