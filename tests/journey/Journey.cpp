#include "tests/journey/Journey.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <utility>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPointer>
#include <QQuickItem>
#include <QScopeGuard>

#include "app/exercises/DialogModel.h"
#include "app/exercises/GrammarRoundModel.h"
#include "app/exercises/ListeningModel.h"
#include "app/exercises/ReadingModel.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/learn/welcome/PlacementViewModel.h"
#include "app/learn/WayViewModel.h"
#include "app/learn/welcome/WelcomeViewModel.h"
#include "app/lessons/ArticleStepModel.h"
#include "app/lessons/LearnCardsModel.h"
#include "app/lessons/LessonFlowModel.h"
#include "app/speech/turn/LessonMic.h"
#include "app/speech/turn/LessonMicDockModel.h"
#include "app/lessons/ListenChooseModel.h"
#include "app/lessons/RecallStepModel.h"
#include "app/lessons/ReviewBlockModel.h"
#include "app/lessons/UnitRunnerModel.h"
#include "app/package/ModelStore.h"
#include "app/package/PackageUrl.h"
#include "app/road/model/RoadCatalog.h"
#include "app/shell/AppServices.h"
#include "app/shell/PackageMachinery.h"
#include "app/shell/RuntimePlugin.h"
#include "app/speech/mic/MicKeyModel.h"
#include "app/ui/ShellFonts.h"
#include "app/speech/HyphenationDictionary.h"
#include "app/speech/SpeakCheck.h"
#include "app/speech/SpeakOutcome.h"
#include "app/speech/SpeechModels.h"
#include "app/speech/views/SoundRowModel.h"
#include "core/lexicon/Lexicon.h"
#include "core/vocabulary/NativeLanguage.h"
#include "support/EspeakTakes.h"

namespace quendal::testing {
namespace {

// The characters of `shown` that none of the app's text fonts can draw (the window would show an
// empty box for them).
QString undrawable(const QString &shown)
{
    const QStringList families = ShellFonts::textFamilies();
    QString missing;
    for (const QChar c : shown) {
        const bool drawn = c.isSpace() || std::any_of(families.begin(), families.end(), [&](const QString &family) {
                               return QFontMetrics(QFont(family)).inFont(c);
                           });
        if (!drawn)
            missing += c;
    }
    return missing;
}

// The speaking check's states while a take is still on its way to a verdict.
bool judging(SpeakCheckState state) { return state == SpeakCheckState::listening || state == SpeakCheckState::assessing; }

} // namespace

void Journey::SetUp()
{
    if (const auto missing = espeakMissing())
        GTEST_SKIP() << *missing;
    // No configured address: the package the build made.
    env.settings().remove(QString::fromLatin1(PackageUrl::kSettingKey));
    qunsetenv(PackageUrl::kEnvironmentVariable);
    container.makers.modelStore = [this] {
        return makeModelStore(env.settings(), LearnLanguage::current(env.settings()),
                              PackageFolder(env.path(QStringLiteral("Models"))),
                              std::make_shared<RuntimePlugin>(QString::fromUtf8(QUENDAL_TORCH_RUNTIME_PLUGIN)),
                              container.network);
    };
    // The road's draws are fixed: a run drives the same words as the last one.
    container.makers.roadCatalog = [this] {
        RoadCatalog::Setup setup;
        setup.seed = 20261214;
        return std::make_shared<RoadCatalog>(LearnLanguage::current(env.settings()), std::move(setup));
    };
    if (fileFedMicrophone)
        voice = std::make_unique<LearnerVoice>();
    ASSERT_TRUE(open());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // As the executable does once its window shows: the written syllables' patterns load.
    HyphenationDictionary::shared().start();
}

void Journey::TearDown()
{
    // Takes with one sound replaced that the model let pass: at most one in two.
    EXPECT_LE(replacedTakesMissed.size() * 2, replacedTakes)
        << "replaced sounds not caught: " << text(replacedTakesMissed.join(QStringLiteral(", ")));
    // Espeak-ng's right takes that the model flagged: at most one in five.
    EXPECT_LE(rightTakesFlagged.size() * 5, rightTakes)
        << "right takes flagged: " << text(rightTakesFlagged.join(QStringLiteral(", ")));
    if (HasFailure())
        std::cerr << "The learner saw:\n  " << text(seen.join(QStringLiteral("\n  "))) << '\n';
}

const Lexicon &Journey::lexicon() const
{
    SpeechModels *models = app->services() ? app->services()->package().speech : nullptr;
    const auto lexicon = models ? models->lexicon() : nullptr;
    if (!lexicon)
        throw std::runtime_error("the package's lexicon is not loaded");
    return *lexicon;
}

std::vector<float> Journey::takeOf(const QString &words, Take take) const
{
    return LearnerVoice::take(lexicon(), words, take == Take::oneSoundReplaced, app->services()->language());
}

// ---- First start

void Journey::firstStart(CEFRLevel placeAt, LearnLanguage learn, const QString &native)
{
    ASSERT_TRUE(QFileInfo::exists(PackageUrl::builtPackageManifest().toLocalFile()));
    EXPECT_EQ(app->windowIdentity(), "first-run");

    // 1. The learning language.
    ASSERT_NE(shown("welcome"), nullptr);
    snap("1-learning-language");
    // Further languages' cards are further down the page.
    if (learn != LearnLanguage::de)
        scrollTo(QStringLiteral("learn.") + learn.rawValue());
    tap(QStringLiteral("learn.") + learn.rawValue());
    EXPECT_EQ(env.settings().value("learnLanguage").toString(), learn.rawValue());
    tap("welcome.next.button");

    // 2. The native language: this machine suggests none, the learner picks theirs.
    ASSERT_NE(shown("welcome.page.language"), nullptr);
    QQuickItem *next = shown("welcome.language.next");
    ASSERT_NE(next, nullptr);
    snap("2-native-language");
    const auto nativeLanguage = NativeLanguage::language(native.toStdString());
    ASSERT_TRUE(nativeLanguage.has_value()) << text(native);
    const QString continueWith = QStringLiteral("Continue with ") + QString::fromStdString(nativeLanguage->nativeName);
    tap(QStringLiteral("language.") + native);
    ASSERT_TRUE(waitUntil([&] { return next->property("text").toString() == continueWith; }))
        << text(next->property("text").toString());
    snap("2-native-language-chosen");
    tap("welcome.language.next");

    // 3. The level: not sure, so the level test.
    ASSERT_NE(shown("welcome.page.level"), nullptr);
    snap("3-level");
    tap("welcome.placement");

    // 4. The level test: three wrong answers end it at A1; to be placed higher, the learner answers
    // every item right until the level above the goal, then wrongly until the test ends. Its cards
    // in a language other than German come with the package: the learner asks for it here, and
    // the package the build made installs without a network.
    if (learn != LearnLanguage::de) {
        ASSERT_NE(shown("placement"), nullptr);
        if (findShownItem(window->contentItem(), QStringLiteral("package.action"))) {
            snap("4-level-test-needs-package");
            tap("package.action");
        }
        ASSERT_TRUE(waitUntil([&] {
            return app->services() && app->services()->language().contentURL(QStringLiteral("vocab"))
                   && findShownItem(window->contentItem(), QStringLiteral("placement.answer.0"));
        }, 180000)) << "the level test of " << text(learn.rawValue()) << " never opened";
    }
    auto *test = modelOf<PlacementViewModel>("placement");
    ASSERT_NE(test, nullptr);
    // German asks six items of A1 to B1 and two of B2 and C1; the other courses go to A2.
    ASSERT_EQ(test->count(), learn == LearnLanguage::de ? 24 : 12);
    snap("4-level-test");
    for (int i = 0; !test->quiz().finished(); ++i) {
        ASSERT_LT(i, test->count()) << "the level test never ended";
        const auto *item = test->quiz().current();
        ASSERT_NE(item, nullptr);
        const int key = int(PlacementQuiz::key(item->card));
        const bool right = placeAt != CEFRLevel::a1 && item->level <= placeAt;
        // Through the model: after Next the answers move down, and a tap read off a layout not yet
        // redone would land on another answer.
        ASSERT_NE(shown(QStringLiteral("placement.answer.0")), nullptr);
        EXPECT_EQ(text(undrawable(test->text())), "") << text(test->text());
        test->pick(right ? key : (key + 1) % test->options().size());
        if (i == 0)
            snap("4-level-test-answered");
        // Next arms itself after 1.2 s of real time: on a busy machine it may already have gone on.
        if (test->answered())
            test->advance();
    }
    const QString level = QString::fromLatin1(rawValue(placeAt));
    ASSERT_NE(shown("placement.result"), nullptr);
    EXPECT_EQ(env.settings().value(QStringLiteral("learnerLevel") + learn.suffix()).toString(), level);
    EXPECT_TRUE(env.settings().value("placementDone").toBool());
    snap("4-level-test-result");
    tap("placement.done");

    // 5. The package step: it asks for the package at once; the download and the preparation
    // of the model run while it is shown, and the bar follows them to "Start learning".
    ASSERT_NE(shown("welcome.page.setup"), nullptr);
    auto *welcome = modelOf<WelcomeViewModel>("welcome");
    ASSERT_NE(welcome, nullptr);
    snap("5-setup");
    // The package the build made is copied in from this machine: nothing speaks of downloading it.
    QStringList said;
    const std::function<void(QQuickItem *)> read = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (const QString line = item->property("text").toString(); !line.isEmpty() && !said.contains(line)
            && item->inherits("QQuickText"))
            said << line;
        for (QQuickItem *child : item->childItems())
            read(child);
    };
    ASSERT_TRUE(waitUntil([&] {
        if (QQuickItem *page = findShownItem(window->contentItem(), QStringLiteral("welcome.page.setup")))
            read(page);
        return welcome->packageState() == Readiness::StatusCase::Ready;
    }, 180000)) << keyOf(welcome->packageState());
    for (const QString &line : std::as_const(said))
        EXPECT_FALSE(line.startsWith(QLatin1String("Downloading"))) << text(line);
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
    EXPECT_EQ(shown("way.level")->childItems().value(0)->property("text").toString(), level);
    snap("6-learn-tab");

    EXPECT_EQ(env.settings().value("nativeLanguage").toString(), native);
    EXPECT_EQ(app->services()->language(), learn);
    const QStringList lines = env.logLines();
    EXPECT_TRUE(lines.contains("welcome: done (package ready)")) << text(lines.join('\n'));
    seen << QStringLiteral("the Learn tab at ") + level;
}

void Journey::scrollTo(const QString &name)
{
    QQuickItem *item = shown(name);
    ASSERT_NE(item, nullptr) << text(name);
    QQuickItem *flick = item->parentItem();
    while (flick && !flick->inherits("QQuickFlickable"))
        flick = flick->parentItem();
    ASSERT_NE(flick, nullptr) << text(name) << " is in no scrolling page";
    const auto *content = flick->property("contentItem").value<QQuickItem *>();
    const qreal top = item->mapToItem(content, QPointF()).y();
    const qreal most = std::max<qreal>(0, flick->property("contentHeight").toReal() - flick->height());
    // Its top a third down the page, as far as the page goes.
    flick->setProperty("contentY", std::clamp<qreal>(top - flick->height() / 3, 0, most));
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
    scrollTo(QStringLiteral("way.unit.start"));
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
        using Show = UnitRunnerModel::Show;
        const Show show = runner.showing();
        seen << QStringLiteral("block %1 of %2 (%3): %4")
                    .arg(runner.index() + 1)
                    .arg(runner.blockCount())
                    .arg(QString::fromStdString(keyOf(show)), runner.blockLine());
        if (show == Show::Lesson) {
            QQuickItem *view = shown(QStringLiteral("lessonFlow"));
            ASSERT_NE(view, nullptr);
            auto *flow = view->property("flow").value<LessonFlowModel *>();
            ASSERT_NE(flow, nullptr);
            if (lessons++ == 0)
                snap("unit-first-lesson");
            walkLesson(*flow);
            if (::testing::Test::HasFatalFailure())
                return;
        } else if (show == Show::Message) {
            // It goes on by itself.
            seen << QStringLiteral("message: ") + runner.message();
        } else if (show == Show::Review) {
            QQuickItem *view = shown(QStringLiteral("reviewBlock"));
            ASSERT_NE(view, nullptr);
            walkReviewBlock(view->property("block").value<ReviewBlockModel *>());
        } else if (runner.screenUrl().fileName() == QLatin1String("GrammarBlock.qml")) {
            QQuickItem *grammar = shown(QStringLiteral("block.grammar"));
            ASSERT_NE(grammar, nullptr);
            walkGrammar(grammar->property("exercise").value<GrammarRoundModel *>());
        } else if (runner.screenUrl().fileName() == QLatin1String("DialogBlock.qml")) {
            QQuickItem *dialog = shown(QStringLiteral("block.dialog"));
            ASSERT_NE(dialog, nullptr);
            walkDialog(dialog->property("exercise").value<DialogModel *>());
        } else if (runner.screenUrl().fileName() == QLatin1String("ListeningBlock.qml")) {
            QQuickItem *listening = shown(QStringLiteral("block.listening"));
            ASSERT_NE(listening, nullptr);
            walkListening(listening->property("exercise").value<ListeningModel *>());
        } else if (runner.screenUrl().fileName() == QLatin1String("ReadingBlock.qml")) {
            QQuickItem *reading = shown(QStringLiteral("block.reading"));
            ASSERT_NE(reading, nullptr);
            walkReading(reading->property("exercise").value<ReadingModel *>());
        } else {
            FAIL() << "a block the journey does not know: " << keyOf(show) << " " << text(runner.screenUrl().toString());
        }
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(waitUntil([&] { return runner.isFinished() || runner.blockSerial() != serial; }, 30000))
            << "block " << runner.index() << " (" << keyOf(show) << ") never ended";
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
        const QString step = flow.currentStep() ? LessonFlowSteps::key(*flow.currentStep()) : QString();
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
    // A long list of words (a script with its romanisation under each) puts "Done" below the fold.
    scrollTo(QStringLiteral("lesson.done"));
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
    QPointer block = view->property("block").value<ReviewBlockModel *>();
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(waitUntil([&] { return block && block->phase() != ReviewBlockModel::Phase::Loading; }, 15000));
    ASSERT_EQ(block->phase(), ReviewBlockModel::Phase::Listening);
    ASSERT_NO_FATAL_FAILURE(walkReviewBlock(block));
    ASSERT_TRUE(waitUntil([&] { return !findVisualItem(window->contentItem(), QStringLiteral("reviewBlock")); }, 15000))
        << "the review stayed on screen";
    ASSERT_NE(shown(QStringLiteral("way.today")), nullptr);
    snap("next-day-after-review");
}

// ---- Exercise blocks

void Journey::walkGrammar(QPointer<GrammarRoundModel> round)
{
    ASSERT_TRUE(round);
    ASSERT_TRUE(round->loaded()) << "the grammar topic did not load";
    seen << QStringLiteral("grammar: ") + round->title();
    if (round->phase() == GrammarRoundModel::Phase::Rule) {
        ASSERT_NE(shown(QStringLiteral("grammar.rule")), nullptr);
        EXPECT_FALSE(round->ruleTitle().isEmpty());
        EXPECT_GT(round->ruleLines()->count(), 0);
        snap("grammar-rule");
        tap(QStringLiteral("grammar.start"));
    }
    ASSERT_TRUE(waitUntil([&] { return round && round->phase() != GrammarRoundModel::Phase::Rule; }));
    const int cards = round->total();
    ASSERT_GT(cards, 0);
    int answered = 0;
    while (round && round->phase() == GrammarRoundModel::Phase::Card) {
        const auto card = round->round()->current();
        ASSERT_TRUE(card.has_value());
        const int number = round->cardNumber();
        // What the counter says: never past its total.
        QQuickItem *counter = shown(QStringLiteral("grammar.counter"));
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->property("text").toString(), QStringLiteral("Card %1 of %2").arg(number).arg(round->total()));
        EXPECT_LE(number, round->total());
        EXPECT_EQ(text(undrawable(round->sentence())), "") << text(round->sentence());
        const bool wrong = answered++ == 0;
        if (card->type == GrammarCardKind::order) {
            const int pieces = int(card->chunks.value_or(std::vector<std::string>{}).size());
            ASSERT_GT(pieces, 1) << card->id;
            // The right order is the pieces' own; the wrong one swaps the first two.
            for (int piece = 0; piece < pieces; ++piece)
                round->placeChunk(wrong ? (piece < 2 ? 1 - piece : piece) : piece);
            EXPECT_TRUE(round->orderComplete()) << card->id;
        } else {
            const auto right = card->rightChoice();
            ASSERT_TRUE(right.has_value()) << card->id;
            const int pick = wrong ? int((*right + 1) % card->choices().size()) : int(*right);
            tap(QStringLiteral("grammar.answer.%1").arg(pick));
            ASSERT_TRUE(waitUntil([&] { return round && round->answered(); }, 5000)) << card->id;
            EXPECT_EQ(round->answerState(pick), wrong ? "wrong" : "right") << card->id;
        }
        ASSERT_TRUE(round->answered()) << card->id;
        EXPECT_EQ(round->correct(), !wrong) << card->id;
        ASSERT_NE(shown(QStringLiteral("grammar.resolution")), nullptr) << card->id;
        EXPECT_FALSE(round->solutionText().isEmpty()) << card->id;
        seen << QStringLiteral("grammar card %1 (%2): %3 %4")
                    .arg(number)
                    .arg(QString::fromUtf8(rawValue(card->type).data(), qsizetype(rawValue(card->type).size())),
                         round->correct() ? QStringLiteral("right") : QStringLiteral("wrong"), round->solutionText());
        if (wrong)
            snap("grammar-card-wrong");
        // The solution is played, then Next arms and goes on by itself.
        ASSERT_TRUE(waitUntil([&] { return !round || round->resolvedDone(); }, 15000)) << card->id;
        if (round && round->phase() == GrammarRoundModel::Phase::Card && round->cardNumber() == number &&
            round->answered())
            round->advance();
    }
    ASSERT_TRUE(round);
    ASSERT_EQ(round->phase(), GrammarRoundModel::Phase::Summary);
    ASSERT_NE(shown(QStringLiteral("grammar.summary")), nullptr);
    // One card was wrong at first: it came back once, and the summary counts first tries.
    EXPECT_EQ(round->total(), cards + 1);
    EXPECT_EQ(shown(QStringLiteral("grammar.headline"))->property("text").toString(),
              QStringLiteral("%1 of %2 right on the first try").arg(cards - 1).arg(cards));
    EXPECT_EQ(round->summaryDetail(), "Clean rounds: 0 of 3");
    seen << round->summaryHeadline();
    snap("grammar-summary");
    tap(QStringLiteral("grammar.done"));
}

void Journey::walkDialog(QPointer<DialogModel> dialog)
{
    ASSERT_TRUE(dialog);
    ASSERT_GT(dialog->count(), 1) << "the dialog did not load";
    seen << QStringLiteral("dialog: ") + dialog->title();
    ASSERT_NE(shown(QStringLiteral("dialog.header")), nullptr);
    // The partner opens: the first line is theirs, played before the learner goes on.
    EXPECT_EQ(dialog->index(), 0);
    EXPECT_FALSE(dialog->dockShown());
    bool first = true;
    QStringList said;
    while (dialog && !dialog->done()) {
        const int line = dialog->index();
        const QString words = dialog->lines()->get(line).value(QStringLiteral("text")).toString();
        if (dialog->dockShown()) {
            // The learner's line: until it is said and judged, the button only skips it.
            EXPECT_FALSE(dialog->armed()) << text(words);
            EXPECT_EQ(text(dialog->nextTitle()), "Skip") << text(words);
            if (QQuickItem *next = shown(QStringLiteral("dialog.next"))) {
                EXPECT_EQ(text(next->property("title").toString()), "Skip");
            }
            // Said right, heard as right.
            said << dialog->dockWord();
            EXPECT_EQ(speak(dialog->mic().check(), dialog->dockWord(), Take::right), SpeakingTurn::CheckState::Done)
                << text(words);
            ASSERT_TRUE(waitUntil([&] { return !dialog || dialog->outcome(line).has_value(); }, 5000)) << text(words);
            const QVariantMap row = dialog->lines()->get(line);
            const bool failed = dialog->outcome(line)->flagged() || dialog->outcome(line)->incomplete;
            ++rightTakes;
            if (failed)
                rightTakesFlagged << words;
            EXPECT_EQ(row.value(QStringLiteral("outcomeMessage")).toString(),
                      !failed ? DialogModel::rightMessage()
                      : dialog->outcome(line)->incomplete ? DialogModel::incompleteMessage()
                                                          : DialogModel::flaggedMessage(dialog->outcome(line)->flaggedCount()))
                << text(words);
            seen << QStringLiteral("dialog line %1 said: %2 → %3")
                        .arg(line + 1)
                        .arg(words, row.value(QStringLiteral("outcomeMessage")).toString());
            EXPECT_NE(shown(QStringLiteral("dialog.result")), nullptr) << text(words);
            if (std::exchange(first, false))
                snap("dialog-line-said");
            // A flagged line gets one more try after the line is played again.
            if (dialog->tries(line) > 0 && !dialog->armed()) {
                EXPECT_EQ(speak(dialog->mic().check(), dialog->dockWord(), Take::right), SpeakingTurn::CheckState::Done)
                << text(words);
            }
        } else {
            seen << QStringLiteral("dialog line %1 heard: %2").arg(line + 1).arg(words);
        }
        ASSERT_TRUE(waitUntil([&] { return !dialog || dialog->armed() || dialog->index() != line; }, 30000))
            << "Next never armed on line " << line + 1 << ": " << text(words);
        if (dialog && dialog->index() == line)
            dialog->advance();
    }
    ASSERT_TRUE(dialog);
    ASSERT_NE(shown(QStringLiteral("dialog.done")), nullptr);
    // Every line the learner said was checked.
    const QStringList log = env.logLines();
    for (const QString &words : std::as_const(said))
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString &l) {
            return l.contains(QStringLiteral("check: «%1» ").arg(words)) && l.contains(QLatin1String(" phones, "));
        })) << "no check of " << text(words) << " in the log";
    snap("dialog-done");
    tap(QStringLiteral("dialog.next"));
}

void Journey::walkReviewBlock(QPointer<ReviewBlockModel> block)
{
    ASSERT_TRUE(block);
    ASSERT_TRUE(waitUntil([&] { return !block || block->phase() != ReviewBlockModel::Phase::Loading; }, 15000));
    ASSERT_TRUE(block);
    if (block->phase() == ReviewBlockModel::Phase::NothingDue) {
        // The learner is told why, and the panel goes on by itself.
        QQuickItem *reason = shown(QStringLiteral("review.nothingDueReason"));
        ASSERT_NE(reason, nullptr);
        EXPECT_FALSE(reason->property("text").toString().isEmpty());
        seen << QStringLiteral("review: nothing due; ") + reason->property("text").toString();
        snap("review-nothing-due");
        return;
    }
    ASSERT_EQ(block->phase(), ReviewBlockModel::Phase::Listening);
    snap("review-listen");
    listenAndChoose(block->listenStep());
    ASSERT_TRUE(waitUntil([&] { return !block || block->phase() != ReviewBlockModel::Phase::Listening; }, 15000));
    ASSERT_TRUE(block);
    ASSERT_EQ(block->phase(), ReviewBlockModel::Phase::Speaking);
    snap("review-say");
    sayFromMemory(block->recallStep());
    ASSERT_TRUE(waitUntil([&] { return !block || block->phase() == ReviewBlockModel::Phase::Written; }, 15000))
        << keyOf(block->phase());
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
            EXPECT_EQ(speak(recall->mic().check(), answer, Take::oneSoundReplaced), SpeakingTurn::CheckState::Done);
            ASSERT_TRUE(waitUntil([&] { return recall && recall->judged(); }, 5000)) << text(answer);
            // Heard as the word; whether the model catches the replaced sound is counted (the words
            // come in a random order, and some replacements sound close). In a word of four sounds
            // or fewer, the replaced one and a neighbour blurred with it are half the word, which the
            // app fairly judges as another word ("Hallo" as "Hillo"); that counts as not caught.
            const auto phones = lexicon().phones(recall->spelling().toStdString());
            if (phones && phones->size() > 4) {
                EXPECT_NE(recall->verdictValue(), RecallStepModel::Verdict::OtherWord)
                    << text(answer) << ": " << text(recall->verdictLine());
            }
            ++replacedTakes;
            if (recall->verdictValue() != RecallStepModel::Verdict::RightFlagged)
                replacedTakesMissed << answer;
            snap("recall-flagged");
            if (recall->verdictValue() == RecallStepModel::Verdict::RightFlagged) {
                ASSERT_NO_FATAL_FAILURE(seeFlaggedSoundAboveTheDock(QStringLiteral("recall.page"), QStringLiteral("recall.sounds"),
                                                                    QStringLiteral("recall-flagged")));
            }
        } else if (asked == 2) {
            EXPECT_EQ(speak(recall->mic().check(), answer, Take::right), SpeakingTurn::CheckState::Done);
            ASSERT_TRUE(waitUntil([&] { return recall && recall->judged(); }, 5000)) << text(answer);
            // The words come in a random order: a right take the model flags is counted against
            // the bound on right takes flagged, like the learn cards'.
            EXPECT_NE(recall->verdictValue(), RecallStepModel::Verdict::OtherWord)
                << text(answer) << ": " << text(recall->verdictLine());
            ++rightTakes;
            if (recall->verdictValue() != RecallStepModel::Verdict::Right)
                rightTakesFlagged << answer;
            snap("recall-right");
        } else {
            // The learner does not know it: the answer is shown and spoken.
            recall->showAnswer();
            EXPECT_TRUE(recall->judged());
            EXPECT_EQ(recall->verdictValue(), RecallStepModel::Verdict::OtherWord);
        }
        seen << QStringLiteral("recall %1: %2").arg(answer, recall->verdictLine());
        ASSERT_TRUE(waitUntil([&] { return recall && recall->armed(); }, 15000))
            << "Next never armed for " << text(answer);
        recall->advance();
        ASSERT_TRUE(waitUntil([&] { return !recall || recall->finished() || recall->index() != index; }, 5000));
    }
}

// ---- Speaking

SpeakingTurn::CheckState Journey::speak(SpeakCheck &check, const QString &words, Take take)
{
    // Rendered before the screen listens: its listening time runs on while espeak-ng works.
    const std::vector<float> said = takeOf(words, take);
    const bool listening = waitUntil([&] { return check.state() == SpeakCheckState::listening; }, 30000);
    EXPECT_TRUE(listening) << "never listened for " << text(words) << "; the check is " << text(rawValue(check.state()));
    if (!listening)
        return check.stateValue();
    // The microphone key of this check and its line say that it listens, before a word is said.
    if (QQuickItem *key = findShownItem(window->contentItem(), QStringLiteral("mic.key"))) {
        auto *model = key->property("model").value<MicKeyModel *>();
        if (model && model->property("check").value<QObject *>() == &check) {
            EXPECT_TRUE(model->listening()) << "the key does not show listening for " << text(words);
            EXPECT_GT(model->ringOpacity(), 0) << "no level meter while listening";
            // A lesson's dock says so too, before the voice is heard.
            for (QQuickItem *up = key; up; up = up->parentItem()) {
                if (auto *dock = up->property("lessonDock").value<LessonMicDockModel *>()) {
                    EXPECT_EQ(dock->keyState(), LessonMicDockModel::KeyState::Listening) << text(words);
                    break;
                }
            }
            if (QQuickItem *line = findShownItem(window->contentItem(), QStringLiteral("mic.status"))) {
                const QString shown = line->property("text").toString();
                EXPECT_FALSE(shown.startsWith(QLatin1String("Tap the microphone"))) << text(shown) << " while listening";
            }
        }
    }
    sayIntoMicrophone(said);
    EXPECT_TRUE(waitUntil([&] { return microphoneHeardAll() && !judging(check.state()); }, 30000))
        << "no verdict for " << text(words) << "; the check is " << text(rawValue(check.state()));
    return check.stateValue();
}

void Journey::seeFlaggedSoundAboveTheDock(const QString &pageName, const QString &rowName, const QString &shot)
{
    const QSize size = window->size();
    const auto restore = qScopeGuard([&] { window->resize(size); });
    // The sounds drawn as flagged: underlined texts.
    std::function<void(QQuickItem *, QList<QQuickItem *> &)> flaggedIn = [&](QQuickItem *item, QList<QQuickItem *> &out) {
        if (!item->isVisible())
            return;
        if (item->inherits("QQuickText") && item->property("font").value<QFont>().underline())
            out << item;
        for (QQuickItem *child : item->childItems())
            flaggedIn(child, out);
    };
    // The narrowest phone is also a short one.
    for (const QSize phone : {QSize(360, 640), QSize(430, 932)}) {
        const int width = phone.width();
        SCOPED_TRACE(width);
        window->resize(phone);
        // The window takes its new size on the next events: judge nothing on the old layout.
        ASSERT_TRUE(waitUntil([&] { return window->contentItem()->size() == QSizeF(phone); }, 3000));
        QQuickItem *page = shown(pageName);
        QQuickItem *row = shown(rowName);
        QQuickItem *dock = shown(QStringLiteral("mic.hairline"));
        ASSERT_TRUE(page && row && dock);
        // Whole, inside the page's visible stretch, and above the dock's top edge.
        const auto inSight = [&](QQuickItem *item) {
            const QRectF seen = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
            const QRectF drawn = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            return drawn.top() >= seen.top() && drawn.bottom() <= seen.bottom() && drawn.left() >= 0
                   && drawn.right() <= width && drawn.bottom() <= dock->mapToScene(QPointF(0, 0)).y();
        };
        QList<QQuickItem *> flagged;
        EXPECT_TRUE(waitUntil([&] {
            flagged.clear();
            flaggedIn(row, flagged);
            return !flagged.isEmpty() && std::all_of(flagged.begin(), flagged.end(), inSight);
        }, 3000)) << "the flagged sound is not drawn whole above the dock (" << flagged.size() << " flagged)";
        // The cells flow on one line where the line fits, as in practice.
        QQuickItem *cells = row->findChild<QQuickItem *>(QStringLiteral("soundRow.cells"));
        ASSERT_NE(cells, nullptr);
        if (row->property("lineWidth").toDouble() <= page->width() - 32) {
            for (QQuickItem *cell : cells->childItems()) {
                if (cell->isVisible() && cell->objectName().startsWith(QLatin1String("soundRow.cell."))) {
                    EXPECT_EQ(cell->y(), 0) << text(cell->objectName()) << " wrapped";
                }
            }
        }
        snap(QStringLiteral("%1-%2").arg(shot).arg(width));
    }
}

void Journey::learnCards(QPointer<LearnCardsModel> cards)
{
    const int count = cards->count();
    for (int card = 0; card < count && cards; ++card) {
        ASSERT_TRUE(waitUntil([&] { return cards && cards->index() == card; }, 15000)) << "card " << card << " never came";
        const QString word = cards->checkWord();
        if (card == 1) {
            // The way back is a button with its arrow, not an empty square.
            QQuickItem *previous = shown(QStringLiteral("lesson.previous"));
            ASSERT_NE(previous, nullptr);
            const auto *arrow = previous->findChild<QQuickItem *>(QStringLiteral("buttonLabel.symbol"));
            ASSERT_NE(arrow, nullptr);
            EXPECT_TRUE(arrow->isVisible() && !arrow->property("text").toString().isEmpty()) << "an empty Previous button";
        }
        if (card == 0) {
            EXPECT_EQ(speak(cards->mic().check(), word, Take::oneSoundReplaced), SpeakingTurn::CheckState::Done);
            ASSERT_TRUE(waitUntil([&] { return cards && cards->resultShown(); }, 5000)) << text(word);
            EXPECT_TRUE(cards->resultFlagged()) << text(word);
            const auto &phones = cards->sounds()->phones();
            const auto flagged = std::count_if(phones.begin(), phones.end(), [](const auto &p) {
                return p.checkable && p.verdict == PhonemeScoring::Verdict::flagged;
            });
            EXPECT_EQ(text(cards->resultLabel()), text(LearnCardsModel::flaggedLabel(std::size_t(flagged))));
            seen << QStringLiteral("learn card %1, one sound off: %2").arg(word, cards->resultLabel());
            snap("learn-card-flagged");
            ASSERT_NO_FATAL_FAILURE(seeFlaggedSoundAboveTheDock(QStringLiteral("learn.page"), QStringLiteral("learn.sounds"),
                                                                QStringLiteral("learn-card-flagged")));
        }
        EXPECT_EQ(speak(cards->mic().check(), word, Take::right), SpeakingTurn::CheckState::Done);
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
