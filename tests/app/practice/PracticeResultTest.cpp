// The practice result stage and voice band over a take in virtual time: what the section shows
// in which order, the panel's sound row, trend, drill button and hint, choosing words and sounds
// with the reference following the last tap only, and the band's taps, scrubbing, hint and playhead.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/practice/PracticeBand.h"
#include "app/practice/PracticeResultStage.h"
#include "app/practice/PracticeSounds.h"
#include "app/speech/RibbonEngine.h"
#include "app/foundation/settings/AppSettings.h"
#include "tests/app/practice/PracticeRig.h"
#include "tests/app/speech/FakeSpeechModels.h"
#include "tests/app/practice/AssessedPhones.h"

using namespace quendal;
using namespace quendal::testing;
using Verdict = PhonemeScoring::Verdict;
using PhoneResult = PronunciationAssessor::PhoneResult;
using WordResult = PronunciationAssessor::WordResult;

namespace {

struct Stage : TakeRig {
    SerialQueue worker{QStringLiteral("test.practice.result")};
    FakeSpeechModels models;
    RibbonEngine ribbon{RibbonEngine::Services{&worker, env.sharedTime()}};
    PracticeResultStage result{{*session, &audio, &models, env.sharedTime(), nullptr}, LearnLanguage::de};
    PracticeBand band{{*session, result, ribbon, env.settings(), &audio}};

    Stage() : TakeRig(false)
    {
        models.load();
        speech.setPlaybackRate(1.0);
    }

    // A kept ok take, waiting for its assessment.
    void take()
    {
        holdTake(0.3, 1.0);
        ASSERT_FALSE(pending.empty());
        audio.calls.clear();
    }
    void answer(std::vector<WordResult> results, std::optional<WordProgressStore::Trend> trend = std::nullopt)
    {
        PracticeAssessment outcome;
        outcome.markers = PracticeSounds::markers(results, 0);
        outcome.results = std::move(results);
        outcome.trend = trend;
        pending.back().done(std::move(outcome));
    }
};

TEST(PracticeResult, SectionShowsTheFirstThatApplies)
{
    Stage stage;
    EXPECT_EQ(stage.result.content(), PracticeResultStage::Content::Nothing);
    stage.take();
    EXPECT_EQ(stage.result.content(), PracticeResultStage::Content::Assessing);
    // The package is neither loaded nor ready: its notice goes first.
    stage.models.storeState = ModelStoreState::downloading(10, 100);
    stage.models.loadedModel.reset();
    EXPECT_EQ(stage.result.content(), PracticeResultStage::Content::Package);
    stage.models.load();
    PracticeAssessment failed;
    failed.error = QStringLiteral("model exploded");
    stage.pending.back().done(failed);
    EXPECT_EQ(stage.result.content(), PracticeResultStage::Content::Error);
    EXPECT_EQ(stage.result.errorText(), QStringLiteral("The assessment could not run: model exploded"));
    EXPECT_TRUE(stage.result.showsPlayback());

    stage.take();
    stage.answer({word("Straße", std::vector{sound("ʃ", Verdict::fine, 10)})});
    EXPECT_EQ(stage.result.content(), PracticeResultStage::Content::Panel);

    // A quiet take gets its banner, and still its playback; no sounds.
    stage.holdTake(0.3, 0);
    EXPECT_EQ(stage.result.content(), PracticeResultStage::Content::Quality);
    EXPECT_EQ(stage.result.quality(), "noSpeech");
    EXPECT_FALSE(stage.result.showsSoundRow());
    EXPECT_TRUE(stage.result.showsPlayback());
}

TEST(PracticeResult, PanelRowTrendAndDrillButton)
{
    Stage stage;
    stage.take();
    // Unknown words: chips, but no sound row, no drill, no trend.
    stage.answer({word("Xylofon", std::nullopt)});
    EXPECT_FALSE(stage.result.showsSoundRow());
    EXPECT_EQ(stage.result.drillTitle(), "");
    EXPECT_EQ(stage.result.trendText(), "");
    EXPECT_EQ(stage.result.words()->chips()->rowCount(), 1);

    const struct {
        WordProgressStore::Trend trend;
        const char *text, *symbol;
    } trends[] = {{WordProgressStore::Trend::first, "First time with this word", "sparkles"},
                  {WordProgressStore::Trend::better, "Better than last time", "arrow.up.right"},
                  {WordProgressStore::Trend::same, "Same as last time", "equal"},
                  {WordProgressStore::Trend::worse, "Not as good as last time", "arrow.down.right"}};
    for (const auto &t : trends) {
        stage.take();
        stage.answer({word("tat", std::vector{sound("t", Verdict::fine, 1)})}, t.trend);
        EXPECT_EQ(stage.result.trendText(), QString::fromUtf8(t.text));
        EXPECT_EQ(stage.result.trendSymbol(), QString::fromUtf8(t.symbol));
    }

    // "tante nass": syllables tan | tə | nas along the take; the first flagged sound is the n of
    // "tan", so that syllable is drilled (the later flagged s is not tried).
    stage.take();
    stage.answer({word("tante", std::vector{sound("t", Verdict::fine, 1), sound("a", Verdict::fine, 4),
                                             sound("n", Verdict::flagged, 7), sound("t", Verdict::fine, 10),
                                             sound("ə", Verdict::fine, 13)}),
                  word("nass", std::vector{sound("n", Verdict::fine, 20), sound("a", Verdict::fine, 23),
                                            sound("s", Verdict::flagged, 26)})});
    EXPECT_TRUE(stage.result.showsSoundRow());
    ASSERT_EQ(stage.result.drillCandidate(), (IndexRange{0, 3}));
    EXPECT_EQ(stage.result.drillTitle(), QStringLiteral("Practise this syllable: tan"));
    QSignalSpy drill(&stage.result, &PracticeResultStage::drillRequested);
    stage.result.openDrill();
    ASSERT_EQ(drill.count(), 1);
    EXPECT_EQ(drill[0][0].toString(), QStringLiteral("Straße"));
    EXPECT_EQ(drill[0][2].toInt(), 0);
    EXPECT_EQ(drill[0][3].toInt(), 3);
    EXPECT_EQ(stage.result.drillRange(), (IndexRange{0, 3}));
    stage.result.closeDrill();
    EXPECT_FALSE(stage.result.drillRange());
}

TEST(PracticeResult, TheSoundRowOfSeveralWordsIsCutAtTheWords)
{
    Stage stage;
    stage.take();
    // "jetzt in": cut as one run the t of "jetzt" would open the cell of "in".
    stage.answer({word("jetzt", std::vector{sound("j", Verdict::fine, 1), sound("e", Verdict::fine, 4),
                                             sound("ts", Verdict::fine, 7), sound("t", Verdict::fine, 10)}),
                  word("in", std::vector{sound("i", Verdict::fine, 20), sound("n", Verdict::fine, 23)})});
    std::vector<IndexRange> ranges;
    for (const SoundCell &cell : stage.result.soundRow()->cellValues())
        ranges.push_back(cell.range);
    EXPECT_EQ(ranges, (std::vector<IndexRange>{{0, 4}, {4, 6}}));
}

TEST(PracticeResult, FlaggedSoundOutsideEverySyllableGivesNoButton)
{
    EXPECT_FALSE(PracticeSounds::drillRange({}));
    EXPECT_FALSE(PracticeSounds::drillRange({sound("t", Verdict::fine, 1)}));
    // No vowel at all is one syllable of every sound.
    EXPECT_EQ(PracticeSounds::drillRange({sound("t", Verdict::flagged, 1), sound("s", Verdict::fine, 4)}),
              (IndexRange{0, 2}));
}

TEST(PracticeResult, ChoosingASoundPlaysItThenTheReferenceOfTheLastTapOnly)
{
    Stage stage;
    stage.audio.spans = std::vector<std::pair<double, double>>{{0.1, 0.2}, {0.2, 0.35}, {0.35, 0.5}};
    stage.take();
    stage.answer({word("tat", std::vector{sound("t", Verdict::fine, 10), sound("a", Verdict::flagged, 20),
                                           sound("t", Verdict::fine, 30)})});

    stage.result.selectSound(1, QStringLiteral("a"), 0.4, 0.5);
    EXPECT_EQ(stage.result.selectedSound(), 1);
    EXPECT_EQ(stage.result.soundHint(), stage.session->soundHint().value_or(QString()));
    EXPECT_EQ(stage.result.selectedRange(), std::pair(0.4, 0.5));
    EXPECT_EQ(stage.audio.calls, (QStringList{"voice", "reference", "take 0.4-0.5"}));
    // (0.1 + 0.24) ÷ 1 + 0.15 = 0.49 s later the reference's second sound follows.
    stage.advance(480ms);
    EXPECT_EQ(stage.audio.calls.size(), 3);
    stage.advance(10ms);
    EXPECT_EQ(stage.audio.calls.last(), QStringLiteral("stretch Straße 0.2-0.35 x1"));

    // A second tap before the first one's wait ends: only the second reference plays.
    stage.audio.calls.clear();
    stage.result.selectSound(0, QStringLiteral("t"), 0.2, 0.3);
    stage.advance(100ms);
    stage.result.selectSound(2, QStringLiteral("t"), 0.6, 0.7);
    stage.advance(1000ms);
    EXPECT_EQ(stage.audio.calls.filter(QStringLiteral("stretch")), QStringList{"stretch Straße 0.35-0.5 x1"});

    // The take still plays when the wait ends: nothing follows.
    stage.audio.calls.clear();
    stage.audio.takeIsPlaying = true;
    stage.result.selectSound(1, QStringLiteral("a"), 0.4, 0.5);
    stage.advance(1000ms);
    EXPECT_TRUE(stage.audio.calls.filter(QStringLiteral("stretch")).isEmpty());
    stage.audio.takeIsPlaying = false;

    // The wait follows the rate at the tap, the reference plays at the rate at its start; an
    // index beyond the clip's spans plays none.
    stage.audio.calls.clear();
    stage.speech.setPlaybackRate(0.5);
    stage.result.selectSound(0, QStringLiteral("t"), 0.2, 0.3);
    stage.speech.setPlaybackRate(1.0);
    stage.advance(820ms);
    EXPECT_TRUE(stage.audio.calls.filter(QStringLiteral("stretch")).isEmpty());
    stage.advance(10ms); // (0.1 + 0.24) ÷ 0.5 + 0.15 = 0.83 s
    EXPECT_EQ(stage.audio.calls.filter(QStringLiteral("stretch")), QStringList{"stretch Straße 0.1-0.2 x1"});
    stage.audio.spans->resize(1);
    stage.audio.calls.clear();
    stage.result.selectSound(2, QStringLiteral("t"), 0.6, 0.7);
    stage.advance(1000ms);
    EXPECT_TRUE(stage.audio.calls.filter(QStringLiteral("stretch")).isEmpty());

    // A new take forgets the choice; a wait still running plays nothing.
    stage.result.selectSound(0, QStringLiteral("t"), 0.2, 0.3);
    stage.session->resetTake();
    EXPECT_FALSE(stage.result.selectedSound());
    EXPECT_FALSE(stage.result.selectedRange());
    stage.advance(1000ms);
    EXPECT_TRUE(stage.audio.calls.filter(QStringLiteral("stretch")).isEmpty());
}

TEST(PracticeResult, ChoosingAWordPlaysItsSpan)
{
    Stage stage;
    stage.take();
    const WordResult known = word("tat", std::vector{sound("t", Verdict::fine, 10), sound("t", Verdict::fine, 30)});
    const WordResult unknown = word("Xylofon", std::nullopt);
    stage.answer({known, unknown});
    stage.result.selectWord(unknown);
    EXPECT_EQ(stage.result.selectedWord(), unknown.id);
    EXPECT_FALSE(stage.result.selectedRange());
    EXPECT_TRUE(stage.audio.calls.isEmpty());
    stage.result.selectWord(known);
    EXPECT_EQ(stage.result.selectedRange(), std::pair(0.2, 0.64));
    EXPECT_EQ(stage.audio.calls, QStringList{"take 0.2-0.64"});
}

TEST(PracticeBand, TapInTheResultSelectsAnySoundOfTheTakeByItsTakeWideIndex)
{
    Stage stage;
    stage.take();
    stage.answer({word("tat", std::vector{sound("t", Verdict::fine, 10), sound("a", Verdict::fine, 13)}),
                  word("nass", std::vector{sound("n", Verdict::fine, 30), sound("a", Verdict::fine, 33),
                                            sound("s", Verdict::flagged, 36)})});
    struct Case {
        int frame, index;
    };
    // Left of the first sound: the first; inside the second word: its sounds, counted take-wide.
    for (const Case c : {Case{2, 0}, Case{12, 0}, Case{13, 1}, Case{29, 1}, Case{30, 2}, Case{35, 3}, Case{90, 4}}) {
        stage.band.tapBand(c.frame);
        EXPECT_EQ(stage.result.selectedSound(), c.index) << c.frame;
    }
    EXPECT_EQ(stage.band.view()->selectedMarker(), 4);
    // The last sound plays to 0.08 s past its last frame.
    EXPECT_EQ(stage.result.selectedRange(), std::pair(0.72, 0.76 + 0.08));
}

TEST(PracticeBand, TapBeforeAnAssessmentPlaysTheReferenceUnderTheFinger)
{
    Stage stage;
    stage.band.tapBand(5); // no template: nothing
    EXPECT_TRUE(stage.audio.calls.isEmpty());

    stage.models.loadedLexicon = tinyLexicon();
    stage.ribbon.loadTemplate(QStringLiteral("tante"), stage.models, nullptr, {});
    for (int i = 0; i < 10 && !stage.ribbon.currentTemplate(); ++i) {
        stage.worker.drain();
        settle();
    }
    ASSERT_TRUE(stage.ribbon.currentTemplate());
    const RibbonTemplate shown = *stage.ribbon.currentTemplate();
    ASSERT_GE(shown.labels.size(), 2u);
    EXPECT_EQ(stage.band.view()->ribbonTemplate(), shown);

    const RibbonLabel &second = shown.labels[1];
    if (second.frame > 0) {
        stage.band.tapBand(shown.labels[0].frame - 1);
        EXPECT_TRUE(stage.audio.calls.isEmpty()) << "a tap before the first label plays nothing";
    }
    stage.band.tapBand(second.frame);
    const double from = (shown.offsetFrames + second.frame) * 0.02, to = (shown.offsetFrames + second.endFrame) * 0.02;
    EXPECT_EQ(stage.audio.calls, (QStringList{"voice", "player", QStringLiteral("stretch Straße %1-%2 x1").arg(from).arg(to)}));
    EXPECT_FALSE(stage.result.selectedSound());
    // Without a recorded reference the system voice says the whole text.
    stage.audio.calls.clear();
    stage.audio.hasReference = false;
    stage.band.tapBand(second.frame);
    EXPECT_EQ(stage.audio.calls.last(), QStringLiteral("speak Straße x1"));
}

TEST(PracticeBand, ScrubPlaysTheTakeAfterAnAssessmentElseTheReferenceAndRetiresTheHint)
{
    Stage stage;
    EXPECT_TRUE(stage.band.showsScrubHint());
    // Before a take: the reference (no template: no samples, no offset).
    stage.band.scrubBand(4);
    EXPECT_EQ(stage.audio.calls, (QStringList{"voice", "player", "reference", "scrub samples 0", "scrub to 0.08"}));
    EXPECT_EQ(stage.band.view()->scrubFrame(), 4);
    EXPECT_FALSE(stage.band.showsScrubHint());
    stage.band.scrubBand(std::nullopt);
    EXPECT_FALSE(stage.band.scrubFrame());
    EXPECT_TRUE(stage.env.settings().value(QStringLiteral("didShowScrubHint")).toBool());

    // In the result with the take's samples: the take, offset by the live band's start.
    stage.take();
    stage.ribbon.appendLive(std::vector<float>(16000, 0.3f), stage.models);
    stage.answer({word("tat", std::vector{sound("t", Verdict::fine, 10)})});
    stage.audio.calls.clear();
    stage.band.scrubBand(10);
    stage.band.scrubBand(11);
    const int offset = stage.ribbon.liveOffset();
    EXPECT_EQ(stage.audio.calls, (QStringList{"voice", "player", "reference", "scrub samples 16000",
                                              QStringLiteral("scrub to %1").arg((10 + offset) * 0.02),
                                              QStringLiteral("scrub to %1").arg((11 + offset) * 0.02)}));
    // A new take ends the scrub.
    stage.session->teardown();
    EXPECT_FALSE(stage.band.scrubFrame());
}

TEST(PracticeBand, PlayheadFollowsTheTakeElseTheReference)
{
    Stage stage;
    EXPECT_FALSE(stage.band.playheadFrame());
    stage.audio.referenceAt = 0.5;
    EXPECT_FALSE(stage.band.playheadFrame()); // no template
    stage.models.loadedLexicon = tinyLexicon();
    stage.ribbon.loadTemplate(QStringLiteral("tat"), stage.models, nullptr, {});
    for (int i = 0; i < 10 && !stage.ribbon.currentTemplate(); ++i) {
        stage.worker.drain();
        settle();
    }
    ASSERT_TRUE(stage.ribbon.currentTemplate());
    EXPECT_EQ(stage.band.playheadFrame(), 25 - stage.ribbon.currentTemplate()->offsetFrames);
    stage.audio.takeAt = 0.58;
    stage.band.refreshPlayhead();
    EXPECT_EQ(stage.band.view()->playheadFrame(), 29 - stage.ribbon.liveOffset());
}

} // namespace
