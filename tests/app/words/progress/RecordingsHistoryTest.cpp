// The recordings history over the real recording store: groups by lower-cased text (blanks kept
// apart), free speech titled, newest group first; the verdict line of a take; the list model that
// follows the store; deleting a whole group with its files.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFile>

#include "app/foundation/time/SerialQueue.h"
#include "app/words/progress/RecordingHistory.h"
#include "app/words/progress/RecordingsHistoryModel.h"
#include "tests/app/words/WordsTestSupport.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

SavedRecording take(const std::string &text, double referenceSeconds)
{
    return {.id = *Uuid::parse(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()),
            .text = text,
            .date = Instant::fromReferenceSeconds(referenceSeconds),
            .quality = "ok"};
}

TEST(RecordingHistory, GroupsByLowerCasedTextNewestGroupFirst)
{
    // Store order is not date order here: the grouping sorts by date itself.
    const std::vector<SavedRecording> takes{take("haus", 100), take("Haus", 300), take("", 50),
                                            take(" Haus", 200), take("", 400), take("Tisch", 250)};
    const std::vector<RecordingHistory::Group> groups = RecordingHistory::groups(takes);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].id, "");
    EXPECT_EQ(groups[0].title, "Free speech");
    EXPECT_EQ(groups[0].recordings.size(), 2u);
    EXPECT_EQ(groups[1].id, "haus");
    EXPECT_EQ(groups[1].title, "Haus") << "the newest take's text";
    ASSERT_EQ(groups[1].recordings.size(), 2u);
    EXPECT_EQ(groups[1].recordings[0].date, Instant::fromReferenceSeconds(300));
    EXPECT_EQ(groups[2].id, "tisch");
    EXPECT_EQ(groups[3].id, " haus") << "not trimmed: its own group";
    EXPECT_TRUE(RecordingHistory::groups({}).empty());
}

TEST(RecordingHistory, VerdictTextByVerdictElseQuality)
{
    const struct {
        std::optional<std::string> verdict;
        const char *quality;
        const char *text;
    } cases[] = {
        {"fine", "tooQuiet", "Sounds right"},
        {"flagged", "ok", "One sound stood out"},
        {"uncertain", "ok", "Not clear yet"},
        {std::nullopt, "ok", "Not assessed"},
        {"weird", "ok", "Not assessed"},
        {std::nullopt, "tooQuiet", "Recording quality was not sufficient"},
    };
    for (const auto &c : cases) {
        SavedRecording r = take("x", 0);
        r.verdict = c.verdict;
        r.quality = c.quality;
        EXPECT_EQ(RecordingHistory::verdictText(r), c.text) << c.verdict.value_or("none") << " " << c.quality;
    }
}

TEST(RecordingsHistoryModel, RowsFollowTheStoreAndAGroupIsDeletedWhole)
{
    WordsRig rig;
    RecordingsHistoryModel model;
    QAbstractItemModelTester tester(model.groups(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setStores(&rig.stores);
    EXPECT_TRUE(model.empty());

    const auto tisch = rig.takes("Tisch", {1.0, 1.2, 0.8}, 10);
    rig.takes("tisch", {0.5}, 5);
    rig.takes("", {2.0});
    ASSERT_EQ(model.groups()->count(), 2);
    EXPECT_FALSE(model.empty());
    const QVariantMap free = model.groups()->get(0), word = model.groups()->get(1);
    EXPECT_EQ(free.value("title").toString(), "Free speech");
    EXPECT_EQ(free.value("wordText").toString(), "");
    EXPECT_EQ(word.value("title").toString(), "tisch");
    EXPECT_EQ(word.value("wordText").toString(), "tisch") << "its history opens with the newest take's text";
    EXPECT_EQ(word.value("count").toInt(), 4);
    // The count, then the newest take's date and short time (its spacing is the locale's).
    EXPECT_TRUE(word.value("caption").toString().startsWith("4 × · Dec 31, 2025, 11:55"))
        << word.value("caption").toString().toStdString();

    model.deleteGroup("tisch");
    ASSERT_EQ(model.groups()->count(), 1);
    EXPECT_EQ(rig.recordings->recordings().size(), 1u);
    SerialQueue::drainAll(); // the files go after the index write that drops them
    for (const SavedRecording &r : tisch)
        EXPECT_FALSE(QFile::exists(rig.recordings->filePath(r))) << "the files go too";
    model.deleteGroup("no such group");
    EXPECT_EQ(model.groups()->count(), 1);
}

} // namespace
