// The practice assessment on the screen's speaking turn (a fake microphone, scripted model runs)
// in virtual time: the turn's wait for a model on its way, the readiness gate and its skip lines,
// the CPU-only retry, the reference self-test and its cache, what lands in the word history and
// the recordings index, the band's markers, and a take that is no longer the screen's.
#include <deque>
#include <mutex>

#include <gtest/gtest.h>

#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/practice/PracticePipeline.h"
#include "app/practice/PracticeSounds.h"
#include "app/practice/PracticeTexts.h"
#include "app/speech/RibbonEngine.h"
#include "app/speech/turn/SpeakingTurn.h"
#include "tests/app/speech/FakeSpeechModels.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/TempAppEnvironment.h"
#include "tests/app/practice/AssessedPhones.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;
using Verdict = PhonemeScoring::Verdict;
using PhoneResult = PronunciationAssessor::PhoneResult;
using WordResult = PronunciationAssessor::WordResult;

namespace {

// The assessor's answers, scripted per run; the worker thread reads them under a lock.
struct Script {
    // Both model lambdas and runs() take this lock. Tests change the script between flushes, when
    // the worker has been drained.
    std::mutex mutex;
    // Each entry makes one text run throw and is used up by it; once the queue is empty, runs
    // succeed again.
    std::deque<std::string> textFailures;
    std::vector<WordResult> words;
    std::optional<std::vector<PhoneResult>> reference; // none: the self-test throws
    int textRuns = 0, phoneRuns = 0;

    // The returned lambdas keep a pointer to this script, so it must outlive the turn. Rig
    // declares it before the turn for that reason.
    SpeakingTurn::MakeAssess texts()
    {
        return [this](auto, auto, auto) -> SpeakingTurn::Assess {
            return [this](const std::vector<float> &, const std::string &) {
                const std::lock_guard lock(mutex);
                // Counted before a failure is thrown, so a failed run and its retry make two.
                ++textRuns;
                if (!textFailures.empty()) {
                    const std::string failure = textFailures.front();
                    textFailures.pop_front();
                    throw PhonemeModelError(failure);
                }
                // The words are copied into the answer, so softening the results later leaves the
                // script as the test wrote it. The frames are the same whatever the words are.
                return PronunciationAssessor::Assessment{words, frames("0033311100")};
            };
        };
    }
    SpeakingTurn::MakeAssessPhones phones()
    {
        return [this](auto, auto, auto) -> SpeakingTurn::AssessPhones {
            return [this](const std::vector<float> &, const std::vector<std::string> &) {
                const std::lock_guard lock(mutex);
                ++phoneRuns;
                // Unlike a text failure this one is not used up: phone runs keep throwing, the
                // retry included, until a test sets a reference.
                if (!reference)
                    throw PhonemeModelError("reference run failed");
                return *reference;
            };
        };
    }
    int runs()
    {
        const std::lock_guard lock(mutex);
        return textRuns;
    }
};

// Member order matters here: the stores are built from env, the ribbon from the worker, and the
// pipeline from the turn, so each comes after what it uses and is destroyed before it.
struct Rig {
    TempAppEnvironment env;
    SerialQueue worker{QStringLiteral("test.practice.assess")};
    FakeSpeechModels models;
    RecordingStore store{env.stores(), env.settings()};
    WordProgressStore progress{env.stores()};
    RibbonEngine ribbon{RibbonEngine::Services{&worker, env.sharedTime()}};
    Script script;
    // The practice session's turn: the standard gate, a take the screen scores itself.
    std::unique_ptr<SpeakingTurn> turn;
    std::unique_ptr<PracticePipeline> pipeline;

    // What the screen heard.
    std::vector<std::pair<bool, double>> busy; // (on, seconds)
    std::optional<PracticeAssessment> outcome;
    bool current = true;

    Rig()
    {
        models.load();
        SpeakingTurn::Services services{env.sharedTime(), env.sharedTime(), worker, script.texts(),
                                        std::make_shared<FakeAudioInput>()};
        // The reference self-test runs through this second factory, so its runs are counted apart
        // from those of the take.
        services.makeAssessPhones = script.phones();
        turn = std::make_unique<SpeakingTurn>(
            SpeakingTurnSettings::create(QualityThresholds::standard(), SpeakingTurnJudge::byScreen), std::move(services));
        pipeline = makePipeline();
        // The default answer has one flagged sound in the middle, so unless a reference softens it
        // the take's verdict is "flagged".
        script.words = {word("tat", std::vector{sound("t", Verdict::fine, 5), sound("a", Verdict::flagged, 8),
                                                sound("t", Verdict::fine, 11)})};
    }

    // Kept apart from the constructor so that a test can put in a fresh pipeline, with no
    // self-test remembered, over the same turn, stores and ribbon.
    std::unique_ptr<PracticePipeline> makePipeline()
    {
        return std::make_unique<PracticePipeline>(
            PracticePipeline::Services{*turn, models, &progress, &store, &ribbon, env.sharedTime()});
    }

    // The queued model runs and their answers, until nothing moves.
    void flush()
    {
        // One round is not enough, because handling an answer can queue the next run. A take whose
        // self-test fails needs three in a row: the text run, the phone run and its retry.
        for (int i = 0; i < 4; ++i) {
            worker.drain();
            settle();
        }
    }

    // Replaces the whole index with this one recording, so tests can read it back as
    // recordings().front(). It starts without a verdict or words, which shows whether the pipeline
    // wrote any.
    SavedRecording keptTake()
    {
        const Uuid id = *Uuid::parse("0E9F3A51-6A3C-4C39-9E7B-1B2C3D4E5F60");
        const SavedRecording r{id, "tat", env.time().now(), 1.0, SavedRecording::fileNameFor(id), "ok", std::nullopt, {}};
        store.setRecordings({r});
        return r;
    }

    void assess(const QString &text = QStringLiteral("tat"), std::optional<SavedRecording> recording = std::nullopt)
    {
        // Cleared first, so an outcome seen afterwards belongs to this take and not to an earlier
        // one.
        outcome.reset();
        PracticeAssessHooks hooks;
        hooks.assessing = [this](bool on) { busy.emplace_back(on, env.time().monotonicSeconds()); };
        // Reads the flag when the pipeline asks, not when the hooks are made.
        hooks.current = [this] { return current; };
        hooks.done = [this](PracticeAssessment o) { outcome = std::move(o); };
        // One constant second of sound is enough because the scripted assessor ignores the
        // samples; only their number shows, in the "assess start" line.
        pipeline->assess(PracticeTake{1, text, std::vector<float>(16000, 0.1f), std::move(recording)}, std::move(hooks));
        flush();
    }

    // A reference template with audio, as the band has it once the reference was found.
    void loadReference(const QString &text = QStringLiteral("tat"))
    {
        // The audio source answers at once with fixed samples, so no real reference has to be
        // found or spoken.
        ribbon.loadTemplate(text, models, nullptr, [](auto done) { done(std::vector<float>(16000, 0.2f)); });
        // Stops as soon as the samples are there; the limit of ten keeps a template that never
        // loads from hanging the test.
        for (int i = 0; i < 10 && ribbon.templateSamples().empty(); ++i)
            flush();
        ASSERT_FALSE(ribbon.templateSamples().empty());
    }

    QStringList lines(const QString &prefix) const
    {
        QStringList out;
        for (const QString &line : env.logLines())
            if (line.startsWith(prefix))
                out << line;
        return out;
    }
};

TEST(PracticePipeline, WaitsForAModelOnItsWayAndStartsAtTheTurnsNextLook)
{
    Rig rig;
    rig.models.storeState = ModelStoreState::checking();
    // Held here so that the same loaded model can be handed back later, as if its loading had just
    // ended.
    auto model = rig.models.loadedModel;
    rig.models.loadedModel.reset();
    rig.assess();
    ASSERT_EQ(rig.busy.size(), 1u);
    EXPECT_TRUE(rig.busy[0].first);
    EXPECT_FALSE(rig.outcome);
    EXPECT_EQ(rig.turn->state(), SpeakingTurn::State::preparing);

    // The turn looks every 0.2 s, as it does for every screen.
    rig.env.time().advance(2100ms);
    // The model arrives at 2.1 s, between the looks at 2.0 s and 2.2 s. At 2.15 s nothing has run
    // yet, which shows that the start comes from the turn's look and not from the change itself.
    rig.models.loadedModel = model;
    rig.models.storeState = ModelStoreState::ready();
    rig.env.time().advance(50ms);
    EXPECT_EQ(rig.script.runs(), 0);
    rig.env.time().advance(50ms); // the look at 2.2 s finds it
    rig.flush();
    EXPECT_EQ(rig.script.runs(), 1);
    // Busy from the take to its verdict, the wait included.
    const std::vector<std::pair<bool, double>> expected{{true, 0}, {false, 2.2}};
    // The scripted run takes no virtual time, so busy ends at the very look that found the model.
    EXPECT_EQ(rig.busy, expected);
    ASSERT_TRUE(rig.outcome);
    EXPECT_FALSE(rig.outcome->error);
    EXPECT_EQ(rig.turn->state(), SpeakingTurn::State::done);
    EXPECT_EQ(rig.lines("assess start: "), QStringList{QStringLiteral("assess start: 16000 samples, text length 3")});
}

TEST(PracticePipeline, ReadinessGateSkipsWithItsLineAndTheNotReadyMessage)
{
    struct Case {
        const char *name;
        ModelStoreState state;
        bool model, lexicon;
        std::chrono::milliseconds waited;
        const char *line;
    };
    const Case cases[] = {
        {"package failed", ModelStoreState::failed(PackageProblem::prepare(), true), false, true, 0ms,
         "assess skipped: state=%1 model=false lexicon=true"},
        // Ready but without its lexicon: the turn waits for it as for any part still loading.
        {"lexicon missing", ModelStoreState::ready(), true, false, 30000ms,
         "assess skipped: state=%1 model=true lexicon=false"},
        {"model never came", ModelStoreState::compiling(), false, true, 30000ms,
         "assess skipped: state=%1 model=false lexicon=true"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.models.storeState = c.state;
        if (!c.model)
            rig.models.loadedModel.reset();
        if (!c.lexicon)
            rig.models.loadedLexicon.reset();
        rig.assess(QStringLiteral("tat"), rig.keptTake());
        // A failed package ends the take at once, while a part that may still come is waited for
        // up to 30 s. Stepping to 1 ms before the limit and then onto it pins the exact moment.
        if (c.waited > 0ms) {
            rig.env.time().advance(c.waited - 1ms);
            EXPECT_FALSE(rig.outcome);
            rig.env.time().advance(1ms);
            const std::vector<std::pair<bool, double>> expected{{true, 0}, {false, 30}};
            EXPECT_EQ(rig.busy, expected);
        } else {
            EXPECT_TRUE(rig.busy.empty()); // never busy
        }
        ASSERT_TRUE(rig.outcome);
        EXPECT_EQ(rig.outcome->error, QString::fromUtf8(PracticePipeline::kNotReady));
        // The line names the state and both parts, so each case can be told from the log alone.
        EXPECT_EQ(rig.lines("assess skipped: "), QStringList{QString::fromUtf8(c.line).arg(c.state.text())});
        EXPECT_EQ(rig.script.runs(), 0);
        EXPECT_EQ(rig.turn->state(), SpeakingTurn::State::noModel);
        // A skipped take leaves both stores as they were: no verdict on the recording and no
        // attempt in the word history.
        EXPECT_FALSE(rig.store.recordings().front().verdict);
        EXPECT_TRUE(rig.progress.entries().empty());
    }
}

TEST(PracticePipeline, FailedRunRetriesOnceOnTheProcessorAlone)
{
    struct Case {
        const char *name;
        int failures;
        bool alreadyCpuOnly;
        int runs;
        bool ok;
    };
    // With one failure the first run throws and the second succeeds. With two, both throw and the
    // error stands. Already on the processor, the first failure is final.
    const Case cases[] = {
        {"retry succeeds", 1, false, 2, true},
        {"retry fails too", 2, false, 2, false},
        {"already on the processor", 1, true, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.models.cpuOnly = c.alreadyCpuOnly;
        for (int i = 0; i < c.failures; ++i)
            rig.script.textFailures.push_back("model exploded");
        rig.assess(QStringLiteral("tat"), rig.keptTake());
        EXPECT_EQ(rig.script.runs(), c.runs);
        // Only the final failure is logged; one that the retry makes good leaves no FAILED line.
        // The time reads 0.00 s because virtual time stands still during the run.
        EXPECT_EQ(rig.lines("assess FAILED in 0.00 s: model exploded").size(), c.ok ? 0 : 1);
        // Both runs belong to one assessment, so the start line is written once even when the take
        // is run twice.
        EXPECT_EQ(rig.lines("assess start: ").size(), 1);
        EXPECT_EQ(rig.lines("assess ok in ").size(), c.ok ? 1 : 0);
        // The count is one in all three cases, including the one where no second run follows.
        EXPECT_EQ(rig.models.reloads, 1);
        ASSERT_TRUE(rig.outcome);
        EXPECT_FALSE(rig.busy.back().first);
        if (c.ok) {
            EXPECT_EQ(rig.turn->state(), SpeakingTurn::State::done);
            EXPECT_FALSE(rig.outcome->error);
            EXPECT_EQ(rig.store.recordings().front().verdict, "flagged");
        } else {
            EXPECT_EQ(rig.turn->state(), SpeakingTurn::State::checkFailed);
            EXPECT_EQ(rig.turn->runError(), QStringLiteral("model exploded"));
            EXPECT_EQ(rig.outcome->error, QStringLiteral("model exploded"));
            // A failed run is treated like a skipped take: nothing is written to the recording or
            // the history, so a broken model never counts as an attempt.
            EXPECT_FALSE(rig.store.recordings().front().verdict);
            EXPECT_TRUE(rig.progress.entries().empty());
            EXPECT_TRUE(rig.outcome->markers.empty());
            EXPECT_FALSE(rig.outcome->trend);
        }
    }
}

TEST(PracticePipeline, SuccessRecordsTheAttemptMarksTheBandAndTheRecording)
{
    Rig rig;
    // Start frames 29 and 58 are chosen because their times, 0.58 s and 1.16 s, can fall just
    // under the frame when divided by 0.02 and cut.
    rig.script.words = {word("tat", std::vector{sound("t", Verdict::fine, 5), sound("a", Verdict::fine, 8)}),
                        word("nass", std::vector{sound("n", Verdict::fine, 29), sound("a", Verdict::uncertain, 58)})};
    rig.assess(QStringLiteral("tat nass"), rig.keptTake());
    ASSERT_TRUE(rig.outcome);
    ASSERT_EQ(rig.outcome->results.size(), 2u);
    EXPECT_EQ(rig.outcome->trend, WordProgressStore::Trend::first);
    // The history has one entry for the whole text, not one per word; its total of 4 is two sounds
    // from each word.
    ASSERT_EQ(rig.progress.entries().size(), 1u);
    EXPECT_EQ(rig.progress.entries().begin()->second.attempts.at(0).total, 4);
    EXPECT_EQ(rig.progress.entries().begin()->second.attempts.at(0).source, "practice");

    // Markers take-wide, on the exact frames the sounds came from (29, not 28).
    const int offset = rig.ribbon.liveOffset();
    ASSERT_EQ(rig.outcome->markers.size(), 4u);
    // The last number counts sounds across the take: "tat" has 0 and 1, so the n of "nass" is 2.
    // Frames are shifted by the live band's offset.
    EXPECT_EQ(rig.outcome->markers[2], (RibbonMarker{29 - offset, 31 - offset, Verdict::fine, 2}));
    EXPECT_EQ(rig.outcome->markers[3], (RibbonMarker{58 - offset, 60 - offset, Verdict::uncertain, 3}));
    EXPECT_FALSE(rig.ribbon.liveFrames().empty());

    const SavedRecording &kept = rig.store.recordings().front();
    // One uncertain sound is enough to make the recording uncertain, though the other three are
    // fine.
    EXPECT_EQ(kept.verdict, "uncertain");
    ASSERT_EQ(kept.words.size(), 2u);
    EXPECT_EQ(kept.words[1].word, "nass");
    // A word's span runs from its first sound's start to its last sound's end: frame 29 × 0.02 =
    // 0.58 s to frame 60 × 0.02 = 1.2 s.
    EXPECT_DOUBLE_EQ(kept.words[1].start, 0.58);
    EXPECT_DOUBLE_EQ(kept.words[1].end, 1.2);
    EXPECT_EQ(rig.outcome->recording, kept);
    EXPECT_EQ(rig.lines("assess ok in "), QStringList{QStringLiteral("assess ok in 0.00 s: tat=fine nass=uncertain")});

    // The same text again is better or the same against this one.
    rig.assess(QStringLiteral("tat nass"));
    EXPECT_EQ(rig.outcome->trend, WordProgressStore::Trend::same);
}

TEST(PracticePipeline, WordsWithoutPhonesAreNotAssessed)
{
    Rig rig;
    // With reference audio loaded, a self-test could run, so its absence below is due to the
    // missing phones and not to missing audio.
    rig.loadReference();
    rig.script.words = {word("Xylofon", std::nullopt), word("Quark", std::nullopt)};
    rig.assess(QStringLiteral("Xylofon Quark"), rig.keptTake());
    ASSERT_TRUE(rig.outcome);
    EXPECT_EQ(rig.outcome->results.size(), 2u);
    EXPECT_FALSE(rig.outcome->trend);
    EXPECT_TRUE(rig.outcome->markers.empty());
    EXPECT_TRUE(rig.progress.entries().empty());
    EXPECT_EQ(rig.script.phoneRuns, 0); // no self-test
    EXPECT_EQ(rig.store.recordings().front().verdict, "uncertain");
    // Without phones a word has no times, so there is no span to save for it.
    EXPECT_TRUE(rig.store.recordings().front().words.empty());
    // Nothing was heard, so nothing advances by itself.
    EXPECT_FALSE(PracticeTexts::nextWordArmed(rig.outcome->results));
    EXPECT_FALSE(PracticeTexts::nextWordArmed(std::vector<WordResult>{}));
    EXPECT_FALSE(PracticeTexts::nextWordArmed(std::vector{word("leer", std::vector<PhoneResult>{})}));
}

TEST(PracticePipeline, ReferenceSelfTestSoftensAndIsCachedPerText)
{
    Rig rig;
    // Without reference audio the verdicts stand.
    rig.assess();
    EXPECT_EQ(rig.outcome->results[0].verdict(), Verdict::flagged);
    EXPECT_EQ(rig.script.phoneRuns, 0);

    rig.loadReference();
    // The reference flags the same sound: the learner's becomes uncertain and not checkable.
    rig.script.reference = std::vector{sound("t", Verdict::fine, 1), sound("a", Verdict::flagged, 4),
                                       sound("t", Verdict::fine, 7)};
    rig.assess(QStringLiteral("tat"), rig.keptTake());
    ASSERT_TRUE(rig.outcome);
    const auto &softened = *rig.outcome->results[0].phones;
    EXPECT_EQ(softened[1].verdict, Verdict::uncertain);
    EXPECT_FALSE(softened[1].checkable);
    // The uncheckable sound no longer counts, so the word is fine although one of its sounds is
    // uncertain.
    EXPECT_EQ(rig.outcome->results[0].verdict(), Verdict::fine);
    // The saved verdict is the softened one, so the self-test has to be applied before the
    // recording is updated.
    EXPECT_EQ(rig.store.recordings().front().verdict, "fine");
    ASSERT_EQ(rig.lines("selftest ").size(), 1);
    EXPECT_TRUE(rig.lines("selftest ")[0].startsWith(QStringLiteral("selftest 'tat': a!")));
    ASSERT_TRUE(rig.pipeline->selfTest());
    EXPECT_EQ(rig.pipeline->selfTest()->first, QStringLiteral("tat"));

    // A second take of the text uses the cache: no run, no line.
    rig.assess();
    EXPECT_EQ(rig.script.phoneRuns, 1);
    EXPECT_EQ(rig.lines("selftest ").size(), 1);
    EXPECT_EQ(rig.outcome->results[0].verdict(), Verdict::fine);

    // Another number of sounds misses the cache; a failing self-test (tried once more on the
    // processor alone) leaves the verdicts as they are, and the turn's state is the take's.
    rig.script.reference.reset();
    // The take now has four sounds while the remembered self-test has three, so that one cannot be
    // matched sound by sound.
    rig.script.words[0].phones->push_back(sound("ə", Verdict::flagged, 14));
    rig.assess();
    // One run from before, plus the failing run and its retry.
    EXPECT_EQ(rig.script.phoneRuns, 3);
    EXPECT_EQ(rig.models.reloads, 1);
    EXPECT_EQ(rig.outcome->results[0].verdict(), Verdict::flagged);
    EXPECT_EQ(rig.pipeline->selfTest()->second.size(), 3u); // untouched
    EXPECT_EQ(rig.turn->state(), SpeakingTurn::State::done);
    EXPECT_FALSE(rig.outcome->error);

    // A self-test of a different length is not used either.
    rig.script.reference = std::vector{sound("t", Verdict::flagged, 1)};
    rig.assess();
    EXPECT_EQ(rig.script.phoneRuns, 4);
    EXPECT_EQ(rig.outcome->results[0].verdict(), Verdict::flagged);
}

TEST(PracticePipeline, TheTemplatesOwnVerdictsOnTheReferenceAreTheSelfTestWithoutAModelRun)
{
    Rig rig;
    // The lexicon knows "nass": the band's template judged each of its sounds on the reference.
    rig.loadReference(QStringLiteral("nass"));
    ASSERT_TRUE(rig.ribbon.currentTemplate());
    // A copy, so the comparisons below do not depend on what the ribbon holds later.
    const std::vector<PhoneResult> judged = rig.ribbon.currentTemplate()->sounds;
    ASSERT_EQ(judged.size(), 3u);
    rig.script.words = {word("nass", std::vector{sound("n", Verdict::fine, 5), sound("a", Verdict::flagged, 8),
                                                 sound("s", Verdict::flagged, 11)})};
    rig.assess(QStringLiteral("nass"));
    ASSERT_TRUE(rig.outcome);
    EXPECT_EQ(rig.script.phoneRuns, 0);
    ASSERT_TRUE(rig.pipeline->selfTest());
    EXPECT_EQ(rig.pipeline->selfTest()->second, judged);
    // The self-test line is written even though the verdicts came from the template and no model
    // ran.
    EXPECT_EQ(rig.lines("selftest 'nass'").size(), 1);
    const auto &phones = *rig.outcome->results[0].phones;
    for (std::size_t i = 0; i < phones.size(); ++i)
        EXPECT_EQ(phones[i], (*rig.script.words[0].phones)[i].adjusted(judged[i])) << i;

    // Sounds other than the template's (another text of the same key cannot have them): the
    // reference is judged by a model run after all.
    rig.pipeline = rig.makePipeline();
    rig.script.words[0].phones->pop_back();
    rig.script.reference = std::vector{sound("n", Verdict::fine, 1), sound("a", Verdict::fine, 4)};
    rig.assess(QStringLiteral("nass"));
    EXPECT_EQ(rig.script.phoneRuns, 1);
    EXPECT_EQ(rig.pipeline->selfTest()->second, *rig.script.reference);
}

TEST(PracticePipeline, ATakeNoLongerShownStillLandsInTheStoresButNotOnTheBand)
{
    Rig rig;
    rig.current = false;
    rig.assess(QStringLiteral("tat"), rig.keptTake());
    ASSERT_TRUE(rig.outcome);
    EXPECT_EQ(rig.store.recordings().front().verdict, "flagged");
    EXPECT_EQ(rig.progress.entries().size(), 1u);
    // The same kind of take fills the live frames while it is current; here they stay empty, so
    // the band is not drawn over by an old take.
    EXPECT_TRUE(rig.ribbon.liveFrames().empty());
}

TEST(PracticeSounds, FramesMarkersAndVerdicts)
{
    using PracticeSounds::bandFrame;
    // Times made from frames come back as those frames; others are cut toward zero.
    for (int frame : {0, 1, 29, 58, 59, 116, 117, 118, 119, 733})
        EXPECT_EQ(bandFrame(frame * 0.02, 0), frame) << frame;
    // 0.37 ÷ 0.02 = 18.5, cut to 18, less the offset of 3 gives 15. In the same way 0.45 gives 22
    // and then 19.
    EXPECT_EQ(bandFrame(0.37, 3), 15);
    EXPECT_EQ(bandFrame(0.45, 3), 19);

    const auto fine = word("a", std::vector{sound("a", Verdict::fine, 1)});
    const auto unsure = word("b", std::vector{sound("b", Verdict::uncertain, 1)});
    const auto flagged = word("c", std::vector{sound("c", Verdict::flagged, 1)});
    // The worst word decides, wherever it stands: flagged before uncertain before fine. With no
    // words at all the verdict is uncertain, since nothing was judged.
    EXPECT_EQ(PracticeSounds::recordingVerdict({fine, flagged, fine}), "flagged");
    EXPECT_EQ(PracticeSounds::recordingVerdict({fine, unsure, fine}), "uncertain");
    EXPECT_EQ(PracticeSounds::recordingVerdict({fine, fine}), "fine");
    EXPECT_EQ(PracticeSounds::recordingVerdict({}), "uncertain");
}

} // namespace
