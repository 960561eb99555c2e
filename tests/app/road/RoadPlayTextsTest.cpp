// The play screen's decisions by the road's state: the panel's content, the prompt line, the
// tempo button, the labels that follow the hearts, the summary's lines and the orientation.
#include <gtest/gtest.h>

#include "app/road/session/screens/RoadPlayTexts.h"

using namespace quendal;
using namespace quendal::roadplay;

TEST(RoadPlayTextsTest, ThePanelShowsOneContentByPhaseAndTheRefusalWinsBeforeTheRun)
{
    struct Case {
        RoadPhase phase;
        bool micDenied;
        bool showSummary;
        Content content;
    };
    // The microphone flag picks the content in the idle and waiting rows, but the drill row sets
    // it too and still shows the gate. A finished road shows nothing until the summary flag is
    // set.
    for (const Case &c : std::vector<Case>{
             {RoadPhase::idle, false, false, Content::Starting},
             {RoadPhase::idle, true, false, Content::MicRefused},
             {RoadPhase::waiting, false, false, Content::Waiting},
             {RoadPhase::waiting, true, false, Content::MicRefused},
             {RoadPhase::finished, false, false, Content::None},
             {RoadPhase::finished, false, true, Content::Summary},
             {RoadPhase::paused, false, false, Content::Gate},
             {RoadPhase::drill, true, false, Content::Gate},
         })
        EXPECT_EQ(content(c.phase, c.micDenied, c.showSummary), c.content) << rawValue(c.phase);
}

TEST(RoadPlayTextsTest, ThePromptFollowsThePhaseTheModeAndWhatWasHeard)
{
    struct Case {
        PromptState state;
        Label label;
    };
    const QString german = QStringLiteral("German");
    // The defaults describe a plain repeat gate that listens by itself, with nothing heard and
    // nothing skipped, so a row names just what differs. The arguments are positional: the skipped
    // row has to spell out the three before it.
    const auto at = [&](RoadPhase phase, RoadGateMode mode = RoadGateMode::repeatAfter, bool autoListen = true,
                        bool heard = false, bool skip = false) {
        return PromptState{phase, mode, autoListen, heard, skip, german};
    };
    // The mode changes the words while announcing and armed. The flags change less: without
    // automatic listening the armed icon is the hollow mic, something heard turns the listening
    // icon into a waveform, and a skipped gate borrows the driving text but keeps a bookmark.
    for (const Case &c : std::vector<Case>{
             {at(RoadPhase::driving), {"On we go…", "car.side.fill", Tone::White85}},
             {at(RoadPhase::announcing), {"Listen…", "speaker.wave.2.fill", Tone::White95}},
             {at(RoadPhase::announcing, RoadGateMode::recall), {"What is it in German?", "questionmark.bubble.fill", Tone::Prompt}},
             {at(RoadPhase::announcing, RoadGateMode::article), {"Which article?", "questionmark.bubble.fill", Tone::Prompt}},
             {at(RoadPhase::armed, RoadGateMode::recall), {"Say it in German!", "mic.fill", Tone::Prompt}},
             {at(RoadPhase::armed, RoadGateMode::article, false), {"Say it with the article!", "mic", Tone::Prompt}},
             {at(RoadPhase::listening, RoadGateMode::repeatAfter, true, true), {"Your turn!", "waveform", Tone::Prompt}},
             {at(RoadPhase::assessing), {"Your turn!", "mic.fill", Tone::Prompt}},
             {at(RoadPhase::passed), {"Gate open. Well said.", "checkmark", Tone::Green}},
             {at(RoadPhase::passed, RoadGateMode::repeatAfter, true, false, true), {"On we go…", "bookmark.fill", Tone::White85}},
             {at(RoadPhase::decide), {"Not yet.", "exclamationmark", Tone::Orange}},
             {at(RoadPhase::note), {"Your turn!", "ear", Tone::Prompt}},
             {at(RoadPhase::drill), {"Listen to the syllable…", "speaker.wave.2.fill", Tone::White95}},
             {at(RoadPhase::paused), {"Paused", "pause.fill", Tone::White85}},
             {at(RoadPhase::finished), {"", "circle", Tone::White80}},
         })
        EXPECT_EQ(prompt(c.state), c.label) << c.label.text.toStdString();
    // The second argument decides while armed; assessing keeps the badge active even when it is
    // false.
    EXPECT_TRUE(badgeActive(RoadPhase::armed, true));
    EXPECT_FALSE(badgeActive(RoadPhase::armed, false));
    EXPECT_TRUE(badgeActive(RoadPhase::assessing, false));
}

TEST(RoadPlayTextsTest, TheTempoButtonCyclesFromAnyStoredRate)
{
    // A rate between the steps counts as one of them, for the label and the next step alike. So
    // 0.6 reads as 0,75× and goes on to 0.5, while 0.55 already reads as 0,5× and wraps round to
    // 1.0. The upper border lies between 0.89 and 0.9, and 1.25 is treated as 1×.
    for (const auto &[rate, next, label] : std::vector<std::tuple<double, double, QString>>{
             {1.0, 0.75, "1×"}, {0.75, 0.5, "0,75×"}, {0.5, 1.0, "0,5×"}, {0.55, 1.0, "0,5×"},
             {0.6, 0.5, "0,75×"}, {0.89, 0.5, "0,75×"}, {0.9, 0.75, "1×"}, {1.25, 0.75, "1×"}}) {
        EXPECT_EQ(nextTempo(rate), next) << rate;
        EXPECT_EQ(tempoLabel(rate), label) << rate;
    }
}

TEST(RoadPlayTextsTest, GateLineLabelsAndSummaryLines)
{
    // The first argument counts from zero and is shown plus one, capped at the total: 8 of 8 must
    // not become "Gate 9 of 8".
    EXPECT_EQ(gateLine(0, 1), QStringLiteral("Gate 1 of 1"));
    EXPECT_EQ(gateLine(8, 8), QStringLiteral("Gate 8 of 8")) << "past the last gate the last one stays";
    EXPECT_EQ(zoneName(Zone::Kind::city), QStringLiteral("Town"));
    // The heart in brackets is the price, not what is left: two hearts still give "1 heart". With
    // none left there is no price to name, and both buttons read the same.
    EXPECT_EQ(moveOnLabel(2).text, QStringLiteral("Move on (1 heart)"));
    EXPECT_EQ(moveOnLabel(0), (Label{"Mark and move on", "bookmark.fill", {}}));
    EXPECT_EQ(skipLabel(1).text, QStringLiteral("Skip (1 heart)"));
    EXPECT_EQ(skipLabel(0).text, QStringLiteral("Mark and move on"));
    // When both arguments are true the first one wins; the second chooses between the other two
    // hints.
    EXPECT_EQ(holdHint(true, true), QStringLiteral("Speak when the sign lights up"));
    EXPECT_EQ(holdHint(false, true), QStringLiteral("Release when done"));
    EXPECT_EQ(holdHint(false, false), QStringLiteral("Hold the microphone and speak"));
    // The result is optional: at decide even a better trend gives no label, while at blocked a
    // worse one does.
    EXPECT_FALSE(comparison(WordProgressStore::Trend::better, RoadPhase::decide));
    EXPECT_EQ(comparison(WordProgressStore::Trend::worse, RoadPhase::blocked)->text, QStringLiteral("Not as good as last time"));
    EXPECT_FALSE(canHearAgain(RoadPhase::armed, true)) << "not during a drill";
    EXPECT_FALSE(canHearAgain(RoadPhase::paused, false));

    EXPECT_EQ(countLine(7, 8, 5), QStringLiteral("7 of 8 gates opened, 5 on the first try."));
    // A streak of one gives an empty line; the text starts at two.
    EXPECT_EQ(bestStreakLine(1), QString());
    EXPECT_EQ(bestStreakLine(2), QStringLiteral("Best streak: 2"));
    // Baum is listed because its third value is false, Ei because of its fourth, although its
    // count is 0 like that of Haus. The list keeps the order of the attempts.
    const std::vector<RoadAttempt> attempts{{"Haus", 0, true}, {"Baum", 3, false}, {"Tür", 0, true}, {"Ei", 0, false, true}};
    EXPECT_EQ(savedForLater(attempts), QStringLiteral("Saved for later: Baum, Ei"));
    EXPECT_EQ(savedForLater({{"Haus", 0, true}}), QString());
    // The first argument outranks the second, and Again is left for when both are false.
    EXPECT_EQ(finishSet(true, true), FinishSet::Continue);
    EXPECT_EQ(finishSet(false, true), FinishSet::KeepGoing);
    EXPECT_EQ(finishSet(false, false), FinishSet::Again);
}

TEST(RoadPlayTextsTest, OrientationAndTheSceneInsetInPortrait)
{
    // A window only slightly wider than tall still counts as portrait; the change comes between
    // ratios of 1.15 and 1.16.
    EXPECT_FALSE(landscape(115, 100));
    EXPECT_TRUE(landscape(116, 100));
    // The 176 stands in for the smaller 120, giving 220 in all. A height of 300 is above that
    // floor and is used as it is: 0 + 300 + 10 = 310.
    EXPECT_DOUBLE_EQ(portraitBottomInset(34, 120), 34 + 176 + 10);
    EXPECT_DOUBLE_EQ(portraitBottomInset(0, 300), 310);
}
