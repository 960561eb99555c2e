// The recordings of one text over the real stores, played through a fake speaker in virtual
// time: play and stop, a missing file, "Then and now" (oldest, then newest, skipping the rest),
// saving and removing the own word (asking first when it holds the learner's details), free
// speech, deleting takes, and leaving.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>

#include "app/audio/AudioPlayer.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/words/progress/WordHistoryModel.h"
#include "tests/app/words/WordsTestSupport.h"
#include "tests/support/FakeAudioOutput.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// Runs WordHistoryModel over the rig's stores with a fake audio output, calling it as its page
// would and reading its properties after each step. Takes are added through the rig, newest first
// in the returned list, and the model follows the stores without being told. Time moves when a
// test advances the rig's clock, so playback lengths and pauses are checked to the millisecond.
// Files are deleted on a queue, which has to be drained before looking at the disk.
QString idOf(const SavedRecording &r) { return QString::fromStdString(r.id.text()); }

// Gives each test a fresh rig and a model already showing "Tisch".
class WordHistoryModelTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs on a rig that did
    // not load.
    void SetUp() override
    {
        ASSERT_TRUE(rig.loaded);
        model.setOutput(output);
        model.setStores(&rig.stores);
        model.setText("Tisch");
    }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // tester goes before the model, and the model before the stores it points to.
    WordsRig rig;
    std::shared_ptr<FakeAudioOutput> output = std::make_shared<FakeAudioOutput>();
    WordHistoryModel model;
    // Checks the rows' change signals throughout each test; in fatal mode an inconsistent one
    // aborts the run.
    QAbstractItemModelTester tester{model.recordings(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(WordHistoryModelTest, RowsShowDateVerdictAndLengthNewestFirst)
{
    EXPECT_EQ(model.count(), 0);
    EXPECT_FALSE(model.showsCompare());
    // The takes are saved as "tisch" while the model shows "Tisch": letter case does not matter.
    // The take of "Haus" below must not raise the count.
    auto kept = rig.takes("tisch", {1.24, 0.5});
    kept[1].verdict = "flagged";
    // Storing a changed copy under the same id replaces the take, and the model's row has to pick
    // up the new verdict.
    rig.recordings->update(kept[1]);
    rig.takes("Haus", {1.0});

    ASSERT_EQ(model.count(), 2);
    const QVariantMap newest = model.recordings()->get(0), older = model.recordings()->get(1);
    EXPECT_EQ(newest.value("id").toString(), idOf(kept[0]));
    EXPECT_EQ(newest.value("verdictText").toString(), "Not assessed");
    // The length is shown with one decimal: 1.24 becomes "1.2 s".
    EXPECT_EQ(newest.value("durationText").toString(), "1.2 s");
    // Just the start is compared, as the rest of the time depends on the locale's format.
    EXPECT_TRUE(newest.value("dateText").toString().startsWith("Jan 1, 2026, 12:00"));
    EXPECT_EQ(older.value("verdictText").toString(), "One sound stood out");
    EXPECT_TRUE(model.showsCompare());
    EXPECT_EQ(model.footer(), "“Then and now” plays your oldest recording, then your newest.");
    EXPECT_TRUE(model.showsWordActions());
    // The title stays the text that was set, not the "tisch" of the newest take.
    EXPECT_EQ(model.title(), "Tisch");
}

TEST_F(WordHistoryModelTest, PlayStopsOrSwitchesAndAMissingFilePlaysNothing)
{
    const auto kept = rig.takes("Tisch", {1.0, 2.0, 0.5});
    model.togglePlayback(idOf(kept[0]));
    EXPECT_EQ(model.playingId(), idOf(kept[0]));
    EXPECT_TRUE(model.isPlaying());
    model.togglePlayback(idOf(kept[0]));
    EXPECT_EQ(model.playingId(), "") << "the one that plays stops";
    EXPECT_FALSE(model.isPlaying());

    model.togglePlayback(idOf(kept[0]));
    // No stop comes in between. The player's duration of 2.0 shows that the second file was really
    // loaded, not just the id changed.
    model.togglePlayback(idOf(kept[1]));
    EXPECT_EQ(model.playingId(), idOf(kept[1])) << "another one switches";
    EXPECT_DOUBLE_EQ(model.player()->duration(), 2.0);

    // The file goes but the store keeps its entry, so the model still finds the take and fails at
    // opening it.
    ASSERT_TRUE(QFile::remove(rig.recordings->filePath(kept[2])));
    model.togglePlayback(idOf(kept[2]));
    EXPECT_EQ(model.playingId(), "");
    EXPECT_FALSE(model.isPlaying()) << "the previous take was stopped first";

    // A name that is not a take's file name is never joined to the folder.
    SavedRecording outside = kept[0];
    outside.fileName = "../words.json";
    rig.recordings->update(outside);
    // Another take plays first, so the empty id at the end shows that the refused one also stopped
    // what was running.
    model.togglePlayback(idOf(kept[1]));
    model.togglePlayback(idOf(outside));
    EXPECT_EQ(model.playingId(), "");
}

TEST_F(WordHistoryModelTest, ThenAndNowPlaysTheOldestThenTheNewest)
{
    const auto kept = rig.takes("Tisch", {1.0, 2.0, 3.0}); // newest 1 s, oldest 3 s
    QStringList started;
    // Notes each take as it starts. Empty ids and repeated signals for the same take are left out,
    // so the list holds the bare order of playback.
    QObject::connect(&model, &WordHistoryModel::playingChanged, [&] {
        if (!model.playingId().isEmpty() && (started.isEmpty() || started.back() != model.playingId()))
            started << model.playingId();
    });

    model.compareThenAndNow();
    EXPECT_TRUE(model.comparing());
    EXPECT_EQ(model.compareTitle(), "Playing…");
    EXPECT_EQ(model.playingId(), idOf(kept[2]));
    // The oldest take lasts 3 s and the switch comes at 3400 ms, 400 ms after its end. One
    // millisecond earlier it must still be the current one.
    rig.env.time().advance(3399ms);
    EXPECT_EQ(model.playingId(), idOf(kept[2]));
    // Called at 3399 ms: had it started over, the next millisecond would not bring the newest
    // take.
    model.compareThenAndNow(); // a second tap while it runs starts nothing
    rig.env.time().advance(1ms);
    EXPECT_EQ(model.playingId(), idOf(kept[0]));
    // The newest take lasts 1 s and the comparison ends 200 ms later, at 1200 ms.
    rig.env.time().advance(1199ms);
    EXPECT_TRUE(model.comparing());
    rig.env.time().advance(1ms);
    EXPECT_FALSE(model.comparing());
    EXPECT_EQ(model.compareTitle(), "Then and now");
    EXPECT_EQ(started, (QStringList{idOf(kept[2]), idOf(kept[0])})) << "the middle take is skipped";

    // Leaving ends a running comparison and stops the player.
    model.compareThenAndNow();
    model.disappear();
    EXPECT_FALSE(model.comparing());
    EXPECT_FALSE(model.isPlaying());
    EXPECT_EQ(model.playingId(), "");
    // A whole comparison takes 3.4 s plus 1.2 s, so 10 s is long enough for any leftover wait to
    // have fired.
    rig.env.time().advance(10s);
    EXPECT_EQ(model.playingId(), "") << "its waits do nothing after leaving";
}

TEST_F(WordHistoryModelTest, SavingAndRemovingTheOwnWordAsksOnlyWhenItHasDetails)
{
    QSignalSpy savedChanged(&model, &WordHistoryModel::savedChanged);
    EXPECT_EQ(model.saveTitle(), "Save to my words");
    // The first call saves the word and the next one removes it; the title and symbol follow that
    // state.
    model.toggleSaved();
    ASSERT_TRUE(model.saved());
    EXPECT_FALSE(rig.wordList->words().front().source.has_value()) << "saved without a source";
    EXPECT_EQ(model.saveTitle(), "Remove from my words");
    EXPECT_EQ(model.saveSymbol(), "star.slash");
    EXPECT_GE(savedChanged.count(), 1);

    // Nothing of its own: gone at once.
    model.toggleSaved();
    EXPECT_FALSE(model.saved());
    EXPECT_FALSE(model.confirmingRemoval());

    // Typed details: the learner is asked, and only the answer removes it (every letter case).
    SavedWord typed{.id = *Uuid::parse(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()),
                    .text = "TISCH",
                    .addedAt = rig.now(),
                    .translation = "table"};
    // Replaces the whole list with one word whose translation counts as a detail of the learner's.
    // "Haus" is added as the word that must survive the removal.
    rig.wordList->setWords({typed});
    rig.wordList->add("Haus");
    model.toggleSaved();
    EXPECT_TRUE(model.confirmingRemoval());
    // The question names the text the model shows, "Tisch", not the stored "TISCH".
    EXPECT_TRUE(model.removalQuestion().contains("“Tisch”"));
    EXPECT_TRUE(model.saved());
    // Cancelling closes the question and keeps the word, so the next toggle has to ask again.
    model.cancelRemoval();
    EXPECT_FALSE(model.confirmingRemoval());
    EXPECT_TRUE(model.saved());
    model.toggleSaved();
    model.confirmRemoval();
    EXPECT_FALSE(model.saved());
    EXPECT_FALSE(model.confirmingRemoval());
    ASSERT_EQ(rig.wordList->count(), 1);
    EXPECT_EQ(rig.wordList->words().front().text, "Haus");
    // The question was closed by the first answer, so a second one must not touch "Haus".
    model.confirmRemoval();
    EXPECT_EQ(rig.wordList->count(), 1) << "no question open: nothing happens";
}

TEST_F(WordHistoryModelTest, FreeSpeechHasNoWordActionsButComparesAndTakesAreDeleted)
{
    // An empty text stands for free speech: it has a title of its own and nothing that could be
    // saved as a word.
    model.setText("");
    EXPECT_EQ(model.title(), "Free speech");
    EXPECT_FALSE(model.showsWordActions());
    // The call itself does nothing here, even if it is made without the hidden button.
    model.toggleSaved();
    EXPECT_EQ(rig.wordList->count(), 0);

    const auto kept = rig.takes("", {1.0, 1.0});
    EXPECT_TRUE(model.showsCompare());
    model.deleteRecording(idOf(kept[0]));
    EXPECT_EQ(model.count(), 1);
    SerialQueue::drainAll(); // the file goes after the index write that drops it
    EXPECT_FALSE(QFile::exists(rig.recordings->filePath(kept[0])));
    // Comparing needs two takes. With one left, both the button and its footer go.
    EXPECT_FALSE(model.showsCompare());
    EXPECT_EQ(model.footer(), "");
    model.deleteRecording(idOf(kept[1]));
    EXPECT_EQ(model.count(), 0);
    EXPECT_TRUE(rig.recordings->recordings().empty());
}

} // namespace
