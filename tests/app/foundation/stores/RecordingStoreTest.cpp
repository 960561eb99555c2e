/*
 * Runs RecordingStore, and the model that shows the takes of one text, over a temporary folder
 * with real take files and an index.json. A typical test makes takes, writes an index that lists
 * them and builds a store, whose loading compares index and folder and prunes the list. Then it
 * checks three things that must agree: the list in memory, the files and the index. Index writes
 * and file removals run on a serial queue, so the helpers that look at the disk drain the queues
 * first.
 */
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/TextRecordingsModel.h"
#include "app/foundation/time/SerialQueue.h"
#include "support/TempAppEnvironment.h"
#include "TakeFiles.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;
using quendal::testing::takeFileBytes;
using quendal::testing::writeTake;

namespace {

// Goes through QUuid's text without braces, a form that Uuid::parse must accept because the result
// is dereferenced unchecked.
Uuid newId() { return *Uuid::parse(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()); }

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and with
// the take counter at 0.
class RecordingStoreTest : public ::testing::Test {
protected:
    QString folder() const { return env.path(QStringLiteral("Recordings")); }
    // Joins whatever name it is given, even one the store itself refuses to use.
    QString pathOf(const std::string &fileName) const { return folder() + '/' + QString::fromStdString(fileName); }
    // Once the index queue has run: dropped takes' files go there, after the index write.
    bool hasFile(const SavedRecording &r) const
    {
        SerialQueue::drainAll();
        return QFile::exists(pathOf(r.fileName));
    }

    // A take as the recording screens make it; each one older than the one made before.
    SavedRecording take(const std::string &text, double seconds = 0.25, bool withFile = true)
    {
        const Uuid id = newId();
        // The first take is dated 799999999.5 and the next 799999998.5, so takes listed in the
        // order they were made run from newest to oldest. The optional verdict stays unset.
        SavedRecording r{.id = id,
                         .text = text,
                         .date = Instant::fromReferenceSeconds(800'000'000.5 - ++m_made),
                         .duration = seconds,
                         .fileName = SavedRecording::fileNameFor(id),
                         .quality = "ok"};
        // Without a file the result is an entry whose take has gone missing, as the loading test
        // needs.
        if (withFile) {
            // EXPECT is used because an ASSERT returns without a value and does not compile in a
            // function that returns one.
            EXPECT_TRUE(writeTake(pathOf(r.fileName), seconds));
        }
        return r;
    }
    std::vector<SavedRecording> takes(int count, const std::string &text)
    {
        std::vector<SavedRecording> out;
        for (int i = 0; i < count; ++i)
            out.push_back(take(text));
        return out;
    }

    // Written indented, so a rewrite by the store (compact) shows.
    void writeIndex(const std::vector<SavedRecording> &list)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(env.writeFile(QStringLiteral("Recordings/index.json"), QByteArray::fromStdString(json::encode(list).dump(1))));
    }
    QByteArray indexBytes() const
    {
        // Drains before reading, so a write queued just before is included. Do not call this while
        // a test holds a queue, because the drain would wait for the held job.
        SerialQueue::drainAll();
        return env.readFile(QStringLiteral("Recordings/index.json"));
    }
    // Uses the application's decoder, so comparing the result with the store's list checks the
    // fields, not only the count.
    std::vector<SavedRecording> readIndex() const
    {
        return json::decodeDocument<std::vector<SavedRecording>>(indexBytes().toStdString(), "index.json");
    }

    TempAppEnvironment env;

private:
    // Number of takes made so far; each one moves the next date back by a second.
    int m_made = 0;
};

std::vector<std::string> textsOf(const std::vector<SavedRecording> &list)
{
    std::vector<std::string> out;
    for (const auto &r : list)
        out.push_back(r.text);
    return out;
}

} // namespace

// Whole numbers count, stored as a number or as text, and those below 1 become 1. Text that is no
// integer, a fraction or a number too large falls back to 3, the same as an absent setting.
TEST_F(RecordingStoreTest, PerTextLimitReadsTheSettingAsAnIntegerOfAtLeastOne)
{
    struct Case {
        const char *name;
        QVariant stored; // invalid: absent
        int limit;
    };
    const Case cases[] = {
        {"absent", QVariant(), 3},
        {"number", QVariant(5), 5},
        {"text as the settings file holds it", QVariant(QStringLiteral("7")), 7},
        {"zero", QVariant(0), 1},
        {"negative text", QVariant(QStringLiteral("-2")), 1},
        {"not a number", QVariant(QStringLiteral("many")), 3},
        {"fraction text", QVariant(QStringLiteral("2.5")), 3},
        {"fraction", QVariant(2.5), 3},
        {"empty text", QVariant(QString()), 3},
        {"too large for any integer", QVariant(QStringLiteral("99999999999999999999")), 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An invalid QVariant stands for an absent key, so the key is removed; otherwise the value
        // of an earlier case would still be there.
        if (c.stored.isValid())
            env.settings().setValue(QStringLiteral("recordingsPerWord"), c.stored);
        else
            env.settings().remove(QStringLiteral("recordingsPerWord"));
        EXPECT_EQ(RecordingStore::perTextLimit(env.settings()), c.limit);
    }
}

// Takes are grouped by a key that ignores case and surrounding white space, and the limit applies
// to each group.
TEST_F(RecordingStoreTest, PruneKeepsTheNewestTakesOfEachTextKey)
{
    env.settings().setValue(QStringLiteral("recordingsPerWord"), QStringLiteral("3"));
    // Newest first: " Haus" and "haus" share one key; free speech is kept up to 10.
    std::vector<SavedRecording> list = {take(" Haus"), take("haus"), take("Baum")};
    // Eleven takes without text fill places 3 to 13, so the last of them, list[13], is one over
    // their limit of 10.
    for (auto &r : takes(11, ""))
        list.push_back(r);
    list.push_back(take("HAUS\n"));
    list.push_back(take("haus")); // the fourth of its key
    writeIndex(list);

    RecordingStore store(env.stores(), env.settings());

    // Places 0 to 12 are three takes with text and ten without. list[13] goes, list[14] is the
    // third "haus" and stays, and list[15] is the fourth and goes.
    std::vector<SavedRecording> kept(list.begin(), list.begin() + 13);
    kept.push_back(list[14]);
    EXPECT_EQ(store.recordings(), kept);
    EXPECT_FALSE(hasFile(list[13])) << "the 11th free-speech take";
    EXPECT_FALSE(hasFile(list[15])) << "the oldest haus";
    EXPECT_TRUE(hasFile(list[14]));
    EXPECT_EQ(readIndex(), kept);
    // The texts come back as they were recorded, in list order; only the lookup uses the key.
    EXPECT_EQ(textsOf(store.recordingsFor("HAUS")), (std::vector<std::string>{" Haus", "haus", "HAUS\n"}));
}

// A limit of -4 acts as 1, so the second "Haus" goes. The two takes without text stay because free
// speech has its own limit.
TEST_F(RecordingStoreTest, PruneWithTheSettingBelowOneKeepsOneTakePerText)
{
    env.settings().setValue(QStringLiteral("recordingsPerWord"), -4);
    const std::vector<SavedRecording> list = {take("Haus"), take("Baum"), take("Haus"), take(""), take("")};
    writeIndex(list);

    RecordingStore store(env.stores(), env.settings());

    EXPECT_EQ(store.recordings(), (std::vector<SavedRecording>{list[0], list[1], list[3], list[4]}));
}

// Each take has its own text and is very short, so neither the limit per text nor the byte budget
// applies and only the total count can drop a take.
TEST_F(RecordingStoreTest, PruneKeepsThe300NewestTakes)
{
    std::vector<SavedRecording> list;
    for (int i = 0; i < 305; ++i)
        list.push_back(take("word " + std::to_string(i), 0.01));
    writeIndex(list);

    RecordingStore store(env.stores(), env.settings());

    ASSERT_EQ(store.recordings().size(), 300u);
    EXPECT_EQ(store.recordings().back(), list[299]);
    EXPECT_TRUE(hasFile(list[299]));
    // The first place beyond the 300: the cut falls exactly between list[299] and list[300].
    EXPECT_FALSE(hasFile(list[300]));
    EXPECT_FALSE(hasFile(list[304]));
}

TEST_F(RecordingStoreTest, PruneCountsTheFilesRealSizeAgainstTheByteBudget)
{
    // Ten-minute takes are 38.4 MB of float samples: two fit in 100 MB, a third does not,
    // although at 2 bytes a sample all three would. A shorter, older take still fits.
    const std::vector<SavedRecording> list
        = {take("eins", 600), take("zwei", 600), take("drei", 600), take("vier", 400), take("fünf", 60)};
    writeIndex(list);

    RecordingStore store(env.stores(), env.settings());

    // The first two add up to 76.8 MB. A third would make 115.2 MB, and the 400-second take, 25.6
    // MB, would make 102.4 MB, so both are dropped. The 60-second take brings the sum to 80.64 MB
    // and stays: pruning passes over a take that is too large and goes on to older ones.
    EXPECT_EQ(store.recordings(), (std::vector<SavedRecording>{list[0], list[1], list[4]}));
    EXPECT_FALSE(hasFile(list[2]));
    EXPECT_FALSE(hasFile(list[3]));
    EXPECT_EQ(store.totalBytes(), 2 * takeFileBytes(600) + takeFileBytes(60));
    EXPECT_LE(store.totalBytes(), RecordingStore::kByteBudget);
}

// Pruning runs once while loading and once by the explicit call; neither may write the index or
// send a signal.
TEST_F(RecordingStoreTest, PruneWithNothingToDropWritesNothing)
{
    const std::vector<SavedRecording> list = {take("Haus"), take("Baum")};
    writeIndex(list);
    // The indented text from writeIndex; a rewrite by the store would be compact and differ even
    // with equal content.
    const QByteArray before = env.readFile(QStringLiteral("Recordings/index.json"));

    RecordingStore store(env.stores(), env.settings());
    QSignalSpy changed(&store, &RecordingStore::recordingsChanged);
    store.prune();

    EXPECT_EQ(indexBytes(), before);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(store.recordings(), list);
}

// Follows the calls a recording screen makes after a new take.
TEST_F(RecordingStoreTest, AddingATakeAsTheScreensDoListsItMeasuresItAndWritesTheIndex)
{
    RecordingStore store(env.stores(), env.settings());
    // Building the store creates the folder, so a take can be written into it right away.
    EXPECT_TRUE(QDir(folder()).exists());
    QSignalSpy bytes(&store, &RecordingStore::totalBytesChanged);

    SavedRecording first = take("Haus", 1.0);
    first.words = {{.word = "Haus", .start = 0.1, .end = 0.6}};
    const SavedRecording second = take("", 0.5);
    // The store keeps the order it is given: "second" has the older date but stays in front, in
    // memory and in the index.
    std::vector<SavedRecording> list = {second, first};
    store.setRecordings(list);
    // Pruning comes before the grouping and the total, so both are worked out from the list that
    // remains, and the save comes last to write that same list.
    store.prune();
    store.rebuildByText();
    store.recomputeTotalBytes();
    store.save();

    EXPECT_EQ(store.totalBytes(), takeFileBytes(1.0) + takeFileBytes(0.5));
    // Several calls touch the list, but the total changes once and is announced once.
    EXPECT_EQ(bytes.count(), 1);
    EXPECT_EQ(store.recordingsFor(" haus "), std::vector<SavedRecording>{first});
    EXPECT_TRUE(store.recordingsFor("Maus").empty());
    EXPECT_EQ(readIndex(), list);
    // No take was assessed, and an unset verdict is left out of the index.
    EXPECT_FALSE(indexBytes().contains("verdict"));

    // A new store over the same folder reads it back whole.
    RecordingStore again(env.stores(), env.settings());
    EXPECT_EQ(again.recordings(), list);
    EXPECT_EQ(again.totalBytes(), store.totalBytes());
}

// A take is matched to its entry and replaced where it stands; one that is not listed changes
// nothing.
TEST_F(RecordingStoreTest, UpdateReplacesTheListedTakeInPlaceOnly)
{
    const std::vector<SavedRecording> list = {take("Haus"), take("Baum")};
    writeIndex(list);
    RecordingStore store(env.stores(), env.settings());
    const QByteArray before = env.readFile(QStringLiteral("Recordings/index.json"));
    RecordListModel &model = *store.recordingModel();
    // Checks the model's signals and indexes on every change and aborts at the first breach of
    // Qt's model rules.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy rowChanged(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    ASSERT_EQ(model.rowCount(), 2);

    // Shares its text with a listed take but has its own id, so update must not match by text.
    SavedRecording unknown = take("Haus");
    unknown.verdict = "fine";
    store.update(unknown);
    EXPECT_EQ(store.recordings(), list);
    EXPECT_EQ(indexBytes(), before);

    SavedRecording assessed = list[1];
    assessed.verdict = "flagged";
    store.update(assessed);
    EXPECT_EQ(store.recordings(), (std::vector<SavedRecording>{list[0], assessed}));
    EXPECT_EQ(store.recordingsFor("baum"), std::vector<SavedRecording>{assessed});
    EXPECT_EQ(readIndex(), store.recordings());
    // The views' list changes that one row.
    ASSERT_EQ(rowChanged.count(), 1);
    // The first argument of dataChanged is the top-left index, here the row of "Baum".
    EXPECT_EQ(rowChanged[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(model.get(1).value("verdict"), "flagged");
    // A reset would make views rebuild every row for a change to one.
    EXPECT_EQ(reset.count(), 0);
}

// Changes in the store must reach the filtered model as single row insertions and removals,
// numbered by the model's own rows and not by places in the full list.
TEST_F(RecordingStoreTest, TheTakesOfOneTextFollowTheListRowByRow)
{
    const std::vector<SavedRecording> list = {take("Haus"), take("Baum"), take(" haus ")};
    writeIndex(list);
    RecordingStore store(env.stores(), env.settings());
    TextRecordingsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Text and store may be set in either order; rows appear once both are there.
    model.setText(QStringLiteral("HAUS"));
    EXPECT_EQ(model.rowCount(), 0); // no store yet
    model.setStore(&store);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.get(0).value("text"), "Haus");
    EXPECT_EQ(model.get(1).value("text"), " haus ");

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    std::vector<SavedRecording> next = store.recordings();
    // Two takes enter the list, but only "haus" matches the model's text, so the model reports one
    // insertion, first row 0 and last row 0.
    next.insert(next.begin(), {take("haus"), take("Maus")});
    store.setRecordings(next);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 0);
    EXPECT_EQ(model.get(0).value("text"), "haus");

    store.deleteRecording(list[0]);
    ASSERT_EQ(removed.count(), 1);
    // list[0] was row 0 until the new take went in above it, so its removal is reported as row 1.
    EXPECT_EQ(removed[0][1].toInt(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(reset.count(), 0);

    // Changing the text fills the model anew. This comes after the reset count was checked,
    // because that count covers only changes made through the store.
    model.setText(QStringLiteral("baum"));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.get(0).value("text"), "Baum");
    // Detaching the store empties the model.
    model.setStore(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

// An entry must be removable whether or not its file still exists, and the total counts only files
// that are there.
TEST_F(RecordingStoreTest, DeleteRemovesTheFileAndTheEntryEvenWhenTheFileIsGone)
{
    const std::vector<SavedRecording> list = {take("Haus", 1.0), take("Baum", 1.0), take("Maus", 1.0)};
    writeIndex(list);
    RecordingStore store(env.stores(), env.settings());
    // Removed behind the store's back after loading, since loading itself would drop an entry
    // without a file.
    ASSERT_TRUE(QFile::remove(pathOf(list[2].fileName)));
    store.recomputeTotalBytes();
    // A listed take whose file went during the run stays listed and counts nothing.
    EXPECT_EQ(store.recordings().size(), 3u);
    EXPECT_EQ(store.totalBytes(), 2 * takeFileBytes(1.0));

    store.deleteRecording(list[0]);
    EXPECT_FALSE(hasFile(list[0]));
    // Three files of equal length, less the lost one and the deleted one, leave the size of one.
    EXPECT_EQ(store.totalBytes(), takeFileBytes(1.0));

    store.deleteRecording(list[2]);
    EXPECT_EQ(store.recordings(), std::vector<SavedRecording>{list[1]});
    EXPECT_TRUE(store.recordingsFor("Haus").empty());
    EXPECT_EQ(readIndex(), store.recordings());
}

TEST_F(RecordingStoreTest, DeleteAllRemovesEveryTakeInTheFolderListedOrNot)
{
    const std::vector<SavedRecording> list = {take("Haus"), take("Baum")};
    writeIndex(list);
    RecordingStore store(env.stores(), env.settings());
    // Written after loading, so not swept: a take no entry lists.
    const SavedRecording unlisted = take("Maus");
    // Has no take's name, so deleteAll must leave it alone.
    ASSERT_TRUE(env.writeFile(QStringLiteral("Recordings/notes.txt"), "not a take"));

    store.deleteAll();

    EXPECT_TRUE(store.recordings().empty());
    EXPECT_EQ(store.totalBytes(), 0);
    EXPECT_FALSE(hasFile(list[0]));
    EXPECT_FALSE(hasFile(list[1]));
    EXPECT_FALSE(hasFile(unlisted));
    EXPECT_TRUE(QFile::exists(folder() + "/notes.txt"));
    // The index is written as an empty list and not removed, so the next load finds a valid index
    // with no takes.
    EXPECT_EQ(indexBytes(), "[]");
}

// Once an index has loaded, files named like takes that it does not list are removed. The name
// decides, so another .wav file stays.
TEST_F(RecordingStoreTest, LoadingRemovesTakesThatALoadedIndexDoesNotList)
{
    const SavedRecording listed = take("Haus");
    const SavedRecording lost = take("Baum");
    writeIndex({listed});
    ASSERT_TRUE(env.writeFile(QStringLiteral("Recordings/readme.wav"), "not named like a take"));

    RecordingStore store(env.stores(), env.settings());

    EXPECT_TRUE(hasFile(listed));
    EXPECT_FALSE(hasFile(lost));
    EXPECT_TRUE(QFile::exists(folder() + "/readme.wav"));
}

// While a set-aside index lies in the folder, an unlisted take may belong to it, so loading does
// not sweep. deleteAll ends that state by removing the takes and the backup.
TEST_F(RecordingStoreTest, TakesListedOnlyByASetAsideIndexSurviveUntilDeleteAll)
{
    // The index once failed to decode and was set aside; a later take wrote a fresh index.
    const SavedRecording older = take("Haus");
    const SavedRecording newer = take("Baum");
    // Cut off in the middle of an entry, so the backup cannot tell which takes it once listed.
    ASSERT_TRUE(env.writeFile(QStringLiteral("Recordings/index.unreadable-20261209-143704.json"), "[{\"id\":"));
    writeIndex({newer});

    {
        RecordingStore store(env.stores(), env.settings());
        EXPECT_TRUE(hasFile(older));
        EXPECT_TRUE(hasFile(newer));
        store.deleteAll();
    }
    // hasFile drains the queues, so the backup check after it sees the finished removal too.
    EXPECT_FALSE(hasFile(older));
    EXPECT_FALSE(QFile::exists(folder() + "/index.unreadable-20261209-143704.json"));

    // With the backup gone, unlisted takes are swept again.
    const SavedRecording stray = take("Maus");
    RecordingStore store(env.stores(), env.settings());
    EXPECT_FALSE(hasFile(stray));
}

// Without a loaded index there is no telling which takes are strays, so files stay on disk
// although nothing is listed.
TEST_F(RecordingStoreTest, AnUnreadableOrMissingIndexLeavesTheTakesOnDisk)
{
    const SavedRecording a = take("Haus");
    {
        RecordingStore store(env.stores(), env.settings()); // no index yet
        EXPECT_TRUE(store.recordings().empty());
        EXPECT_TRUE(hasFile(a));
    }
    // An entry without "words" fails the whole index.
    ASSERT_TRUE(env.writeFile(QStringLiteral("Recordings/index.json"),
                              QByteArray::fromStdString(R"([{"id":")" + a.id.text()
                                                        + R"(","text":"Haus","date":1,"duration":0.25,"fileName":")"
                                                        + a.fileName + R"(","quality":"ok"}])")));
    RecordingStore store(env.stores(), env.settings());
    EXPECT_TRUE(store.recordings().empty());
    EXPECT_TRUE(hasFile(a));
    // The index that failed to decode is kept once under a backup name.
    const QStringList backups = QDir(folder()).entryList({QStringLiteral("index.unreadable-*.json")});
    EXPECT_EQ(backups.size(), 1);
}

// An entry with another kind of name stays listed but gets no path: it adds nothing to the total,
// and deleting it removes the entry alone.
TEST_F(RecordingStoreTest, OnlyTakeFileNamesAreEverJoinedToTheFolder)
{
    // Files an edited index must not reach: one beside the folder, one inside with another name.
    ASSERT_TRUE(env.writeFile(QStringLiteral("words.json"), "[]"));
    ASSERT_TRUE(env.writeFile(QStringLiteral("Recordings/keep.wav"), "RIFF"));
    SavedRecording outside = take("Haus");
    // The take's own file goes, so the only thing this entry points at is words.json, one level
    // above the folder.
    QFile::remove(pathOf(outside.fileName));
    outside.fileName = "../words.json";
    SavedRecording inside = take("Baum");
    QFile::remove(pathOf(inside.fileName));
    inside.fileName = "keep.wav";
    SavedRecording lowerCase = take("Maus");
    // A take's name written in lower case is still accepted and used exactly as the entry has it.
    const std::string lowerName = QString::fromStdString(lowerCase.fileName).toLower().toStdString();
    ASSERT_TRUE(QFile::rename(pathOf(lowerCase.fileName), pathOf(lowerName)));
    lowerCase.fileName = lowerName;
    writeIndex({outside, inside, lowerCase});

    RecordingStore store(env.stores(), env.settings());
    EXPECT_EQ(store.recordings().size(), 3u);
    EXPECT_EQ(store.totalBytes(), takeFileBytes(0.25)) << "only the take counts";
    // An empty path is the answer for a name that is not a take's.
    EXPECT_TRUE(store.filePath(outside).isEmpty());
    EXPECT_EQ(store.filePath(lowerCase), pathOf(lowerName));

    store.deleteRecording(outside);
    store.deleteRecording(inside);
    EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("words.json"))));
    EXPECT_TRUE(QFile::exists(folder() + "/keep.wav"));
    EXPECT_EQ(store.recordings(), std::vector<SavedRecording>{lowerCase});
    store.deleteAll();
    // deleteAll queues the file removals, and the plain exists calls below do not drain by
    // themselves.
    SerialQueue::drainAll();
    EXPECT_FALSE(QFile::exists(pathOf(lowerName)));
    EXPECT_TRUE(QFile::exists(folder() + "/keep.wav"));
}

// Each save writes the list as it was at that call, and the writes keep their order, so the index
// ends with all 20 takes.
TEST_F(RecordingStoreTest, IndexWritesFollowTheOrderOfSavesAndTheirSnapshots)
{
    RecordingStore store(env.stores(), env.settings());
    std::vector<SavedRecording> list;
    for (int i = 0; i < 20; ++i) {
        list.insert(list.begin(), take("word " + std::to_string(i)));
        store.setRecordings(list);
        store.save();
    }
    // A store made right after sees the last write, and so keeps every take.
    RecordingStore next(env.stores(), env.settings());
    EXPECT_EQ(next.recordings(), list);
    for (const auto &r : list)
        EXPECT_TRUE(hasFile(r));
}

TEST_F(RecordingStoreTest, LoadingDropsListedTakesWhoseFileIsGone)
{
    // A run ended after a take's file went and before the index stopped listing it.
    const SavedRecording kept = take("Haus");
    // Listed between two complete takes, so dropping it must also close the gap without changing
    // their order.
    const SavedRecording gone = take("Baum", 0.25, false);
    const SavedRecording keptToo = take("Maus");
    writeIndex({kept, gone, keptToo});

    RecordingStore store(env.stores(), env.settings());

    const std::vector<SavedRecording> expected = {kept, keptToo};
    EXPECT_EQ(store.recordings(), expected);
    EXPECT_TRUE(store.recordingsFor("Baum").empty());
    EXPECT_EQ(readIndex(), expected) << "the index no longer lists it either";
    // The log has its own pending writes, so it is drained before its lines are read.
    Diagnostics::drain();
    EXPECT_TRUE(env.logLines().join('\n').contains("recordings: 1 listed takes without a file dropped"))
        << env.logLines().join('\n').toStdString();
}

// Holds the index queue, performs one kind of removal, and looks at file and index before and
// after letting the queue go.
TEST_F(RecordingStoreTest, ATakeFileGoesOnlyAfterTheIndexStopsListingIt)
{
    // While the index write waits, the file on disk must still be there for the index on disk
    // that lists it: a run ended at that moment must not leave an entry without its file.
    struct Case {
        const char *name;
        // The step that makes the old take disappear; it gets the store and that take.
        std::function<void(RecordingStore &, const SavedRecording &)> act;
    };
    const Case cases[] = {
        {"pruned by a newer take",
         [this](RecordingStore &store, const SavedRecording &) {
             // With a limit of 1, the newer "Haus" pushes out the older one of the same text.
             env.settings().setValue(QStringLiteral("recordingsPerWord"), 1);
             store.addNewest(take("Haus"));
         }},
        {"deleted", [](RecordingStore &store, const SavedRecording &old) { store.deleteRecording(old); }},
        {"all deleted", [](RecordingStore &store, const SavedRecording &) { store.deleteAll(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder and one settings object, so the limit of 1 from the first
        // case must not reach the others.
        env.settings().remove(QStringLiteral("recordingsPerWord"));
        const SavedRecording old = take("Haus");
        writeIndex({old});
        RecordingStore store(env.stores(), env.settings());
        // Finishes the work that loading may have queued, such as sweeping a take left by the
        // previous case, before the queue is held.
        SerialQueue::drainAll();

        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        // Jobs run one after another, so whatever the next step queues waits behind this one until
        // the release.
        SerialQueue::shared(QString::fromLatin1(RecordingStore::kQueueName)).enqueue([released] { released.wait(); });
        c.act(store, old);
        // Reads the disk directly. hasFile and indexBytes drain the queues first and would wait
        // without end while the job is held.
        const bool fileWhileWaiting = QFile::exists(pathOf(old.fileName));
        const QByteArray indexWhileWaiting = env.readFile(QStringLiteral("Recordings/index.json"));
        // Has to come before the checks below, as two of them drain the queues.
        release.set_value();

        EXPECT_TRUE(indexWhileWaiting.contains(QByteArray::fromStdString(old.fileName)));
        EXPECT_TRUE(fileWhileWaiting) << "removed before the index stopped listing it";
        EXPECT_FALSE(hasFile(old));
        EXPECT_FALSE(indexBytes().contains(QByteArray::fromStdString(old.fileName)));
    }
}
