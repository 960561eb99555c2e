// The Words screens drawn offscreen over the real stores, in light and dark: the tab with its
// tiles, list, dictionary and empty state; a word's page reached from its row and the
// recordings reached from there; the recordings history; the question before an own word with
// details is removed; and a take swiped away. The screens the tab and the Progress tab open:
// the own-word and import sheets over the tab, lessons and practice pushed onto its stack, and
// the recordings history with its word history pushed in the Progress tab.
#include <gtest/gtest.h>

#include <QJSValue>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "app/lessons/LessonFlowModel.h"
#include "app/road/session/screens/RoadLevelsModel.h"
#include "app/words/progress/ProgressTabModel.h"
#include "app/words/progress/WordHistoryModel.h"
#include "app/words/WordsViewModel.h"
#include "support/LayoutChecks.h"
#include "support/OffscreenView.h"
#include "tests/app/words/WordsEnvironmentRig.h"
#include "tests/app/words/WordsTestSupport.h"
#include "tests/app/practice/NoEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// A signal argument as plain data: QML hands arrays and objects over as script values.
QVariant plain(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
}

class WordsScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.loaded);
    }

    QVariantMap withStores(QVariantMap properties = {})
    {
        properties.insert("stores", QVariant::fromValue<QObject *>(&rig.stores));
        return properties;
    }
    // A tab over the rig's stores.
    QVariantMap withEnvironment()
    {
        return environment.tab();
    }

    // A list lays out its new rows at the next frame: wait for the item to be made.
    QQuickItem *itemNamed(const QString &name)
    {
        static_cast<void>(QTest::qWaitFor([&] { return screen.item(name) != nullptr; }, 2000));
        return screen.item(name);
    }

    void click(const QString &name)
    {
        QQuickItem *item = itemNamed(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        ASSERT_TRUE(item->isVisible()) << name.toStdString();
        QTest::mouseClick(&screen.window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    QString textOf(const QString &name) { return screen.item(name)->property("text").toString(); }

    // Whether the item is gone from the window (a closed sheet, a popped page).
    bool gone(const QString &name)
    {
        return QTest::qWaitFor([&] { return screen.item(name) == nullptr; }, 2000);
    }

    static void expectLightAndDark(const std::pair<QImage, QImage> &frames)
    {
        EXPECT_GT(OffscreenView::brightness(frames.first), OffscreenView::brightness(frames.second) + 60);
    }

    WordsRig rig;
    WordsEnvironmentRig environment{rig.env, *rig.vocabulary, *rig.learning, *rig.wordList, *rig.recordings};
    OffscreenView screen{"words"};
};

TEST_F(WordsScreens, TheTabOpensAtItsSearchFieldWithEveryTextWholeOnTheNarrowestPhone)
{
    rig.review("tisch", 2, -1);
    rig.own({"Zug", "Rathaus"});
    screen.resize(QSize(360, 760));
    QQuickItem *view = screen.show("WordsView", withEnvironment());
    ASSERT_NE(view, nullptr);
    QQuickItem *search = itemNamed("words.search");
    QQuickItem *list = itemNamed("words.list");
    ASSERT_TRUE(search && list);
    ASSERT_TRUE(waitForFrame(screen.window));
    // The whole field shows under the top of the list ("half hidden" before).
    EXPECT_GE(search->parentItem()->mapToScene(QPointF(0, 0)).y(), list->mapToScene(QPointF(0, 0)).y() - 0.5);
    screen.grabBoth("words-tab-360");
    EXPECT_EQ(textFaults(screen.window), QStringList{});
}

// Typed letter by letter, as a learner does: the list narrows, empties and fills again under the
// field, and every letter lands in it. With nothing found the list says so.
TEST_F(WordsScreens, TheSearchFieldKeepsEveryLetterTypedAndANoHitSearchSaysNothingMatched)
{
    rig.review("tisch", 2, -1);
    rig.review("apfel", 5, 3);
    rig.own({"Zug", "Rathaus"});
    QQuickItem *view = screen.show("WordsView", withEnvironment());
    ASSERT_NE(view, nullptr);
    auto *model = view->property("model").value<WordsViewModel *>();
    ASSERT_NE(model, nullptr);
    click("words.search");
    QQuickItem *field = itemNamed("words.search");
    ASSERT_TRUE(field->hasActiveFocus());
    // Qt's key clicks into a window come one key at a time.
    const auto type = [&](const char *keys) {
        for (const char *key = keys; *key; ++key)
            QTest::keyClick(&screen.window, *key);
    };
    // "Rathx" finds nothing; one letter back the words come again.
    type("Rathx");
    ASSERT_TRUE(waitForFrame(screen.window));
    QTest::keyClick(&screen.window, Qt::Key_Backspace);
    ASSERT_TRUE(waitForFrame(screen.window));
    type("aus");
    ASSERT_TRUE(waitForFrame(screen.window));
    EXPECT_TRUE(field->hasActiveFocus()) << "the field lost its focus while the list changed";
    EXPECT_EQ(field->property("text").toString(), "Rathaus");
    EXPECT_EQ(model->search(), "Rathaus");
    EXPECT_NE(itemNamed("words.row.rathaus"), nullptr);

    type("q");
    ASSERT_TRUE(waitForFrame(screen.window));
    EXPECT_TRUE(screen.item("words.empty")->isVisible());
    EXPECT_EQ(textOf("words.empty.title"), "No matches");
    EXPECT_EQ(textOf("words.empty.detail"), "No word or translation matches “Rathausq”.");
    screen.grabBoth("words-search-no-match");
    EXPECT_EQ(textFaults(screen.window), QStringList{});
}

TEST_F(WordsScreens, TheTabListsCountsAndOpensAWordAndItsRecordings)
{
    rig.review("tisch", 2, -1);
    rig.review("apfel", 5, 3);
    rig.review("ärger", 1, 2);
    rig.own({"Zug", "Rathaus"});
    rig.takes("Tisch", {1.0, 0.6});

    QQuickItem *view = screen.show("WordsView", withEnvironment());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), "tab.words");
    EXPECT_EQ(screen.item("words.tile.due")->property("value").toInt(), 1);
    EXPECT_EQ(screen.item("words.tile.own")->property("value").toInt(), 2);
    ASSERT_NE(screen.item("words.row.tisch"), nullptr);
    EXPECT_TRUE(screen.item("words.learnOwn")->isVisible());
    EXPECT_EQ(screen.item("words.learnOwn")->property("title").toString(), "Learn 2 new own words");
    expectLightAndDark(screen.grabBoth("words-tab"));

    QSignalSpy adds(view, SIGNAL(addWordRequested())), imports(view, SIGNAL(createWithAiRequested()));
    QSignalSpy lessons(view, SIGNAL(ownLessonRequested(QVariant)));
    click("words.addWord");
    click("addword.bar.cancel");
    click("words.import");
    click("import.bar.cancel");
    click("words.learnOwn");
    EXPECT_EQ(adds.count(), 1);
    EXPECT_EQ(imports.count(), 1);
    ASSERT_EQ(lessons.count(), 1);
    EXPECT_EQ(plain(lessons.at(0).at(0)).toMap().value("words").toStringList(), (QStringList{"Rathaus", "Zug"}));
    click("wordsStack.back");

    // The own words, with the practice of all of them.
    auto *model = view->property("model").value<WordsViewModel *>();
    ASSERT_NE(model, nullptr);
    model->setFilter(WordsFilter::mine);
    screen.grabBoth("words-mine");
    QSignalSpy practise(view, SIGNAL(practiseWordsRequested(QVariant)));
    click("mywords.practice");
    ASSERT_EQ(practise.count(), 1);
    EXPECT_EQ(plain(practise.at(0).at(0)).toStringList(), (QStringList{"Rathaus", "Zug"}));
    click("wordsStack.back");
    // The road list, on the learner's own roads.
    QSignalSpy roads(view, SIGNAL(customRoadsRequested()));
    click("mywords.road");
    EXPECT_EQ(roads.count(), 1);
    ASSERT_NE(screen.item("road.list"), nullptr);
    EXPECT_EQ(screen.item("road.list")->property("part").toInt(), int(RoadLevelsModel::Part::Custom));
    click("wordsStack.back");

    // A search also looks in the dictionary.
    model->setFilter(WordsFilter::all);
    model->setSearch("ha");
    EXPECT_TRUE(screen.item("words.dictionary")->isVisible());
    ASSERT_NE(itemNamed("words.dictionary.Haus"), nullptr);
    screen.grabBoth("words-search");

    // A word's page, then its recordings.
    model->setSearch("");
    click("words.row.tisch");
    EXPECT_EQ(textOf("wordsStack.title"), "Tisch");
    EXPECT_EQ(textOf("wordDetail.meaning"), "table");
    EXPECT_EQ(textOf("wordDetail.plural"), "die Tische");
    EXPECT_EQ(screen.item("wordDetail.nextReview")->property("value").toString(), "today");
    EXPECT_FALSE(screen.item("wordDetail.own")->isVisible());
    expectLightAndDark(screen.grabBoth("word-detail"));

    click("wordDetail.recordings");
    EXPECT_EQ(textOf("wordsStack.title"), "Tisch");
    EXPECT_TRUE(screen.item("history.compare")->isVisible());
    EXPECT_TRUE(screen.item("history.recordings")->isVisible());
    expectLightAndDark(screen.grabBoth("word-history"));

    click("wordsStack.back");
    click("wordsStack.back");
    EXPECT_EQ(textOf("wordsStack.title"), "Words");
    EXPECT_TRUE(screen.item("words.list")->isVisible());

    // "Topics & lessons" and a world; a lesson there is asked for.
    click("words.worlds");
    EXPECT_EQ(textOf("wordsStack.title"), "Topics & lessons");
    click("worlds.lake");
    EXPECT_EQ(textOf("wordsStack.title"), "By the lake");
    QSignalSpy worldLessons(view, SIGNAL(lessonRequested(QString)));
    click("lesson.water-1");
    ASSERT_EQ(worldLessons.count(), 1);
    EXPECT_EQ(worldLessons.at(0).at(0).toString(), "water-1");
    click("wordsStack.back");
    click("wordsStack.back");
    click("wordsStack.back");

    // The gear asks for the settings sheet (the root view opens it).
    QSignalSpy settings(view, SIGNAL(voiceSettingsRequested()));
    click("settings.open");
    EXPECT_EQ(settings.count(), 1);
}

TEST_F(WordsScreens, AnOwnWordsPageEditsAndDeletesIt)
{
    rig.own({"Katze"});
    QQuickItem *view = screen.show("WordsView", withEnvironment());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(screen.item("words.row.katze"), nullptr);
    EXPECT_TRUE(screen.item("wordRow.new")->isVisible()) << "not in review: \"new\"";
    click("words.row.katze");
    EXPECT_TRUE(screen.item("wordDetail.own")->isVisible());
    EXPECT_TRUE(screen.item("wordDetail.addToReview")->isVisible());
    screen.grabBoth("word-detail-own");

    QSignalSpy edits(view, SIGNAL(editWordRequested(QString)));
    click("wordDetail.edit");
    ASSERT_EQ(edits.count(), 1);
    EXPECT_EQ(edits.at(0).at(0).toString(), "Katze");
    click("addword.bar.cancel");

    click("wordDetail.delete");
    EXPECT_EQ(rig.wordList->count(), 0);
    EXPECT_EQ(textOf("wordsStack.title"), "Words") << "the page closes itself";
    EXPECT_TRUE(screen.item("words.empty")->isVisible());
    EXPECT_EQ(textOf("words.empty.title"), "No words here yet");
    expectLightAndDark(screen.grabBoth("words-empty"));
}

TEST_F(WordsScreens, RecordingsHistoryGroupsAndOpensAText)
{
    QQuickItem *view = screen.show("RecordingsHistoryView", withoutEnvironment(withStores()));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(screen.item("recordings.empty")->isVisible());
    screen.grabBoth("recordings-empty");

    rig.takes("Haus", {1.0}, 3);
    rig.takes("haus", {1.0}, 2);
    rig.takes("", {4.0});
    EXPECT_FALSE(screen.item("recordings.empty")->isVisible());
    ASSERT_NE(itemNamed("recordings.row.haus"), nullptr);
    ASSERT_NE(itemNamed("recordings.row."), nullptr);
    expectLightAndDark(screen.grabBoth("recordings"));

    QSignalSpy opened(view, SIGNAL(wordHistoryRequested(QString)));
    click("recordings.row.haus");
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), "haus");
}

TEST_F(WordsScreens, RemovingAnOwnWordWithDetailsAsksFirst)
{
    rig.wordList->upsert({.id = *Uuid::parse(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()),
                          .text = "Tisch",
                          .addedAt = rig.now(),
                          .plural = "Tische",
                          .translation = "Esstisch"});
    const auto kept = rig.takes("Tisch", {1.0});
    QQuickItem *view = screen.show("WordHistoryView", withoutEnvironment(withStores({{"text", "Tisch"}})));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(screen.item("history.compare")->isVisible()) << "one take: nothing to compare";
    EXPECT_EQ(screen.item("history.save")->property("title").toString(), "Remove from my words");

    click("history.save");
    EXPECT_TRUE(screen.item("history.confirmRemove")->isVisible());
    EXPECT_EQ(rig.wordList->count(), 1);
    expectLightAndDark(screen.grabBoth("history-confirm-remove"));
    click("history.confirmRemove.cancel");
    EXPECT_FALSE(screen.item("history.confirmRemove")->isVisible());
    EXPECT_EQ(rig.wordList->count(), 1);
    click("history.save");
    click("history.confirmRemove.delete");
    EXPECT_EQ(rig.wordList->count(), 0);
    EXPECT_EQ(screen.item("history.save")->property("title").toString(), "Save to my words");

    // Swiping the take away reveals Delete; tapping it deletes the take.
    const QString row = "history.row." + QString::fromStdString(kept[0].id.text());
    QQuickItem *take = screen.item(row);
    ASSERT_NE(take, nullptr);
    const QPoint from = take->mapToScene(QPointF(take->width() - 20, take->height() / 2)).toPoint();
    QTest::mousePress(&screen.window, Qt::LeftButton, {}, from);
    for (int dx = 10; dx <= 200; dx += 10)
        QTest::mouseMove(&screen.window, from - QPoint(dx, 0), 5);
    QTest::mouseRelease(&screen.window, Qt::LeftButton, {}, from - QPoint(200, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.item(row + ".delete") && screen.item(row + ".delete")->isVisible(); }, 2000));
    screen.grabAppearances("history-swiped");
    click(row + ".delete");
    EXPECT_TRUE(rig.recordings->recordings().empty());
    EXPECT_TRUE(screen.item("history.none")->isVisible());
}

} // namespace

TEST_F(WordsScreens, AddEditAndImportOpenTheirSheetsOverTheTab)
{
    rig.own({"Katze"});
    QQuickItem *view = screen.show("WordsView", withEnvironment());
    ASSERT_NE(view, nullptr);
    auto *model = view->property("model").value<WordsViewModel *>();
    ASSERT_NE(model, nullptr);

    click("words.addWord");
    QQuickItem *sheet = itemNamed("addword");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->property("existingText").toString(), "");
    screen.grabBoth("words-add-sheet");
    click("addword.bar.cancel");
    EXPECT_TRUE(gone("addword"));
    EXPECT_TRUE(screen.item("words.list")->isVisible());

    // Edit from the own word's page: the sheet for that word, over the page, which stays.
    click("words.row.katze");
    click("wordDetail.edit");
    sheet = itemNamed("addword");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->property("existingText").toString(), "Katze");
    click("addword.bar.cancel");
    EXPECT_TRUE(gone("addword"));
    EXPECT_EQ(textOf("wordsStack.title"), "Katze");
    click("wordsStack.back");

    // "Create with AI": only a saved import shows the own words.
    for (const bool saved : {false, true}) {
        click("words.import");
        sheet = itemNamed("import");
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->isVisible());
        if (!saved)
            screen.grabBoth("words-import-sheet");
        QMetaObject::invokeMethod(sheet, "closed", Q_ARG(bool, saved));
        EXPECT_TRUE(gone("import"));
        EXPECT_EQ(model->filter(), saved ? WordsFilter::mine : WordsFilter::all) << saved;
    }
}

TEST_F(WordsScreens, LessonsAndPracticeArePushedOntoTheTabsStack)
{
    rig.own({"Zug", "Rathaus"});
    QQuickItem *view = screen.show("WordsView", withEnvironment());
    ASSERT_NE(view, nullptr);

    // The own words' lesson is handed the lesson itself, runs over the Learn environment's
    // vocabulary (which knows the learner's words) and leaves when it finishes.
    click("words.learnOwn");
    QQuickItem *lesson = itemNamed("lessonFlow");
    ASSERT_NE(lesson, nullptr);
    const QVariantMap own = plain(lesson->property("lesson")).toMap();
    EXPECT_EQ(own.value("words").toStringList(), (QStringList{"Rathaus", "Zug"}));
    EXPECT_EQ(own.value("topic").toString(), "own");
    EXPECT_TRUE(own.value("id").toString().startsWith("own-"));
    auto *flow = lesson->property("flow").value<LessonFlowModel *>();
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(flow->found());
    QMetaObject::invokeMethod(lesson, "finished");
    EXPECT_TRUE(gone("lessonFlow"));
    EXPECT_EQ(textOf("wordsStack.title"), "Words");

    // The own words' practice, from the first word.
    view->property("model").value<WordsViewModel *>()->setFilter(WordsFilter::mine);
    click("mywords.practice");
    QQuickItem *practice = itemNamed("topicPractice");
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(plain(practice->property("words")).toStringList(), (QStringList{"Rathaus", "Zug"}));
    EXPECT_EQ(practice->property("startIndex").toInt(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return practice->property("practice").value<QQuickItem *>() != nullptr; }));
    EXPECT_EQ(practice->property("practice").value<QQuickItem *>()->property("text").toString(), "Rathaus");
    click("wordsStack.back");
    EXPECT_TRUE(gone("topicPractice"));

    // A world's lesson, popped back to the world when it finishes.
    click("words.worlds");
    click("worlds.lake");
    click("lesson.water-1");
    lesson = itemNamed("lessonFlow");
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->property("lessonId").toString(), "water-1");
    QMetaObject::invokeMethod(lesson, "finished");
    EXPECT_TRUE(gone("lessonFlow"));
    EXPECT_EQ(textOf("wordsStack.title"), "By the lake");
}

TEST_F(WordsScreens, ProgressPushesAllRecordingsAndAWordsHistoryAndPractice)
{
    rig.takes("Tisch", {1.0, 0.6});
    QQuickItem *view = screen.show("ProgressTabView", {{"env", QVariant::fromValue<QObject *>(nullptr)},
                                                       {"vocabulary", QVariant::fromValue<QObject *>(rig.vocabulary.get())},
                                                       {"learning", QVariant::fromValue<QObject *>(rig.learning.get())}});
    ASSERT_NE(view, nullptr);
    view->property("model").value<ProgressTabModel *>()->setRecordings(rig.recordings.get());

    QSignalSpy asked(view, SIGNAL(allRecordingsRequested()));
    click("progress.recordings");
    EXPECT_EQ(asked.count(), 1);
    QQuickItem *history = itemNamed("progress.recordingsHistory");
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    EXPECT_FALSE(screen.item("progress.list")->isVisible());
    EXPECT_EQ(textOf("progress.title"), "All recordings");
    screen.grabBoth("progress-recordings");

    // A text's history over it, then its practice; back goes one page at a time.
    click("recordings.row.tisch");
    QQuickItem *word = itemNamed("progress.wordHistory");
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->property("text").toString(), "Tisch");
    EXPECT_FALSE(history->isVisible()) << "a covered page is hidden";
    EXPECT_EQ(screen.item("progress.back")->property("label").toString(), "All recordings");
    click("history.practise");
    QQuickItem *practice = itemNamed("progress.practice");
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->property("text").toString(), "Tisch");
    EXPECT_FALSE(word->isVisible());
    EXPECT_FALSE(screen.item("progress.title")->isVisible()) << "the practice shows its own title";

    click("progress.back");
    EXPECT_TRUE(gone("progress.practice"));
    EXPECT_TRUE(screen.item("progress.wordHistory")->isVisible());
    click("progress.back");
    click("progress.back");
    EXPECT_TRUE(gone("progress.recordingsHistory"));
    EXPECT_TRUE(screen.item("progress.list")->isVisible());
}
