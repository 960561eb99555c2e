#include <gtest/gtest.h>

#include "app/package/DownloadPlan.h"

using namespace quendal;

namespace {

PackageManifest::File entry(const QString &path, qint64 bytes)
{
    PackageManifest::File file;
    file.path = path;
    file.bytes = bytes;
    return file;
}

TEST(DownloadPlan, APathIsPlannedOnceWithItsFirstSizeAndJoinsOnlyWhenNew)
{
    int changes = 0;
    DownloadPlan plan([&] { ++changes; });
    plan.setReceived({{"old.bin", 7}});
    changes = 0;

    plan.begin({entry("a.bin", 4), entry("b.bin", 6), entry("a.bin", 9)});
    EXPECT_EQ(plan.pending(), (std::set<QString>{"a.bin", "b.bin"}));
    EXPECT_EQ(plan.sizes(), (std::map<QString, qint64>{{"a.bin", 4}, {"b.bin", 6}}));
    EXPECT_TRUE(plan.received().empty()); // a finished plan's bytes do not count for the new one
    EXPECT_EQ(changes, 3);

    const std::vector<PackageManifest::File> joined = plan.join({entry("b.bin", 100), entry("c.bin", 5)});
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].path, "c.bin");
    EXPECT_EQ(plan.sizes(), (std::map<QString, qint64>{{"a.bin", 4}, {"b.bin", 6}, {"c.bin", 5}}));

    // Joining what is all pending already changes nothing and notifies nothing.
    changes = 0;
    EXPECT_TRUE(plan.join({entry("a.bin", 4)}).empty());
    EXPECT_EQ(changes, 0);
}

TEST(DownloadPlan, ProgressCountsOnlyPlannedPathsAndNeverPassesItsTotal)
{
    struct Step {
        const char *what;
        bool arrived; // else progress
        QString path;
        qint64 bytes; // written, or the fallback size on arrival
        bool counted;
        DownloadPlan::Progress after;
    };
    const Step steps[] = {
        {"a path the plan does not wait for", false, "x.bin", 50, false, {0, 10}},
        {"progress of a planned path", false, "a.bin", 3, true, {3, 10}},
        {"more bytes than planned are shown as the total", false, "b.bin", 40, true, {10, 10}},
        {"an arrival counts the planned size, not what was written", true, "b.bin", 999, true, {9, 10}},
        {"an arrived path no longer waits", false, "b.bin", 1, false, {9, 10}},
    };
    DownloadPlan plan([] {});
    plan.begin({entry("a.bin", 4), entry("b.bin", 6)});
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.arrived ? plan.arrived(step.path, step.bytes) : plan.progress(step.path, step.bytes), step.counted);
        EXPECT_EQ(plan.progress(), step.after);
    }
    EXPECT_EQ(plan.pending(), std::set<QString>{"a.bin"});

    // A path planned without a size counts the size it is given on arrival; an empty plan
    // shows a total of 1.
    plan.setSizes({});
    plan.setReceived({});
    EXPECT_TRUE(plan.arrived("a.bin", 5));
    EXPECT_EQ(plan.received().at("a.bin"), 5);
    plan.setReceived({});
    EXPECT_EQ(plan.progress(), (DownloadPlan::Progress{0, 1}));
}

} // namespace
