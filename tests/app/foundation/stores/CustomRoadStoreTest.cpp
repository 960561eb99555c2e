/*
 * Checks the learner's own roads: cutting typed text into words, and the store that lists the
 * roads and keeps them in custom-roads.json. Each change is followed along three ways, namely the
 * store's list, the row signals of its model and the file on disk. A second store on the same
 * folder shows that the file alone is enough to restore the list. The last test feeds the store a
 * damaged file.
 */
#include <string>
#include <vector>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app/foundation/stores/CustomRoadStore.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;

namespace {

using Words = std::vector<std::string>;

// The piece may be several bytes long, as an accented letter is, so the fill constructor of
// std::string would not do.
std::string repeat(const std::string &piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The id must be a valid UUID, because the parse result is dereferenced unchecked. The creation
// time is fixed, so two roads built from the same arguments compare equal.
CustomRoad road(const char *id, std::string name, Words words = {"Haus", "Maus"})
{
    return CustomRoad{.id = *Uuid::parse(id),
                      .name = std::move(name),
                      .words = std::move(words),
                      .created = Instant::fromReferenceSeconds(790'000'000.75)};
}

const char *const kId1 = "11111111-1111-1111-1111-111111111111";
const char *const kId2 = "22222222-2222-2222-2222-222222222222";
const char *const kId3 = "33333333-3333-3333-3333-333333333333";

// GoogleTest makes a new fixture for each test, so every test gets its own environment. The stores
// are locals of the tests and are gone before env is.
class CustomRoadStoreTest : public ::testing::Test {
protected:
    std::vector<CustomRoad> fileRoads() const
    {
        // Decodes the file directly, so comparing it with store.roads() shows what was really
        // saved.
        return json::decodeDocument<std::vector<CustomRoad>>(
            env.readFile(QStringLiteral("custom-roads.json")).toStdString(), "custom-roads.json");
    }

    TempAppEnvironment env;
};

} // namespace

TEST(CustomRoadParseWords, TakesUpTo30DistinctTrimmedWordsOfUpTo40Characters)
{
    std::string thirtyFive;
    Words firstThirty;
    for (int i = 1; i <= 35; ++i) {
        // Odd numbers end in a line break and even ones in a comma, so both separators occur in
        // one text.
        thirtyFive += "Wort" + std::to_string(i) + (i % 2 ? "\n" : ", ");
        if (i <= 30)
            firstThirty.push_back("Wort" + std::to_string(i));
    }
    const std::string forty = repeat("a", 40);
    // In UTF-8 each of these characters takes three bytes, so the limit of 40 must count neither
    // bytes nor code points: this word is 120 bytes long and still allowed.
    const std::string fortyAccented = repeat("e\u0301", 40); // 80 code points, 40 characters
    struct Case {
        const char *name;
        std::string text;
        Words words;
    };
    // Commas, semicolons and line breaks separate words, but a blank inside a piece does not:
    // "guten Tag" stays one word. Of repeats, the first spelling is kept.
    const std::vector<Case> cases = {
        {"repeats in other capitals", "Haus, haus; HAUS", {"Haus"}},
        {"empty pieces", "Apfel,,, Birne;", {"Apfel", "Birne"}},
        {"blank line and blanks around a word", "  Apfel \n   \n\tguten Tag\t", {"Apfel", "guten Tag"}},
        {"Windows line breaks", "Apfel\r\nBirne\r\n", {"Apfel", "Birne"}},
        {"40 characters taken, 41 dropped", repeat("b", 41) + "," + forty + ";" + fortyAccented + ";" + repeat("e\u0301", 41)
                                                + ";Ende",
         {forty, fortyAccented, "Ende"}},
        {"only separators", ",;\n,,\n;", {}},
        {"empty", "", {}},
        {"first 30 of 35", thirtyFive, firstThirty},
        {"repeats and dropped pieces do not count",
         "x, X, " + repeat("c", 41) + ", " + thirtyFive, [&] {
             // The limit counts words kept: x and Wort1 to Wort29 make 30, so Wort30 no longer
             // fits. The repeated X and the piece of 41 characters use up no place.
             Words w{"x"};
             w.insert(w.end(), firstThirty.begin(), firstThirty.begin() + 29);
             return w;
         }()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CustomRoadStore::parseWords(c.text), c.words);
    }
    // Ignoring capitals must work beyond ASCII: Tür and tür are one word.
    EXPECT_EQ(CustomRoadStore::parseWordList(QStringLiteral("Tür; tür\nTor")), (QStringList{"Tür", "Tor"}));
}

TEST_F(CustomRoadStoreTest, AddUpdateAndDeleteKeepTheOrderAndSaveAtOnce)
{
    CustomRoadStore store(env.stores());
    EXPECT_TRUE(QDir(env.applicationSupportDir()).exists());
    QSignalSpy changed(&store, &CustomRoadStore::roadsChanged);
    // The views' list follows row by row.
    RecordListModel &model = *store.roadModel();
    // Checks the model's consistency at each of its signals and aborts on a violation. It must be
    // attached before the first change.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy rowChanged(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    store.add(road(kId1, "Erste"));
    store.add(road(kId2, "Zweite"));
    // New roads go to the front, so the first one added is now in row 1.
    EXPECT_EQ(store.roads(), (std::vector<CustomRoad>{road(kId2, "Zweite"), road(kId1, "Erste")}));

    CustomRoad renamed = road(kId1, "Erste Straße", {"Tür", "Tor"});
    renamed.focusTopic = "ue-u";
    store.update(renamed);
    EXPECT_EQ(store.roads(), (std::vector<CustomRoad>{road(kId2, "Zweite"), renamed}));
    EXPECT_EQ(fileRoads(), store.roads());
    // Two additions and one update, each announced once.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(inserted.count(), 2);
    ASSERT_EQ(rowChanged.count(), 1);
    // The first argument of dataChanged is the top left index. An updated road keeps its place,
    // here row 1.
    EXPECT_EQ(rowChanged[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(model.get(1).value("focusTopic"), "ue-u");
    EXPECT_EQ(model.get(1).value("words"), QStringList({"Tür", "Tor"}));

    // A road that is no longer listed changes nothing.
    const QByteArray before = env.readFile(QStringLiteral("custom-roads.json"));
    store.update(road(kId3, "Dritte"));
    EXPECT_EQ(env.readFile(QStringLiteral("custom-roads.json")), before);

    // An unknown id leaves the list as it is and still rewrites the file.
    QFile::remove(env.path(QStringLiteral("custom-roads.json")));
    // The file was removed just before, so its return can only come from this call.
    store.deleteRoad(*Uuid::parse(kId3));
    EXPECT_EQ(fileRoads(), store.roads());
    // Still three: rewriting the file without a change to the list announces nothing.
    EXPECT_EQ(changed.count(), 3);

    store.deleteWithId(QString::fromLatin1(kId2).toLower());
    EXPECT_EQ(store.roads(), std::vector<CustomRoad>{renamed});
    EXPECT_EQ(fileRoads(), store.roads());
    ASSERT_EQ(removed.count(), 1);
    // The second argument of rowsRemoved is the first removed row. The deleted road was the
    // newest, hence row 0.
    EXPECT_EQ(removed[0][1].toInt(), 0);
    EXPECT_EQ(model.rowCount(), 1);
    // A reset would make views rebuild everything and lose their position, so changes must arrive
    // as single rows.
    EXPECT_EQ(reset.count(), 0);

    // The first store still exists, so the data read here was saved by the calls themselves and
    // not on destruction.
    CustomRoadStore again(env.stores());
    EXPECT_EQ(again.roads(), std::vector<CustomRoad>{renamed});
}

TEST_F(CustomRoadStoreTest, TheFileLeavesOutAbsentFocusAndFailsWholeOnAMissingMember)
{
    {
        CustomRoadStore store(env.stores());
        store.add(road(kId1, "Erste"));
    }
    const QByteArray written = env.readFile(QStringLiteral("custom-roads.json"));
    EXPECT_FALSE(written.contains("focusTopic"));
    EXPECT_FALSE(written.contains('\n')) << "compact";
    EXPECT_TRUE(written.contains(R"("created":790000000.75)"));

    // The first road is complete and the second lacks "words". One bad entry rejects the whole
    // file, so the good road is not loaded either.
    ASSERT_TRUE(env.writeFile(QStringLiteral("custom-roads.json"),
                              R"([{"id":"11111111-1111-1111-1111-111111111111","name":"A","words":["x"],"created":1},
                                  {"id":"22222222-2222-2222-2222-222222222222","name":"B","created":2}])"));
    // The constructor reads the file, so the list and the file's whereabouts can be checked right
    // after it.
    CustomRoadStore store(env.stores());
    EXPECT_TRUE(store.roads().empty());
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("custom-roads.json")))) << "moved aside to a backup";
}
