// The road session's reference voices and phones, kept per word, the voice played at a gate,
// and the reference self-test that softens a take's verdicts.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/app/road/RoadSessionRig.h"

using namespace quendal;
using namespace quendal::testing;
using PhonemeScoring::Verdict;
using PhoneResult = PronunciationAssessor::PhoneResult;
using WordResult = PronunciationAssessor::WordResult;

namespace {

// Returns the reference samples for a word whose voice can be answered at once, from its clip or
// from the cache. The callback writes to locals by reference, so it has to run before this
// function returns; a word that still needs a render doesn't fit here.
std::optional<std::vector<float>> samplesOf(RoadSessionRig &rig, const QString &word)
{
    std::optional<std::vector<float>> got;
    // Tells "answered with nothing" apart from "not answered yet", which both leave `got` empty.
    bool called = false;
    rig.session->references().referenceSamples(word, [&](std::optional<std::vector<float>> s) {
        got = std::move(s);
        called = true;
    });
    EXPECT_TRUE(called) << word.toStdString();
    return got;
}

// Builds a scripted phone list from verdicts alone. Labels come from position, cycling through t,
// a, n, t, ə, so three entries give t, a, n and a sixth would be t again. A null competitor
// becomes an empty optional.
std::vector<PhoneResult> phones(std::initializer_list<std::pair<Verdict, const char *>> verdicts)
{
    static const char *const classes[] = {"t", "a", "n", "t", "ə"};
    std::vector<PhoneResult> out;
    std::size_t i = 0;
    for (const auto &[verdict, competitor] : verdicts)
        out.push_back(phoneResult(classes[i++ % 5], verdict, competitor ? std::optional<std::string>(competitor) : std::nullopt));
    return out;
}

// `results` stays empty until the self-test calls back, so a test can tell a missing answer from
// an answer with an empty word list.
struct SelfTestRun {
    std::optional<std::vector<WordResult>> results;
};

// Runs one self-test to its end. finishWork() has to come before the return, because the callback
// fills the local `run` by reference. Each call gets a fresh task that nobody has cancelled unless
// the test passes its own.
SelfTestRun selfTest(RoadSessionRig &rig, const QString &word, std::vector<WordResult> learner,
                     const std::shared_ptr<LessonTask> &task = LessonTask::make())
{
    SelfTestRun run;
    rig.session->references().referenceSelfTest(task, word, std::move(learner), [&run](std::vector<WordResult> r) { run.results = std::move(r); });
    rig.finishWork();
    return run;
}

// Sets only the word and its phones; the other fields keep what WordResult gives them by default.
WordResult learnerWord(const std::string &word, std::vector<PhoneResult> ps)
{
    WordResult w;
    w.word = word;
    w.phones = std::move(ps);
    return w;
}

} // namespace

TEST(RoadSessionVoicesTest, AWordWithAClipIsItsOwnReferenceAndIsNeverRendered)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    rig.session->references().prefetchVoice(QStringLiteral("tante"));
    // The prefetch finds the clip and asks for no render; the same check after the request shows
    // that reading the samples asks for none either.
    EXPECT_TRUE(rig.renders.calls.empty());
    const auto samples = samplesOf(rig, QStringLiteral("tante"));
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->size(), 8000u);
    // The clip's samples arrive as floats: 100/32768 is what a 16-bit value of 100 becomes when
    // scaled to the range -1 to 1.
    EXPECT_FLOAT_EQ((*samples)[100], 100.0f / 32768.0f);
    EXPECT_TRUE(rig.renders.calls.empty());
}

TEST(RoadSessionVoicesTest, ARenderIsSharedByItsCallersKeptAndNotStartedTwice)
{
    RoadSessionRig rig(roadLevel({"nass"}));
    rig.session->setIpaLookup([](const QString &w) {
        return w == QLatin1String("nass") ? std::optional<QString>(QStringLiteral("nas")) : std::nullopt;
    });
    int answered = 0;
    // Both requests are made before any answer, so the second one has to join the render the first
    // one started.
    for (int i = 0; i < 2; ++i)
        rig.session->references().renderedVoice(QStringLiteral("nass"), [&](std::optional<std::vector<float>> s) {
            EXPECT_TRUE(s && s->size() == 3);
            ++answered;
        });
    // A prefetch during the running render must not start another, so the count below stays at one
    // for three requests.
    rig.session->references().prefetchVoice(QStringLiteral("nass"));
    ASSERT_EQ(rig.renders.calls.size(), 1u);
    EXPECT_EQ(rig.renders.calls[0].ipa, std::optional<QString>(QStringLiteral("nas")));
    EXPECT_TRUE(rig.session->references().rendering(QStringLiteral("nass")));
    // This single answer serves both waiting callers, ends the "rendering" state and fills the
    // cache.
    rig.renders.answer(0, std::vector<float>{0.1f, 0.2f, 0.3f});
    EXPECT_EQ(answered, 2);
    EXPECT_FALSE(rig.session->references().rendering(QStringLiteral("nass")));
    EXPECT_EQ(rig.session->references().voiceCache().at(QStringLiteral("nass")).size(), 3u);
    EXPECT_EQ(samplesOf(rig, QStringLiteral("nass"))->size(), 3u);
    // Now the voice is in the cache, so a further prefetch starts nothing. Before the answer it
    // was the running render that held it back.
    rig.session->references().prefetchVoice(QStringLiteral("nass"));
    EXPECT_EQ(rig.renders.calls.size(), 1u);
    // One line for one render, although the voice was asked for several times.
    EXPECT_EQ(rig.roadLines(), QStringList{QStringLiteral("voice: IPA for 'nass'")});
}

TEST(RoadSessionVoicesTest, AFailedRenderIsLoggedNotKeptAndTheNextRequestRendersAgain)
{
    RoadSessionRig rig(roadLevel({"nass"}));
    // A failure comes in two forms: no result at all, and a result with zero samples. Both must
    // reach the caller as an empty optional and leave the cache untouched.
    for (const SpeechRenderer::Result &failure : {SpeechRenderer::Result(), SpeechRenderer::Result(std::vector<float>{})}) {
        // The outer optional says whether the callback ran, the inner one is its answer.
        std::optional<std::optional<std::vector<float>>> got;
        rig.session->references().renderedVoice(QStringLiteral("nass"), [&](std::optional<std::vector<float>> s) { got = s; });
        // Answers the newest render: index 0 in the first round, index 1 in the second. The second
        // index exists only because the first failure wasn't kept and the word was rendered again.
        rig.renders.answer(rig.renders.calls.size() - 1, failure);
        ASSERT_TRUE(got);
        EXPECT_FALSE(*got);
        EXPECT_FALSE(rig.session->references().voiceCache().contains(QStringLiteral("nass")));
        EXPECT_FALSE(rig.session->references().rendering(QStringLiteral("nass")));
    }
    EXPECT_EQ(rig.renders.calls.size(), 2u);
    EXPECT_EQ(rig.roadLines(), QStringList(2, QStringLiteral("road: voice render failed for 'nass', using live voice")));
}

TEST(RoadSessionVoicesTest, AtAGateARenderedVoicePlaysThroughTheLibraryAndAFailedOneSpeaksLive)
{
    {
        RoadSessionRig rig(roadLevel({"nass"}));
        rig.session->begin();
        settle();
        ASSERT_EQ(rig.renders.calls.size(), 1u) << "rendered while the car drives";
        // The render is answered before the drive is over, so the voice is ready when the car
        // reaches the gate.
        rig.renders.answer(0, std::vector<float>(1600, 0.1f));
        rig.advance(RoadGame::driveDuration);
        EXPECT_TRUE(rig.library.isPlaying());
        EXPECT_EQ(rig.spoken(), 0);
    }
    {
        RoadSessionRig rig(roadLevel({"nass"}));
        // With a lookup set, the live voice can be checked for the same IPA that a render would
        // get.
        rig.session->setIpaLookup([](const QString &) { return std::optional<QString>(QStringLiteral("nas")); });
        rig.session->begin();
        settle();
        rig.renders.answer(0, std::nullopt);
        rig.advance(RoadGame::driveDuration);
        // The phone prefetch collected the failure; the gate asks for a new render.
        ASSERT_EQ(rig.renders.calls.size(), 2u);
        // The live voice must wait while the second render is open; it speaks only once that one
        // has failed as well.
        EXPECT_EQ(rig.spoken(), 0);
        rig.renders.answer(1, std::nullopt);
        EXPECT_FALSE(rig.library.isPlaying());
        ASSERT_EQ(rig.spoken(), 1);
        EXPECT_EQ(rig.backend->made(0)->spoken().back().ipa, std::optional<QString>(QStringLiteral("nas")));
        // The end of the live speech has to be reported by hand here. After it, a small step of
        // time brings the gate to listening, just as the lesson needs when no reference could be
        // played.
        rig.backend->made(0)->finishSpeaking();
        settle();
        rig.advance(0.015);
        EXPECT_EQ(rig.phase(), RoadPhase::listening);
    }
}

TEST(RoadSessionVoicesTest, WithoutThePackageTheVoiceIsRenderedAndNoPhonesAreComputed)
{
    // The same word has a clip in the other tests; with `false` here it has to be rendered like
    // any other.
    RoadSessionRig rig(roadLevel({"tante"}), false);
    std::optional<std::vector<float>> got;
    rig.session->references().referenceSamples(QStringLiteral("tante"), [&](std::optional<std::vector<float>> s) { got = s; });
    ASSERT_EQ(rig.renders.calls.size(), 1u);
    rig.renders.answer(0, std::vector<float>(10, 0.5f));
    ASSERT_TRUE(got);
    // No finishWork() follows, so the empty answer has to come straight from the call, and no
    // model pass may run for it.
    bool called = false;
    rig.session->references().referencePhones(QStringLiteral("tante"), *got, [&](std::optional<std::vector<PhoneResult>> p) {
        called = true;
        EXPECT_FALSE(p);
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(rig.passes.runs, 0);
}

TEST(RoadSessionVoicesTest, ReferencePhonesAreComputedOncePerWordAndAFailureIsTriedAgain)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    const std::vector<float> samples(8000, 0.1f);
    // Collects the answers in the order of the requests: index 0 is the failure, 1 the first
    // success, 2 the answer from the cache.
    std::vector<std::optional<std::vector<PhoneResult>>> got;
    const auto ask = [&](const QString &word) {
        rig.session->references().referencePhones(word, samples, [&](std::optional<std::vector<PhoneResult>> p) { got.push_back(p); });
        rig.finishWork();
    };
    ask(QStringLiteral("tante")); // no scripted answer: the pass throws, also once more on the processor alone
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0]);
    // Two runs for one request: the first pass and its one repeat after the reload.
    EXPECT_EQ(rig.passes.runs, 2);
    EXPECT_EQ(rig.speech.reloads, 1);
    EXPECT_FALSE(rig.session->references().spanCache().contains(QStringLiteral("tante")));

    // One scripted answer for two requests. The total goes from 2 runs to 3, so the second request
    // must have been served from the cache.
    rig.passes.answers.push_back(phones({{Verdict::fine, nullptr}, {Verdict::fine, nullptr}}));
    ask(QStringLiteral("tante"));
    ask(QStringLiteral("tante"));
    EXPECT_EQ(rig.passes.runs, 3) << "kept after the first success";
    ASSERT_TRUE(got[2]);
    EXPECT_EQ(got[2]->size(), 2u);

    // An empty phone list is a success, unlike the pass that throws, and so it is kept. The cache
    // key is the whole text "nass die", although only "nass" is scored.
    rig.passes.answers.push_back({});
    ask(QStringLiteral("nass die"));
    EXPECT_EQ(rig.passes.lastPhones, (std::vector<std::string>{"n", "a", "s"})) << "the first token's phones only";
    EXPECT_TRUE(rig.session->references().spanCache().contains(QStringLiteral("nass die"))) << "an empty list is kept too";

    ask(QStringLiteral("unbekannt"));
    EXPECT_FALSE(got.back()) << "no lexicon entry";
}

// The reference's phones are the turn's model run beside a live capture: whether the run
// succeeds or fails, the capture keeps its state, its take and its quality, and goes on.
TEST(RoadSessionVoicesTest, TheReferencesRunLeavesTheCapturesStateTakeAndQualityAlone)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    // Without automatic listening the capture starts with holdBegan(), so the test decides when
    // the turn is live.
    rig.session->setAutoListen(false);
    rig.passes.answers.push_back({}); // the gate's own prefetch
    rig.driveToFirstGate();
    rig.finishWork();
    rig.record(0.1);
    rig.session->holdBegan();
    rig.record(0.2);
    SpeakingTurn &turn = rig.session->turn();
    ASSERT_EQ(turn.state(), SpeakingTurn::State::listening);
    const std::optional<RecordingQuality> quality = turn.quality();
    const bool hadTake = turn.take().has_value();
    // Attached after the hold has begun, so the spy counts only state changes made while the
    // reference's phones are computed.
    QSignalSpy stateChanges(&turn, &SpeakingTurn::stateChanged);

    const std::vector<float> samples(8000, 0.1f);
    const auto ask = [&](const QString &word, bool found) {
        std::optional<std::optional<std::vector<PhoneResult>>> got;
        rig.session->references().referencePhones(word, samples, [&](std::optional<std::vector<PhoneResult>> p) { got = p; });
        rig.finishWork();
        // This ASSERT leaves the lambda only; the test itself goes on to the next call.
        ASSERT_TRUE(got);
        EXPECT_EQ(got->has_value(), found);
        EXPECT_EQ(turn.state(), SpeakingTurn::State::listening);
        EXPECT_EQ(turn.quality(), quality);
        EXPECT_EQ(turn.take().has_value(), hadTake);
        EXPECT_EQ(stateChanges.count(), 0);
        EXPECT_EQ(rig.phase(), RoadPhase::listening);
    };
    rig.passes.answers.push_back(phones({{Verdict::fine, nullptr}, {Verdict::flagged, "e"}, {Verdict::fine, nullptr}}));
    ask(QStringLiteral("nass"), true);
    ask(QStringLiteral("die"), false); // the pass throws, also on the processor alone: no checkFailed
    // The successful run for "nass" needs no reload; the only one comes from the failed pass for
    // "die".
    EXPECT_EQ(rig.speech.reloads, 1);

    // The hold goes on to its own take, judged as ever.
    rig.say(spokenWord(0.3, 0.4));
    rig.session->holdEnded();
    rig.finishWork();
    // The take's own check is the first text pass: the two reference requests before it used none.
    EXPECT_EQ(rig.texts.runs, 1);
    EXPECT_TRUE(turn.take());
    EXPECT_EQ(turn.quality(), RecordingQuality::ok);
}

// No phones are requested here directly. Starting the session and driving to the gate has to be
// enough to run the pass once and keep its result under the word.
TEST(RoadSessionVoicesTest, PlayingTheReferenceFillsThePhoneCacheInTheBackground)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    rig.passes.answers.push_back(phones({{Verdict::fine, nullptr}}));
    rig.session->begin();
    settle();
    rig.advance(RoadGame::driveDuration);
    rig.finishWork();
    EXPECT_EQ(rig.passes.runs, 1);
    EXPECT_TRUE(rig.session->references().spanCache().contains(QStringLiteral("tante")));
}

TEST(RoadSessionVoicesTest, TheSelfTestSoftensTheLearnersVerdictsWhereTheReferenceIsDoubtful)
{
    RoadSessionRig rig(roadLevel({"tante"}));
    // The reference and the learner's list are paired by position, so both have five phones.
    // Together they cover a flagged learner phone against a fine and an uncertain reference, and a
    // fine one against a fine, a flagged and an uncertain reference.
    rig.passes.answers.push_back(phones({{Verdict::fine, nullptr},
                                         {Verdict::flagged, "ə"},
                                         {Verdict::fine, nullptr},
                                         {Verdict::uncertain, nullptr},
                                         {Verdict::uncertain, nullptr}}));
    const WordResult learner = learnerWord("tante", phones({{Verdict::flagged, "d"},
                                                            {Verdict::fine, nullptr},
                                                            {Verdict::fine, nullptr},
                                                            {Verdict::flagged, "d"},
                                                            {Verdict::fine, nullptr}}));
    const SelfTestRun run = selfTest(rig, QStringLiteral("tante"), {learner});
    ASSERT_TRUE(run.results);
    ASSERT_EQ(run.results->size(), 1u);
    const WordResult &out = run.results->front();
    EXPECT_NE(out.id, learner.id) << "a fresh id";
    EXPECT_EQ(out.word, "tante");
    // By position: a fine reference leaves the verdict alone (0 and 2). A flagged reference makes
    // even a fine phone uncertain and not checkable (1). An uncertain reference lowers flagged to
    // uncertain (3) but leaves fine as it is (4), and both stay checkable.
    const std::vector<std::pair<Verdict, bool>> expected = {
        {Verdict::flagged, true}, {Verdict::uncertain, false}, {Verdict::fine, true}, {Verdict::uncertain, true}, {Verdict::fine, true}};
    ASSERT_EQ(out.phones->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*out.phones)[i].verdict, expected[i].first) << i;
        EXPECT_EQ((*out.phones)[i].checkable, expected[i].second) << i;
        // The competitor is still the learner's: "d" at positions 0 and 3, and never the
        // reference's "ə" from position 1.
        EXPECT_EQ((*out.phones)[i].competitor, (*learner.phones)[i].competitor) << i;
    }
    // Every take writes the line, also from the cache.
    selfTest(rig, QStringLiteral("tante"), {learner});
    EXPECT_EQ(rig.passes.runs, 1);
    // The line names only the doubtful reference phones: "a!ə" is the flagged a with its
    // competitor, "t?" and "ə?" are the uncertain ones. The two fine phones are left out.
    EXPECT_EQ(rig.roadLines(), QStringList(2, QStringLiteral("road: selftest 'tante' a!ə t? ə?")));
}

TEST(RoadSessionVoicesTest, ASelfTestWithoutAUsableReferenceChangesNothingAndSaysNothing)
{
    const WordResult learner = learnerWord("tante", phones({{Verdict::flagged, "d"}, {Verdict::fine, nullptr}}));
    {   // an all-fine reference: "ok", verdicts unchanged
        RoadSessionRig rig(roadLevel({"tante"}));
        rig.passes.answers.push_back(phones({{Verdict::fine, nullptr}, {Verdict::fine, nullptr}}));
        const SelfTestRun run = selfTest(rig, QStringLiteral("tante"), {learner});
        // Only the phones are compared, so this case says nothing about the word's id.
        EXPECT_EQ(run.results->front().phones, learner.phones);
        EXPECT_EQ(rig.roadLines(), QStringList{QStringLiteral("road: selftest 'tante' ok")});
    }
    {   // the learner's take has fewer phones than the reference
        RoadSessionRig rig(roadLevel({"tante"}));
        // Three reference phones can't be paired with the learner's two. The take comes back as it
        // was, although the first reference phone is flagged, and no self-test line is written.
        rig.passes.answers.push_back(phones({{Verdict::flagged, "d"}, {Verdict::fine, nullptr}, {Verdict::fine, nullptr}}));
        const SelfTestRun run = selfTest(rig, QStringLiteral("tante"), {learner});
        EXPECT_EQ(run.results, std::vector<WordResult>{learner});
        EXPECT_TRUE(rig.roadLines().isEmpty());
    }
    {   // no reference recording at all
        RoadSessionRig rig(roadLevel({"nass"}), false);
        SelfTestRun run;
        rig.session->references().referenceSelfTest(LessonTask::make(), QStringLiteral("nass"), {learner},
                                       [&run](std::vector<WordResult> r) { run.results = std::move(r); });
        // The self-test waits for this render. Its failure hands the learner's words back without
        // any finishWork(), and the one line logged belongs to the render, not to the self-test.
        rig.renders.answer(0, std::nullopt);
        EXPECT_EQ(run.results, std::vector<WordResult>{learner});
        EXPECT_EQ(rig.roadLines(), QStringList{QStringLiteral("road: voice render failed for 'nass', using live voice")});
    }
    {   // the take is cancelled while the reference's phones are computed
        RoadSessionRig rig(roadLevel({"tante"}));
        rig.passes.answers.push_back(phones({{Verdict::flagged, "d"}, {Verdict::fine, nullptr}}));
        const auto task = LessonTask::make();
        SelfTestRun run;
        rig.session->references().referenceSelfTest(task, QStringLiteral("tante"), {learner},
                                       [&run](std::vector<WordResult> r) { run.results = std::move(r); });
        // The cancel comes before finishWork() lets the phones arrive. The callback must still
        // run, with the learner's words unchanged. Both sides have two phones, so without the
        // cancel this flagged reference would have written a self-test line.
        task->cancel();
        rig.finishWork();
        EXPECT_EQ(run.results, std::vector<WordResult>{learner});
        EXPECT_TRUE(rig.roadLines().isEmpty());
    }
}
