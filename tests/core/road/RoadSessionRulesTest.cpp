// The road session's pure decisions, its log lines and the reference self-test's softening.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/road/ReferenceSelfTest.h"
#include "core/road/RoadSessionLines.h"
#include "core/road/RoadSessionRules.h"

using namespace quendal;
using namespace quendal::RoadSessionRules;
using PhonemeScoring::Verdict;

namespace {

// Builds one sound for a take with fixed score and times, so a test varies just class, verdict and
// checkability. The fixed -2.0 and 0.1 are read back further down to prove that softening leaves
// them alone.
TakePhone rulePhone(const std::string &cls, Verdict verdict, bool checkable = true)
{
    TakePhone p;
    p.phoneClass = cls;
    p.verdict = verdict;
    p.gop = -2.0;
    p.start = 0.1;
    p.end = 0.2;
    p.checkable = checkable;
    return p;
}

} // namespace

TEST(RoadSessionRulesTest, PauseAndResumeGoByThePhase)
{
    // Idle and waiting have no run to hold, so a pause there starts afresh. Paused and finished
    // answer nothing, which makes a repeated pause harmless to the phase. The other phases in this
    // table hold the run.
    const std::vector<std::pair<RoadPhase, PauseAction>> pauses = {
        {RoadPhase::idle, PauseAction::startAfresh},     {RoadPhase::waiting, PauseAction::startAfresh},
        {RoadPhase::paused, PauseAction::nothing},       {RoadPhase::finished, PauseAction::nothing},
        {RoadPhase::driving, PauseAction::pauseRun},     {RoadPhase::listening, PauseAction::pauseRun},
        {RoadPhase::decide, PauseAction::pauseRun},      {RoadPhase::drill, PauseAction::pauseRun},
    };
    for (const auto &[phase, action] : pauses)
        EXPECT_EQ(pauseAction(phase), action) << rawValue(phase);

    // The key is the phase the pause interrupted. Listening, assessing, a note and a drill cannot
    // be picked up halfway, so the gate is presented again. An empty optional, where no phase was
    // remembered, takes the same road.
    const std::vector<std::pair<std::optional<RoadPhase>, ResumeStep>> resumes = {
        {RoadPhase::driving, ResumeStep::resumeDrive}, {RoadPhase::passed, ResumeStep::driveOn},
        {RoadPhase::decide, ResumeStep::showDecision}, {RoadPhase::listening, ResumeStep::presentGate},
        {RoadPhase::note, ResumeStep::presentGate},    {RoadPhase::drill, ResumeStep::presentGate},
        {RoadPhase::assessing, ResumeStep::presentGate}, {std::nullopt, ResumeStep::presentGate},
    };
    for (const auto &[from, step] : resumes)
        EXPECT_EQ(resumeStep(from), step) << (from ? rawValue(*from) : "none");
}

TEST(RoadSessionRulesTest, HearAgainOnlyAtAGateWhereTheLearnerStands)
{
    // Walks the enumeration instead of a hand-picked list, so a phase added later is expected to
    // refuse until it is named in the condition below. Drill and assessing belong to a gate too,
    // yet they refuse.
    for (const RoadPhase phase : enumCases<RoadPhase>()) {
        const bool atGate = phase == RoadPhase::announcing || phase == RoadPhase::armed ||
                            phase == RoadPhase::listening || phase == RoadPhase::blocked || phase == RoadPhase::note ||
                            phase == RoadPhase::decide;
        EXPECT_EQ(canHearAgain(phase), atGate) << rawValue(phase);
    }
}

TEST(RoadSessionRulesTest, AutoListenMovesOnlyAnArmedOrListeningGateWithoutHoldOrDrill)
{
    // The first flag is the setting's new value. Switching off matters while listening, switching
    // on while armed; the two opposite pairings below change nothing.
    EXPECT_EQ(autoListenMove(false, RoadPhase::listening, false, false), AutoListenMove::disarm);
    EXPECT_EQ(autoListenMove(true, RoadPhase::armed, false, false), AutoListenMove::rearm);
    EXPECT_EQ(autoListenMove(true, RoadPhase::listening, false, false), AutoListenMove::none);
    EXPECT_EQ(autoListenMove(false, RoadPhase::armed, false, false), AutoListenMove::none);
    // Same input as the disarm case except for the third flag, and the next line repeats the rearm
    // case with the fourth set. Either flag alone is enough to suppress the move.
    EXPECT_EQ(autoListenMove(false, RoadPhase::listening, true, false), AutoListenMove::none);
    EXPECT_EQ(autoListenMove(true, RoadPhase::armed, false, true), AutoListenMove::none);
    EXPECT_EQ(autoListenMove(true, RoadPhase::driving, false, false), AutoListenMove::none);
}

TEST(RoadSessionRulesTest, OnlyHidingMinimisingOrSuspendingPausesNotALostFocus)
{
    EXPECT_FALSE(pausesRoad(WindowState::active));
    EXPECT_FALSE(pausesRoad(WindowState::focusLost));
    EXPECT_TRUE(pausesRoad(WindowState::minimised));
    EXPECT_TRUE(pausesRoad(WindowState::hidden));
    EXPECT_TRUE(pausesRoad(WindowState::suspended));
}

TEST(RoadSessionRulesTest, OwnWordsCustomAndReviewRoadsHoldLearnerText)
{
    EXPECT_FALSE(wordsAreLearnerText(RoadKind::Topic{"food"}));
    EXPECT_FALSE(wordsAreLearnerText(RoadKind::Lesson{"l1"}));
    EXPECT_TRUE(wordsAreLearnerText(RoadKind::Mine{}));
    // The parse result is dereferenced unchecked, so the literal must stay a well-formed UUID.
    EXPECT_TRUE(wordsAreLearnerText(RoadKind::Custom{*Uuid::parse("6B29FC40-CA47-1067-B31D-00DD010662DA")}));
    EXPECT_TRUE(wordsAreLearnerText(RoadKind::Review{}));
}

TEST(RoadSessionRulesTest, LogLinesAreWrittenWhole)
{
    // Whole strings are compared, so a change to spacing, units or wording fails here. The tempo
    // drops needless decimals but keeps one: 1.0 stays 1.0, and 0.75 keeps both digits.
    EXPECT_EQ(RoadSessionLines::start("level-A1", "lake", 12, true, 1.0f),
              "road: start level-A1 in lake (12 gates, assess, tempo 1.0×)");
    EXPECT_EQ(RoadSessionLines::start("s-ch", "night", 3, false, 0.75f),
              "road: start s-ch in night (3 gates, listen, tempo 0.75×)");
    EXPECT_EQ(RoadSessionLines::tempo(0.5f), "0.5");
    // Gates are counted from 0 in the code and from 1 in the log: index 2 prints as gate 3.
    EXPECT_EQ(RoadSessionLines::paused(2, RoadPhase::listening), "road: paused at gate 3 (listening)");
    // With no remembered phase the brackets hold a dash, so the line keeps its shape.
    EXPECT_EQ(RoadSessionLines::resumed(0, std::nullopt), "road: resume at gate 1 (-)");
    EXPECT_EQ(RoadSessionLines::armedFor(RoadGateMode::article, "'der Hund'"), "road: armed for article 'der Hund'");
    // Milliseconds are rounded to the nearest whole number, 239.6 to 240, unlike the dBFS levels
    // in the next test.
    EXPECT_EQ(RoadSessionLines::armedAfterReference(239.6), "road: armed 240 ms after the reference");
    EXPECT_EQ(RoadSessionLines::skip("«Haus»", 0), "road: skip «Haus» hearts left 0");
    // An empty result string is the success case and prints as ok; other text is printed as it is.
    EXPECT_EQ(RoadSessionLines::selftest("'Hund'", ""), "road: selftest 'Hund' ok");
    EXPECT_EQ(RoadSessionLines::selftest("'Hund'", "ʊ!o"), "road: selftest 'Hund' ʊ!o");
    EXPECT_EQ(RoadSessionLines::recorderDidNotStart("denied"), "road: recorder did not start (denied)");
}

TEST(RoadSessionRulesTest, TheLinesOfATakeAndItsFollowUps)
{
    TakePhone scored = rulePhone("a", Verdict::flagged);
    // -6.04 prints as -6.0, which shows the score is cut to one decimal.
    scored.gop = -6.04;
    TakePhone unscored = rulePhone("t", Verdict::fine);
    // Without a score the line gives class and verdict alone, with no empty brackets after them.
    unscored.gop.reset();
    EXPECT_EQ(RoadSessionLines::verdict("level-A1", 1, "'Hund'", 0.8, false, "a", {unscored, scored}, 0.349),
              "road: level-A1 gate 2 'Hund' 0.80 s -> blocked a [t:fine a:flagged(-6.0)] in 0.35 s");
    // An open gate names no blocking sound, and an empty list of sounds still prints its square
    // brackets.
    EXPECT_EQ(RoadSessionLines::verdict("mine", 0, "«Haus»", 1.234, true, "", {}, 0), "road: mine gate 1 «Haus» 1.23 s -> open [] in 0.00 s");
    // The level loses its fraction instead of being rounded: -47.9 prints as -47, and -61.7
    // further down as -61.
    EXPECT_EQ(RoadSessionLines::quality("'Hund'", "tooQuiet", 0.3, -47.9), "road: 'Hund' quality tooQuiet (0.30 s, level -47 dBFS)");
    EXPECT_EQ(RoadSessionLines::heard("review", 2, "'Hund'", 0.8), "road: review gate 3 'Hund' heard (0.80 s)");
    EXPECT_EQ(RoadSessionLines::articleHeard("'der Hund'", "die"), "road: 'der Hund' article heard 'die'");
    EXPECT_EQ(RoadSessionLines::nothingHeard("'Hund'", -61.7), "road: 'Hund' nothing heard (noise -61 dBFS)");
    EXPECT_EQ(RoadSessionLines::softPass("'Hund'", 3), "road: soft pass 'Hund' after 3 tries");
    // A drill without a scored take passes an empty optional and prints empty brackets, just as an
    // empty list would in the verdict line.
    EXPECT_EQ(RoadSessionLines::drill("'Hund'", {"h", "ʊ"}, false, std::nullopt), "road: drill 'Hund' syllable hʊ -> again []");
    // The second sound carries a score here, but a drill line leaves scores out and prints
    // verdicts only.
    EXPECT_EQ(RoadSessionLines::drill("'Hund'", {"h", "ʊ"}, true, std::vector<TakePhone>{unscored, scored}),
              "road: drill 'Hund' syllable hʊ -> ok [t:fine a:flagged]");
    EXPECT_EQ(RoadSessionLines::microphoneStalled(RoadPhase::armed, "failed (no input)", 1),
              "road: microphone stalled in armed (recorder failed (no input), recoveries 1)");
    EXPECT_EQ(RoadSessionLines::routeChanged(2), "road: audio route changed (2)");
    EXPECT_EQ(RoadSessionLines::finished("level-A1", 2, 1, 4), "road: level-A1 finished, stars 2, skips 1, best streak 4");
}

TEST(RoadSessionRulesTest, TheMeterShowsOnlyStepsOfAtLeastFourHundredthsAndFallsToZero)
{
    // The new value is 0.55 of the old one plus 0.45 of the level's target. From 0 with a target
    // of 1 that gives 0.45; from 0.5 with a target of 0 it gives 0.275. The target is already 1 at
    // -10 dBFS, so 0 dBFS adds nothing.
    EXPECT_DOUBLE_EQ(smoothedMeter(0, -10), 0.45);
    EXPECT_DOUBLE_EQ(smoothedMeter(0, 0), 0.45) << "clamped at the top";
    EXPECT_DOUBLE_EQ(smoothedMeter(0.5, -50), 0.275) << "−50 dBFS and below is silence";
    EXPECT_DOUBLE_EQ(smoothedMeter(0.5, -120), 0.275);
    EXPECT_EQ(meterToShow(0.45, 0), 0.45);
    EXPECT_EQ(meterToShow(0.48, 0.45), std::nullopt) << "flutter";
    // The step is 0.011, too small to show by itself. Near silence the value snaps to 0 anyway,
    // otherwise the meter would stay stuck slightly above the bottom.
    EXPECT_EQ(meterToShow(0.019, 0.03), 0.0) << "silent although the step is small";
    EXPECT_EQ(meterToShow(0.01, 0.0), std::nullopt);
    // A run of silent chunks reaches exactly 0.
    double smoothed = 0.3, shown = 0.3;
    // Smoothing alone only shrinks the value and would not land on 0. After five chunks it is 0.3
    // × 0.55^5, about 0.015, low enough for the snap to 0; twelve leave room to spare.
    for (int i = 0; i < 12; ++i) {
        smoothed = smoothedMeter(smoothed, -80);
        // The comparison is with the value last shown, not the last smoothed one, so small steps
        // add up until they are large enough to show.
        if (const auto next = meterToShow(smoothed, shown))
            shown = *next;
    }
    EXPECT_EQ(shown, 0.0);
}

TEST(RoadSessionRulesTest, OnlyABeganInterruptionAndADeviceComingOrGoingPause)
{
    // Both rules take raw numbers, so values outside the pausing ones are tried as well and must
    // be ignored.
    EXPECT_TRUE(interruptionPauses(1));
    EXPECT_FALSE(interruptionPauses(0));
    EXPECT_FALSE(interruptionPauses(7));
    EXPECT_TRUE(routeChangePauses(1));
    EXPECT_TRUE(routeChangePauses(2));
    for (unsigned reason : {0u, 3u, 4u, 5u, 6u, 7u, 8u})
        EXPECT_FALSE(routeChangePauses(reason)) << reason;
}

TEST(RoadSessionRulesTest, TheReferenceSoftensTheLearnersSoundsByTheTable)
{
    struct Row {
        Verdict reference, learner;
        bool learnerCheckable;
        Verdict verdict;
        bool checkable;
    };
    // A fine reference leaves the learner's sound as it is, even when it was not checkable. An
    // uncertain one lowers flagged to uncertain and makes the sound checkable, as the third row
    // shows by starting from false. A flagged one gives uncertain and not checkable whatever the
    // learner's verdict, fine included.
    const Row rows[] = {
        {Verdict::fine, Verdict::flagged, true, Verdict::flagged, true},
        {Verdict::fine, Verdict::uncertain, false, Verdict::uncertain, false},
        {Verdict::uncertain, Verdict::flagged, false, Verdict::uncertain, true},
        {Verdict::uncertain, Verdict::fine, true, Verdict::fine, true},
        {Verdict::uncertain, Verdict::uncertain, true, Verdict::uncertain, true},
        {Verdict::flagged, Verdict::fine, true, Verdict::uncertain, false},
        {Verdict::flagged, Verdict::flagged, true, Verdict::uncertain, false},
    };
    for (const Row &r : rows) {
        // The learner's sound comes first and the reference's second; swapped, the rows with
        // unequal verdicts would test the wrong direction.
        const TakePhone out = ReferenceSelfTest::softened(rulePhone("a", r.learner, r.learnerCheckable), rulePhone("a", r.reference));
        EXPECT_EQ(out.verdict, r.verdict);
        EXPECT_EQ(out.checkable, r.checkable);
        EXPECT_EQ(out.gop, -2.0) << "only verdict and checkable change";
        EXPECT_EQ(out.start, 0.1);
    }
}

TEST(RoadSessionRulesTest, TheSelfTestNeedsTheFirstWordsSoundsToMatchTheReferenceCount)
{
    const std::vector<TakePhone> reference = {rulePhone("t", Verdict::fine), rulePhone("a", Verdict::flagged)};
    const TakeWord word = std::vector<TakePhone>{rulePhone("t", Verdict::flagged), rulePhone("a", Verdict::flagged)};
    // Three sounds against the reference's two. The same word is used both in a later position,
    // where it is tolerated, and in first position, where it stops the adjustment.
    const TakeWord longer = std::vector<TakePhone>{rulePhone("t", Verdict::flagged), rulePhone("a", Verdict::fine),
                                                   rulePhone("n", Verdict::flagged)};

    // The first word decides whether the reference applies at all. Its two sounds match the
    // reference's two, so the sounds are then paired by position.
    const auto adjusted = ReferenceSelfTest::apply({word, std::nullopt, longer}, reference);
    ASSERT_TRUE(adjusted);
    ASSERT_EQ(adjusted->size(), 3u);
    EXPECT_EQ((*adjusted)[0]->at(0).verdict, Verdict::flagged) << "the reference said it fine";
    // The reference was itself flagged on this sound, so the learner's flag is softened and the
    // sound can no longer be checked.
    EXPECT_EQ((*adjusted)[0]->at(1).verdict, Verdict::uncertain);
    EXPECT_FALSE((*adjusted)[0]->at(1).checkable);
    EXPECT_FALSE((*adjusted)[1]) << "an unknown word stays without sounds";
    EXPECT_EQ((*adjusted)[2], longer) << "another count is taken over unchanged";

    // With no first word to compare there is no result at all, which a caller must tell apart from
    // a list returned unchanged.
    EXPECT_FALSE(ReferenceSelfTest::apply({}, reference));
    EXPECT_FALSE(ReferenceSelfTest::apply({std::nullopt, word}, reference)) << "the first word is not in the lexicon";
    EXPECT_FALSE(ReferenceSelfTest::apply({longer}, reference)) << "a different lexicon entry";
}
