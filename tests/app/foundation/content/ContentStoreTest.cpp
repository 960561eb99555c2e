/*
 * Tests the content store against real files in a temporary environment. The helpers copy the
 * fixtures into a redirected resource folder, read back the log and reduce index entries to their
 * ids. The tests prepare the folder first, then create a store, and often add or remove files
 * while it lives to tell what comes from disk and what from memory. Signals and log lines are
 * counted to show how often a lookup really loaded or failed.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/foundation/content/ContentStore.h"
#include "app/foundation/log/Diagnostics.h"
#include "support/TempAppEnvironment.h"
#include "QuendalPaths.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;

namespace {

// Returns empty bytes when the fixture cannot be opened, so a misspelt name shows up later as
// content that does not decode.
QByteArray fixture(const QString &name)
{
    QFile file(QString::fromUtf8(QUENDAL_TEST_DATA_DIR) + QStringLiteral("/foundation/content/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies every content fixture into the German resources; returns their folder.
QString installGerman(TempAppEnvironment &env)
{
    // The redirect has to come before the copying, as it gives the folder to copy into.
    const QString resources = env.redirectResources();
    const QDir fixtures(QString::fromUtf8(QUENDAL_TEST_DATA_DIR) + QStringLiteral("/foundation/content"));
    // QFile::copy refuses to overwrite, so this needs a folder that does not yet hold these files.
    for (const QString &name : fixtures.entryList(QDir::Files))
        EXPECT_TRUE(QFile::copy(fixtures.filePath(name), resources + "/" + name)) << name.toStdString();
    return resources;
}

int logCount(const QString &line)
{
    // Writes out pending log lines first; without it the file could lag behind and the count come
    // out too low.
    Diagnostics::drain();
    QFile file(Diagnostics::filePath());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return static_cast<int>(QString::fromUtf8(file.readAll()).count(" " + line + "\n"));
}

std::vector<std::string> ids(const std::vector<GrammarIndexEntry> &entries)
{
    std::vector<std::string> out;
    for (const auto &e : entries)
        out.push_back(e.id);
    return out;
}

} // namespace

TEST(ContentStore, HoldsTheGrammarIndexSortedByOrder)
{
    TempAppEnvironment env;
    installGerman(env);
    ContentStore store(LearnLanguage::de);

    // Orders 3, 1, 2, 1 in the file: equal orders keep their file order.
    EXPECT_EQ(ids(store.grammarIndex()), (std::vector<std::string>{"artikel", "plural", "dativ", "perfekt"}));
    // Four entries give two levels: each level is listed once, and A2, which has no entry, is left
    // out.
    EXPECT_EQ(store.grammarLevels(), (std::vector<CEFRLevel>{CEFRLevel::a1, CEFRLevel::b1}));
    EXPECT_EQ(ids(store.grammarEntries(CEFRLevel::b1)), (std::vector<std::string>{"dativ", "perfekt"}));
    EXPECT_TRUE(store.grammarEntries(CEFRLevel::a2).empty());

    EXPECT_EQ(store.grammarLevelCodes(), (QStringList{"A1", "B1"}));
    const RecordListModel &forViews = *store.grammarIndexModel();
    ASSERT_EQ(forViews.rowCount(), 4);
    // The model for the views has the same order as the index, so its last row is the entry with
    // the highest order.
    EXPECT_EQ(forViews.data(forViews.index(3), forViews.role("id")), "perfekt");
    const QVariantMap first = forViews.get(0);
    EXPECT_EQ(first["id"], "artikel");
    EXPECT_EQ(first["level"], "A1");
    EXPECT_EQ(first["term"], "Artikel");
    EXPECT_EQ(first["order"].toLongLong(), 1);
    EXPECT_EQ(first["cards"].toLongLong(), 1);
    EXPECT_EQ(logCount("content: grammar-index.json missing"), 0);
}

TEST(ContentStore, AMissingOrBadGrammarIndexLeavesItEmpty)
{
    struct Case {
        const char *name;
        const char *index; // nullptr: no file
    };
    // The entry without a key lacks "cards". The one after it has every key and fails on its level
    // alone.
    const Case cases[] = {
        {"missing", nullptr},
        {"not JSON", "[{"},
        {"not a list", R"({"id": "artikel"})"},
        {"missing key", R"([{"id": "artikel", "level": "A1", "title": "t", "term": "t", "order": 1}])"},
        {"unknown level", R"([{"id": "artikel", "level": "A0", "title": "t", "term": "t", "order": 1, "cards": 1}])"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new environment for each case keeps files and log lines of the earlier ones out of the
        // count below.
        TempAppEnvironment env;
        const QString resources = env.redirectResources();
        if (c.index) {
            ASSERT_TRUE(env.writeFileAt(resources + "/grammar-index.json", c.index));
        }
        ContentStore store(LearnLanguage::de);
        EXPECT_TRUE(store.grammarIndex().empty());
        EXPECT_TRUE(store.grammarLevels().empty());
        EXPECT_TRUE(store.grammarEntries(CEFRLevel::a1).empty());
        // A file that is there but cannot be decoded is logged with the same words as one that is
        // absent, and once in spite of the three lookups above.
        EXPECT_EQ(logCount("content: grammar-index.json missing"), 1);
    }
}

TEST(ContentStore, DecodesEachFileOnFirstUseAndKeepsIt)
{
    TempAppEnvironment env;
    const QString resources = installGerman(env);
    ContentStore store(LearnLanguage::de);
    // The spies are attached before the first lookup, since that is when the signals are sent.
    QSignalSpy topics(&store, &ContentStore::topicsChanged);
    QSignalSpy units(&store, &ContentStore::unitsChanged);
    QSignalSpy dialogs(&store, &ContentStore::dialogsChanged);
    QSignalSpy listenings(&store, &ContentStore::listeningsChanged);
    QSignalSpy readings(&store, &ContentStore::readingsChanged);

    const GrammarTopic *topic = store.topic("artikel");
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->rule.title, "Drei Artikel");
    ASSERT_NE(store.units(CEFRLevel::a1), nullptr);
    EXPECT_EQ(store.units(CEFRLevel::a1)->units.at(0).id, "a1-u1");
    ASSERT_NE(store.dialog("cafe"), nullptr);
    EXPECT_EQ(store.dialog("cafe")->lines.size(), 2u);
    ASSERT_NE(store.listening("bahnhof"), nullptr);
    EXPECT_EQ(store.listening("bahnhof")->title, "Am Bahnhof");
    ASSERT_NE(store.reading("wohnung"), nullptr);
    EXPECT_EQ(store.reading("wohnung")->glossary.at(0).word, "warm");

    // From memory from now on, even with the files gone.
    for (const char *name : {"grammar-artikel", "units-A1", "dialog-cafe", "listening-bahnhof", "reading-wohnung"})
        ASSERT_TRUE(QFile::remove(resources + "/" + name + ".json")) << name;
    // The same address as before: the store hands out the object it keeps, not a newly decoded
    // one.
    EXPECT_EQ(store.topic("artikel"), topic);
    EXPECT_NE(store.units(CEFRLevel::a1), nullptr);
    EXPECT_NE(store.dialog("cafe"), nullptr);
    EXPECT_NE(store.listening("bahnhof"), nullptr);
    EXPECT_NE(store.reading("wohnung"), nullptr);
    // Every kind was looked up at least twice, yet signalled once: loading sends the signal, an
    // answer from memory does not.
    for (const QSignalSpy *spy : {&topics, &units, &dialogs, &listenings, &readings})
        EXPECT_EQ(spy->count(), 1);
}

TEST(ContentStore, AFailedLookupCachesNothingAndTriesAgain)
{
    TempAppEnvironment env;
    const QString resources = installGerman(env);
    ContentStore store(LearnLanguage::de);
    QSignalSpy units(&store, &ContentStore::unitsChanged);

    EXPECT_EQ(store.units(CEFRLevel::b2), nullptr);
    // This is valid JSON, but its unit has nothing except an id, so decoding fails and the level
    // stays open for another try.
    ASSERT_TRUE(env.writeFileAt(resources + "/units-B2.json", R"({"level": "B2", "units": [{"id": "x"}]})"));
    EXPECT_EQ(store.units(CEFRLevel::b2), nullptr) << "does not decode";
    // A file that says another level is kept under the level asked for.
    ASSERT_TRUE(env.writeFileAt(resources + "/units-B2.json", fixture("units-A1.json")));
    const LevelUnits *b2 = store.units(CEFRLevel::b2);
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(b2->level, CEFRLevel::a1);
    // Three lookups, one signal: the two that failed sent none.
    EXPECT_EQ(units.count(), 1);

    EXPECT_EQ(store.dialog("baeckerei"), nullptr);
    ASSERT_TRUE(env.writeFileAt(resources + "/dialog-baeckerei.json", fixture("dialog-cafe.json")));
    ASSERT_NE(store.dialog("baeckerei"), nullptr);
    // The store files the dialog under the id asked for, "baeckerei", and leaves the id inside the
    // file as it is.
    EXPECT_EQ(store.dialog("baeckerei")->id, "cafe");
    EXPECT_EQ(logCount("content: grammar-index.json missing"), 0);
}

TEST(ContentStore, AMissingTopicIsLoggedOncePerId)
{
    TempAppEnvironment env;
    const QString resources = installGerman(env);
    ContentStore store(LearnLanguage::de);
    // Three rounds over two ids make six failed lookups but two log lines, so the log is limited
    // per id and not per store.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store.topic("dativ"), nullptr);
        EXPECT_EQ(store.topic("perfekt"), nullptr);
    }
    EXPECT_EQ(logCount("content: grammar-dativ.json missing or invalid"), 1);
    EXPECT_EQ(logCount("content: grammar-perfekt.json missing or invalid"), 1);

    // The file is still looked for on later calls.
    ASSERT_TRUE(env.writeFileAt(resources + "/grammar-dativ.json", fixture("grammar-artikel.json")));
    // Having logged the failure does not block the id. The topic is found even though the file's
    // content is that of another topic.
    EXPECT_NE(store.topic("dativ"), nullptr);
}

TEST(ContentStore, IdsThatWouldLeaveTheContentFolderAreRefused)
{
    TempAppEnvironment env;
    const QString resources = installGerman(env);
    // Files that the names built from these ids would reach.
    const QByteArray dialog = fixture("dialog-cafe.json");
    ASSERT_TRUE(env.writeFileAt(resources + "/dialog-x/secret.json", dialog));
    // "x/../../secret" turns into dialog-x/../../secret.json, which climbs out of dialog-x and
    // then out of the resource folder. The folder dialog-x made by the line above lets that path
    // resolve.
    ASSERT_TRUE(env.writeFileAt(env.root() + "/secret.json", dialog));
    ASSERT_TRUE(env.writeFileAt(resources + "/grammar-x/secret.json", fixture("grammar-artikel.json")));
    ASSERT_TRUE(env.writeFileAt(resources + "/grammar-tr-x/secret.json", fixture("grammar-tr-tr.json")));
    ContentStore store(LearnLanguage::de);

    // Both kinds of slash are covered, and so are two dots in a row, even inside a name as in
    // "a..b". A single dot is accepted, as "a.b" shows below.
    for (const char *id : {"x/secret", "x/../../secret", "x\\secret", "..", "a..b"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(ContentStore::isSafeId(id));
        // For "x/secret" a decodable file lies ready for the dialog, topic and translation
        // lookups, so an empty result there comes from the refusal and not from a missing file.
        EXPECT_EQ(store.dialog(id), nullptr);
        EXPECT_EQ(store.listening(id), nullptr);
        EXPECT_EQ(store.reading(id), nullptr);
        EXPECT_EQ(store.topic(id), nullptr);
        // The language code becomes part of a file name too, so it has to pass the same rule as an
        // id.
        EXPECT_TRUE(store.translations("artikel", id).empty());
    }
    EXPECT_TRUE(ContentStore::isSafeId("cafe"));
    EXPECT_TRUE(ContentStore::isSafeId("a.b"));
}

TEST(ContentStore, GrammarTranslationsAreRememberedPerLanguage)
{
    TempAppEnvironment env;
    const QString resources = installGerman(env);
    ContentStore store(LearnLanguage::de);
    QSignalSpy changed(&store, &ContentStore::translationsChanged);

    const auto &artikel = store.translations("artikel", "tr");
    EXPECT_EQ(artikel.size(), 3u);
    EXPECT_EQ(artikel.at("rule.title"), "Üç artikel");
    // Answered from the file already loaded for "tr", which holds the texts of several topics.
    EXPECT_EQ(store.translations("dativ", "tr").at("rule.title"), "Kime?");
    // A topic the file does not mention gives an empty map, without a new load or signal.
    EXPECT_TRUE(store.translations("perfekt", "tr").empty());
    EXPECT_EQ(changed.count(), 1);

    // No code: nothing is read, not even a file named for the empty code.
    ASSERT_TRUE(env.writeFileAt(resources + "/grammar-tr-.json", fixture("grammar-tr-tr.json")));
    EXPECT_TRUE(store.translations("artikel", "").empty());
    EXPECT_EQ(changed.count(), 1);

    // A missing or bad file counts as empty for the store's life, even once it appears.
    ASSERT_TRUE(env.writeFileAt(resources + "/grammar-tr-uk.json", R"({"artikel": {"rule.title": 3}})"));
    EXPECT_TRUE(store.translations("artikel", "ar").empty());
    EXPECT_TRUE(store.translations("artikel", "uk").empty());
    ASSERT_TRUE(env.writeFileAt(resources + "/grammar-tr-ar.json", fixture("grammar-tr-tr.json")));
    ASSERT_TRUE(env.writeFileAt(resources + "/grammar-tr-uk.json", fixture("grammar-tr-tr.json")));
    EXPECT_TRUE(store.translations("artikel", "ar").empty());
    EXPECT_TRUE(store.translations("artikel", "uk").empty());
    // One signal each for "tr", "ar" and "uk". Unlike a failed lookup of units, a failed load of
    // translations is remembered and does send its signal.
    EXPECT_EQ(changed.count(), 3);
}

TEST(ContentStore, OtherLanguagesReadThePackageOnly)
{
    TempAppEnvironment env;
    installGerman(env);
    ASSERT_TRUE(env.writeFile("Models/en/grammar-index.json",
                              R"([{"id": "tenses", "level": "A2", "title": "Tenses", "term": "Tense", "order": 1, "cards": 3}])"));
    // The dialog is saved under a name that the German resources do not have, so finding it proves
    // that it came from the package folder.
    ASSERT_TRUE(env.writeFile("Models/en/dialog-shop.json", fixture("dialog-cafe.json")));
    ContentStore store(LearnLanguage::en);

    EXPECT_EQ(ids(store.grammarIndex()), std::vector<std::string>{"tenses"});
    EXPECT_NE(store.dialog("shop"), nullptr);
    EXPECT_EQ(store.dialog("cafe"), nullptr) << "German resources are not consulted";
    // The German resources do hold a units file for A1, so null shows that units do not fall back
    // to them either.
    EXPECT_EQ(store.units(CEFRLevel::a1), nullptr);
}
