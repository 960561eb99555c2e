/*
 * The tests run the world page and the list of worlds over the small home vocabulary and a
 * learning store. Both models derive their texts and counts from the stores they are given and
 * refresh when a review or a finished lesson changes them. Words are counted per lesson, so one
 * that occurs in two lessons weighs double. The page also turns a tap on a tile into a request for
 * that lesson, but only for lessons of the world it shows.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/learn/WorldViewModel.h"
#include "app/learn/WorldsListModel.h"
#include "support/QtPrinters.h"
#include "tests/app/learn/HomeTestSupport.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// A topic the world does not have yields a null model; it becomes an empty map here, so a wrong
// topic fails the expectations instead of crashing.
QVariantMap tile(const WorldViewModel &model, const QString &topic, int row)
{
    RecordListModel *tiles = model.tiles(topic);
    return tiles ? tiles->get(row) : QVariantMap();
}

} // namespace

TEST(WorldViewModel, HeaderTopicsAndTilesFromTheStores)
{
    HomeStores stores;
    ASSERT_TRUE(stores.loaded);
    // A word in two lessons counts twice; box 0 is not learned; capitals do not matter.
    stores.review("boot", 5);
    stores.review("ufer", 2);
    stores.review("regen", 0);
    // Finishing the lesson also puts its words in review. That is how "Schwan" becomes learned,
    // though it was never reviewed above.
    stores.learning->completeLesson("water-2", {"Boot", "Schwan"}, 2, stores.env.time().now());

    WorldViewModel model;
    model.setVocabulary(stores.vocabulary.get());
    model.setLearning(stores.learning.get());
    model.setWorldId("lake");

    EXPECT_TRUE(model.found());
    EXPECT_EQ(model.title(), "By the lake");
    EXPECT_EQ(model.region(), "lake");
    // Words: Boot Ufer Welle Insel Fisch | Boot Schwan | Regen Zelt = 9; learned Boot ×2, Ufer,
    // Schwan (put in review by the completed lesson); mastered Boot ×2.
    EXPECT_EQ(model.summary(), "4 of 9 words learned · 2 mastered");
    EXPECT_NEAR(model.progress(), 4.0 / 9, 1e-9);

    ASSERT_EQ(model.topics()->count(), 2);
    EXPECT_EQ(model.topics()->get(0).value("title"), "Water");
    EXPECT_EQ(model.topics()->get(0).value("wordCount"), "7 words");

    struct Case {
        const char *label;
        QString topic;
        int row;
        bool done;
        int stars;
        QString level;
        QString preview;
    };
    // The level pill shows the most frequent level among the lesson's words, and words without a
    // level have no say. The preview stops after three words, although all five count towards the
    // level.
    const Case cases[] = {
        // A1, A1, A2, B1, B1: A1 and B1 tie at two; the lower wins.
        {"five words: first three shown, all counted", "water", 0, false, 0, "A1", "Boot, Ufer, Welle"},
        {"completed with 2 stars; unknown word still previewed", "water", 1, true, 2, "A1", "Boot, Schwan"},
        {"no word with a level: no pill", "weather", 0, false, 0, "", "Regen, Zelt"},
    };
    for (const Case &c : cases) {
        const QVariantMap t = tile(model, c.topic, c.row);
        EXPECT_EQ(t.value("done").toBool(), c.done) << c.label;
        EXPECT_EQ(t.value("stars").toInt(), c.stars) << c.label;
        EXPECT_EQ(t.value("level").toString(), c.level) << c.label;
        EXPECT_EQ(t.value("preview").toString(), c.preview) << c.label;
    }
    EXPECT_EQ(tile(model, "water", 1).value("accessibleLabel"), "Lesson 2");

    // A lesson finished elsewhere shows at once, in the same tile model.
    RecordListModel *weather = model.tiles("weather");
    stores.learning->completeLesson("weather-1", {"Regen", "Zelt"}, 3, stores.env.time().now());
    // The same model object must remain: a view bound to it keeps showing live rows, while a new
    // object would leave the view on the old one.
    EXPECT_EQ(model.tiles("weather"), weather);
    EXPECT_TRUE(tile(model, "weather", 0).value("done").toBool());
    EXPECT_EQ(tile(model, "weather", 0).value("stars").toInt(), 3);
    // Regen was in review already (box 0): only Zelt is new.
    EXPECT_EQ(model.summary(), "5 of 9 words learned · 2 mastered");
}

// Moves one model through three unusual worlds in a row, so each step also shows that nothing of
// the world before is left behind.
TEST(WorldViewModel, WorldsWithoutRegionOrWordsAndUnknownIds)
{
    HomeStores stores;
    ASSERT_TRUE(stores.loaded);
    WorldViewModel model;
    model.setVocabulary(stores.vocabulary.get());
    model.setLearning(stores.learning.get());

    model.setWorldId("first-steps");
    EXPECT_EQ(model.region(), "") << "not a region: no picture";
    model.setWorldId("empty");
    EXPECT_EQ(model.summary(), "0 of 0 words learned · 0 mastered");
    // With no words at all the share would be 0 / 0, which is not a number and equal to nothing;
    // the model gives a plain 0.
    EXPECT_EQ(model.progress(), 0);
    model.setWorldId("atlantis");
    EXPECT_FALSE(model.found());
    EXPECT_EQ(model.topics()->count(), 0);
}

// The request carries the lesson, and the model remembers it as open until closeLesson() clears
// it. An id from another world is refused entirely: no signal is sent and nothing counts as open.
TEST(WorldViewModel, ATileAsksForItsLessonUntilClosed)
{
    HomeStores stores;
    ASSERT_TRUE(stores.loaded);
    WorldViewModel model;
    model.setVocabulary(stores.vocabulary.get());
    model.setWorldId("lake");
    QSignalSpy requested(&model, &WorldViewModel::lessonRequested);

    model.openLesson("water-2");
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString(), "water-2");
    EXPECT_EQ(model.openLessonId(), "water-2");
    model.closeLesson();
    EXPECT_EQ(model.openLessonId(), "");

    model.openLesson("greetings-1"); // another world's lesson
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(model.openLessonId(), "");
}

TEST(WorldsListModel, OneRowPerWorldFollowingTheStores)
{
    HomeStores stores;
    ASSERT_TRUE(stores.loaded);
    WorldsListModel model;
    // Learning comes before the vocabulary to show that either order works; rows appear once there
    // are worlds to list.
    model.setLearning(stores.learning.get());
    EXPECT_EQ(model.rows()->count(), 0) << "no vocabulary yet";
    model.setVocabulary(stores.vocabulary.get());

    ASSERT_EQ(model.rows()->count(), 3);
    EXPECT_EQ(model.rows()->get(0).value("id"), "lake");
    EXPECT_EQ(model.rows()->get(0).value("title"), "By the lake");
    EXPECT_EQ(model.rows()->get(0).value("subtitle"), "2 topics · 0 of 9 words learned");
    EXPECT_EQ(model.rows()->get(2).value("subtitle"), "1 topics · 0 of 0 words learned");

    // "BOOT" matches regardless of capitals and sits in two lessons, so one review makes 2 of 9.
    // "zelt" stays in box 0 and adds nothing.
    stores.review("BOOT", 1);
    stores.review("zelt", 0);
    EXPECT_EQ(model.rows()->get(0).value("subtitle"), "2 topics · 2 of 9 words learned");

    // Set before the second model is built, which then takes the German title from the same
    // vocabulary. It also has no learning store and still lists its worlds.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    WorldsListModel german;
    german.setVocabulary(stores.vocabulary.get());
    EXPECT_EQ(german.rows()->get(0).value("title"), "Am See");
}
