#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QStorageInfo>
#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "app/foundation/errors/ErrorMapping.h"
#include "app/foundation/time/Scheduler.h"
#include "app/foundation/time/VirtualTime.h"
#include "app/package/DownloadReply.h"
#include "app/package/FileDigest.h"
#include "app/package/ModelDownloader.h"
#include "app/package/PackageManifest.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using namespace std::chrono_literals;
using quendal::testing::PackageHost;
using Event = ModelDownloader::Event;
using Reason = Event::Reason;

namespace {

// Real files that run out of space once `limit` bytes were written in all.
class FullDisk final : public DownloadStorage {
public:
    explicit FullDisk(qint64 limit) : m_left(std::make_shared<qint64>(limit)) {}
    std::unique_ptr<Part> open(const QString &path, bool fresh) override
    {
        return std::make_unique<LimitedPart>(DownloadStorage::real()->open(path, fresh), m_left);
    }

private:
    class LimitedPart final : public Part {
    public:
        LimitedPart(std::unique_ptr<Part> inner, std::shared_ptr<qint64> left) : m_inner(std::move(inner)), m_left(std::move(left)) {}
        void append(const QByteArray &bytes) override
        {
            if (bytes.size() > *m_left)
                throw DomainError::posix(ENOSPC);
            *m_left -= bytes.size();
            m_inner->append(bytes);
        }

    private:
        std::unique_ptr<Part> m_inner;
        std::shared_ptr<qint64> m_left;
    };
    std::shared_ptr<qint64> m_left;
};

// Real files on a disk that reports `free` bytes available, counting the task-list writes.
class WatchedDisk final : public DownloadStorage {
public:
    explicit WatchedDisk(std::optional<qint64> free = std::nullopt) : m_free(free) {}
    std::unique_ptr<Part> open(const QString &path, bool fresh) override { return DownloadStorage::real()->open(path, fresh); }
    void replace(const QString &path, const QByteArray &bytes) override
    {
        DownloadStorage::replace(path, bytes);
        ++writes;
    }
    std::optional<qint64> availableBytes(const QString &folder) const override
    {
        return m_free ? m_free : DownloadStorage::availableBytes(folder);
    }
    std::atomic<int> writes = 0; // counted on the downloads' worker thread

private:
    std::optional<qint64> m_free;
};

class ModelDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.isValid() && host.isListening());
        QDir().mkpath(folder);
    }

    std::unique_ptr<ModelDownloader> make(std::shared_ptr<DownloadStorage> storage = nullptr,
                                          std::chrono::milliseconds requestTimeout = 5s)
    {
        ModelDownloader::Options options;
        options.stateFolder = folder;
        options.scheduler = scheduler;
        options.requestTimeout = requestTimeout;
        options.storage = std::move(storage);
        auto downloader = std::make_unique<ModelDownloader>(options);
        downloader->setHandler([this](const Event &e) { events.push_back(e); });
        return downloader;
    }

    // Serves `response` for the path and returns the request for it, listing `sha256` and `bytes`
    // (default: the body's).
    ModelDownloader::Request serve(const QString &path, PackageHost::Response response,
                                   std::optional<QString> sha256 = std::nullopt, std::optional<qint64> bytes = std::nullopt)
    {
        const QString digest = sha256.value_or(response.body.sha256());
        const qint64 size = bytes.value_or(response.body.size());
        host.serve("/files/" + path, std::move(response));
        return {TaskDescription{path, digest, folder}.text(), host.url("/files/" + path), size};
    }

    std::vector<Event> eventsFor(const QString &path, std::optional<Event::Kind> kind = std::nullopt) const
    {
        std::vector<Event> out;
        for (const Event &e : events)
            if (e.path == path && (!kind || e.kind == *kind))
                out.push_back(e);
        return out;
    }
    // The first failed or finished event of the path, waiting for it.
    std::optional<Event> outcome(const QString &path)
    {
        auto find = [&]() -> std::optional<Event> {
            for (const Event &e : events)
                if (e.path == path && e.kind != Event::Kind::progress)
                    return e;
            return std::nullopt;
        };
        quendal::testing::waitUntil([&] { return find().has_value(); }, 20000);
        return find();
    }

    QByteArray read(const QString &relative) const
    {
        QFile f(folder + "/" + relative);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString &relative) const { return QFileInfo::exists(folder + "/" + relative); }
    QStringList partials() const { return QDir(folder + "/.downloads").entryList(QDir::Files); }

    quendal::testing::TempAppEnvironment env;
    PackageHost host;
    QString folder = env.path("Models");
    std::shared_ptr<Scheduler> scheduler = std::make_shared<TimerScheduler>();
    std::vector<Event> events;
};

TEST_F(ModelDownloaderTest, DeliversAFileIntoANewSubfolderWithItsSidecarAndRunningTotals)
{
    auto downloader = make();
    const auto response = PackageHost::Response::generated(700'000, 1).slow(5, 100'000);
    const QString digest = response.body.sha256();
    downloader->start(serve("en/deep/voices.bin", response));
    EXPECT_EQ(downloader->activePaths(), QStringList{"en/deep/voices.bin"});

    const std::optional<Event> end = outcome("en/deep/voices.bin");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, Event::Kind::finished) << end->message.toStdString();
    const std::vector<Event> progress = eventsFor("en/deep/voices.bin", Event::Kind::progress);
    ASSERT_GE(progress.size(), 2u);
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i].written, progress[i - 1].written); // running totals, not increments
    EXPECT_EQ(progress.back().written, 700'000);
    EXPECT_EQ(FileDigest::ofFile(folder + "/en/deep/voices.bin"), digest);
    EXPECT_EQ(read("en/deep/voices.bin.sha256"), digest.toLatin1());
    EXPECT_TRUE(downloader->activePaths().isEmpty());
    EXPECT_TRUE(partials().isEmpty());
    EXPECT_TRUE(quendal::testing::waitUntil([&] { return read(DownloadTaskList::kFileName) == "[]"; }));
}

TEST_F(ModelDownloaderTest, ReplacingAFileWritesItsNewSidecar)
{
    ASSERT_TRUE(env.writeFileAt(folder + "/voices.bin", "old"));
    ASSERT_TRUE(env.writeFileAt(folder + "/voices.bin.sha256", "olddigest"));
    auto downloader = make();
    downloader->start(serve("voices.bin", PackageHost::Response::ok("new voices")));
    ASSERT_EQ(outcome("voices.bin")->kind, Event::Kind::finished);
    EXPECT_EQ(read("voices.bin"), "new voices");
    EXPECT_EQ(read("voices.bin.sha256"), FileDigest::sha256Hex(QCryptographicHash::hash("new voices", QCryptographicHash::Sha256)).toLatin1());
}

TEST_F(ModelDownloaderTest, RefusedFilesLeaveWhatWasInPlace)
{
    struct Case {
        const char *name;
        PackageHost::Response response;
        std::optional<QString> sha256;
        std::optional<qint64> bytes;
        QString message; // empty: any
        Reason reason;
    };
    const QString emptyDigest = FileDigest::sha256Hex(QCryptographicHash::hash("", QCryptographicHash::Sha256));
    const std::vector<Case> cases{
        {"404", PackageHost::Response::withStatus(404, "missing"), std::nullopt, 7, "server status 404", Reason::server(404)},
        {"503", PackageHost::Response::withStatus(503), std::nullopt, 7, "server status 503", Reason::server(503)},
        {"one character off", PackageHost::Response::ok("new voices"),
         QString(FileDigest::sha256Hex(QCryptographicHash::hash("new voices", QCryptographicHash::Sha256))).replace(0, 1, "f").replace(1, 1, "0"),
         std::nullopt, "checksum mismatch", Reason::damaged()},
        {"upper-case digest", PackageHost::Response::ok("new voices"),
         FileDigest::sha256Hex(QCryptographicHash::hash("new voices", QCryptographicHash::Sha256)).toUpper(), std::nullopt,
         "checksum mismatch", Reason::damaged()},
        {"empty body, other digest", PackageHost::Response::ok(""), QString(64, 'a'), std::nullopt, "checksum mismatch", Reason::damaged()},
        {"longer than listed", PackageHost::Response::ok("new voices"), std::nullopt, 4, {}, Reason::damaged()},
        {"negative size", PackageHost::Response::ok("new voices"), std::nullopt, -1, {}, Reason::damaged()},
        {"absurd size", PackageHost::Response::ok("new voices"), std::nullopt, qint64(1) << 50, {}, Reason::damaged()},
        {"redirect to ftp", PackageHost::Response::redirect("ftp://127.0.0.1/voices.bin"), std::nullopt, 7, {}, Reason::damaged()},
        {"redirect to a remote http host", PackageHost::Response::redirect("http://192.0.2.7/voices.bin"), std::nullopt, 7, {}, Reason::damaged()},
    };
    auto downloader = make();
    for (const Case &c : cases) {
        events.clear();
        ASSERT_TRUE(env.writeFileAt(folder + "/voices.bin", "old"));
        ASSERT_TRUE(env.writeFileAt(folder + "/voices.bin.sha256", "olddigest"));
        downloader->start(serve("voices.bin", c.response, c.sha256, c.bytes));
        const std::optional<Event> end = outcome("voices.bin");
        ASSERT_TRUE(end) << c.name;
        EXPECT_EQ(end->kind, Event::Kind::failed) << c.name;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(end->message.toStdString(), c.message.toStdString()) << c.name;
        }
        EXPECT_EQ(end->reason, c.reason) << c.name << " got " << int(end->reason.which()) << " " << end->message.toStdString();
        EXPECT_FALSE(end->canResume) << c.name;
        EXPECT_EQ(read("voices.bin"), "old") << c.name;
        EXPECT_EQ(read("voices.bin.sha256"), "olddigest") << c.name;
        EXPECT_TRUE(partials().isEmpty()) << c.name;
        EXPECT_FALSE(downloader->hasResumeData("voices.bin")) << c.name;
    }
    // An empty file is fine when the manifest lists the digest of nothing.
    events.clear();
    downloader->start(serve("empty.bin", PackageHost::Response::ok(""), emptyDigest));
    ASSERT_EQ(outcome("empty.bin")->kind, Event::Kind::finished);
    EXPECT_TRUE(exists("empty.bin"));
    // 404 with nothing there before: no file and no sidecar appear.
    events.clear();
    downloader->start(serve("fresh.bin", PackageHost::Response::withStatus(404), std::nullopt, 3));
    ASSERT_EQ(outcome("fresh.bin")->kind, Event::Kind::failed);
    EXPECT_FALSE(exists("fresh.bin") || exists("fresh.bin.sha256"));
}

TEST_F(ModelDownloaderTest, ContentThatDoesNotReadNeverTakesThePlaceOfContentThatDoes)
{
    // The host lists the garbage's own digest: the checksum alone lets it through.
    struct Case {
        const char *name;
        QString path;
        QByteArray body;
        bool installs;
    };
    const std::vector<Case> cases{
        {"cut JSON", "fa/vocab.json", R"({"entries": [{"word": "سلام")", false},
        {"not JSON at all", "fa/vocab.json", "<html>maintenance</html>", false},
        {"empty JSON file", "en/units-A1.json", "", false},
        {"JSON that reads", "fa/vocab.json", R"({"entries": []})", true},
        // Only JSON files are read for this: other content has no such shape to check.
        {"a binary pack", "fa/voices.bin", "RIFF, no JSON", true},
    };
    auto downloader = make();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        ASSERT_TRUE(env.writeFileAt(folder + "/" + c.path, "previous"));
        ASSERT_TRUE(env.writeFileAt(folder + "/" + c.path + ".sha256", "previousdigest"));
        downloader->start(serve(c.path, PackageHost::Response::ok(c.body)));
        const std::optional<Event> end = outcome(c.path);
        ASSERT_TRUE(end);
        if (c.installs) {
            EXPECT_EQ(end->kind, Event::Kind::finished);
            EXPECT_EQ(read(c.path), c.body);
            continue;
        }
        EXPECT_EQ(end->kind, Event::Kind::failed);
        EXPECT_EQ(end->reason, Reason::damaged());
        EXPECT_EQ(end->message, "content does not read as JSON");
        EXPECT_EQ(read(c.path), "previous");
        EXPECT_EQ(read(c.path + ".sha256"), "previousdigest");
        EXPECT_TRUE(partials().isEmpty());
    }
}

TEST_F(ModelDownloaderTest, FailuresAfterARedirectAreNotReportedAsItsStatus)
{
    auto downloader = make();
    const auto request = [&](const QString &path) {
        return ModelDownloader::Request{TaskDescription{path, QString(64, 'a'), folder}.text(), host.url("/files/" + path), 3};
    };
    // A redirect to itself, without end: never a file.
    host.serve("/files/loop.bin", PackageHost::Response::redirect(host.url("/files/loop.bin").toEncoded()));
    downloader->start(request("loop.bin"));
    std::optional<Event> end = outcome("loop.bin");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->reason, Reason::damaged()) << int(end->reason.which()) << " " << end->message.toStdString();
    EXPECT_LE(host.requestsFor("/files/loop.bin").size(), 60);
    // A redirect to https on a host that speaks no TLS: the connection fails, not the server.
    const QByteArray https = QStringLiteral("https://127.0.0.1:%1/files/plain.bin").arg(host.port()).toUtf8();
    host.serve("/files/tls.bin", PackageHost::Response::redirect(https));
    downloader->start(request("tls.bin"));
    end = outcome("tls.bin");
    ASSERT_TRUE(end);
    EXPECT_NE(end->reason.which(), Reason::Case::server) << end->reason.status() << " " << end->message.toStdString();
    EXPECT_TRUE(partials().isEmpty());
}

TEST_F(ModelDownloaderTest, TasksWithoutAThreeLineDescriptionAreIgnored)
{
    auto downloader = make();
    ModelDownloader::Request request = serve("voices.bin", PackageHost::Response::ok("voices"));
    for (const QString &description : {QString("voices.bin\nabc"), request.description + "\nextra", QString()}) {
        request.description = description;
        downloader->start(request);
    }
    EXPECT_TRUE(downloader->activePaths().isEmpty());
    quendal::testing::spin(300);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(host.requests().isEmpty());
    EXPECT_FALSE(exists("voices.bin"));
}

TEST_F(ModelDownloaderTest, AResetTransferContinuesFromItsResumeDataWithRangeAndIfRange)
{
    auto downloader = make();
    const auto full = PackageHost::Response::generated(1'000'000, 9).withEtag("\"v1\"");
    downloader->start(serve("model.pt", PackageHost::Response(full).resetAfterBytes(400'000)));
    std::optional<Event> end = outcome("model.pt");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, Event::Kind::failed);
    EXPECT_EQ(end->reason, Reason::connection()) << end->message.toStdString();
    EXPECT_TRUE(end->canResume);
    EXPECT_TRUE(downloader->hasResumeData("model.pt"));
    const qint64 kept = eventsFor("model.pt", Event::Kind::progress).back().written;
    ASSERT_GT(kept, 0);

    events.clear();
    downloader->start(serve("model.pt", full));
    EXPECT_FALSE(downloader->hasResumeData("model.pt")); // used up
    end = outcome("model.pt");
    ASSERT_EQ(end->kind, Event::Kind::finished) << end->message.toStdString();
    const PackageHost::Request second = host.requestsFor("/files/model.pt").last();
    EXPECT_EQ(second.header("range"), "bytes=" + QByteArray::number(kept) + "-");
    EXPECT_EQ(second.header("if-range"), "\"v1\"");
    EXPECT_GT(eventsFor("model.pt", Event::Kind::progress).front().written, kept); // totals include the kept part
    EXPECT_EQ(read("model.pt.sha256"), full.body.sha256().toLatin1());

    // The next transfer of the path starts afresh.
    events.clear();
    downloader->start(serve("model.pt", full));
    ASSERT_EQ(outcome("model.pt")->kind, Event::Kind::finished);
    EXPECT_TRUE(host.requestsFor("/files/model.pt").last().header("range").isEmpty());
}

TEST_F(ModelDownloaderTest, ABodyEndedEarlyWithoutAnErrorIsResumedNotCalledDamaged)
{
    auto downloader = make();
    const auto full = PackageHost::Response::generated(600'000, 4).withEtag("\"c\"");
    downloader->start(serve("model.pt", PackageHost::Response(full).lengthUnsaid().truncatedAfter(200'000)));
    const std::optional<Event> end = outcome("model.pt");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, Event::Kind::failed);
    EXPECT_EQ(end->reason, Reason::connection()) << end->message.toStdString();
    EXPECT_TRUE(end->canResume);
    EXPECT_TRUE(downloader->hasResumeData("model.pt"));

    events.clear();
    downloader->start(serve("model.pt", full));
    ASSERT_EQ(outcome("model.pt")->kind, Event::Kind::finished);
    EXPECT_EQ(host.requestsFor("/files/model.pt").last().header("range"), "bytes=200000-");
    EXPECT_EQ(read("model.pt.sha256"), full.body.sha256().toLatin1());
}

TEST_F(ModelDownloaderTest, AWholeAnswerToARangeRequestStartsAgainFromZero)
{
    auto downloader = make();
    // The host held an older file when the transfer began; it now holds the listed one under
    // another validator: If-Range fails and the whole file follows.
    const auto changed = PackageHost::Response::generated(500'000, 5).withEtag("\"new\"");
    const auto first = PackageHost::Response::generated(600'000, 4).withEtag("\"old\"");
    downloader->start(serve("voices.bin", PackageHost::Response(first).resetAfterBytes(300'000), changed.body.sha256(), 600'000));
    ASSERT_TRUE(outcome("voices.bin")->canResume);
    events.clear();
    downloader->start(serve("voices.bin", changed, changed.body.sha256(), 600'000));
    const std::optional<Event> end = outcome("voices.bin");
    ASSERT_EQ(end->kind, Event::Kind::finished) << end->message.toStdString();
    EXPECT_EQ(host.requestsFor("/files/voices.bin").last().header("if-range"), "\"old\"");
    EXPECT_EQ(FileDigest::ofFile(folder + "/voices.bin"), changed.body.sha256());
    EXPECT_EQ(eventsFor("voices.bin", Event::Kind::progress).back().written, 500'000);
}

TEST_F(ModelDownloaderTest, ASilentHostTimesOutAsAResumableConnectionFailure)
{
    auto downloader = make(nullptr, 300ms);
    downloader->start(serve("model.pt", PackageHost::Response::generated(400'000, 2).withEtag("\"e\"").stalledAfter(100'000)));
    const std::optional<Event> end = outcome("model.pt");
    ASSERT_EQ(end->kind, Event::Kind::failed);
    EXPECT_EQ(end->reason, Reason::connection());
    EXPECT_TRUE(end->canResume);
    EXPECT_TRUE(downloader->activePaths().isEmpty());
    // Without a validator nothing can be resumed.
    events.clear();
    downloader->start(serve("other.bin", PackageHost::Response::generated(400'000, 2).stalledAfter(100'000)));
    EXPECT_FALSE(outcome("other.bin")->canResume);
    EXPECT_FALSE(downloader->hasResumeData("other.bin"));
}

TEST_F(ModelDownloaderTest, ATransferCutByTheEndOfTheProcessContinuesInTheNextOne)
{
    const auto full = PackageHost::Response::generated(800'000, 6).withEtag("\"v2\"");
    {
        auto first = make();
        first->start(serve("en/sentences-A1.bin", PackageHost::Response(full).stalledAfter(300'000)));
        ASSERT_TRUE(quendal::testing::waitUntil([&] {
            const auto progress = eventsFor("en/sentences-A1.bin", Event::Kind::progress);
            return !progress.empty() && progress.back().written >= 300'000;
        }));
    } // the process ends mid-transfer
    host.serve("/files/en/sentences-A1.bin", full);
    events.clear();

    auto next = make();
    EXPECT_EQ(next->activePaths(), QStringList{"en/sentences-A1.bin"}); // joined, not started anew by the caller
    const std::optional<Event> end = outcome("en/sentences-A1.bin");
    ASSERT_EQ(end->kind, Event::Kind::finished) << end->message.toStdString();
    EXPECT_EQ(host.requestsFor("/files/en/sentences-A1.bin").last().header("range"), "bytes=300000-");
    EXPECT_EQ(read("en/sentences-A1.bin.sha256"), full.body.sha256().toLatin1());
}

TEST_F(ModelDownloaderTest, AWholePartialFileFromTheLastProcessIsCheckedNotFetchedAgain)
{
    // The last process ended between the last byte and the move into place.
    const auto response = PackageHost::Response::generated(300'000, 4).withEtag("\"w\"");
    const QByteArray body = response.body.slice(0, response.body.size());
    const ModelDownloader::Request request = serve("whole.bin", response);
    const QString partial = ModelDownloader::partialPath(*TaskDescription::parse(request.description));
    ASSERT_TRUE(quendal::testing::TempAppEnvironment::writeFileAt(partial, body));
    DownloadRecord record{request.description, request.url.toString(), request.expectedBytes, "\"w\"", 300'000, true};
    DownloadTaskList(folder).save({record});

    auto downloader = make();
    const std::optional<Event> end = outcome("whole.bin");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, Event::Kind::finished) << end->message.toStdString();
    EXPECT_TRUE(host.requests().isEmpty());
    EXPECT_EQ(read("whole.bin"), body);
    EXPECT_TRUE(partials().isEmpty());
}

TEST_F(ModelDownloaderTest, ALinkPlantedInTheFolderIsNotFollowedOutOfIt)
{
    const QString outside = env.path("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QFile::link(outside, folder + "/evil"));
    auto downloader = make();
    downloader->start(serve("evil/x.bin", PackageHost::Response::ok("payload")));
    const std::optional<Event> end = outcome("evil/x.bin");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, Event::Kind::failed);
    EXPECT_EQ(end->reason, Event::Reason::damaged());
    EXPECT_TRUE(QDir(outside).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(partials().isEmpty());
}

TEST_F(ModelDownloaderTest, RunningOutOfSpaceIsTheNoSpaceReasonAndMovesNothing)
{
    auto downloader = make(std::make_shared<FullDisk>(200'000));
    downloader->start(serve("model.pt", PackageHost::Response::generated(600'000, 3).withEtag("\"e\"")));
    const std::optional<Event> end = outcome("model.pt");
    ASSERT_EQ(end->kind, Event::Kind::failed);
    EXPECT_EQ(end->reason, Reason::noSpace());
    EXPECT_FALSE(end->canResume);
    EXPECT_FALSE(exists("model.pt"));
    EXPECT_TRUE(partials().isEmpty());
}

TEST(DownloadStorage, AFullDiskIsReportedWithTheSystemsText)
{
    // Every write to /dev/full fails for want of space.
    try {
        DownloadStorage::real()->open(QStringLiteral("/dev/full"), false)->append("bytes");
        ADD_FAILURE() << "written";
    } catch (const DomainError &error) {
        EXPECT_EQ(error.form().code, ENOSPC);
        EXPECT_EQ(error.form().description, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    }
}

TEST_F(ModelDownloaderTest, AFileThatDoesNotFitInTheFreeStorageFailsBeforeAnyRequest)
{
    const auto disk = std::make_shared<WatchedDisk>(1000);
    auto downloader = make(disk);
    const auto expectNoSpace = [&](const QString &path) {
        const std::optional<Event> end = outcome(path);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->kind, Event::Kind::failed);
        EXPECT_EQ(end->reason, Event::Reason::noSpace());
        EXPECT_EQ(end->message, "not enough storage");
        EXPECT_TRUE(host.requestsFor("/files/" + path).isEmpty());
    };
    // A terabyte promised where a kilobyte is free.
    downloader->start(serve("huge.bin", PackageHost::Response::ok("abc"), std::nullopt, PackageManifest::kMaxFileBytes));
    expectNoSpace("huge.bin");
    // Two files that fit one at a time but not together: the second one does not start.
    downloader->start(serve("a.bin", PackageHost::Response::ok(QByteArray(600, 'a')).stalledAfter(1)));
    downloader->start(serve("b.bin", PackageHost::Response::ok(QByteArray(600, 'b'))));
    expectNoSpace("b.bin");
    EXPECT_EQ(downloader->activePaths(), QStringList{"a.bin"});
    downloader->cancelAll();
}

TEST_F(ModelDownloaderTest, ManyFilesRunAFewAtATimeAndEachLaterOneStartsWhenOneEnds)
{
    auto downloader = make();
    for (int i = 0; i < 20; ++i)
        downloader->start(serve(QStringLiteral("s%1.bin").arg(i), PackageHost::Response::ok("abcd").stalledAfter(1)));
    EXPECT_EQ(downloader->activePaths().size(), 20);
    EXPECT_TRUE(host.requests().isEmpty()) << "requests made inside start()";
    ASSERT_TRUE(quendal::testing::waitUntil([&] { return host.requests().size() == int(ModelDownloader::kRunning); }));
    // Suspending a running one makes room for the next in line; a waiting one makes none.
    downloader->suspend("s19.bin");
    downloader->suspend("s0.bin");
    ASSERT_TRUE(quendal::testing::waitUntil([&] { return host.requests().size() == int(ModelDownloader::kRunning) + 1; }));
    EXPECT_EQ(host.requestsFor("/files/s6.bin").size(), 1);
    EXPECT_EQ(downloader->activePaths().size(), 18);
    EXPECT_FALSE(downloader->activePaths().contains("s19.bin"));
    downloader->cancelAll();
}

TEST_F(ModelDownloaderTest, ManyFilesShareTaskListWritesAndTheWaitingOnesSurviveTheProcess)
{
    // Time stands still: every change after the first write waits for the gap between writes.
    const auto time = std::make_shared<VirtualTime>();
    scheduler = time;
    const auto disk = std::make_shared<WatchedDisk>();
    constexpr int kFiles = 300, kArriving = 100;
    const auto name = [](int i) { return QStringLiteral("f%1.bin").arg(i); };
    const auto finished = [&] {
        return std::count_if(events.begin(), events.end(), [](const Event &e) { return e.kind == Event::Kind::finished; });
    };
    {
        // The first hundred arrive; the host holds back the rest.
        auto downloader = make(disk);
        for (int i = 0; i < kFiles; ++i) {
            auto body = PackageHost::Response::ok(QByteArray::number(i));
            downloader->start(serve(name(i), i < kArriving ? std::move(body) : std::move(body).stalledAfter(0)));
        }
        EXPECT_EQ(downloader->activePaths().size(), kFiles);
        ASSERT_TRUE(quendal::testing::waitUntil([&] { return finished() == kArriving; }, 60000));
        EXPECT_EQ(disk->writes, 1);
        time->advance(ModelDownloader::kListWriteGap);
        ASSERT_TRUE(quendal::testing::waitUntil([&] { return disk->writes == 2; }));
        const std::vector<DownloadRecord> listed = DownloadTaskList(folder).load();
        EXPECT_EQ(listed.size(), std::size_t(kFiles - kArriving));
        EXPECT_TRUE(std::all_of(listed.begin(), listed.end(), [](const DownloadRecord &r) { return r.active; }));
    }
    // The end of the process lists every file not yet installed; the next one fetches them.
    for (int i = kArriving; i < kFiles; ++i)
        serve(name(i), PackageHost::Response::ok(QByteArray::number(i)));
    events.clear();
    auto downloader = make(disk);
    ASSERT_TRUE(quendal::testing::waitUntil([&] { return finished() == kFiles - kArriving; }, 60000));
    EXPECT_TRUE(downloader->activePaths().isEmpty());
    for (int i = 0; i < kFiles; ++i)
        ASSERT_EQ(read(name(i)), QByteArray::number(i)) << i;
}

TEST_F(ModelDownloaderTest, TransfersStartedTogetherAreListedInOneWrite)
{
    // Each write replaces and syncs the whole list: starting many transfers one after another
    // must not write it once per transfer (quadratic in the number of files).
    auto downloader = make();
    for (int i = 0; i < 200; ++i)
        downloader->start(serve(QStringLiteral("f%1.bin").arg(i), PackageHost::Response::ok("abc").stalledAfter(1)));
    EXPECT_EQ(downloader->activePaths().size(), 200);
    EXPECT_FALSE(exists(DownloadTaskList::kFileName)) << "written before control went back to the event loop";
    ASSERT_TRUE(quendal::testing::waitUntil([&] { return exists(DownloadTaskList::kFileName); }));
    EXPECT_EQ(DownloadTaskList(folder).load().size(), 200u);
    downloader->cancelAll();
}

TEST_F(ModelDownloaderTest, CancelAllEndsEverythingSilentlyAndDropsResumeData)
{
    auto downloader = make();
    downloader->start(serve("kept.bin", PackageHost::Response::generated(400'000, 1).withEtag("\"k\"").resetAfterBytes(100'000)));
    ASSERT_TRUE(outcome("kept.bin")->canResume);
    downloader->start(serve("a.bin", PackageHost::Response::generated(2'000'000, 1).slow(20, 10'000)));
    downloader->start(serve("b.bin", PackageHost::Response::generated(2'000'000, 2).slow(20, 10'000)));
    ASSERT_TRUE(quendal::testing::waitUntil([&] { return !eventsFor("b.bin", Event::Kind::progress).empty(); }));
    events.clear();

    downloader->cancelAll();
    EXPECT_TRUE(downloader->activePaths().isEmpty());
    EXPECT_FALSE(downloader->hasResumeData("kept.bin"));
    quendal::testing::spin(400);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(partials().isEmpty());
    EXPECT_TRUE(quendal::testing::waitUntil([&] { return read(DownloadTaskList::kFileName) == "[]"; }));
}

TEST(ModelDownloaderClassify, ErrorsMapToReasons)
{
    struct Case {
        ErrorForm form;
        Reason reason;
    };
    const std::vector<Case> cases{
        {{ErrorDomain::posix, ENOSPC, {}}, Reason::noSpace()},
        {{ErrorDomain::posix, EDQUOT, {}}, Reason::noSpace()},
        {{ErrorDomain::posix, EACCES, {}}, Reason::other()},
        {{ErrorDomain::network, QNetworkReply::RemoteHostClosedError, {}}, Reason::connection()},
        {{ErrorDomain::network, QNetworkReply::ConnectionRefusedError, {}}, Reason::unreachable()},
        {{ErrorDomain::network, QNetworkReply::HostNotFoundError, {}}, Reason::unreachable()},
        {{ErrorDomain::network, QNetworkReply::ProxyConnectionRefusedError, {}}, Reason::unreachable()},
        {{ErrorDomain::network, QNetworkReply::ProxyConnectionClosedError, {}}, Reason::connection()},
        {{ErrorDomain::network, QNetworkReply::TimeoutError, {}}, Reason::connection()},
        {{ErrorDomain::network, QNetworkReply::TemporaryNetworkFailureError, {}}, Reason::connection()},
        {{ErrorDomain::network, QNetworkReply::SslHandshakeFailedError, {}}, Reason::other()},
        {{ErrorDomain::network, QNetworkReply::ProtocolUnknownError, {}}, Reason::other()},
        {{ErrorDomain::exception, 0, {}}, Reason::other()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(downloadFailureReason(c.form), c.reason) << c.form.domain.toStdString() << " " << c.form.code;
}

} // namespace
