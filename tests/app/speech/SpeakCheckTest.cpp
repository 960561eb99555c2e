// The speaking check from a captured take to its answer: the wait for the model in virtual
// time, the quality gate, the assessment on the worker with one retry on a model reloaded
// for the processor alone, the log lines, and the error cards of the failure states.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/foundation/time/SerialQueue.h"
#include "app/speech/SpeakCheck.h"
#include "tests/app/speech/FakeSpeechModels.h"
#include "tests/app/speech/SpokenTakes.h"
#include "tests/support/FakeAudioDevices.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;
using State = SpeakCheckState;
using Case = ModelStoreState::Case;

namespace {

// "nass" spoken clearly.
const char kNass[] = "0055111222000";

// The check's own lines of the log.
QStringList checkLines(const TempAppEnvironment &env)
{
    // The pattern holds the space before the word and the colon after it, so lines of another
    // category, such as the microphone's, are left out. The order of logLines() is kept, which the
    // tests count on when they read last() or compare whole lists.
    QStringList out;
    for (const QString &line : env.logLines())
        if (line.contains(QLatin1String(" check: ")))
            out.append(line);
    return out;
}

// One check per test, driven by two clocks. Waits for the model run on the virtual time of env and
// move only with advance(), while assessments run on a real worker queue and need a real wait with
// the event loop turning. A test has to use the one that fits the step it is waiting for.
struct SpeakCheckTest : ::testing::Test {
    SpeakCheckTest()
    {
        // The models are not among the services: each call gets them as an argument, so a test can
        // change or replace the store between two calls on the same check.
        check = std::make_unique<SpeakCheck>(SpeakCheck::Services{env.sharedTime(), env.sharedTime(), worker,
                                                                  assessments.factory(),
                                                                  std::make_shared<FakeAudioInput>()});
    }

    // Assesses and waits for the answer; none when it never came.
    std::optional<std::optional<SpeakOutcome>> assess(std::vector<float> samples, const char *word,
                                                      std::optional<Article> article = std::nullopt)
    {
        // The outer optional tells whether the callback ran at all, the inner one whether it
        // brought an outcome. A refused or failed take is therefore a filled answer holding
        // nothing: ASSERT_TRUE(answer) passes and *answer is empty.
        std::optional<std::optional<SpeakOutcome>> answer;
        check->assess(std::move(samples), QString::fromUtf8(word), article, models,
                      [&](std::optional<SpeakOutcome> outcome) { answer = std::move(outcome); });
        // A held reload ends the wait too, because the answer cannot come until the test itself
        // finishes that reload. The limit is 10 s of real time and virtual time is not advanced
        // here, so a take that has to wait for the model must call check->assess() directly and
        // use advance().
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value() || models.pendingReload; }, 10000));
        return answer;
    }

    // Rounded, not truncated, so that a product landing just under a whole millisecond is not cut
    // short: advance(4.8) moves 4800 ms.
    void advance(double seconds) { env.time().advance(std::chrono::milliseconds(std::llround(seconds * 1000))); }

    QStringList lines() const { return checkLines(env); }

    TempAppEnvironment env;
    SerialQueue worker{QStringLiteral("test.speech")};
    FakeSpeechModels models;
    FakeAssessments assessments;
    // Declared last and so destroyed first, while the environment, the worker, the models and the
    // assessments it works with still exist.
    std::unique_ptr<SpeakCheck> check;
};

} // namespace

TEST_F(SpeakCheckTest, AModelThatIsThereIsNotWaitedFor)
{
    models.load();
    // Watching starts before the call, so even a short detour through preparing and back to idle
    // would be counted. The result is read without advancing time, which means the callback has to
    // run inside waitForModel() itself.
    QSignalSpy changed(check.get(), &SpeakCheck::stateChanged);
    std::optional<bool> ready;
    check->waitForModel(models, [&](bool r) { ready = r; });
    EXPECT_EQ(ready, true);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(env.time().pendingJobs(), 0);
}

TEST_F(SpeakCheckTest, AStoreInNoStateWorthWaitingForGivesNoModelAtOnce)
{
    // A null line stands for a store state whose full text is not spelled out here; for that one
    // only the start of the log line is compared.
    struct Example {
        ModelStoreState store;
        const char *line;
        AppErrorKind kind;
    };
    const Example examples[] = {
        {ModelStoreState::downloading(3, 9), "W check: no model (store state downloading(received: 3, total: 9))",
         AppErrorKind::packageLoading()},
        {ModelStoreState::needsDownload(12), "W check: no model (store state needsDownload(bytes: 12))",
         AppErrorKind::packageMissing()},
        {ModelStoreState::failed(PackageProblem::prepare(), true), nullptr, AppErrorKind::packageMissing()},
    };
    for (const Example &e : examples) {
        // Back to idle, or the noModel left by the previous example would satisfy the state check
        // below even if this call set nothing.
        check->setState(State::idle);
        models.storeState = e.store;
        std::optional<bool> ready;
        check->waitForModel(models, [&](bool r) { ready = r; });
        EXPECT_EQ(ready, false) << e.store.text().toStdString();
        EXPECT_EQ(check->state(), State::noModel);
        if (e.line)
            EXPECT_EQ(lines().last(), e.line);
        else
            EXPECT_TRUE(lines().last().startsWith("W check: no model (store state failed(")) << lines().last().toStdString();
        // The check's state is noModel in all three examples; the kind of card comes from the
        // store. A download under way reads as loading, a package still to be fetched or one that
        // failed as missing.
        const auto error = check->error(&models);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->area, ErrorArea::package);
        EXPECT_EQ(error->kind, e.kind) << e.store.text().toStdString();
        EXPECT_EQ(env.time().pendingJobs(), 0);
    }
}

TEST_F(SpeakCheckTest, ACompilingStoreIsPolledUntilTheModelArrivesOrThirtySecondsPass)
{
    models.storeState = ModelStoreState::compiling();
    std::optional<bool> ready;
    check->waitForModel(models, [&](bool r) { ready = r; });
    EXPECT_EQ(check->state(), State::preparing);
    EXPECT_EQ(env.time().untilNextJob(), SpeakCheck::kModelPoll);
    // Loading the model calls nobody back; the waiting check finds it by polling. So there is no
    // answer at 4.8 s, the model is loaded, and the answer is expected once the clock has moved on
    // to 5.0 s.
    advance(4.8);
    EXPECT_FALSE(ready);
    models.load();
    advance(0.2);
    EXPECT_EQ(ready, true);
    // A successful wait hands the state back as idle and logs nothing; only a wait that ends
    // without a model leaves a line.
    EXPECT_EQ(check->state(), State::idle);
    EXPECT_TRUE(lines().isEmpty());

    // Without a model the wait ends after 30 s, not before.
    models = FakeSpeechModels();
    models.storeState = ModelStoreState::compiling();
    ready.reset();
    check->waitForModel(models, [&](bool r) { ready = r; });
    // The two steps bracket the limit: 29.8 s is still waiting, and 29.8 + 0.4 = 30.2 s is past
    // it.
    advance(29.8);
    EXPECT_FALSE(ready);
    EXPECT_EQ(check->state(), State::preparing);
    advance(0.4);
    EXPECT_EQ(ready, false);
    EXPECT_EQ(check->state(), State::noModel);
    EXPECT_EQ(lines(), QStringList{"W check: no model (store state compiling)"});
    // The card is worked out from the store's state at the moment of asking, not kept from the end
    // of the wait. That is why the same noModel gives another kind below, with no call to the
    // check in between.
    EXPECT_EQ(check->error(&models)->kind, AppErrorKind::packageLoading());
    // The same state once the store has failed is a missing package.
    models.storeState = ModelStoreState::failed(PackageProblem::prepare(), true);
    EXPECT_EQ(check->error(&models)->kind, AppErrorKind::packageMissing());
}

TEST_F(SpeakCheckTest, ACancelledWaitEndsAtOnce)
{
    models.storeState = ModelStoreState::checking();
    std::optional<bool> ready;
    check->waitForModel(models, [&](bool r) { ready = r; });
    // Time is not advanced after this, so the cancel itself must call the waiting callback with
    // false and take the next poll off the clock. A callback left unanswered would strand the
    // caller.
    check->cancelModelWait();
    EXPECT_EQ(ready, false);
    EXPECT_EQ(check->state(), State::noModel);
    EXPECT_EQ(env.time().pendingJobs(), 0);
}

TEST_F(SpeakCheckTest, TheQualityGateRefusesATakeBeforeAnyLookAtTheModel)
{
    // The gate's verdicts fall into two states. A take that is too short or has no speech becomes
    // nothingHeard and logs nothing; one that is too noisy or too loud becomes poorTake and logs
    // its measures. In the noisy example speech at -20 dBFS over noise at -30 leaves only 10 dB
    // between them.
    struct Example {
        const char *what;
        std::vector<float> take;
        RecordingQuality quality;
        State state;
        const char *line; // none: no line
    };
    const Example examples[] = {
        {"a fifth of a second of speech alone", steadyLevel(kSpeechDBFS, 0.2), RecordingQuality::tooShort,
         State::nothingHeard, nullptr},
        {"only the room", steadyLevel(kRoomDBFS, 1.0), RecordingQuality::noSpeech, State::nothingHeard, nullptr},
        {"a word over a hum 10 dB under it", spokenTake(0.5, kSpeechDBFS, -30), RecordingQuality::tooNoisy,
         State::poorTake, "I check: «nass» tooNoisy (1.10 s, speech -20.0 dBFS, noise -30.0 dBFS)"},
        {"a word clipped", spokenTake(0.5, 0), RecordingQuality::tooLoud, State::poorTake,
         "I check: «nass» tooLoud (1.10 s, speech 0.0 dBFS, noise -60.0 dBFS)"},
    };
    // No model at all: a refused take never asks for one.
    for (const Example &e : examples) {
        // The helper never advances virtual time, so an answer here shows that the gate comes
        // before the wait for the model. In the other order the take would sit in preparing until
        // the helper's real-time limit ran out.
        const auto answer = assess(e.take, "nass");
        ASSERT_TRUE(answer) << e.what;
        EXPECT_FALSE(*answer) << e.what;
        EXPECT_EQ(check->quality(), e.quality) << e.what;
        EXPECT_EQ(check->state(), e.state) << e.what;
        EXPECT_FALSE(check->error(&models)) << e.what;
        if (e.line)
            EXPECT_EQ(lines().last(), e.line) << e.what;
    }
    // The loop skips the log for the two examples without a line; this total catches one written
    // by mistake, as only the noisy and the clipped take may add one.
    EXPECT_EQ(lines().size(), 2);
    // A clean take while the model is still on its way: the run waits for it, as every model run
    // of the turn does, and tells noModel with the wait's line once none came.
    std::optional<std::optional<SpeakOutcome>> waited;
    // Called directly instead of through assess(), because the answer depends on the virtual 30 s
    // passing. The quality is already set when the call returns, before the wait has ended.
    check->assess(spokenTake(0.5), "nass", std::nullopt, models, [&](std::optional<SpeakOutcome> o) { waited = o; });
    EXPECT_EQ(check->quality(), RecordingQuality::ok);
    EXPECT_EQ(check->state(), State::preparing);
    advance(30);
    ASSERT_TRUE(waited);
    EXPECT_FALSE(*waited);
    EXPECT_EQ(check->state(), State::noModel);
    EXPECT_EQ(lines().size(), 3);
    EXPECT_TRUE(lines().last().contains(QLatin1String("W check: no model"))) << lines().last().toStdString();
    // With the model: assessed.
    models.load();
    const auto assessed = assess(spokenTake(0.5), "nass");
    ASSERT_TRUE(assessed && *assessed);
    EXPECT_EQ(check->state(), State::done);
    // A single run in the whole test: neither the four refused takes nor the one whose wait ran
    // out reached the assessment.
    EXPECT_EQ(assessments.seen(), std::vector<std::string>{"nass"});
}

TEST_F(SpeakCheckTest, AnExpectedArticleIsSpokenScoredAndDroppedFromThePhones)
{
    models.load();
    const auto answer = assess(spokenTake(1.0), "nass", Article::die);
    ASSERT_TRUE(answer && *answer);
    const SpeakOutcome &outcome = **answer;
    EXPECT_EQ(assessments.seen(), std::vector<std::string>{"die nass"});
    // The text assessed was "die nass", yet only the three phones of the word remain, beginning
    // with its n. The article shows up in heardArticle alone.
    ASSERT_EQ(outcome.phones.size(), 3u);
    EXPECT_EQ(outcome.phones[0].phoneClass, "n");
    EXPECT_EQ(outcome.heardArticle, Article::die);
    EXPECT_EQ(check->state(), State::done);
    EXPECT_EQ(lines(), QStringList{"I check: «die nass» 3 phones, flagged false, incomplete false, article die"});

    // Without an article: the word alone, no article scored.
    assessments.answer = kNass;
    const auto plain = assess(spokenTake(1.0), "nass");
    ASSERT_TRUE(plain && *plain);
    EXPECT_FALSE((*plain)->heardArticle);
    EXPECT_EQ(lines().last(), "I check: «nass» 3 phones, flagged false, incomplete false, article -");
}

TEST_F(SpeakCheckTest, AFailedAssessmentIsRetriedOnceOnTheModelReloadedForTheProcessor)
{
    // Each run uses up one queued failure. With one, the first run fails and the retry passes;
    // with two, both fail, making two runs; when the reload fails there is no second run and the
    // first failure is the one reported. The warning is written before the reload's result is
    // known, so it leads in every case.
    struct Example {
        const char *what;
        int failures;
        bool reloadSucceeds;
        State state;
        int runs;
        QStringList lines;
    };
    const QString w = "W check: «nass» assessment failed (boom) → CPU only";
    const Example examples[] = {
        {"retry succeeds", 1, true, State::done, 2,
         {w, "I check: «nass» 3 phones, flagged false, incomplete false, article -"}},
        {"retry fails too", 2, true, State::checkFailed, 2, {w, "E check: «nass» assessment failed: boom"}},
        {"reload fails", 1, false, State::checkFailed, 1, {w, "E check: «nass» assessment failed: boom"}},
    };
    for (const Example &e : examples) {
        // These hide the fixture's members of the same names, so the log, the reload count and the
        // runs seen start from nothing in each example. Only the worker is shared.
        TempAppEnvironment env;
        FakeSpeechModels models;
        models.load();
        models.reloadSucceeds = e.reloadSucceeds;
        FakeAssessments assessments;
        assessments.answer = kNass;
        for (int i = 0; i < e.failures; ++i)
            assessments.failures.push_back("boom");
        SpeakCheck check({env.sharedTime(), env.sharedTime(), worker, assessments.factory(),
                          std::make_shared<FakeAudioInput>()});
        std::optional<std::optional<SpeakOutcome>> answer;
        check.assess(spokenTake(1.0), "nass", std::nullopt, models,
                     [&](std::optional<SpeakOutcome> outcome) { answer = std::move(outcome); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000)) << e.what;
        EXPECT_EQ(answer->has_value(), e.state == State::done) << e.what;
        EXPECT_EQ(check.state(), e.state) << e.what;
        EXPECT_EQ(int(assessments.seen().size()), e.runs) << e.what;
        EXPECT_EQ(models.reloads, 1) << e.what;
        EXPECT_EQ(checkLines(env), e.lines) << e.what;
        if (e.state == State::checkFailed) {
            EXPECT_EQ(check.error(&models)->area, ErrorArea::check);
            EXPECT_EQ(check.error(&models)->kind, AppErrorKind::checkFailed());
        }
    }
}

TEST_F(SpeakCheckTest, TheCheckStaysAssessingDuringTheReloadAndOnceOnTheProcessorThereIsNoRetry)
{
    models.load();
    // The fake keeps the reload's callback in pendingReload instead of answering, which gives the
    // test a moment to look at the state between the failed run and the retry.
    models.holdReload = true;
    assessments.answer = kNass;
    assessments.failures = {"boom", "bang"};
    std::optional<std::optional<SpeakOutcome>> answer;
    check->assess(spokenTake(1.0), "nass", std::nullopt, models,
                  [&](std::optional<SpeakOutcome> outcome) { answer = std::move(outcome); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(models.pendingReload); }, 10000));
    EXPECT_EQ(check->state(), State::assessing);
    // The callback is taken out before it is called. Left in place, it would end the wait inside
    // assess() further down at once, since that also stops on a pending reload.
    std::exchange(models.pendingReload, nullptr)(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
    EXPECT_EQ(check->state(), State::checkFailed);
    // When the retry fails as well, the error line carries the retry's message, "bang", and not
    // the "boom" that led to the reload.
    EXPECT_EQ(lines().last(), "E check: «nass» assessment failed: bang");

    // The store now runs on the processor alone: the reload answers false at once.
    check->clearCheckFailed();
    assessments.failures = {"again"};
    const auto second = assess(spokenTake(1.0), "nass");
    ASSERT_TRUE(second);
    EXPECT_FALSE(*second);
    EXPECT_EQ(check->state(), State::checkFailed);
    // Two runs from the first take and one from the second: with the reload refused, the second
    // take is not run again, and its own failure is reported in both lines.
    EXPECT_EQ(assessments.seen().size(), 3u);
    EXPECT_EQ(lines().mid(lines().size() - 2),
              (QStringList{"W check: «nass» assessment failed (again) → CPU only", "E check: «nass» assessment failed: again"}));
}

TEST_F(SpeakCheckTest, FailureStatesHaveErrorCardsAndAreCleared)
{
    // The two clearing calls differ in reach. clearCheckFailed() resets checkFailed and leaves the
    // other states alone, while clearError() resets each of the four states that have a card.
    // Outcomes and hints such as done or holdHint survive both.
    struct Example {
        State state;
        std::optional<ErrorArea> area;
        std::optional<AppErrorKind> kind;
        State afterClearError;
        State afterClearCheckFailed;
    };
    const Example examples[] = {
        {State::micDenied, ErrorArea::microphone, AppErrorKind::micDenied(), State::idle, State::micDenied},
        {State::micFailed, ErrorArea::microphone, AppErrorKind::micUnavailable(), State::idle, State::micFailed},
        {State::checkFailed, ErrorArea::check, AppErrorKind::checkFailed(), State::idle, State::idle},
        {State::noModel, ErrorArea::package, AppErrorKind::packageMissing(), State::idle, State::noModel},
        {State::idle, std::nullopt, std::nullopt, State::idle, State::idle},
        {State::done, std::nullopt, std::nullopt, State::done, State::done},
        {State::nothingHeard, std::nullopt, std::nullopt, State::nothingHeard, State::nothingHeard},
        {State::holdHint, std::nullopt, std::nullopt, State::holdHint, State::holdHint},
        {State::poorTake, std::nullopt, std::nullopt, State::poorTake, State::poorTake},
    };
    for (const Example &e : examples) {
        check->setState(e.state);
        // Without a store the check cannot tell a package on its way from an absent one, so
        // noModel is reported as packageMissing.
        const auto error = check->error(nullptr);
        EXPECT_EQ(error.has_value(), e.area.has_value()) << rawValue(e.state).toStdString();
        if (error) {
            EXPECT_EQ(error->area, *e.area);
            EXPECT_EQ(error->kind, *e.kind);
            EXPECT_FALSE(error->debug);
            EXPECT_FALSE(error->quiet);
        }
        check->clearCheckFailed();
        EXPECT_EQ(check->state(), e.afterClearCheckFailed) << rawValue(e.state).toStdString();
        // Set again because clearCheckFailed() may already have moved the state to idle, which
        // would leave clearError() nothing to show.
        check->setState(e.state);
        check->clearError();
        EXPECT_EQ(check->state(), e.afterClearError) << rawValue(e.state).toStdString();
    }
}

// QML reads every state as the enum value of the same name.
TEST_F(SpeakCheckTest, EveryStateReachesQmlAsItsEnumValue)
{
    const State states[] = {State::idle,    State::preparing, State::listening, State::assessing,
                            State::done,    State::nothingHeard, State::noModel, State::micDenied,
                            State::micFailed, State::checkFailed, State::holdHint, State::poorTake};
    const QMetaEnum names = QMetaEnum::fromType<SpeakingTurn::CheckState>();
    // Guards the list above: a value added to the QML enum but not to the list makes the counts
    // differ, instead of going untested.
    ASSERT_EQ(names.keyCount(), int(std::size(states)));
    QSignalSpy changed(check.get(), &SpeakingTurn::stateChanged);
    for (const State state : states) {
        check->setState(state);
        const auto value = check->property("state").value<SpeakingTurn::CheckState>();
        // QML enum keys start with a capital letter, the raw names with a small one: "micDenied"
        // has to match the key "MicDenied".
        QString name = rawValue(state);
        name[0] = name[0].toUpper();
        EXPECT_EQ(QString::fromLatin1(names.valueToKey(int(value))), name);
    }
    EXPECT_EQ(changed.count(), int(std::size(states)) - 1) << "idle, as it starts, is no change";
}

// The microphone comes from the container's devices: each check its own input. A check without a
// microphone or a worker cannot be described, and a null input is refused where it is handed over.
template <class S> concept WithoutMicrophone = requires(SerialQueue &worker) { S{.worker = worker}; };
// Because S is a template parameter, an initialiser that does not compile makes the concept false
// instead of stopping the build. That lets the absence of a default for a member be tested.
template <class S> concept WithoutWorker = requires(AudioDevices &devices) { S{.microphone = devices}; };
template <class S> concept WithBoth = requires(SerialQueue &worker, AudioDevices &devices) {
    S{.worker = worker, .microphone = devices};
};
// Needed beside the two negative checks: if a member were renamed, those would still pass, since
// their initialisers would fail for the wrong reason. This one would then break the build.
static_assert(WithBoth<SpeakCheck::Services>);
static_assert(!WithoutMicrophone<SpeakCheck::Services>);
static_assert(!WithoutWorker<SpeakCheck::Services>);

TEST(SpeakCheckMicrophone, EachCheckTakesANewInputFromTheDevicesAndAGivenOneIsUsedAsItIs)
{
    TempAppEnvironment env;
    FakeAudioDevices devices;
    SerialQueue worker{QStringLiteral("test.microphone")};
    SpeakCheck::Services services{env.sharedTime(), env.sharedTime(), worker, {}, devices};
    // Both checks are built from the same services, and each still asks the devices for an input
    // of its own, so two different ones exist before anything is captured.
    SpeakCheck first(services), second(services);
    EXPECT_EQ(devices.inputs.size(), 2u);
    EXPECT_NE(devices.inputs[0], devices.inputs[1]);

    const auto input = std::make_shared<FakeAudioInput>();
    services.microphone = input;
    SpeakCheck given(services);
    EXPECT_EQ(devices.inputs.size(), 2u) << "a given input is used as it is";

    // The assignment itself must throw, before any check is built from these services.
    EXPECT_THROW(services.microphone = std::shared_ptr<FakeAudioInput>(), std::invalid_argument);
}
