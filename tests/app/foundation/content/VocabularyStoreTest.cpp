/*
 * Drives a VocabularyStore through its loading, native-language choice, lookups and search,
 * checking each against small fixture files. The helpers first fill a redirected resource folder,
 * and the store is built after that because it starts loading in its constructor. Tests that only
 * need the end state use the store's default background work and spin the event loop until loading
 * ends. Tests about order pass in HeldJobs, which keeps the work queued so that each result
 * arrives at a chosen moment. Job numbers in those tests are positions in that queue, so they
 * depend on how many loads the earlier steps started.
 */
#include <functional>
#include <optional>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/log/Diagnostics.h"
#include "app/foundation/content/VocabularyStore.h"
#include "support/TempAppEnvironment.h"
#include "QuendalPaths.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;

namespace {

using Store = VocabularyStore;

// Copies fixture files (vocab_de.json, vocab_tr.json, vocab_ar.json) into a folder, each under
// the given name.
void install(const QString &dir, std::initializer_list<std::pair<const char *, const char *>> files)
{
    // QFile::copy neither overwrites a file nor creates a folder, so the target folder must exist
    // and each name may be installed there once. ASSERT_TRUE needs a function returning void, and
    // a failure leaves only this helper: the calling test goes on.
    for (const auto &[fixture, name] : files) {
        const QString from = QString::fromUtf8(QUENDAL_TEST_DATA_DIR) + QStringLiteral("/foundation/vocabulary/") + fixture;
        ASSERT_TRUE(QFile::copy(from, dir + "/" + name)) << fixture;
    }
}

// Redirects the resources, so it has to run before the store is constructed, which is when the
// first load starts. German vocabulary, Turkish and Arabic translations keep the names under which
// the store looks for them.
void installGermanVocabulary(TempAppEnvironment &env)
{
    install(env.redirectResources(), {{"vocab_de.json", "vocab_de.json"}, {"vocab_tr.json", "vocab_tr.json"}, {"vocab_ar.json", "vocab_ar.json"}});
}

// Waiting has to process events, because results are applied on the store's own thread, which is
// the one waiting here. A load that takes over 5 seconds gives false, so callers assert on the
// result.
bool waitLoaded(const Store &store)
{
    return QTest::qWaitFor([&] { return !store.isLoading(); }, 5000);
}

// Drains the log before reading, so that lines still on their way are in the file when a test
// looks for them. A file that cannot be opened reads as empty text.
QString logText()
{
    Diagnostics::drain();
    QFile file(Diagnostics::filePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Background work held until the test runs it, in any order; running one delivers its result.
class HeldJobs {
public:
    // The returned function keeps a pointer to this object, so a HeldJobs must outlive the store
    // using it. The tests declare it before the store, which makes it the later of the two to be
    // destroyed.
    Store::Background runner()
    {
        return [this](std::function<void()> job) { m_jobs.push_back(std::move(job)); };
    }
    // Counts the jobs ever queued, not those still waiting: a job stays in the list after it has
    // run. Indices therefore never shift, and an unchanged size shows that a step started no load.
    std::size_t size() const { return m_jobs.size(); }
    void run(std::size_t index)
    {
        // The job runs on the test's thread, and at() throws for an index not queued yet. Sending
        // the posted events then applies the result before run() returns, so a test can check it
        // at once. Applying a result may queue more jobs: in one test below, running the second of
        // two held jobs brings the size to 3.
        m_jobs.at(index)();
        QCoreApplication::sendPostedEvents();
    }

private:
    std::vector<std::function<void()>> m_jobs;
};

// The empty list keeps the machine's own language settings from choosing a native language, and
// the empty runner leaves the background work to the store's default. With this setup only the
// stored setting decides the language.
Store::Setup noPreferredLanguages() { return {QStringList{}, {}}; }

} // namespace

TEST(VocabularyStore, LoadsInTheBackgroundAndAppliesOnItsOwnThread)
{
    TempAppEnvironment env;
    installGermanVocabulary(env);
    env.settings().setValue("nativeLanguage", "tr");

    Store store(env.settings(), LearnLanguage::de, noPreferredLanguages());
    // Nothing can be applied before the event loop runs, so these checks hold however quickly the
    // files are read. For the same reason the signal handlers connected below cannot miss the
    // change.
    EXPECT_TRUE(store.isLoading());
    EXPECT_FALSE(store.hasVocabulary());
    EXPECT_EQ(store.displayWord("tisch"), "tisch") << "answers before the load";

    QThread *appliedOn = nullptr;
    // Connected without a context object, the lambda runs directly in whichever thread emits the
    // signal. currentThread() thus tells where the vocabulary was applied.
    QObject::connect(&store, &Store::vocabularyChanged, [&] { appliedOn = QThread::currentThread(); });
    QSignalSpy translations(&store, &Store::translationsChanged);
    ASSERT_TRUE(waitLoaded(store));

    EXPECT_EQ(appliedOn, store.thread());
    ASSERT_TRUE(store.hasVocabulary());
    EXPECT_EQ(store.vocabulary()->entries().size(), 12u);
    EXPECT_EQ(translations.count(), 1);
    EXPECT_EQ(store.translations().size(), 6u);
    // The German vocabulary itself (vocab_de) is no translation of German.
    EXPECT_EQ(store.translatedCodes(), (QStringList{"tr", "ar"}));
    EXPECT_FALSE(logText().contains("vocab: missing or unreadable"));
}

TEST(VocabularyStore, AMissingOrBadVocabularyLeavesOnlyTheLearnersWords)
{
    struct Case {
        const char *name;
        const char *vocabulary; // nullptr: no file
    };
    // The three cases fail at different stages: no file to open, text that does not parse, and
    // valid JSON without the "words" object. All must end the load with no vocabulary and one log
    // line.
    const Case cases[] = {{"missing", nullptr}, {"not JSON", "{"}, {"wrong shape", R"({"languages": [], "worlds": []})"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempAppEnvironment env;
        const QString resources = env.redirectResources();
        install(resources, {{"vocab_tr.json", "vocab_tr.json"}});
        if (c.vocabulary) {
            ASSERT_TRUE(env.writeFileAt(resources + "/vocab_de.json", c.vocabulary));
        }
        env.settings().setValue("nativeLanguage", "tr");

        Store store(env.settings(), LearnLanguage::de, noPreferredLanguages());
        // Set before the load ends and still answering after it has failed, since the learner's
        // words do not depend on the vocabulary file. Search is different: "ka" finds nothing
        // below although "Katze" begins with it, because search covers only vocabulary entries.
        store.setCustomWords([] { return std::vector<Store::CustomWord>{{"Katze", Article::die, "Katzen", "kedi", {}, {}}}; });
        ASSERT_TRUE(waitLoaded(store));

        EXPECT_FALSE(store.hasVocabulary());
        EXPECT_EQ(logText().count("vocab: missing or unreadable"), 1);
        // A file that was read still names the translation files; no file names none.
        EXPECT_EQ(store.translatedCodes(), c.vocabulary ? QStringList{"tr"} : QStringList{});
        EXPECT_EQ(store.withArticle("katze"), "die Katze");
        EXPECT_EQ(store.translation("Katze"), "kedi");
        EXPECT_EQ(store.translation("Tisch"), std::nullopt) << "translations only through the vocabulary";
        EXPECT_TRUE(store.search("ka").isEmpty());
        EXPECT_TRUE(store.entries(CEFRLevel::a1).empty());
        EXPECT_EQ(store.world("daily"), nullptr);
        EXPECT_EQ(store.lessonTitle("food", 1), "My words");
    }
}

TEST(VocabularyStore, TheNativeLanguageAtConstruction)
{
    struct Case {
        const char *learning;
        // An absent setting and an empty one differ. Absent lets the first preferred language
        // decide and leaves languageChosen() false; empty is a choice of no translation language,
        // so with "tr" preferred the code stays empty and languageChosen() is true.
        std::optional<const char *> stored;
        QStringList preferred;
        const char *code;
        bool chosen;
    };
    // A stored code equal to the learning language falls back to the preferences. For "de" stored
    // while learning "de", "ar_EG" gives "ar"; with either separator only the part before it
    // counts. While learning "en", a first preference of "en-US" is the learning language too, so
    // the result is empty and the "tr" after it is not tried.
    const Case cases[] = {
        {"de", std::nullopt, {"tr-TR", "en"}, "tr", false},
        {"de", std::nullopt, {"xx-XX", "tr"}, "", false}, // only the first preference counts
        {"de", std::nullopt, {}, "", false},
        {"de", "de", {"ar_EG"}, "ar", false}, // the learning language's code is no choice
        {"en", "en", {"en-US", "tr"}, "", false},
        {"en", "en", {"fa-IR"}, "fa", false},
        {"de", "", {"tr"}, "", true}, // chose no translation language
        {"de", "uk", {"tr"}, "uk", true},
        {"fa", "de", {"tr"}, "de", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.learning) + " stored " + (c.stored ? *c.stored : "<absent>"));
        TempAppEnvironment env;
        env.redirectResources();
        if (c.stored)
            env.settings().setValue("nativeLanguage", *c.stored);

        Store store(env.settings(), *LearnLanguage::fromRaw(c.learning), Store::Setup{c.preferred, {}});
        EXPECT_EQ(store.languageCode(), c.code);
        EXPECT_EQ(store.languageChosen(), c.chosen);
        // Lets the load finish while this case's environment still exists. With no files in the
        // folder the load still has to end.
        ASSERT_TRUE(waitLoaded(store));
    }
}

TEST(VocabularyStore, SettingTheNativeLanguageStoresLogsAndReloads)
{
    TempAppEnvironment env;
    installGermanVocabulary(env);
    HeldJobs jobs;
    Store store(env.settings(), LearnLanguage::de, Store::Setup{QStringList{}, jobs.runner()});
    // With no native language at construction, the vocabulary is the only job queued. The next
    // load therefore gets index 1.
    jobs.run(0); // the vocabulary
    ASSERT_FALSE(store.isLoading());
    EXPECT_FALSE(store.languageChosen());

    QSignalSpy code(&store, &Store::languageCodeChanged);
    QSignalSpy chosen(&store, &Store::languageChosenChanged);
    QSignalSpy translations(&store, &Store::translationsChanged);
    store.setNativeLanguage("ar");
    EXPECT_EQ(store.languageCode(), "ar");
    EXPECT_TRUE(store.languageChosen());
    EXPECT_EQ(env.settings().string("nativeLanguage"), "ar");
    ASSERT_EQ(jobs.size(), 2u) << "the translations are loaded";
    jobs.run(1);
    EXPECT_EQ(store.translation("der Tisch"), QString::fromUtf8("طاولة"));

    // Clearing the language takes effect at once, without a job: the translations are emptied
    // inside the call. That is the second translationsChanged counted below, after the one for
    // Arabic. languageChosen() was already true and stays so, hence a single change of it against
    // two of the code.
    store.setNativeLanguage("");
    EXPECT_EQ(store.languageCode(), "");
    EXPECT_TRUE(store.languageChosen());
    EXPECT_EQ(env.settings().string("nativeLanguage"), "");
    EXPECT_EQ(jobs.size(), 2u) << "no language, nothing to load";
    EXPECT_TRUE(store.translations().empty());
    EXPECT_EQ(code.count(), 2);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(translations.count(), 2);

    const QString log = logText();
    EXPECT_TRUE(log.contains("language: native ar\n"));
    EXPECT_TRUE(log.contains("language: native none\n"));

    // Writing the property changes nothing else: no setting, no load.
    const std::size_t queued = jobs.size();
    store.setLanguageCode("tr");
    EXPECT_EQ(env.settings().string("nativeLanguage"), "");
    EXPECT_EQ(jobs.size(), queued) << "a load was queued";
    EXPECT_TRUE(store.translations().empty());
}

TEST(VocabularyStore, ALoadForAnEarlierChoiceIsDropped)
{
    TempAppEnvironment env;
    installGermanVocabulary(env);
    HeldJobs jobs;
    Store store(env.settings(), LearnLanguage::de, Store::Setup{QStringList{}, jobs.runner()});
    jobs.run(0); // the vocabulary; no native language, so the first load ends here
    ASSERT_FALSE(store.isLoading());

    store.setNativeLanguage("tr");
    store.setNativeLanguage("ar");
    // The queue now holds the vocabulary at 0, Turkish at 1 and Arabic at 2. Running 2 before 1
    // makes the outdated choice arrive last, which must not replace the current one. The size of 1
    // checked at the end is that of the Arabic map; the Turkish one has 6 entries.
    ASSERT_EQ(jobs.size(), 3u);
    jobs.run(2);
    EXPECT_EQ(store.translation("Tisch"), QString::fromUtf8("طاولة"));
    jobs.run(1); // "tr" finishes last
    EXPECT_EQ(store.languageCode(), "ar");
    EXPECT_EQ(store.translation("Tisch"), QString::fromUtf8("طاولة"));
    EXPECT_EQ(store.translations().size(), 1u);

    // Only the built-in codes name translation files.
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(QUENDAL_TEST_DATA_DIR) + QStringLiteral("/foundation/vocabulary/vocab_tr.json"),
                            AppPaths::resourcePath("vocab_xx.json")));
    store.setNativeLanguage("xx");
    // A job is queued even for a code that is not built in, but it yields no translations although
    // vocab_xx.json was just put in place. The earlier Arabic map must not survive either.
    jobs.run(3);
    EXPECT_TRUE(store.translations().empty());
}

TEST(VocabularyStore, LookupsLayTheLearnersWordsOverTheVocabulary)
{
    TempAppEnvironment env;
    installGermanVocabulary(env);
    env.settings().setValue("nativeLanguage", "tr");
    Store store(env.settings(), LearnLanguage::de, noPreferredLanguages());
    // Newest first; the second "tisch" is never reached.
    std::vector<Store::CustomWord> words{
        {"tisch", std::nullopt, "", "", "Mein Tisch.", std::nullopt},
        {"Katze", Article::die, "Katzen", "kedi", std::nullopt, std::nullopt},
        {"APFEL", Article::das, std::nullopt, "elma (own)", std::nullopt, std::nullopt},
        {"Tisch", Article::die, "Tischlein", "sehpa", "x", "y"},
    };
    // Captures the list by reference, so that the erase further down changes what the store sees
    // without setting the source again.
    store.setCustomWords([&] { return words; });
    ASSERT_TRUE(waitLoaded(store));

    using Op = std::function<std::optional<QString>(const QString &)>;
    // displayWord and withArticle answer with a plain string in every case. Wrapping it in an
    // optional gives them the same type as the lookups that may find nothing, so one table can
    // hold all of them.
    const Op display = [&](const QString &w) { return std::optional(store.displayWord(w)); };
    const Op withArticle = [&](const QString &w) { return std::optional(store.withArticle(w)); };
    const Op plural = [&](const QString &w) { return store.plural(w); };
    const Op example = [&](const QString &w) { return store.example(w); };
    const Op translation = [&](const QString &w) { return store.translation(w); };
    const Op exampleTranslation = [&](const QString &w) { return store.exampleTranslation(w); };
    const Op meaning = [&](const QString &w) { return store.meaning(w); };
    struct Case {
        const char *what;
        const Op *op;
        const char *word;
        const char *expected; // nullptr: nothing
    };
    // Each field falls back by itself, and empty is not the same as absent. For "tisch" the own
    // plural "" is an answer, while the own translation "" gives way to "masa" from the file. An
    // own example also hides the file's example translation, since that belongs to another
    // sentence. "APFEL" shows the mix of sources: the article "das" is the learner's and the
    // spelling "Apfel" the vocabulary's, giving "das Apfel". A translation file may itself hold an
    // empty text, as for "Brot", which differs from "essen" having no entry.
    const Case cases[] = {
        {"vocabulary spelling wins", &display, "tisch", "Tisch"},
        {"article stripped", &display, "der Tisch", "Tisch"},
        {"own word only", &display, "katze", "Katze"},
        {"no match: unchanged", &display, "  Katze", "  Katze"},
        {"own word without article", &withArticle, "tisch", "der Tisch"},
        {"own article first", &withArticle, "apfel", "das Apfel"},
        {"own word with article", &withArticle, "KATZE", "die Katze"},
        {"no article anywhere", &withArticle, "essen", "essen"},
        {"unknown", &withArticle, "xyz", "xyz"},
        {"empty own plural counts", &plural, "Tisch", ""},
        {"vocabulary plural", &plural, "apfel", "Äpfel"},
        {"own plural", &plural, "katze", "Katzen"},
        {"no plural", &plural, "essen", nullptr},
        {"own example", &example, "tisch", "Mein Tisch."},
        {"vocabulary example", &example, "apfel", "Der Apfel ist rot."},
        {"empty own translation", &translation, "tisch", "masa"},
        {"own translation", &translation, "apfel", "elma (own)"},
        {"own word only translation", &translation, "katze", "kedi"},
        {"file translation", &translation, "die Zug", "tren"},
        {"file says empty", &translation, "Brot", ""},
        {"not in the file", &translation, "essen", nullptr},
        {"own example without translation", &exampleTranslation, "tisch", nullptr},
        {"file example translation", &exampleTranslation, "brot", "Ekmek taze."},
        {"no example translation", &exampleTranslation, "apfel", nullptr},
        {"gloss when untranslated", &meaning, "essen", "to eat"},
        {"translation first", &meaning, "Zug", "tren"},
        {"own translation meaning", &meaning, "katze", "kedi"},
        {"no meaning", &meaning, "xyz", nullptr},
    };
    for (const Case &c : cases) {
        const auto expected = c.expected ? std::optional(QString::fromUtf8(c.expected)) : std::nullopt;
        EXPECT_EQ((*c.op)(QString::fromUtf8(c.word)), expected) << c.what << ": " << c.word;
    }
    EXPECT_EQ(store.article("apfel"), Article::das);
    EXPECT_EQ(store.article("essen"), std::nullopt);

    // The source is asked afresh on every lookup.
    words.erase(words.begin());
    // With the first "tisch" gone, the lookup reaches the later entry "Tisch" and its plural
    // "Tischlein". Before, the empty plural of the first one ended the search.
    EXPECT_EQ(store.plural("Tisch"), "Tischlein");

    // Without a native language the file is not consulted; own translations still are.
    store.setNativeLanguage("");
    EXPECT_EQ(store.translation("Zug"), std::nullopt);
    // meaning() falls back to the gloss once no translation is found, so "Zug" changes from "tren"
    // to "train".
    EXPECT_EQ(store.meaning("Zug"), "train");
    EXPECT_EQ(store.translation("apfel"), "elma (own)");
}

TEST(VocabularyStore, LookupsBeforeTheLoadAnswerFromTheLearnersWords)
{
    TempAppEnvironment env;
    installGermanVocabulary(env);
    HeldJobs jobs; // never run
    Store store(env.settings(), LearnLanguage::de, Store::Setup{QStringList{}, jobs.runner()});
    store.setCustomWords([] { return std::vector<Store::CustomWord>{{"Katze", Article::die, std::nullopt, "kedi", std::nullopt, std::nullopt}}; });

    EXPECT_EQ(store.withArticle("katze"), "die Katze");
    EXPECT_EQ(store.meaning("katze"), "kedi");
    // Without a vocabulary or an own word that matches, the text comes back whole: even the
    // article is kept, which is stripped when a match is found.
    EXPECT_EQ(store.displayWord("der Tisch"), "der Tisch");
    EXPECT_EQ(store.plural("Tisch"), std::nullopt);
    EXPECT_TRUE(store.search("tisch").isEmpty());
    EXPECT_EQ(store.lessonTitle("food", 1), "My words");
}

TEST(VocabularyStore, SearchFindsPrefixesFirstThenOtherMatchesByRank)
{
    TempAppEnvironment env;
    installGermanVocabulary(env);
    Store store(env.settings(), LearnLanguage::de, noPreferredLanguages());
    ASSERT_TRUE(waitLoaded(store));
    ASSERT_EQ(store.languageCode(), "");

    struct Case {
        const char *query;
        QStringList expected;
    };
    // The minimum of two counts visible characters, not code points. Spaces and tabs around the
    // query are dropped, and case is folded beyond ASCII, so "ÜB" finds what "üb" does. "Rathaus"
    // only contains "haus" and therefore follows the words beginning with it.
    const Case cases[] = {
        {"h", {}},
        {"u\u0308", {}}, // one character in two code points
        {"haus", {"Haus", "Hausaufgabe", "Rathaus"}},
        {" \tHAUS \t", {"Haus", "Hausaufgabe", "Rathaus"}},
        {"haus\n", {}}, // line breaks are part of the query
        {"üb", {"Übung", "üben"}},
        {"ÜB", {"Übung", "üben"}},
        {"train", {"Zug"}}, // gloss, searched while there is no native language
        {"tren", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(store.search(QString::fromUtf8(c.query)), c.expected) << c.query;
    EXPECT_EQ(store.search("haus", 2), (QStringList{"Haus", "Hausaufgabe"}));
    EXPECT_TRUE(store.search("haus", 0).isEmpty());

    // With a native language its translations are searched instead of the glosses.
    QSignalSpy translations(&store, &Store::translationsChanged);
    store.setNativeLanguage("tr");
    // The new translations arrive in the background, so the searches wait for the signal. The spy
    // is created before the language is set so that it cannot miss it.
    ASSERT_TRUE(translations.wait(5000));
    EXPECT_EQ(store.search("TREN"), QStringList{"Zug"});
    EXPECT_TRUE(store.search("train").isEmpty());
    // A word that matches by itself and by its translation is listed once.
    EXPECT_EQ(store.search("haus"), (QStringList{"Haus", "Hausaufgabe", "Rathaus"}));
}

TEST(VocabularyStore, TranslationsLoadedBeforeTheVocabularyAreSearchable)
{
    TempAppEnvironment env;
    installGermanVocabulary(env);
    HeldJobs jobs;
    Store store(env.settings(), LearnLanguage::de, Store::Setup{QStringList{}, jobs.runner()});
    store.setNativeLanguage("tr"); // starts a load while the vocabulary is still on its way
    jobs.run(0);                   // the vocabulary, which starts the first translation load
    // Job 1 comes from the choice and job 2 from the vocabulary's arrival; both decode Turkish.
    // Job 1 is for the language still chosen, so its result is used at once, and applying job 2
    // after it must not change the answer.
    ASSERT_EQ(jobs.size(), 3u);
    jobs.run(1);
    EXPECT_EQ(store.search("tren"), QStringList{"Zug"});
    jobs.run(2);
    EXPECT_FALSE(store.isLoading());
    EXPECT_EQ(store.search("tren"), QStringList{"Zug"});
}

// With the native language known at the start, its translations are decoded beside the
// vocabulary, in either order of arrival, and indexed for the search once both are there.
TEST(VocabularyStore, TheNativeLanguageIsDecodedBesideTheVocabulary)
{
    for (const bool translationsFirst : {true, false}) {
        SCOPED_TRACE(translationsFirst ? "translations first" : "vocabulary first");
        TempAppEnvironment env;
        installGermanVocabulary(env);
        env.settings().setValue("nativeLanguage", "tr");
        HeldJobs jobs;
        Store store(env.settings(), LearnLanguage::de, Store::Setup{QStringList{}, jobs.runner()});
        // Index 0 decodes the translations and index 1 the vocabulary, which is how the two orders
        // below are produced.
        ASSERT_EQ(jobs.size(), 2u) << "both decodings start at once";
        jobs.run(translationsFirst ? 0 : 1);
        jobs.run(translationsFirst ? 1 : 0);
        // Both decodings are done, yet the store still counts as loading: a third job joins them,
        // and only its result ends the load.
        EXPECT_TRUE(store.isLoading());
        ASSERT_EQ(jobs.size(), 3u) << "the translations are applied once both are there";
        jobs.run(2);
        EXPECT_FALSE(store.isLoading());
        EXPECT_EQ(store.translation("Tisch"), "masa");
        EXPECT_EQ(store.search("tren"), QStringList{"Zug"});
    }
}

// The search lower-cases its texts at the first search, not with the load: a search made before
// the translations arrive must not keep answering without them, and the first lookups after the
// load fold case as before.
TEST(VocabularyStore, SearchesAndLookupsRightAfterTheLoadSeeEveryText)
{
    TempAppEnvironment env;
    installGermanVocabulary(env);
    env.settings().setValue("nativeLanguage", "tr");
    HeldJobs jobs;
    Store store(env.settings(), LearnLanguage::de, Store::Setup{QStringList{}, jobs.runner()});
    ASSERT_EQ(jobs.size(), 2u);
    jobs.run(1); // the vocabulary; the translations are still on their way
    // Article and word are recognised whatever their case, as soon as the vocabulary alone has
    // arrived.
    EXPECT_EQ(store.displayWord("DER TISCH"), "Tisch");
    // This early search matters for the test: it makes the store prepare its texts without
    // Turkish. The same query must find "Zug" after job 2, so the arrival of translations has to
    // discard what was prepared here.
    EXPECT_EQ(store.search("tren"), QStringList{});
    EXPECT_EQ(store.search("ZUG"), QStringList{"Zug"});
    jobs.run(0);
    ASSERT_EQ(jobs.size(), 3u);
    jobs.run(2);
    ASSERT_FALSE(store.isLoading());
    EXPECT_EQ(store.search("tren"), QStringList{"Zug"});
    EXPECT_EQ(store.search("MASA"), QStringList{"Tisch"});

    // A new native language: its texts replace the earlier ones in the next search.
    QSignalSpy translations(&store, &Store::translationsChanged);
    store.setNativeLanguage("ar");
    ASSERT_EQ(jobs.size(), 4u);
    jobs.run(3);
    EXPECT_EQ(translations.count(), 1);
    EXPECT_EQ(store.search("masa"), QStringList{});
    EXPECT_EQ(store.search(QString::fromUtf8("طاولة")), QStringList{"Tisch"});
    // Takes effect within the call, with no job to run. The next search must already have dropped
    // the Arabic texts and gone back to the glosses.
    store.setNativeLanguage(QString());
    EXPECT_EQ(store.search(QString::fromUtf8("طاولة")), QStringList{});
    EXPECT_EQ(store.search("train"), QStringList{"Zug"}) << "with no native language the glosses are searched";
}

// A choice made while the first decoding runs wins over it.
TEST(VocabularyStore, AChoiceDuringTheFirstLoadReplacesItsTranslations)
{
    TempAppEnvironment env;
    installGermanVocabulary(env);
    env.settings().setValue("nativeLanguage", "tr");
    HeldJobs jobs;
    Store store(env.settings(), LearnLanguage::de, Store::Setup{QStringList{}, jobs.runner()});
    jobs.run(0); // Turkish decoded
    store.setNativeLanguage("ar");
    // Turkish was job 0 and the vocabulary job 1, so the choice of Arabic becomes job 2. It is
    // left waiting while the vocabulary arrives.
    ASSERT_EQ(jobs.size(), 3u);
    jobs.run(1); // the vocabulary: the Turkish map is for an earlier choice, so Arabic is decoded again
    ASSERT_EQ(jobs.size(), 4u);
    jobs.run(3);
    EXPECT_FALSE(store.isLoading());
    EXPECT_EQ(store.translation("Tisch"), QString::fromUtf8("طاولة"));
    // The held Arabic load finishes after the one that ended the loading. It is for the same
    // language, so the answers stay as they were.
    jobs.run(2);
    EXPECT_EQ(store.translation("Tisch"), QString::fromUtf8("طاولة"));
    EXPECT_EQ(store.search("masa"), QStringList{});
}

TEST(VocabularyStore, SearchCutsToTheLimitAfterThePrefixMatches)
{
    TempAppEnvironment env;
    const QString resources = env.redirectResources();
    // 30 words beginning with "wort" and 30 containing it; the inner ones are more frequent.
    QByteArray words;
    // "Wort0" to "Wort29" get ranks 100 to 129 and "Antwort0" to "Antwort29" ranks 0 to 29.
    // Sorting by rank alone, or cutting before the prefix matches are put first, would let the
    // "Antwort" words push out "Wort" words.
    for (int i = 0; i < 30; ++i) {
        words += QStringLiteral(R"("Wort%1": {"s": "n", "r": %2}, )").arg(i).arg(100 + i).toUtf8();
        words += QStringLiteral(R"("Antwort%1": {"s": "n", "r": %2}, )").arg(i).arg(i).toUtf8();
    }
    // Removes the comma and space after the last entry, since JSON allows no trailing comma.
    words.chop(2);
    ASSERT_TRUE(env.writeFileAt(resources + "/vocab_de.json", R"({"languages": [], "worlds": [], "words": {)" + words + "}}"));
    Store store(env.settings(), LearnLanguage::de, noPreferredLanguages());
    ASSERT_TRUE(waitLoaded(store));

    const QStringList found = store.search("wort", Store::kSearchLimit);
    // Of the 60 matches 40 remain: all 30 beginning with the query, then the 10 lowest-ranked of
    // those containing it, "Antwort0" to "Antwort9".
    ASSERT_EQ(found.size(), 40);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(found[i], QStringLiteral("Wort%1").arg(i));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(found[30 + i], QStringLiteral("Antwort%1").arg(i));
}

TEST(VocabularyStore, EntriesByEffectiveLevel)
{
    struct Case {
        std::optional<CEFRLevel> level;
        int rank;
        CEFRLevel expected;
    };
    // A level given in the entry wins over its rank: b2 with rank 10 stays b2. Otherwise the rank
    // decides, with upper bounds that belong to the lower level: 1000 is still a1 and 1001 is a2,
    // and likewise at 3000, 8000 and 20000. Zero and negative ranks count as a1.
    const Case cases[] = {
        {std::nullopt, -5, CEFRLevel::a1},   {std::nullopt, 0, CEFRLevel::a1},     {std::nullopt, 1000, CEFRLevel::a1},
        {std::nullopt, 1001, CEFRLevel::a2}, {std::nullopt, 3000, CEFRLevel::a2},  {std::nullopt, 3001, CEFRLevel::b1},
        {std::nullopt, 8000, CEFRLevel::b1}, {std::nullopt, 8001, CEFRLevel::b2},  {std::nullopt, 20000, CEFRLevel::b2},
        {std::nullopt, 20001, CEFRLevel::c1}, {CEFRLevel::b2, 10, CEFRLevel::b2}, {CEFRLevel::a1, 30000, CEFRLevel::a1},
    };
    for (const Case &c : cases) {
        VocabEntry entry;
        entry.level = c.level;
        entry.rank = c.rank;
        EXPECT_EQ(Store::effectiveLevel(entry), c.expected) << c.rank;
    }

    TempAppEnvironment env;
    installGermanVocabulary(env);
    Store store(env.settings(), LearnLanguage::de, noPreferredLanguages());
    ASSERT_TRUE(waitLoaded(store));
    const auto words = [&](CEFRLevel level) {
        QStringList out;
        for (const VocabEntry &e : store.entries(level))
            out.append(QString::fromStdString(e.word));
        // Sorting makes the comparison independent of the order in which entries() lists them. The
        // plain sort goes by character code, so capitals come before small letters and "Ü" after
        // both: "Zug", "essen", "Übung". The five lists below hold 9, 1, 0, 1 and 1 words, which
        // accounts for all 12 entries once.
        out.sort();
        return out;
    };
    EXPECT_EQ(words(CEFRLevel::a1), (QStringList{"Apfel", "Brot", "Haus", "Hausaufgabe", "Rathaus", "Tisch", "Zug", "essen", "Übung"}));
    EXPECT_EQ(words(CEFRLevel::a2), QStringList{"üben"});
    EXPECT_EQ(words(CEFRLevel::b1), QStringList{});
    EXPECT_EQ(words(CEFRLevel::b2), QStringList{"Mond"});
    EXPECT_EQ(words(CEFRLevel::c1), QStringList{"selten"});
}

TEST(VocabularyStore, WorldsAndLessonTitles)
{
    TempAppEnvironment env;
    installGermanVocabulary(env);
    Store store(env.settings(), LearnLanguage::de, noPreferredLanguages());
    ASSERT_TRUE(waitLoaded(store));

    ASSERT_NE(store.world("daily"), nullptr);
    EXPECT_EQ(store.world("daily")->titleEN, "Daily life");
    EXPECT_EQ(store.world("Daily"), nullptr);

    // A default-constructed QLocale takes the current default. It is kept because setDefault
    // affects the whole process and would otherwise carry over into later tests. The checks in
    // between are EXPECTs, so a failing one still reaches the line that restores it.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(Store::germanTitles());
    EXPECT_EQ(store.lessonTitle("food", 2), "Essen 2");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_FALSE(Store::germanTitles());
    EXPECT_EQ(store.lessonTitle("food", 12), "Food 12");
    // World and lesson ids are matched by exact case, so "Food" is unknown and gets the fallback
    // title, without the number.
    EXPECT_EQ(store.lessonTitle("Food", 1), "My words");
    QLocale::setDefault(before);
}

TEST(VocabularyStore, OtherLanguagesLoadFromThePackageOnly)
{
    TempAppEnvironment env;
    env.settings().setValue("nativeLanguage", "tr");
    const QString package = env.path("Models/en");
    // Writing a file creates the package folder, which QFile::copy in install() would not do.
    ASSERT_TRUE(env.writeFile("Models/en/.keep", ""));
    // In a package the vocabulary is named vocab.json. The file vocab_en.json carries the code of
    // the learning language itself, so it must not be listed as a translation.
    install(package, {{"vocab_de.json", "vocab.json"}, {"vocab_tr.json", "vocab_tr.json"}, {"vocab_ar.json", "vocab_en.json"}});
    // Arabic lies only in the app's resources, not in the package. Its absence from the codes
    // below shows that the resources are not searched for a language other than German.
    install(env.redirectResources(), {{"vocab_ar.json", "vocab_ar.json"}});

    Store store(env.settings(), LearnLanguage::en, noPreferredLanguages());
    ASSERT_TRUE(waitLoaded(store));
    ASSERT_TRUE(store.hasVocabulary());
    EXPECT_EQ(store.translatedCodes(), QStringList{"tr"});
    EXPECT_EQ(store.translation("Tisch"), "masa");
}
