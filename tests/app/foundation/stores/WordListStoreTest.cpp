/*
 * Checks a list of saved words held in memory and in a JSON file, one file for each learning
 * language. The fixture writes a starting file and then builds a store over it, so the first words
 * arrive by loading. A test then changes the store and compares its words, its change signal or
 * model signals, and the file. The file is read straight after a change, with no wait in between.
 * Stores built on the same environment share its folder, so a second store shows what the first
 * one really saved.
 */
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QAbstractItemModelTester>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app/foundation/stores/WordListStore.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;

namespace {

// Takes only well-formed UUID text, because the parse result is dereferenced without a check.
Uuid uuid(const char *text) { return *Uuid::parse(text); }

// Two calls with the same arguments give equal records, which the whole-record comparisons below
// rely on. The default date ends in .25, which a double holds exactly, so it can be compared with
// == after a trip through the file.
SavedWord word(const char *id, std::string text, double addedAt = 700'000'000.25)
{
    return SavedWord{.id = uuid(id), .text = std::move(text), .addedAt = Instant::fromReferenceSeconds(addedAt)};
}

const char *const kList1 = "11111111-1111-1111-1111-111111111111";
const char *const kList2 = "22222222-2222-2222-2222-222222222222";
const char *const kList3 = "33333333-3333-3333-3333-333333333333";

// A new fixture, and with it a new environment, is made for each test. The stores are locals of
// the test bodies, so they are destroyed before env.
class WordListStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(env.applicationSupportDir())); }

    // A store over a file holding `words`.
    std::unique_ptr<WordListStore> storeWith(const std::vector<SavedWord> &words)
    {
        // The file must be there before the store is built, since its words are expected right
        // after construction.
        EXPECT_TRUE(env.writeFile(QStringLiteral("words.json"), QByteArray::fromStdString(json::encode(words).dump())));
        return std::make_unique<WordListStore>(env.stores());
    }
    std::vector<SavedWord> fileWords() const
    {
        // Decoding compares the content and ignores the layout; fileBytes() is for checks on the
        // exact text.
        return json::decodeDocument<std::vector<SavedWord>>(env.readFile(QStringLiteral("words.json")).toStdString(),
                                                            "words.json");
    }
    QByteArray fileBytes() const { return env.readFile(QStringLiteral("words.json")); }

    TempAppEnvironment env;
};

std::vector<std::string> textsOf(const std::vector<SavedWord> &words)
{
    std::vector<std::string> out;
    for (const auto &w : words)
        out.push_back(w.text);
    return out;
}

} // namespace

// Own words belong to their learning language: another language starts with none and keeps its
// own, and German's stay where they were.
TEST_F(WordListStoreTest, EachLearningLanguageKeepsItsOwnWords)
{
    auto german = storeWith({word(kList1, "Apfel")});
    WordListStore english(env.stores(LearnLanguage::en));
    EXPECT_TRUE(english.words().empty());
    ASSERT_TRUE(english.add("apple", "own"));
    EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("words-en.json"))));

    // Fresh stores read from disk, so the separation is shown for the files and not just for the
    // lists in memory.
    WordListStore germanAgain(env.stores());
    EXPECT_EQ(textsOf(germanAgain.words()), (std::vector<std::string>{"Apfel"}));
    EXPECT_EQ(textsOf(WordListStore(env.stores(LearnLanguage::en)).words()), (std::vector<std::string>{"apple"}));
}

TEST_F(WordListStoreTest, AddingAKnownWordReturnsItAndChangesNothing)
{
    auto store = storeWith({word(kList1, "Apfel"), word(kList2, "Haus")});
    const QByteArray before = fileBytes();
    QSignalSpy changed(store.get(), &WordListStore::wordsChanged);

    // Trimming gives "hAUS", which matches "Haus" without regard to case. The result is the stored
    // record with its own id, date and spelling, and the source passed here is not applied to it.
    const std::optional<SavedWord> found = store->add(" hAUS \t\n", "own");

    ASSERT_TRUE(found);
    EXPECT_EQ(*found, word(kList2, "Haus"));
    EXPECT_EQ(store->words(), (std::vector<SavedWord>{word(kList1, "Apfel"), word(kList2, "Haus")}));
    EXPECT_EQ(changed.count(), 0);
    // storeWith() wrote the list compact while the store writes it indented, so even a save of the
    // same words would show up here.
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(WordListStoreTest, AddingANewWordPutsItFirstWithItsSourceAndTheCurrentTime)
{
    auto store = storeWith({word(kList1, "Haus")});
    // The clock is set after the store is built, so the date checked below must be read at the
    // time of the add.
    env.time().setWallTime(Instant::fromReferenceSeconds(790'000'000.125));

    const std::optional<SavedWord> added = store->add("  Apfel  ", "import");

    ASSERT_TRUE(added);
    EXPECT_EQ(added->text, "Apfel");
    EXPECT_EQ(added->source, std::optional<std::string>("import"));
    EXPECT_EQ(added->addedAt, Instant::fromReferenceSeconds(790'000'000.125));
    EXPECT_FALSE(added->article || added->plural || added->translation);
    EXPECT_EQ(textsOf(store->words()), (std::vector<std::string>{"Apfel", "Haus"}));
    EXPECT_EQ(store->words()[0], *added);
    EXPECT_EQ(fileWords(), store->words());
}

TEST_F(WordListStoreTest, AddingATextThatIsEmptyAfterTrimmingIsRefused)
{
    WordListStore store(env.stores());
    QSignalSpy changed(&store, &WordListStore::wordsChanged);
    for (const char *blank : {"", "   ", "\n\t \r\n"}) {
        SCOPED_TRACE(blank);
        EXPECT_FALSE(store.add(blank, "own"));
    }
    // The no-break space U+00A0 counts as blank too, so trimming cannot stop at the ASCII blanks.
    EXPECT_FALSE(store.addText(QStringLiteral(" \u00A0 "), QStringLiteral("own")));
    EXPECT_TRUE(store.words().empty());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("words.json"))));
}

TEST_F(WordListStoreTest, UpsertReplacesTheFirstMatchWholeOrInsertsFirst)
{
    // "HAUS" matches rows 0 and 2. Only row 0 is replaced, in place and with the new id and date,
    // and the later "haus" stays as it is.
    auto store = storeWith({word(kList1, "Haus"), word(kList2, "Baum"), word(kList3, "haus")});

    SavedWord replacement = word("44444444-4444-4444-4444-444444444444", "HAUS", 800'000'000.5);
    replacement.plural = "Häuser";
    store->upsert(replacement);
    EXPECT_EQ(store->words(), (std::vector<SavedWord>{replacement, word(kList2, "Baum"), word(kList3, "haus")}));

    const SavedWord fresh = word("55555555-5555-5555-5555-555555555555", "Maus");
    store->upsert(fresh);
    EXPECT_EQ(store->words().front(), fresh);
    EXPECT_EQ(fileWords(), store->words());
}

TEST_F(WordListStoreTest, MergeFillsOnlyTheDetailsTheImportBrings)
{
    SavedWord mine = word(kList1, "Haus");
    mine.source = "own";
    mine.article = Article::das;
    mine.plural = "Häuser";
    mine.translation = "house";
    // The matching word stands second, so the check on the order also shows that a merge does not
    // move it to the front.
    auto store = storeWith({word(kList2, "Baum"), mine});

    SavedWord imported = word(kList3, "HAUS", 900'000'000);
    imported.source = "import";
    imported.translation = "";
    imported.example = "Das Haus ist alt.";
    store->merge(imported);

    // The translation and example come from the import. The article and plural it lacks are kept,
    // and so are the id, date, spelling and source of the stored word, although the import has its
    // own.
    SavedWord merged = mine;
    merged.translation = "";
    merged.example = "Das Haus ist alt.";
    EXPECT_EQ(store->words(), (std::vector<SavedWord>{word(kList2, "Baum"), merged}));

    const SavedWord unknown = word("44444444-4444-4444-4444-444444444444", "Maus");
    store->merge(unknown);
    EXPECT_EQ(store->words().front(), unknown);
    EXPECT_EQ(fileWords(), store->words());
}

TEST_F(WordListStoreTest, ContainsAndRemoveMatchIgnoringCaseButNotBlanks)
{
    // Unlike an upsert, which touches the first match, a removal takes every match: both "Haus"
    // and "HAUS" go and only "Baum" is left. Lookups do not trim as add() does, so "Haus " is not
    // found.
    auto store = storeWith({word(kList1, "Haus"), word(kList2, "Baum"), word(kList3, "HAUS")});

    EXPECT_TRUE(store->contains("haus"));
    EXPECT_FALSE(store->contains("Haus "));
    EXPECT_TRUE(store->hasText(QStringLiteral("BAUM")));

    store->remove("hAuS");
    EXPECT_EQ(store->words(), std::vector<SavedWord>{word(kList2, "Baum")});
    EXPECT_EQ(fileWords(), store->words());
}

TEST_F(WordListStoreTest, TheFileIsPrettyPrintedWithSortedKeysAndOnlyPresentFields)
{
    WordListStore store(env.stores());
    SavedWord w = word("a1b2c3d4-0000-4000-8000-00000000abcd", "Haus", 789.25);
    w.translationSource = "ai";
    w.article = Article::das;
    w.source = "own";
    // upsert() stores the record as given, while add() would date it by the clock; the expected
    // text can therefore be a literal.
    store.upsert(w);

    EXPECT_EQ(fileBytes().toStdString(), R"([
  {
    "addedAt": 789.25,
    "article": "das",
    "id": "A1B2C3D4-0000-4000-8000-00000000ABCD",
    "source": "own",
    "text": "Haus",
    "translationSource": "ai"
  }
])");

    // Read back: the date to the fraction, the id upper-case, absent fields still absent.
    WordListStore again(env.stores());
    EXPECT_EQ(again.words(), std::vector<SavedWord>{w});
}

TEST_F(WordListStoreTest, AFileWithOneBadRecordIsUnreadableAsAWhole)
{
    struct Case {
        const char *name;
        const char *file;
    };
    // The first case puts a good record ahead of the bad one, so an empty list shows that no part
    // of a damaged file is kept.
    const Case cases[] = {
        {"article with a capital", R"([{"id":"11111111-1111-1111-1111-111111111111","text":"Haus","addedAt":1},
                                       {"id":"22222222-2222-2222-2222-222222222222","text":"Tür","addedAt":2,"article":"Die"}])"},
        {"no date", R"([{"id":"11111111-1111-1111-1111-111111111111","text":"Haus"}])"},
        {"id not a UUID", R"([{"id":"house","text":"Haus","addedAt":1}])"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass writes the file anew, because the store of the pass before has moved it away.
        ASSERT_TRUE(env.writeFile(QStringLiteral("words.json"), c.file));
        WordListStore store(env.stores());
        EXPECT_TRUE(store.words().empty());
        EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("words.json")))) << "moved aside to a backup";
    }
    // Null optionals and unknown keys are fine.
    ASSERT_TRUE(env.writeFile(QStringLiteral("words.json"),
                              R"([{"id":"11111111-1111-1111-1111-111111111111","text":"Haus","addedAt":1,"plural":null,"colour":"red"}])"));
    WordListStore store(env.stores());
    EXPECT_EQ(store.words(), std::vector<SavedWord>{word(kList1, "Haus", 1)});
}

TEST_F(WordListStoreTest, TheWordSourceFollowsTheListAndEndsWithTheStore)
{
    auto store = storeWith({word(kList1, "Haus")});
    // The source is taken before the add and still returns "Baum": it reads the current list at
    // each call and is no snapshot.
    const WordListStore::WordSource source = store->wordSource();
    store->add("Baum", "own");
    EXPECT_EQ(textsOf(source()), (std::vector<std::string>{"Baum", "Haus"}));
    // A holder may call the source after the store is gone and must then get an empty list.
    store.reset();
    EXPECT_TRUE(source().empty());
}

TEST_F(WordListStoreTest, SettingAnEqualListAnnouncesNothing)
{
    auto store = storeWith({word(kList1, "Haus")});
    QSignalSpy changed(store.get(), &WordListStore::wordsChanged);
    // The list is built anew, so the comparison that suppresses the signal goes by value.
    store->setWords({word(kList1, "Haus")});
    EXPECT_EQ(changed.count(), 0);
    store->setWords({});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(store->count(), 0);
}

TEST_F(WordListStoreTest, TheWordModelChangesOnlyTheRowsThatChanged)
{
    auto store = storeWith({word(kList1, "Tisch"), word(kList2, "Stuhl")});
    RecordListModel &model = *store->wordModel();
    // Attached before the first change, so that it sees each one; in Fatal mode an inconsistent
    // model signal ends the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1), model.role("text")), "Stuhl");
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    store->add("Lampe", "own");
    ASSERT_EQ(inserted.count(), 1);
    // The arguments of rowsInserted and rowsRemoved are parent, first and last, so index 1 is the
    // first row.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(model.get(0).value("source"), "own");

    // The id differs from the stored one, so the merge finds "Stuhl" by its text. With "Lampe" now
    // at row 0 and "Tisch" at row 1, it stands at row 2.
    SavedWord details = word(kList3, "Stuhl");
    details.plural = "Stühle";
    store->merge(details);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(model.get(2).value("plural"), "Stühle");

    store->remove("tisch");
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    // One insertion, one data change and no reset make 2, so the removal caused no signal of
    // another kind.
    EXPECT_EQ(inserted.count() + changed.count() + reset.count(), 2);
}
