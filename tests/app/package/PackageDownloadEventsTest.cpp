/*
 * Checks how download events are turned into state. Each event goes through handle(), which
 * updates the plan and then reports progress, the plan's end or a failure through one of three
 * step functions. While a silent download is running, failures go to its own retry count instead
 * of the visible failure. No transfer takes place: the tests begin a plan by hand and feed in
 * events, and without a manifest the events have no effect.
 */
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/foundation/time/VirtualTime.h"
#include "app/package/DownloadPlan.h"
#include "app/package/ModelDownloader.h"
#include "app/package/NetworkMonitor.h"
#include "app/package/PackageDownloadEvents.h"
#include "app/package/PackageFolder.h"
#include "app/package/PackageTransfers.h"
#include "app/package/PackageVideos.h"
#include "app/package/SilentDownload.h"
#include "support/FakeNetworkPathSource.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;

namespace {

using Reason = DownloadEvent::Reason;

// Only the path and size differ between entries. The address and digest merely fill the fields, as
// nothing is fetched or verified in these tests.
PackageManifest::File eventEntry(const QString &path, qint64 bytes)
{
    PackageManifest::File f;
    f.path = path;
    f.url = QStringLiteral("https://host.example/") + path;
    f.sha256 = QStringLiteral("ab");
    f.bytes = bytes;
    return f;
}

class PackageDownloadEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.isValid());
        // The optional is empty until here, so it needs a value before its file list can be
        // assigned.
        manifest = PackageManifest{};
        manifest->files = {a, b};
    }

    static ModelDownloader::Options downloaderOptions(const QString &folder)
    {
        ModelDownloader::Options options;
        options.stateFolder = folder;
        return options;
    }

    // The counters and the list record what the handler reports, so a test can also check that
    // nothing was reported.
    PackageDownloadEvents::Steps recordingSteps()
    {
        PackageDownloadEvents::Steps steps;
        steps.progressed = [this] { ++progressed; };
        steps.planEnded = [this] { ++ended; };
        steps.failed = [this](const PackageProblem &problem) { failures.push_back(problem); };
        return steps;
    }

    quendal::testing::TempAppEnvironment env;
    const PackageManifest::File a = eventEntry(QStringLiteral("a.bin"), 4);
    const PackageManifest::File b = eventEntry(QStringLiteral("b.bin"), 6);
    // The handler sees later changes to this optional, which lets a test take the manifest away
    // after everything has been built.
    std::optional<PackageManifest> manifest;
    PackageFolder folder{env.path("Models")};
    std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>();
    ModelDownloader downloader{downloaderOptions(env.path("Downloads"))};
    NetworkMonitor network{std::make_unique<quendal::testing::FakeNetworkPathSource>()};
    PackageTransfers transfers{downloader, network, folder.root(), [](const QString &) {}};
    DownloadPlan plan{[] {}};
    SilentDownload silent{time, [](const PackageManifest::File &) {}, [] {}};
    PackageVideos videos{folder, manifest, transfers, [] {}};
    int progressed = 0;
    int ended = 0;
    std::vector<PackageProblem> failures;
    // Has to stay the last member: it is built from the manifest, transfers, plan, silent download
    // and videos above, and must be destroyed before them.
    PackageDownloadEvents events{manifest, transfers, plan, silent, videos, recordingSteps()};
};

TEST_F(PackageDownloadEventsTest, EachFailureReasonShowsItsProblem)
{
    struct Case {
        Reason reason;
        PackageProblem problem;
    };
    // A server failure keeps its status number. A lost connection and an unnamed reason both show
    // as interrupted.
    const std::vector<Case> cases{
        {Reason::server(404), PackageProblem::server(404)},
        {Reason::damaged(), PackageProblem::damaged()},
        {Reason::noSpace(), PackageProblem::noSpace()},
        {Reason::connection(), PackageProblem::interrupted()},
        {Reason::other(), PackageProblem::interrupted()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PackageDownloadEvents::problemFor(c.reason), c.problem) << c.problem.text().toStdString();
}

TEST_F(PackageDownloadEventsTest, AVisibleDownloadHearsItsProgressItsFailuresAndItsEnd)
{
    // The plan now waits for both files, and the events below are judged against this pending set.
    plan.begin({a, b});
    events.handle(DownloadEvent::progress(a.path, 2));
    EXPECT_EQ(progressed, 1);
    EXPECT_EQ(plan.received().at(a.path), 2);
    events.handle(DownloadEvent::finished(a.path));
    // One finished file out of two counts as progress, because b.bin is still pending and the plan
    // has not ended.
    EXPECT_EQ(progressed, 2);
    EXPECT_EQ(ended, 0);

    // A path the plan does not wait for changes nothing.
    events.handle(DownloadEvent::failed(QStringLiteral("other.bin"), QStringLiteral("x"), false, Reason::damaged()));
    EXPECT_TRUE(failures.empty());

    events.handle(DownloadEvent::failed(b.path, QStringLiteral("server status 503"), true, Reason::server(503)));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front(), PackageProblem::server(503));
    EXPECT_TRUE(plan.pending().contains(b.path)) << "a failed file stays pending for the retry";

    // A finish after a failure is still accepted, since the path stayed pending. It empties the
    // plan, so the end is reported and the progress count stays at 2.
    events.handle(DownloadEvent::finished(b.path));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(progressed, 2) << "the plan's end is not also progress";
}

TEST_F(PackageDownloadEventsTest, ASilentDownloadGivesUpAfterItsRetriesWithoutFailingTheVisibleState)
{
    plan.begin({a, b});
    silent.setRunning(true);
    // The first kRetries failures are absorbed: the download keeps running and its plan stays
    // filled.
    for (int failure = 1; failure <= SilentDownload::kRetries; ++failure) {
        events.handle(DownloadEvent::failed(a.path, QStringLiteral("x"), false, Reason::connection()));
        EXPECT_TRUE(silent.running()) << failure;
        EXPECT_FALSE(plan.pending().empty()) << failure;
    }
    // This is failure number kRetries + 1, the first one that has no retry left.
    events.handle(DownloadEvent::failed(a.path, QStringLiteral("x"), false, Reason::connection()));
    EXPECT_FALSE(silent.running());
    EXPECT_EQ(silent.error(), PackageProblem::interrupted());
    // Giving up clears the plan and keeps the problem in the silent download. The visible failure
    // list stays empty and no end is reported, since nothing was completed.
    EXPECT_TRUE(plan.pending().empty());
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(ended, 0);
}

TEST_F(PackageDownloadEventsTest, WithoutAManifestEveryEventIsIgnored)
{
    plan.begin({a});
    // Done after the plan has begun, so the path is pending and only the lack of a manifest can
    // stop the events.
    manifest.reset();
    events.handle(DownloadEvent::progress(a.path, 2));
    events.handle(DownloadEvent::finished(a.path));
    events.handle(DownloadEvent::failed(a.path, QStringLiteral("x"), false, Reason::damaged()));
    // Both counters only ever rise from zero, so a sum of zero means that neither step was called.
    EXPECT_EQ(progressed + ended, 0);
    EXPECT_TRUE(failures.empty());
    // Even the finished event left the path pending.
    EXPECT_TRUE(plan.pending().contains(a.path));
}

} // namespace
