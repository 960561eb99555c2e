#include <chrono>
#include <optional>
#include <variant>

#include <gtest/gtest.h>

#include "PackageTestSupport.h"
#include "app/foundation/time/Scheduler.h"
#include "app/package/ManifestFetcher.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using namespace std::chrono_literals;
using quendal::testing::PackageHost;

namespace {

class ManifestFetcherTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.isListening()); }

    ManifestFetcher::Result fetch(const QUrl &url, std::chrono::milliseconds timeout = 2s)
    {
        ManifestFetcher fetcher(scheduler, timeout);
        std::optional<ManifestFetcher::Result> result;
        int calls = 0;
        fetcher.fetch(url, [&](ManifestFetcher::Result r) {
            result = std::move(r);
            ++calls;
        });
        EXPECT_TRUE(quendal::testing::waitUntil([&] { return result.has_value(); }));
        quendal::testing::spin(50);
        EXPECT_EQ(calls, 1);
        return result.value_or(PackageProblem::prepare());
    }

    static std::optional<PackageProblem> problemOf(const ManifestFetcher::Result &r)
    {
        if (const auto *p = std::get_if<PackageProblem>(&r))
            return *p;
        return std::nullopt;
    }

    quendal::testing::TempAppEnvironment env;
    std::shared_ptr<Scheduler> scheduler = std::make_shared<TimerScheduler>();
    PackageHost host;
    const QByteArray manifest = R"({"version":4,"files":[{"path":"voices.bin","url":"https://h/v","sha256":"ab","bytes":2}]})";
};

TEST_F(ManifestFetcherTest, AGoodAnswerGivesTheManifestAndItsDocument)
{
    host.serve("/m.json", PackageHost::Response::ok(manifest));
    const ManifestFetcher::Result result = fetch(host.url("/m.json"));
    const auto *fetched = std::get_if<ManifestFetcher::Fetched>(&result);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->manifest.version, 4);
    EXPECT_EQ(fetched->document, manifest);
    // Fetching writes nothing: the caller caches what it adopts.
    EXPECT_FALSE(QFileInfo::exists(env.path("Models/manifest.json")));
    ASSERT_EQ(host.requests().size(), 1);
    EXPECT_EQ(host.requests()[0].method, "GET");
}

TEST_F(ManifestFetcherTest, FailuresMapToTheirProblems)
{
    struct Case {
        const char *name;
        PackageHost::Response response;
        PackageProblem expected;
    };
    const std::vector<Case> cases{
        {"404", PackageHost::Response::withStatus(404, "gone"), PackageProblem::server(404)},
        {"503", PackageHost::Response::withStatus(503), PackageProblem::server(503)},
        {"304 without body", PackageHost::Response::withStatus(304), PackageProblem::server(304)},
        {"wrong bytes", PackageHost::Response::ok("<html>rate limited</html>"), PackageProblem::damaged()},
        {"unsafe entry", PackageHost::Response::ok(R"({"version":1,"files":[{"path":"../x","url":"https://h/x","sha256":"a","bytes":1}]})"),
         PackageProblem::damaged()},
        {"truncated body", PackageHost::Response::ok(manifest).truncatedAfter(20), PackageProblem::offline()},
        {"reset mid-body", PackageHost::Response::ok(manifest).resetAfterBytes(10), PackageProblem::offline()},
        {"stalled body", PackageHost::Response::ok(manifest).stalledAfter(10), PackageProblem::offline()},
        {"redirect to ftp", PackageHost::Response::redirect("ftp://127.0.0.1/m.json"), PackageProblem::damaged()},
        {"redirect to a remote http host", PackageHost::Response::redirect("http://192.0.2.1/m.json"), PackageProblem::damaged()},
    };
    for (const Case &c : cases) {
        host.serve("/m.json", c.response);
        const std::optional<PackageProblem> problem = problemOf(fetch(host.url("/m.json"), 400ms));
        ASSERT_TRUE(problem) << c.name;
        EXPECT_EQ(problem->text().toStdString(), c.expected.text().toStdString()) << c.name;
    }
}

TEST_F(ManifestFetcherTest, AHostThatRefusesTheConnectionIsUnreachableNotOffline)
{
    // The network carries the request to the host, which takes no connection.
    const QUrl url = host.url("/m.json");
    host.stop();
    EXPECT_EQ(problemOf(fetch(url)), PackageProblem::unreachable());
}

TEST_F(ManifestFetcherTest, ASlowBodyThatKeepsComingIsNotATimeout)
{
    host.serve("/m.json", PackageHost::Response::ok(manifest).slow(60, 8));
    const ManifestFetcher::Result result = fetch(host.url("/m.json"), 300ms);
    EXPECT_TRUE(std::holds_alternative<ManifestFetcher::Fetched>(result)) << problemOf(result)->text().toStdString();
}

TEST_F(ManifestFetcherTest, FollowsAnAcceptedRedirectAndReadsFileAddresses)
{
    host.serve("/m.json", PackageHost::Response::redirect(host.url("/real.json").toEncoded()));
    host.serve("/real.json", PackageHost::Response::ok(manifest));
    EXPECT_TRUE(std::holds_alternative<ManifestFetcher::Fetched>(fetch(host.url("/m.json"))));

    ASSERT_TRUE(env.writeFile("package/manifest.json", manifest));
    EXPECT_TRUE(std::holds_alternative<ManifestFetcher::Fetched>(fetch(QUrl::fromLocalFile(env.path("package/manifest.json")))));
    EXPECT_EQ(problemOf(fetch(QUrl::fromLocalFile(env.path("package/none.json")))), PackageProblem::offline());
}

TEST_F(ManifestFetcherTest, AnAddressOfAnUnacceptedSchemeOrHostIsDamagedAndNotFetched)
{
    // 0.0.0.0 reaches the host on loopback, yet is not a loopback address: plain http to it
    // is refused like any other host's.
    host.serve("/m.json", PackageHost::Response::ok(manifest));
    const QUrl anyHost(QStringLiteral("http://0.0.0.0:%1/m.json").arg(host.port()));
    EXPECT_EQ(problemOf(fetch(anyHost)), PackageProblem::damaged());
    EXPECT_EQ(problemOf(fetch(QUrl(QStringLiteral("ftp://127.0.0.1/m.json")))), PackageProblem::damaged());
    EXPECT_EQ(problemOf(fetch(QUrl(QStringLiteral("m.json")))), PackageProblem::damaged());
    EXPECT_TRUE(host.requests().isEmpty());
    // The log says which address, without what may be a secret.
    const QUrl withUser(QStringLiteral("http://user:secret@host.example/m.json?key=secret"));
    EXPECT_EQ(problemOf(fetch(withUser)), PackageProblem::damaged());
    EXPECT_TRUE(env.logLines().contains("manifest: refused as damaged: address not accepted: http://host.example/m.json"))
        << env.logLines().join('\n').toStdString();
}

TEST_F(ManifestFetcherTest, AnOversizedBodyIsDamaged)
{
    host.serve("/m.json", PackageHost::Response::generated(ManifestFetcher::kMaxBytes + 1024 * 1024, 3));
    EXPECT_EQ(problemOf(fetch(host.url("/m.json"))), PackageProblem::damaged());
}

TEST_F(ManifestFetcherTest, AManifestWithThousandsOfEntriesIsDamagedAndSaysWhy)
{
    // Three languages at A1–C1 need about 500 entries; every entry becomes a transfer.
    QByteArray doc = R"({"version":4,"files":[)";
    for (int i = 0; i < PackageManifest::kMaxFiles + 1; ++i)
        doc += QStringLiteral(R"(%1{"path":"f%2.bin","url":"https://h/f%2","sha256":"ab","bytes":2})").arg(i ? "," : "").arg(i).toUtf8();
    doc += "]}";
    host.serve("/m.json", PackageHost::Response::ok(doc));
    EXPECT_EQ(problemOf(fetch(host.url("/m.json"))), PackageProblem::damaged());
    EXPECT_TRUE(env.logLines().contains("manifest: refused as damaged: manifest.json: files: more than 4000 entries"))
        << env.logLines().join('\n').toStdString();
}

} // namespace
