// Every field of the manifest's file entries, the install record and the download list's records
// reaches the file, the hash and the comparison; the download list still reads records written
// without their later keys.
#include <gtest/gtest.h>

#include "app/package/DownloadTaskList.h"
#include "app/package/InstalledRecord.h"
#include "app/package/PackageManifest.h"
#include "support/RecordFieldChecks.h"

using namespace quendal;
using quendal::testing::expectEveryFieldCounts;

namespace {

PackageManifest::File entry()
{
    return {.path = "voices.bin", .url = "https://host.example/voices.bin", .sha256 = QString(64, QLatin1Char('a')), .bytes = 10};
}

} // namespace

// A manifest's added entry must be one that decodes.
template <> PackageManifest::File quendal::testing::sample<PackageManifest::File>() { return entry(); }

TEST(PackageRecordFields, EveryFieldChangedAloneChangesTheEncodingAndTheHash)
{
    expectEveryFieldCounts(entry());
    PackageManifest::File full = entry();
    full.level = "A1";
    full.optional = true;
    full.video = "intro";
    full.lang = "en";
    full.learn = "all";
    expectEveryFieldCounts(full);
    expectEveryFieldCounts(PackageManifest{.version = 3, .files = {entry()}});
    expectEveryFieldCounts(InstalledRecord{.version = 12});
    expectEveryFieldCounts(DownloadRecord{});
    expectEveryFieldCounts(DownloadRecord{.description = "d", .url = "u", .bytes = 5, .validator = "\"e1\"",
                                          .received = 2, .active = true});
}

TEST(PackageRecordFields, DownloadRecordsWithoutTheirLaterKeysReadAsNothingReceived)
{
    const auto records = json::decodeDocument<std::vector<DownloadRecord>>(
        R"([{"description": "d", "url": "u", "bytes": 5}, {"description": "e", "url": "v", "bytes": 6, "validator": null}])",
        "downloads.json");
    ASSERT_EQ(records.size(), 2u);
    for (const DownloadRecord &r : records) {
        EXPECT_EQ(r.validator, QString());
        EXPECT_EQ(r.received, 0);
        EXPECT_FALSE(r.active);
    }
    EXPECT_EQ(json::encode(records[0]).dump(),
              R"({"active":false,"bytes":5,"description":"d","received":0,"url":"u","validator":""})");
}
