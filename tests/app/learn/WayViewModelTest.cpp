// The Learn home's decisions over real stores and the built-in course: the level read from the
// settings, counts and due words, the three forms of the next-unit card, the texts, the signals
// of its buttons and the launch keys that open one screen once per process.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/foundation/content/ContentStore.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/learn/WayViewModel.h"
#include "tests/app/learn/HomeTestSupport.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// The home under test is a local of each test body, so it is gone before the stores, content and
// launch keys lent to it here are destroyed.
class WayViewModelTest : public ::testing::Test {
protected:
    // A failed load stops the test here, before the body can use half-filled stores. The course is
    // added to the environment before the ContentStore is made, so the store starts with it in
    // place.
    void SetUp() override
    {
        ASSERT_TRUE(stores.loaded);
        addBuiltInCourse(stores.env);
        content = std::make_unique<ContentStore>(LearnLanguage::de);
    }
    // Hands the home raw pointers into the fixture; ownership stays here. Each home opened this
    // way shares the same `launch`, which is what lets a test see that a second home in the same
    // run opens nothing.
    void open(WayViewModel &way, LearnLanguage language = LearnLanguage::de)
    {
        WayViewModel::Setup setup;
        setup.vocabulary = stores.vocabulary.get();
        setup.learning = stores.learning.get();
        setup.content = content.get();
        setup.language = language;
        setup.clock = &stores.env.time();
        setup.launch = &launch;
        way.open(stores.env.settings(), setup);
    }

    // A word in `box`, due `dueIn` from now.
    void review(const std::string &word, std::int64_t box, std::chrono::seconds dueIn)
    {
        ReviewState state;
        state.box = box;
        // A negative `dueIn` puts the due date in the past. Everything is counted from the
        // environment's clock, the same one open() gives the home, so "now" means the same moment
        // to both sides.
        state.due = stores.env.time().now().plusSeconds(double(dueIn.count()));
        state.introduced = stores.env.time().now();
        stores.learning->setWordState(word, state);
    }

    // Declared first and therefore destroyed last, after the content store and the launch keys.
    HomeStores stores;
    std::unique_ptr<ContentStore> content;
    // The run's launch keys, shared by every home a test makes.
    LaunchHooks launch;
};

} // namespace

// Being due takes two things: a box above 0 and a due date that is not in the future. "boot" is
// due at exactly this moment and counts, "ufer" counts and is also the one mastered word with box
// 5, "welle" is an hour early, and "insel" is overdue but sits in box 0. That leaves 2 due and 1
// mastered.
TEST_F(WayViewModelTest, DueWordsAreThoseInReviewFromTheirDueDateOn)
{
    WayViewModel way;
    open(way);
    EXPECT_EQ(way.dueCount(), 0);
    EXPECT_TRUE(way.startUnitPrimary());

    // Only the fact that a change is announced matters, so the count is checked as at least one;
    // four reviews may arrive as fewer signals.
    QSignalSpy changed(&way, &WayViewModel::changed);
    review("boot", 1, 0s);    // due from this moment on
    review("ufer", 5, -1h);   // due, and mastered
    review("welle", 2, 1h);   // not yet
    review("insel", 0, -1h);  // not in review
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(way.dueCount(), 2);
    EXPECT_EQ(way.dueTitle(), "Due today: 2 words");
    EXPECT_EQ(way.masteredCount(), 1);
    EXPECT_FALSE(way.startUnitPrimary()) << "with words due, Start unit steps back";

    // From here on the local spy hides the fixture's review() helper, so words have to be put in
    // review above this line.
    QSignalSpy review(&way, &WayViewModel::reviewRequested);
    way.startReview();
    EXPECT_EQ(review.count(), 1);
}

// Moves one home through the forms Next, AllDone and None by changing only settings, finished
// units and course content underneath it. The home is never reopened, so each expectation also
// shows that it follows its stores live.
TEST_F(WayViewModelTest, TheNextUnitCardInItsThreeForms)
{
    WayViewModel way;
    open(way);
    // "Z9" is no level: A1 and its units.
    stores.env.settings().setValue("learnerLevel", "Z9");
    EXPECT_EQ(way.levelCode(), "A1");
    EXPECT_EQ(way.unitForm(), WayViewModel::UnitForm::Next);
    EXPECT_EQ(way.nextUnitId(), "a1-u1");
    // The spy starts after the form has settled on Next, so it counts only later switches: still 0
    // when the next unit merely moves on, 1 at AllDone and 2 at None.
    QSignalSpy formChanged(&way, &WayViewModel::unitFormChanged);
    EXPECT_EQ(way.nextUnitLine(), QString::fromUtf8("Level A1 · 0 of 12 units"));

    stores.learning->markUnitDone("a1-u1", stores.env.time().now());
    EXPECT_EQ(way.nextUnitId(), "a1-u2");
    EXPECT_EQ(way.nextUnitLine(), QString::fromUtf8("Level A1 · 1 of 12 units"));
    EXPECT_EQ(formChanged.count(), 0) << "still a next unit";
    QSignalSpy unit(&way, &WayViewModel::unitRequested);
    way.startUnit();
    ASSERT_EQ(unit.count(), 1);
    // The signal carries the unit and then the level it is to run at.
    EXPECT_EQ(unit.at(0), (QVariantList{"a1-u2", "A1"}));

    stores.env.settings().setValue("learnerLevel", "A2");
    // While units of A2 are still open the form remains Next, so the whole loop yields a single
    // form change, at the last unit.
    for (const LearningUnit &u : content->units(CEFRLevel::a2)->units)
        stores.learning->markUnitDone(u.id, stores.env.time().now());
    EXPECT_EQ(way.unitForm(), WayViewModel::UnitForm::AllDone);
    EXPECT_EQ(formChanged.count(), 1);
    EXPECT_EQ(way.unitNote(), "All units of level A2 done");
    way.startUnit();
    EXPECT_EQ(unit.count(), 1) << "nothing to start";

    // German at a level without units, without a readiness (no content capability).
    leaveOutUnits(stores.env, "C1");
    stores.env.settings().setValue("learnerLevel", "C1");
    EXPECT_EQ(way.unitForm(), WayViewModel::UnitForm::None);
    EXPECT_EQ(formChanged.count(), 2);
    EXPECT_EQ(way.unitNote(), "Units appear as soon as the language package is here.");
    EXPECT_EQ(way.pathLinkText(), "All units of level C1");
    QSignalSpy path(&way, &WayViewModel::pathRequested);
    way.openPath();
    ASSERT_EQ(path.count(), 1);
    EXPECT_EQ(path.at(0).at(0).toString(), "C1");
}

TEST_F(WayViewModelTest, TextsOfTheTodayRowTheGrammarCardAndTheLanguageButton)
{
    WayViewModel way;
    open(way);
    EXPECT_EQ(way.streak(), 0);
    // One finished lesson today is enough to lift the streak from 0 to 1.
    stores.learning->completeLesson("water-1", {"Boot"}, 3, stores.env.time().now());
    EXPECT_EQ(way.streak(), 1);
    EXPECT_EQ(way.streakText(), "1 day");
    // The expected number comes from the content itself, so adding a topic does not break the text
    // check; the next line separately keeps the index from shrinking below 22.
    EXPECT_EQ(way.grammarCountText(), QStringLiteral("%1 topics").arg(content->grammarIndex().size()));
    EXPECT_GE(content->grammarIndex().size(), 22u);

    // The last pair is the fall-back: "es" is not a language taught here, and the button names
    // German for it.
    for (const auto &[raw, name] : std::vector<std::pair<QString, QString>>{
             {"en", "English"}, {"fa", QString::fromUtf8("فارسی")}, {"de", "Deutsch"}, {"es", "Deutsch"}}) {
        stores.env.settings().setValue("learnLanguage", raw);
        EXPECT_EQ(way.languageName(), name) << raw.toStdString();
    }
}

// Both keys are filled with different levels, so B2 can only have come from the English key;
// reading the plain key would give B1.
TEST_F(WayViewModelTest, EnglishReadsItsOwnLevelKey)
{
    stores.env.settings().setValue("learnerLevel", "B1");
    stores.env.settings().setValue("learnerLevel-en", "B2");
    WayViewModel way;
    open(way, LearnLanguage::en);
    EXPECT_EQ(way.levelCode(), "B2");
}

// The cases fix the order in which the keys are tried. The placement sheet beats a unit, a unit
// beats the grammar sheet, and the grammar sheet beats a grammar topic; then come road, lesson and
// world. A value that names nothing known is passed over and the next key gets its turn, so
// "nowhere" as a unit leads on to the grammar sheet.
TEST_F(WayViewModelTest, LaunchKeysOpenTheFirstMatchingScreenOncePerRun)
{
    // The signals differ in their parameters, so the table holds them in the string form of
    // SIGNAL(), which QSignalSpy accepts as well.
    struct Case {
        std::map<QString, QString> keys;
        const char *signal; // the one that fires; null for none
        QVariantList arguments;
    };
    // Roads are not looked up: "no-such-road" is passed on as it stands, whereas "list" opens no
    // road here and leaves the turn to the lesson key.
    const std::vector<Case> cases{
        {{{"QuendalSheet", "placement"}, {"QuendalUnit", "a1-u3"}}, SIGNAL(placementRequested()), {}},
        {{{"QuendalSheet", "path"}}, SIGNAL(pathRequested(QString)), {"A1"}},
        // A unit found at A2 runs with the home's level.
        {{{"QuendalUnit", "a2-u2"}, {"QuendalSheet", "grammar"}}, SIGNAL(unitRequested(QString,QString)), {"a2-u2", "A1"}},
        {{{"QuendalUnit", "nowhere"}, {"QuendalSheet", "grammar"}, {"QuendalGrammar", "artikel"}}, SIGNAL(grammarRequested()), {}},
        {{{"QuendalGrammar", "artikel"}}, SIGNAL(grammarTopicRequested(QString)), {"artikel"}},
        {{{"QuendalGrammar", "missing"}, {"QuendalRoad", "no-such-road"}}, SIGNAL(roadRequested(QString)), {"no-such-road"}},
        {{{"QuendalRoad", "list"}, {"QuendalLesson", "water-2"}}, SIGNAL(lessonRequested(QString)), {"water-2"}},
        {{{"QuendalLesson", "nope"}, {"QuendalWorld", "lake"}}, SIGNAL(worldRequested(QString)), {"lake"}},
        {{{"QuendalWorld", "atlantis"}, {"QuendalSheet", "settings"}}, nullptr, {}},
    };
    const QStringList allKeys{"QuendalSheet", "QuendalUnit", "QuendalGrammar", "QuendalRoad", "QuendalLesson", "QuendalWorld"};
    for (const Case &c : cases) {
        // Fresh launch keys stand for a new run. The settings outlive the case, so every key is
        // removed first; a leftover with higher rank would otherwise win over the case's own.
        launch = {};
        for (const QString &key : allKeys)
            stores.env.settings().remove(key);
        for (const auto &[key, value] : c.keys)
            stores.env.settings().setValue(key, value);
        WayViewModel way;
        open(way);
        SCOPED_TRACE(c.signal ? c.signal : "none");
        // A case without a signal gets no spy, since a spy cannot be attached to a null signal;
        // for it the return value alone is checked.
        std::unique_ptr<QSignalSpy> spy = c.signal ? std::make_unique<QSignalSpy>(&way, c.signal) : nullptr;
        EXPECT_EQ(way.applyLaunchHooks(), c.signal != nullptr);
        if (spy) {
            ASSERT_EQ(spy->count(), 1);
            EXPECT_EQ(spy->at(0), c.arguments);
            // Once per run: a second appearance, or the home made again by a new container, opens nothing.
            EXPECT_FALSE(way.applyLaunchHooks());
            EXPECT_EQ(spy->count(), 1);
            WayViewModel again;
            open(again);
            EXPECT_FALSE(again.applyLaunchHooks());
        }
    }
}

// The home is asked only once, while the vocabulary is still loading. It has to remember the
// request and fire by itself when loading ends, because nothing calls applyLaunchHooks() a second
// time.
TEST_F(WayViewModelTest, LaunchKeysWaitForTheVocabularyAndFireWhenItHasLoaded)
{
    stores.env.settings().setValue("QuendalWorld", "lake");
    // Catches the store's load job instead of running it, which keeps the store loading until the
    // test calls `pending()`.
    std::function<void()> pending;
    VocabularyStore loading(stores.env.settings(), LearnLanguage::de,
                            VocabularyStore::Setup{QStringList{}, [&](std::function<void()> job) { pending = std::move(job); }});
    WayViewModel way;
    WayViewModel::Setup setup;
    setup.vocabulary = &loading;
    way.open(stores.env.settings(), setup);
    QSignalSpy world(&way, &WayViewModel::worldRequested);
    EXPECT_FALSE(way.applyLaunchHooks()) << "nothing fires before the vocabulary has loaded";
    // Calling an empty std::function throws, so the test stops here if the store has handed over
    // no job.
    ASSERT_TRUE(pending);
    pending();
    // The end of loading may reach the home through the event loop, so the test keeps it turning
    // for up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return world.count() == 1; }, 5000));
    stores.env.settings().remove("QuendalWorld");
}
