/*
 * Exercises the road catalogue: turning ids into roads, building word cards, suggesting words and
 * loading the word bank. CatalogRig joins a catalogue with real stores in a temporary folder, and
 * its stores() hands them to level(), so a test changes a store first and then asks for the road.
 * expectDrivable plays a road through RoadRun, which shows that a road can be finished and not
 * merely that it exists. Vocabulary, translations and word bank arrive while the event loop runs,
 * so tests wait for them before reading.
 */
#include <set>

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "QuendalPaths.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/stores/CustomRoadStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/time/AppTime.h"
#include "app/foundation/time/VirtualTime.h"
#include "app/road/model/RoadCatalog.h"
#include "core/road/RoadRun.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;

namespace {

// Returns the text key itself, so no translated strings are needed.
const RoadTexts::Lookup plain = [](std::string_view key) { return std::string(key); };

// The built-in German content, the learner's stores in a fresh folder, and a catalogue on
// virtual time with a fixed seed.
struct CatalogRig {
    // The wait runs the event loop until the vocabulary has loaded, for at most ten seconds. Tests
    // then use vocabulary.vocabulary() without a null check, so they depend on this having
    // succeeded.
    CatalogRig()
        : vocabulary(env.settings(), LearnLanguage::de, VocabularyStore::Setup{QStringList{}, {}}),
          learning(env.stores()), wordList(env.stores()), customRoads(env.stores()),
          catalog(LearnLanguage::de, RoadCatalog::Setup{env.sharedTime(), 42, plain})
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !vocabulary.isLoading(); }, 10000));
        EXPECT_TRUE(vocabulary.hasVocabulary());
        // The callback reads wordList when it is called, so it covers words a test adds after
        // construction. It captures this, so the rig must stay where it was built.
        vocabulary.setCustomWords([this] {
            std::vector<VocabularyStore::CustomWord> out;
            for (const SavedWord &w : wordList.words())
                out.push_back({w.text, w.article, w.plural, w.translation, w.example, w.exampleTranslation, false});
            return out;
        });
    }

    RoadCatalog::Stores stores() const { return {wordList, customRoads, vocabulary, learning}; }

    // Declared first because the stores below are built from its settings and folder; members are
    // destroyed in reverse, so it also outlives them.
    TempAppEnvironment env;
    VocabularyStore vocabulary;
    LearningStore learning;
    WordListStore wordList;
    CustomRoadStore customRoads;
    RoadCatalog catalog;
};

// A road can be driven from the start line past its last gate, every gate naming a word.
void expectDrivable(const RoadLevel &road)
{
    // The ASSERT checks below leave just this helper, not the calling test, so the trace names the
    // road that failed and the caller goes on to the next one.
    SCOPED_TRACE(road.id);
    ASSERT_FALSE(road.words.empty());
    RoadRun run(road);
    // The starting instant is arbitrary; the run goes by the times passed in, so no real time is
    // spent.
    Instant now = Instant::fromReferenceSeconds(1000);
    run.start(now);
    for (std::size_t gate = 0; gate < road.words.size(); ++gate) {
        now = now.plusSeconds(RoadRun::kDriveSeconds);
        run.arrive(now);
        ASSERT_EQ(run.phase, RoadPhase::announcing);
        EXPECT_FALSE(run.expectedAnswer().empty());
        run.pass(now);
        // Aims at the following gate. With ten words the last turn drives from gate 9 towards 10,
        // which is past the end, so the arrival after the loop finishes the run instead of
        // announcing a word.
        run.beginDrive(now, std::nullopt, run.index, run.index + 1);
    }
    run.arrive(now.plusSeconds(RoadRun::kDriveSeconds));
    EXPECT_EQ(run.phase, RoadPhase::finished);
    // Each gate was passed without a failed attempt, so all of them count as first tries.
    EXPECT_EQ(run.firstTryCount(), int(road.words.size()));
}

// Reads the unit list from the source tree. If the file can't be opened or parsed the result is an
// empty array, and the caller's loops would then run over nothing.
QJsonArray units(const char *level)
{
    QFile file(QString::fromUtf8(QUENDAL_SOURCE_DIR) + "/resources/units-" + QLatin1String(level) + ".json");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object().value("units").toArray();
}

} // namespace

TEST(RoadCatalog, EveryA1AndA2RowGivesADrivableRoad)
{
    CatalogRig rig;
    for (const char *code : {"A1", "A2"}) {
        const auto random = rig.catalog.level(std::string("level-") + code, rig.stores());
        ASSERT_TRUE(random) << code;
        EXPECT_EQ(random->words.size(), 10u);
        expectDrivable(*random);

        int lessonBlocks = 0;
        for (const QJsonValue &unit : units(code)) {
            for (const QJsonValue &block : unit.toObject().value("blocks").toArray()) {
                if (block.toObject().value("kind").toString() != "lesson")
                    continue;
                // Counted so that an empty or renamed unit list fails the test at the end instead
                // of passing with no lesson checked.
                ++lessonBlocks;
                const std::string topicId = block.toObject().value("topic").toString().toStdString();
                const Topic *topic = rig.vocabulary.vocabulary()->topic(topicId);
                ASSERT_NE(topic, nullptr) << topicId;
                ASSERT_FALSE(topic->lessons.empty()) << topicId;
                for (const Lesson &lesson : topic->lessons) {
                    const auto road = rig.catalog.level("lesson-" + lesson.id, rig.stores());
                    ASSERT_TRUE(road) << lesson.id;
                    // The road found by id must equal the one built straight from the lesson,
                    // which also means that a lesson road comes out the same each time.
                    EXPECT_EQ(*road, rig.catalog.lessonLevel(lesson, rig.vocabulary));
                    EXPECT_EQ(road->world, topic->world);
                    expectDrivable(*road);
                    EXPECT_EQ(rig.catalog.cards(*road, rig.vocabulary).size(), road->words.size());
                }
                const auto topicRoad = rig.catalog.level("vtopic-" + topicId, rig.stores());
                // Topics with fewer than five words are left out: one with four words may or may
                // not have a road, and nothing is asserted about it.
                if (topic->wordCount() >= 5) {
                    ASSERT_TRUE(topicRoad) << topicId;
                    expectDrivable(*topicRoad);
                }
            }
        }
        EXPECT_GT(lessonBlocks, 0) << code;
    }
}

TEST(RoadCatalog, ResolvesRoadIds)
{
    CatalogRig rig;
    // One single word and one phrase: the "mine" road below is expected to hold just "Quokka", so
    // an entry of two words must not become a gate.
    rig.wordList.add("Quokka");
    rig.wordList.add("guten Morgen");
    CustomRoad custom{*Uuid::parse("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"), "Hütten", {"Hütte", "Hut"}, "u-ue", {}};
    rig.customRoads.add(custom);
    // The uuid was parsed from lower case; both spellings of the id must lead to the same road.
    const std::string customId = "custom-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";

    const auto sound = rig.catalog.soundLevels();
    ASSERT_FALSE(sound.empty());
    EXPECT_EQ(rig.catalog.level(sound.front().id, rig.stores()), sound.front());
    const auto mine = rig.catalog.level("mine", rig.stores());
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->words, (std::vector<std::string>{"Quokka"}));
    const auto road = rig.catalog.level(customId, rig.stores());
    ASSERT_TRUE(road);
    EXPECT_EQ(road->title, "Hütten");
    // The stored focus "u-ue" comes out as the two sounds "u" and "y".
    EXPECT_EQ(road->focusSounds, (std::set<std::string>{"u", "y"}));
    EXPECT_EQ(rig.catalog.level("custom-0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", rig.stores()), road);

    // Both draws come from one catalogue with a fixed seed, so the second call must carry on from
    // the first and not start again from the seed.
    const auto first = rig.catalog.level("level-A2", rig.stores());
    const auto second = rig.catalog.level("level-A2", rig.stores());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->words, second->words); // drawn anew
    // Every level of the built-in words has its road.
    for (const char *id : {"level-B2", "level-C1"})
        EXPECT_TRUE(rig.catalog.level(id, rig.stores()).has_value()) << id;

    // Matching is case-sensitive, hence "level-a1" and "Mine". The all-digit uuid is well formed
    // but belongs to no road, and "review" is a real id that gives nothing here because the fresh
    // store has no due words.
    for (const char *id : {"level-a1", "level-D1", "level-", "lesson-nope-1", "custom-not-a-uuid",
                           "custom-11111111-2222-3333-4444-555555555555", "vtopic-nope", "review", "Mine", ""})
        EXPECT_EQ(rig.catalog.level(id, rig.stores()), std::nullopt) << id;
}

TEST(RoadCatalog, ReviewRoadOnTheLearnersDueWords)
{
    CatalogRig rig;
    const Instant now = rig.env.time().now();
    LearningStore::Words words;
    for (const char *w : {"tisch", "haus", "lampe"}) {
        ReviewState s;
        s.box = 2;
        s.due = now.plusSeconds(-60);
        words.emplace(w, s);
    }
    // The three words are a minute overdue. "lampe" moves to box 5 while the others stay in box 2,
    // which changes both its place and its gate mode below; "später" is due in an hour and must be
    // left out.
    words["lampe"].box = 5;
    words["später"].due = now.plusSeconds(3600);
    rig.learning.setWords(words);
    const auto road = rig.catalog.level("review", rig.stores());
    ASSERT_TRUE(road);
    // Store keys are lower case, but the road shows the nouns capitalised. The two box 2 words
    // lead and ask for the article; the box 5 word follows and is asked from recall.
    EXPECT_EQ(road->words, (std::vector<std::string>{"Haus", "Tisch", "Lampe"}));
    EXPECT_EQ(road->modes, (std::vector<RoadGateMode>{RoadGateMode::article, RoadGateMode::article, RoadGateMode::recall}));
    EXPECT_EQ(road->world, "night");
}

// Without a clock of its own the catalogue goes by the app's, as the Learn tab's count of due
// words does: a month ahead of the system's, words due in ten days make the review road.
TEST(RoadCatalog, ReviewRoadGoesByTheAppsClock)
{
    CatalogRig rig;
    const Instant systemNow = Clock::system().now();
    // The app's clock stands at day 30 and the words are due on day 10, so they are 20 days
    // overdue by that clock and not yet due by the system's.
    rig.env.sharedTime()->setWallTime(systemNow.plusSeconds(30 * 86400.0));
    // Undoes the installation in its destructor, so a failed ASSERT that leaves the test early
    // can't pass the virtual clock on to later tests.
    struct Installed {
        explicit Installed(std::shared_ptr<VirtualTime> time) { AppTime::install(std::move(time)); }
        ~Installed() { AppTime::install(nullptr); }
    } installed(rig.env.sharedTime());
    LearningStore::Words words;
    for (const char *w : {"tisch", "haus"}) {
        ReviewState s;
        s.box = 2;
        s.due = systemNow.plusSeconds(10 * 86400.0);
        words.emplace(w, s);
    }
    rig.learning.setWords(words);
    // The empty first field gives this catalogue no clock of its own, unlike the rig's catalogue,
    // which is handed one.
    RoadCatalog catalog(LearnLanguage::de, RoadCatalog::Setup{{}, 42, plain});
    const auto road = catalog.level("review", rig.stores());
    ASSERT_TRUE(road) << "nothing due by the catalogue's clock";
    EXPECT_EQ(road->words, (std::vector<std::string>{"Haus", "Tisch"}));
}

TEST(RoadCatalog, CardsFromOwnWordsAndTheVocabulary)
{
    CatalogRig rig;
    SavedWord own{*Uuid::parse("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"), "Haus", rig.env.time().now()};
    own.article = Article::der; // the learner's own article wins
    own.example = "Mein Haus.";
    rig.wordList.upsert(own);
    rig.vocabulary.setNativeLanguage("ar");
    // Changing the native language starts a load, so the translation has to be awaited before the
    // cards are compared with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.vocabulary.translation("Tisch").has_value(); }, 10000));

    RoadLevel road;
    road.words = {"Haus", "Tisch", "Quokka"};
    const auto cards = rig.catalog.cards(road, rig.vocabulary);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].article, Article::der);
    EXPECT_EQ(cards[0].example, "Mein Haus.");
    EXPECT_EQ(cards[1].article, Article::der);
    EXPECT_EQ(cards[1].translation, rig.vocabulary.translation("Tisch")->toStdString());
    EXPECT_TRUE(cards[1].rightToLeft);
    EXPECT_EQ(cards[1].plural, rig.vocabulary.vocabulary()->entry("Tisch")->plural);
    // A word found in neither source still takes its place as an empty card, which keeps cards and
    // words matched by position.
    EXPECT_EQ(cards[2], RoadGateCard{});
}

TEST(RoadCatalog, SuggestsWordsOfATopic)
{
    CatalogRig rig;
    const Topic &topic = rig.vocabulary.vocabulary()->worlds().front().topics.front();
    const auto words = rig.catalog.suggestedWords(topic.id, 10, rig.vocabulary);
    // A topic may hold fewer words than asked for: with six words and a limit of ten, six are
    // expected.
    EXPECT_EQ(words.size(), std::min<std::size_t>(10, topic.wordCount()));
    for (const auto &w : words) {
        bool inTopic = false;
        for (const Lesson &lesson : topic.lessons)
            inTopic = inTopic || std::count(lesson.words.begin(), lesson.words.end(), w) > 0;
        EXPECT_TRUE(inTopic) << w;
    }
    EXPECT_EQ(rig.catalog.suggestedWords(std::nullopt, 10, rig.vocabulary).size(), 10u);
}

TEST(RoadCatalog, LoadsTheWordBank)
{
    TempAppEnvironment env;
    RoadCatalog catalog(LearnLanguage::de, RoadCatalog::Setup{env.sharedTime(), 1, plain});
    // Loading ends in the background. isLoaded() also turns true after a failure, so the pointer
    // is checked separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return catalog.isLoaded(); }, 10000));
    ASSERT_NE(catalog.wordBank(), nullptr);
    EXPECT_FALSE(catalog.wordBank()->entries().empty());
}

TEST(RoadCatalog, MissingOrUnreadableWordBankLogsOnce)
{
    // The empty array stands for no file at all, as nothing is written for it; the other is a file
    // that isn't valid JSON.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("{not a word bank")}) {
        TempAppEnvironment env;
        const QString dir = env.redirectResources();
        if (!bytes.isEmpty()) {
            ASSERT_TRUE(TempAppEnvironment::writeFileAt(dir + "/wordbank_de.json", bytes));
        }
        RoadCatalog catalog(LearnLanguage::de, RoadCatalog::Setup{env.sharedTime(), 1, plain});
        // Attached before the event loop runs again, so the single signal sent when loading ends
        // is counted, even though the bank stays null.
        QSignalSpy changed(&catalog, &RoadCatalog::wordBankChanged);
        ASSERT_TRUE(QTest::qWaitFor([&] { return catalog.isLoaded(); }, 10000));
        EXPECT_EQ(catalog.wordBank(), nullptr);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(env.logLines().count(QStringLiteral("wordbank: missing or unreadable")), 1);
    }
}

// The level's words are found once per vocabulary and drawn from again; a vocabulary loaded
// later (another store) is drawn from with its own words.
TEST(RoadCatalog, LevelRoadsDrawFromTheVocabularyOfTheStoreGiven)
{
    CatalogRig rig;
    const auto inBuiltIn = [&](const RoadLevel &road) {
        for (const std::string &word : road.words)
            EXPECT_NE(rig.vocabulary.vocabulary()->entry(word), nullptr) << word;
    };
    // This first draw makes the catalogue look up the built-in A1 words, so the later draw from
    // another store would show if they were wrongly reused.
    const auto first = rig.catalog.randomWordsLevel(CEFRLevel::a1, rig.vocabulary);
    ASSERT_TRUE(first);
    inBuiltIn(*first);

    // Redirected after the rig has loaded, so the rig keeps the built-in words and the store
    // created below reads this file.
    QFile file(rig.env.redirectResources() + "/vocab_de.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"languages": [], "worlds": [{"id": "w", "de": "Welt", "en": "World", "topics": [
        {"id": "t", "de": "Thema", "en": "Topic", "lessons": [["Aal", "Bär", "Dachs", "Esel", "Fuchs", "Gans"]]}]}],
        "words": {"Aal": {"s": "n", "c": "A1", "r": 1}, "Bär": {"s": "n", "c": "A1", "r": 2},
                  "Dachs": {"s": "n", "c": "A1", "r": 3}, "Esel": {"s": "n", "c": "A1", "r": 4},
                  "Fuchs": {"s": "n", "c": "A1", "r": 5}, "Gans": {"s": "n", "c": "A2", "r": 6}}})");
    file.close();
    VocabularyStore animals(rig.env.settings(), LearnLanguage::de, VocabularyStore::Setup{QStringList{}, {}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !animals.isLoading(); }, 10000));
    ASSERT_TRUE(animals.hasVocabulary());

    const auto drawn = rig.catalog.randomWordsLevel(CEFRLevel::a1, animals);
    ASSERT_TRUE(drawn);
    // Five of the six words are A1 and "Gans" is A2, so the draw must be exactly these five. Sets
    // are compared because the order is random.
    EXPECT_EQ(std::set<std::string>(drawn->words.begin(), drawn->words.end()),
              (std::set<std::string>{"Aal", "Bär", "Dachs", "Esel", "Fuchs"}));
    // Going back to the first store must bring its own words again, not those of the store used
    // last.
    const auto again = rig.catalog.randomWordsLevel(CEFRLevel::a1, rig.vocabulary);
    ASSERT_TRUE(again);
    inBuiltIn(*again);
}
