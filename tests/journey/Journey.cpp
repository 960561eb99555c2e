#include "tests/journey/Journey.h"

#include <iostream>
#include <utility>

#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>

#include "app/foundation/settings/AppSettings.h"
#include "app/home/PlacementViewModel.h"
#include "app/home/WayViewModel.h"
#include "app/home/WelcomeViewModel.h"
#include "app/lessons/ArticleStepModel.h"
#include "app/lessons/LearnCardsModel.h"
#include "app/lessons/LessonFlowModel.h"
#include "app/lessons/ListenChooseModel.h"
#include "app/lessons/RecallStepModel.h"
#include "app/lessons/UnitRunnerModel.h"
#include "app/package/ModelStore.h"
#include "app/package/PackageUrl.h"
#include "app/shell/AppServices.h"
#include "app/shell/PackageMachinery.h"
#include "app/shell/RuntimePlugin.h"
#include "app/speech/SpeakCheck.h"
#include "app/speech/SpeechModels.h"
#include "core/lexicon/Lexicon.h"
#include "support/EspeakTakes.h"

namespace quendal::testing {
namespace {

std::string text(const QString &s) { return s.toStdString(); }

// The speaking check's states while a take is still on its way to a verdict.
bool judging(SpeakCheckState state) { return state == SpeakCheckState::listening || state == SpeakCheckState::assessing; }

} // namespace

void Journey::SetUp()
{
    if (const auto missing = espeakMissing())
        GTEST_SKIP() << *missing;
    // No configured address: the package the build made.
    AppSettings::remove(QString::fromLatin1(PackageUrl::kSettingKey));
    qunsetenv(PackageUrl::kEnvironmentVariable);
    container.makers.modelStore = [this] {
        return makeModelStore(LearnLanguage::current(), PackageFolder(env.path(QStringLiteral("Models"))),
                              std::make_shared<RuntimePlugin>(QStringLiteral(QUENDAL_TORCH_RUNTIME_PLUGIN)),
                              container.network);
    };
    // Known faults with fixes of their own under way; every other QML message fails the journey.
    // The unit runner binds `silent` on exercise screens that have no such property.
    qml.tolerate(QStringLiteral("Property 'silent' does not exist"));
    if (fileFedMicrophone)
        voice = std::make_unique<LearnerVoice>();
    ASSERT_TRUE(open());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
}

void Journey::TearDown()
{
    // Takes with one sound replaced that the model let pass: at most one in two.
    EXPECT_LE(replacedTakesMissed.size() * 2, replacedTakes)
        << "replaced sounds not caught: " << text(replacedTakesMissed.join(QStringLiteral(", ")));
    // Espeak-ng's right takes that the model flagged: at most one in five.
    EXPECT_LE(rightTakesFlagged.size() * 5, rightTakes)
        << "right takes flagged: " << text(rightTakesFlagged.join(QStringLiteral(", ")));
    EXPECT_TRUE(qml.messages().isEmpty()) << text(qml.messages().join(QLatin1Char('\n')));
    if (HasFailure())
        std::cerr << "The learner saw:\n  " << text(seen.join(QStringLiteral("\n  "))) << '\n';
}

const Lexicon &Journey::lexicon() const
{
    SpeechModels *models = app->services() && app->services()->models() ? speechModelsOf(*app->services()->models())
                                                                          : nullptr;
    const auto lexicon = models ? models->lexicon() : nullptr;
    if (!lexicon)
        throw std::runtime_error("the package's lexicon is not loaded");
    return *lexicon;
}

// ---- First start

void Journey::firstStart()
{
    ASSERT_TRUE(QFileInfo::exists(PackageUrl::builtPackageManifest().toLocalFile()));
    EXPECT_EQ(app->windowIdentity(), "first-run");

    // 1. The learning language.
    ASSERT_NE(shown("welcome"), nullptr);
    snap("1-learning-language");
    tap("learn.de");
    tap("welcome.next.button");

    // 2. The native language: this machine suggests none, the learner picks English.
    ASSERT_NE(shown("welcome.page.language"), nullptr);
    QQuickItem *next = shown("welcome.language.next");
    ASSERT_NE(next, nullptr);
    snap("2-native-language");
    tap("language.en");
    ASSERT_TRUE(waitUntil([&] { return next->property("text").toString() == "Continue with English"; }));
    snap("2-native-language-chosen");
    tap("welcome.language.next");

    // 3. The level: not sure, so the level test.
    ASSERT_NE(shown("welcome.page.level"), nullptr);
    snap("3-level");
    tap("welcome.placement");

    // 4. The level test: three wrong answers end it at A1.
    auto *test = modelOf<PlacementViewModel>("placement");
    ASSERT_NE(test, nullptr);
    ASSERT_EQ(test->count(), 24);
    snap("4-level-test");
    for (int i = 0; i < 3; ++i) {
        const int key = int(PlacementQuiz::key(test->quiz().current()->card));
        // Through the model: after Next the answers move down, and a tap read off a layout not yet
        // redone would land on another answer.
        ASSERT_NE(shown(QStringLiteral("placement.answer.0")), nullptr);
        test->pick((key + 1) % test->options().size());
        if (i == 0)
            snap("4-level-test-answered");
        // Next arms itself after 1.2 s of real time: on a busy machine it may already have gone on.
        if (test->answered())
            test->advance();
    }
    ASSERT_NE(shown("placement.result"), nullptr);
    EXPECT_EQ(AppSettings::value("learnerLevel").toString(), "A1");
    EXPECT_TRUE(AppSettings::value("placementDone").toBool());
    snap("4-level-test-result");
    tap("placement.done");

    // 5. The package step: it asks for the package at once; the download and the preparation
    // of the model run while it is shown, and the bar follows them to "Start learning".
    ASSERT_NE(shown("welcome.page.setup"), nullptr);
    auto *welcome = modelOf<WelcomeViewModel>("welcome");
    ASSERT_NE(welcome, nullptr);
    snap("5-setup");
    ASSERT_TRUE(waitUntil([&] { return welcome->packageStateName() == "ready"; }, 180000))
        << text(welcome->packageStateName());
    QQuickItem *done = shown("welcome.done");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->property("text").toString(), "Start learning");
    snap("5-setup-ready");
    tap("welcome.done");

    // The Learn tab, over a view tree built anew.
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QQuickItem *learn = findVisualItem(window->contentItem(), "tab.way");
        return learn && learn->isVisible() && !findVisualItem(window->contentItem(), "welcome");
    }));
    EXPECT_TRUE(app->didShowWelcome());
    EXPECT_NE(app->windowIdentity(), "first-run");
    ASSERT_NE(shown("way.today"), nullptr);
    EXPECT_EQ(shown("way.level")->childItems().value(0)->property("text").toString(), "A1");
    snap("6-learn-tab");

    EXPECT_EQ(AppSettings::value("nativeLanguage").toString(), "en");
    const QStringList lines = env.logLines();
    EXPECT_TRUE(lines.contains("welcome: done (package ready)")) << text(lines.join('\n'));
    seen << QStringLiteral("the Learn tab at A1");
}

// ---- The unit

UnitRunnerModel *Journey::startFirstUnit()
{
    QQuickItem *start = shown(QStringLiteral("way.unit.start"));
    EXPECT_NE(start, nullptr) << "no \"Start unit\" on the Learn tab";
    if (!start)
        return nullptr;
    EXPECT_EQ(start->property("text").toString(), "Start unit");
    // The button sits below the fold on a phone-sized window: the learner scrolls to it.
    if (!QRect(QPoint(), window->size()).contains(start->mapToScene(QPointF(start->width() / 2, start->height() / 2)).toPoint())) {
        if (QQuickItem *scroll = shown(QStringLiteral("way.scroll")))
            scroll->setProperty("contentY", start->mapToItem(scroll->property("contentItem").value<QQuickItem *>(),
                                                              QPointF()).y());
    }
    tap(QStringLiteral("way.unit.start"));
    QQuickItem *view = shown(QStringLiteral("unitRunner"));
    EXPECT_NE(view, nullptr);
    auto *runner = view ? view->property("runner").value<UnitRunnerModel *>() : nullptr;
    EXPECT_NE(runner, nullptr);
    if (runner) {
        EXPECT_TRUE(runner->found());
        seen << QStringLiteral("unit: ") + runner->title();
    }
    return runner;
}

void Journey::walkUnit(UnitRunnerModel &runner)
{
    int lessons = 0;
    while (!runner.isFinished()) {
        const int serial = runner.blockSerial();
        const QString show = runner.show();
        seen << QStringLiteral("block %1 of %2 (%3): %4").arg(runner.index() + 1).arg(runner.blockCount()).arg(show,
                                                                                                      runner.blockLine());
        if (show == QLatin1String("lesson")) {
            QQuickItem *view = shown(QStringLiteral("lessonFlow"));
            ASSERT_NE(view, nullptr);
            auto *flow = view->property("flow").value<LessonFlowModel *>();
            ASSERT_NE(flow, nullptr);
            if (lessons++ == 0)
                snap("unit-first-lesson");
            walkLesson(*flow);
            if (::testing::Test::HasFatalFailure())
                return;
        } else if (show == QLatin1String("message")) {
            // It goes on by itself.
            seen << QStringLiteral("message: ") + runner.message();
        } else {
            // Blocks this journey does not walk yet: the learner leaves them as the screen allows.
            seen << QStringLiteral("left as it came: ") + show;
            runner.blockFinished();
        }
        ASSERT_TRUE(waitUntil([&] { return runner.isFinished() || runner.blockSerial() != serial; }, 30000))
            << "block " << runner.index() << " (" << text(show) << ") never ended";
    }
    ASSERT_NE(shown(QStringLiteral("unit.doneScreen")), nullptr);
    snap("unit-done");
    tap(QStringLiteral("unit.done"));
}

void Journey::walkLesson(LessonFlowModel &flow)
{
    while (!flow.done()) {
        // A finished step is deleted as the lesson moves on: every model is held weakly.
        const QPointer<QObject> model = flow.stepModel();
        const QString step = flow.stepKey();
        seen << QStringLiteral("lesson %1, step %2: %3").arg(flow.title(), step, flow.stepLine());
        if (auto *cards = qobject_cast<LearnCardsModel *>(model)) {
            learnCards(cards);
        } else if (auto *listen = qobject_cast<ListenChooseModel *>(model)) {
            listenAndChoose(listen);
        } else if (QPointer article = qobject_cast<ArticleStepModel *>(model)) {
            bool first = true;
            while (article && !article->finished()) {
                const int index = article->index();
                const QString name = article->correctArticle();
                ASSERT_FALSE(name.isEmpty()) << text(article->word());
                // Lessons have no microphone key yet: the learner taps the article.
                article->pickName(name);
                EXPECT_TRUE(article->pickedRight()) << text(article->word());
                if (std::exchange(first, false))
                    snap("article-picked");
                ASSERT_TRUE(waitUntil([&] { return !article || article->finished() || article->index() != index; }, 15000))
                    << "the article step stayed on a word";
            }
        } else if (auto *recall = qobject_cast<RecallStepModel *>(model)) {
            sayFromMemory(recall);
        } else {
            FAIL() << "a lesson step the journey does not know: " << text(step);
        }
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(waitUntil([&] { return flow.done() || flow.stepModel() != model.data() || !model; }, 15000))
            << "the lesson stayed on its " << text(step) << " step";
    }
    ASSERT_NE(shown(QStringLiteral("lesson.doneScreen")), nullptr);
    EXPECT_GE(flow.filledStars(), 1);
    snap(QStringLiteral("lesson-done-") + flow.title().left(24).replace(QLatin1Char(' '), QLatin1Char('-')));
    tap(QStringLiteral("lesson.done"));
}

// ---- The next day

void Journey::comeBackTomorrow()
{
    close();
    clock.passDays(1);
    seen << QStringLiteral("the next day");
    ASSERT_TRUE(open());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_NE(shown(QStringLiteral("way.today"), 60000), nullptr) << "the app did not start on the Learn tab";
}

void Journey::reviewDueWords()
{
    auto *way = modelOf<WayViewModel>(QStringLiteral("tab.way"));
    ASSERT_NE(way, nullptr);
    ASSERT_TRUE(waitUntil([&] { return way->dueCount() >= 1; }, 30000)) << "nothing is due the day after unit 1";
    EXPECT_EQ(way->dueTitle(), QStringLiteral("Due today: %1 words").arg(way->dueCount()));
    seen << way->dueTitle();
    ASSERT_NE(shown(QStringLiteral("way.review")), nullptr);
    snap("next-day-learn-tab");
    tap(QStringLiteral("way.review"));

    QQuickItem *view = shown(QStringLiteral("reviewBlock"), 30000);
    ASSERT_NE(view, nullptr);
    QPointer<QObject> block = view->property("block").value<QObject *>();
    ASSERT_NE(block, nullptr);
    const auto phase = [&] { return block ? block->property("phase").toString() : QString(); };
    ASSERT_TRUE(waitUntil([&] { return phase() != QLatin1String("loading"); }, 15000));
    EXPECT_EQ(phase(), "listening");
    snap("review-listen");
    listenAndChoose(qobject_cast<ListenChooseModel *>(block->property("listenStep").value<QObject *>()));
    ASSERT_TRUE(waitUntil([&] { return phase() != QLatin1String("listening"); }, 15000));
    EXPECT_EQ(phase(), "speaking");
    snap("review-say");
    sayFromMemory(qobject_cast<RecallStepModel *>(block->property("recallStep").value<QObject *>()));
    // Written, and the learner is back on the Learn tab.
    ASSERT_TRUE(waitUntil([&] { return !block || phase() == QLatin1String("written"); }, 15000)) << text(phase());
    ASSERT_TRUE(waitUntil([&] { return !findVisualItem(window->contentItem(), QStringLiteral("reviewBlock")); }, 15000))
        << "the review stayed on screen";
    ASSERT_NE(shown(QStringLiteral("way.today")), nullptr);
    snap("next-day-after-review");
}

// ---- Steps

void Journey::listenAndChoose(QPointer<ListenChooseModel> listen)
{
    while (listen && !listen->finished()) {
        const int index = listen->index();
        const QString right = listen->meaning(listen->word());
        ASSERT_TRUE(listen->options().contains(right)) << text(right);
        listen->pick(right);
        EXPECT_TRUE(listen->pickedRight());
        EXPECT_EQ(listen->optionState(right), "right");
        ASSERT_TRUE(waitUntil([&] { return !listen || listen->finished() || listen->index() != index; }, 5000))
            << "the listening step stayed on a word";
    }
}

void Journey::sayFromMemory(QPointer<RecallStepModel> recall)
{
    int asked = 0;
    while (recall && !recall->finished()) {
        const int index = recall->index();
        const QString answer = (recall->articleText().isEmpty() ? QString() : recall->articleText() + ' ') +
                               recall->spelling();
        if (asked++ == 0) {
            // The first word: said with one sound off.
            EXPECT_EQ(speak(recall->mic().check(), answer, Take::oneSoundReplaced), "done");
            ASSERT_TRUE(waitUntil([&] { return recall && recall->judged(); }, 5000)) << text(answer);
            // Heard as the word; whether the model catches the replaced sound is counted (the words
            // come in a random order, and some replacements sound close).
            EXPECT_NE(recall->verdictName(), "otherWord") << text(answer) << ": " << text(recall->verdictLine());
            ++replacedTakes;
            if (recall->verdictName() != QLatin1String("rightFlagged"))
                replacedTakesMissed << answer;
            snap("recall-flagged");
        } else if (asked == 2) {
            EXPECT_EQ(speak(recall->mic().check(), answer, Take::right), "done");
            ASSERT_TRUE(waitUntil([&] { return recall && recall->judged(); }, 5000)) << text(answer);
            // The words come in a random order: a right take the model flags is counted against
            // the bound on right takes flagged, like the learn cards'.
            EXPECT_NE(recall->verdictName(), "otherWord") << text(answer) << ": " << text(recall->verdictLine());
            ++rightTakes;
            if (recall->verdictName() != QLatin1String("right"))
                rightTakesFlagged << answer;
            snap("recall-right");
        } else {
            // The learner does not know it: the answer is shown and spoken.
            recall->showAnswer();
            EXPECT_TRUE(recall->judged());
            EXPECT_EQ(recall->verdictName(), "otherWord");
        }
        seen << QStringLiteral("recall %1: %2").arg(answer, recall->verdictLine());
        ASSERT_TRUE(waitUntil([&] { return recall && recall->armed(); }, 15000))
            << "Next never armed for " << text(answer);
        recall->advance();
        ASSERT_TRUE(waitUntil([&] { return !recall || recall->finished() || recall->index() != index; }, 5000));
    }
}

// ---- Speaking

QString Journey::speak(SpeakCheck &check, const QString &words, Take take)
{
    const bool listening = waitUntil([&] { return check.state() == SpeakCheckState::listening; }, 30000);
    EXPECT_TRUE(listening) << "never listened for " << text(words) << "; the check is " << text(check.stateText());
    if (!listening)
        return check.stateText();
    sayIntoMicrophone(LearnerVoice::take(lexicon(), words, take == Take::oneSoundReplaced));
    EXPECT_TRUE(waitUntil([&] { return microphoneHeardAll() && !judging(check.state()); }, 30000))
        << "no verdict for " << text(words) << "; the check is " << text(check.stateText());
    return check.stateText();
}

void Journey::learnCards(QPointer<LearnCardsModel> cards)
{
    const int count = cards->count();
    for (int card = 0; card < count && cards; ++card) {
        ASSERT_TRUE(waitUntil([&] { return cards && cards->index() == card; }, 15000)) << "card " << card << " never came";
        const QString word = cards->checkWord();
        if (card == 0) {
            EXPECT_EQ(speak(cards->mic().check(), word, Take::oneSoundReplaced), "done");
            ASSERT_TRUE(waitUntil([&] { return cards && cards->resultShown(); }, 5000)) << text(word);
            EXPECT_TRUE(cards->resultFlagged()) << text(word);
            EXPECT_EQ(text(cards->resultLabel()), text(LearnCardsModel::flaggedLabel()));
            seen << QStringLiteral("learn card %1, one sound off: %2").arg(word, cards->resultLabel());
            snap("learn-card-flagged");
        }
        EXPECT_EQ(speak(cards->mic().check(), word, Take::right), "done");
        ASSERT_TRUE(waitUntil([&] { return cards && cards->resultShown(); }, 5000)) << text(word);
        seen << QStringLiteral("learn card %1: %2").arg(word, cards->resultLabel());
        // The model is not perfect on espeak-ng's voice either: a right take flagged is counted,
        // and the test bounds how often (rightTakesFlagged); the first card's must pass.
        ++rightTakes;
        if (cards->resultFlagged())
            rightTakesFlagged << word;
        if (card == 0) {
            EXPECT_FALSE(cards->resultFlagged()) << text(word);
            EXPECT_EQ(text(cards->resultLabel()), text(LearnCardsModel::rightLabel()));
        }
        if (card == 0)
            snap("learn-card-right");
        // A right word goes on by itself after a moment; after a wrongly flagged one the learner
        // taps Next.
        if (!waitUntil([&] { return !cards || cards->index() != card; }, 5000) && cards)
            cards->next();
    }
}

} // namespace quendal::testing
