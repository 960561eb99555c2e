// A unit of the built-in course in the application's own container, on its exercise blocks: the
// runner opens the app's grammar and dialog screens for them, each runs to its end, and the unit
// is recorded as done.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <QtGlobal>

#include "app/exercises/DialogModel.h"
#include "app/exercises/ExerciseVoice.h"
#include "app/exercises/GrammarRoundModel.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/time/AppTime.h"
#include "app/lessons/LearnEnvironment.h"
#include "app/lessons/SilentMode.h"
#include "app/lessons/UnitRunnerBlocks.h"
#include "app/lessons/UnitRunnerModel.h"
#include "app/shell/QuendalApp.h"
#include "app/shell/SystemVoices.h"
#include "tests/app/lessons/LessonRig.h"
#include "tests/app/shell/ContainerTestSupport.h"
#include "tests/support/OffscreenView.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// The application object over the rig's folder, speaking through the rig's fake voices and
// waiting in its virtual time.
struct AppRig : LessonRig {
    AppRig()
    {
        SystemVoices::setCatalog(catalog);
        AppTime::install(env.sharedTime());
        app = std::make_unique<QuendalApp>(container.makers, errors);
    }
    ~AppRig()
    {
        app.reset();
        AppTime::install(nullptr);
        SystemVoices::setCatalog(nullptr);
    }

    // A line's or card's lead passes, what it speaks (the system voice: no sentence pack here)
    // ends, and the voice's settle and look after it pass.
    void spoken()
    {
        advance(300ms);
        settle();
        for (std::size_t i = 0; i < backend->madeCount(); ++i)
            if (FakeSpeechSynthesizer *synth = backend->made(i))
                synth->finishSpeaking();
        settle();
        advance(ExerciseVoice::kSettle + ExerciseVoice::kPoll);
    }
    // The container's Learn environment, as the Learn tab is handed it.
    QVariant learn() const { return QVariant::fromValue<QObject *>(&app->services()->learn()); }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    ContainerMakers container{env};
    ErrorCenter errors;
    std::unique_ptr<QuendalApp> app;
};

template <class Model> Model *exerciseOf(OffscreenView &screen, const QString &block)
{
    QQuickItem *item = screen.item(block);
    return item ? qobject_cast<Model *>(item->property("exercise").value<QObject *>()) : nullptr;
}

} // namespace

TEST(UnitExerciseBlocksTest, TheAppHasAScreenForEveryExerciseKind)
{
    const UnitBlockScreens screens = UnitRunnerBlocks::appScreens();
    for (const char *kind : {"grammar", "dialog", "listening", "reading"}) {
        const auto screen = screens.find(QString::fromLatin1(kind));
        ASSERT_NE(screen, screens.end()) << kind;
        // Each is a type of the module that the runner can make with its two properties.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, screen->second);
        EXPECT_TRUE(component.isReady()) << kind << ": " << component.errorString().toStdString();
    }
}

TEST(UnitExerciseBlocksTest, GrammarAndDialogBlocksRunThroughTheirScreensAndTheUnitIsDone)
{
    AppRig rig;
    rig.app->services()->settings().setValue(QStringLiteral("QuendalUnitBlock"), QStringLiteral("grammar"));
    rig.app->services()->settings().setValue(QString::fromLatin1(SilentMode::kKey), true);
    LearningStore *learning = rig.app->services()->learning().get();
    ASSERT_NE(learning, nullptr);

    OffscreenView screen{"lessons"};
    QQuickItem *view = screen.show("UnitRunnerView", {{"env", rig.learn()}, {"unitId", "a1-u1"}, {"level", "A1"}});
    ASSERT_NE(view, nullptr);
    auto *runner = qobject_cast<UnitRunnerModel *>(view->property("runner").value<QObject *>());
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(runner->found());
    ASSERT_EQ(runner->blockLine(), "Block 3 of 5 · Grammar");
    ASSERT_EQ(runner->showing(), UnitRunnerModel::Show::Screen);
    EXPECT_EQ(screen.item("unit.messageText"), nullptr) << "no \"later update\" message";

    // The grammar round on "artikel", answered to its summary and closed with "Done".
    GrammarRoundModel *round = exerciseOf<GrammarRoundModel>(screen, "block.grammar");
    ASSERT_NE(round, nullptr);
    ASSERT_TRUE(round->loaded());
    ASSERT_NE(screen.item("grammar.rule"), nullptr) << "the round's own view shows";
    screen.grabBoth("unit-block-grammar");
    round->startCards();
    for (int card = 0; card < 40 && round->phase() == GrammarRoundModel::Phase::Card; ++card) {
        if (round->kind() == GrammarRoundModel::Kind::Order) {
            const int pieces = round->offered()->rowCount();
            for (int piece = 0; piece < pieces; ++piece)
                round->placeChunk(piece);
        } else {
            round->pick(0);
        }
        rig.spoken();
        round->advance();
    }
    ASSERT_EQ(round->phase(), GrammarRoundModel::Phase::Summary);
    EXPECT_EQ(learning->grammar().at("artikel").rounds, 1);
    EXPECT_TRUE(learning->units().empty()) << "not before the last block";
    round->close();

    // The dialog "kennenlernen", every line played in silent mode, then its final "Next".
    ASSERT_EQ(runner->blockLine(), "Block 4 of 5 · Dialog");
    DialogModel *dialog = exerciseOf<DialogModel>(screen, "block.dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->silent());
    ASSERT_GT(dialog->count(), 0);
    screen.grabBoth("unit-block-dialog");
    while (!dialog->done()) {
        rig.spoken();
        ASSERT_TRUE(dialog->armed()) << "line " << dialog->index();
        dialog->advance();
    }
    dialog->close();

    // Nothing is due: the review block ends by itself, and with it the unit.
    ASSERT_EQ(runner->showing(), UnitRunnerModel::Show::Review);
    rig.advance(1300ms);
    ASSERT_TRUE(runner->isFinished());
    EXPECT_EQ(runner->blocksRun(), 3);
    EXPECT_TRUE(learning->units().contains("a1-u1"));
    EXPECT_TRUE(screen.item("unit.doneScreen")->isVisible());
}

// The test main fails the test on any QML warning the screens log.
TEST(UnitExerciseBlocksTest, BlocksPassedOverAndExerciseScreensLogNoQmlWarning)
{
    AppRig rig;
    LearningStore *learning = rig.app->services()->learning().get();
    const VocabularyStore *vocabulary = rig.app->services()->vocabulary().get();
    ASSERT_TRUE(learning && vocabulary);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vocabulary->vocabulary() != nullptr; }, 5000)) << "the vocabulary loads";
    // Every greetings lesson done: both lesson blocks of the unit are passed over with a message.
    for (const Lesson &lesson : vocabulary->vocabulary()->lessons())
        if (lesson.topic == "greetings")
            learning->completeLesson(lesson.id, lesson.words, 1, rig.env.time().now());

    OffscreenView screen{"lessons"};
    QQuickItem *view = screen.show("UnitRunnerView", {{"env", rig.learn()}, {"unitId", "a1-u1"}, {"level", "A1"}});
    ASSERT_NE(view, nullptr);
    auto *runner = qobject_cast<UnitRunnerModel *>(view->property("runner").value<QObject *>());
    ASSERT_NE(runner, nullptr);
    ASSERT_EQ(runner->showing(), UnitRunnerModel::Show::Message);
    runner->advance();
    ASSERT_EQ(runner->showing(), UnitRunnerModel::Show::Message);
    runner->advance();
    ASSERT_EQ(runner->showing(), UnitRunnerModel::Show::Screen);
    ASSERT_NE(exerciseOf<GrammarRoundModel>(screen, "block.grammar"), nullptr);
    // The switch reaches the running exercise screen.
    view->findChild<SilentMode *>()->setProperty("on", true);
    EXPECT_TRUE(screen.item("block.grammar")->property("silent").toBool());
}
