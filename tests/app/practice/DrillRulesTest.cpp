// The drill's rules on fixed phones: the focus sound, the cut of the reference around the
// syllable, the correction by the reference, when a take passes and the log line the problem
// report must be able to hide.
#include <gtest/gtest.h>

#include "app/foundation/log/Diagnostics.h"
#include "app/speech/DrillRules.h"
#include "tests/app/practice/DrillRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Builds a take in which only the verdicts matter: every sound has the same class and no times.
// The rules are called directly on such lists, without a session or a model. Tests that need times
// or a competitor build their sounds with phone() instead.
PhoneResults verdicts(std::initializer_list<Verdict> list)
{
    PhoneResults out;
    for (Verdict v : list)
        out.push_back(phone("t", v));
    return out;
}

// The syllable is a half-open range of positions, so {2, 5} covers 2, 3 and 4. The result is a
// position in the whole word, not within the syllable.
TEST(DrillRules, FocusIsTheFirstFlaggedSoundOfTheSyllableElseItsFirst)
{
    const auto F = Verdict::fine, U = Verdict::uncertain, X = Verdict::flagged;
    // The uncertain sound at 3 is passed over for the flagged one at 4.
    EXPECT_EQ(DrillRules::focusIndex(verdicts({X, F, F, U, X}), {2, 5}), 4u); // a flag before the syllable does not count
    EXPECT_EQ(DrillRules::focusIndex(verdicts({F, X, X, F}), {1, 3}), 1u);
    EXPECT_EQ(DrillRules::focusIndex(verdicts({F, U, U, F}), {1, 3}), 1u);
}

// The cut starts 0.08 s before the syllable and ends 0.12 s after it, at 16000 samples a second:
// 0.33 to 0.80 s becomes 0.25 to 0.92 s, samples 4000 to 14720.
TEST(DrillRules, TheCutWidensTheSyllableAndKeepsAtLeastATenthOfASecondInsideTheReference)
{
    struct Case {
        const char *name;
        double start, end; // the syllable's one phone on the reference
        std::size_t count;
        std::optional<DrillRules::SampleSpan> cut;
    };
    // With the end before the start, both edges land on 6720, and the minimum of 1600 samples
    // moves the end to 8320. In the 14000-sample reference the start is 12480, so the minimum
    // would reach 14080 and is held at 14000. A start past the last sample gives no cut.
    const Case cases[] = {
        {"widened", 0.33, 0.80, 16000, DrillRules::SampleSpan{4000, 14720}},
        {"at the start of the word", 0.05, 0.30, 16000, DrillRules::SampleSpan{0, 6720}},
        {"end cut at the reference's end", 0.70, 0.99, 16000, DrillRules::SampleSpan{9920, 16000}},
        {"end before start: 1600 from the start", 0.50, 0.30, 16000, DrillRules::SampleSpan{6720, 8320}},
        {"raised no further than the reference", 0.86, 0.87, 14000, DrillRules::SampleSpan{12480, 14000}},
        {"beyond the reference", 2.0, 2.2, 16000, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first sound lies outside the range {1, 2}, so its times must not move the cut.
        const PhoneResults spans{phone("n", Verdict::fine, 0.0, 0.1), phone("a", Verdict::fine, c.start, c.end)};
        EXPECT_EQ(DrillRules::syllableCut(spans, {1, 2}, c.count), c.cut);
    }
}

TEST(DrillRules, TheReferenceCorrectsPositionByPositionAndTheShorterListWins)
{
    const auto F = Verdict::fine, U = Verdict::uncertain, X = Verdict::flagged;
    struct Case {
        Verdict reference, learner, result;
        bool checkable;
    };
    // A fine reference leaves the learner's verdict alone. An uncertain one softens flagged to
    // uncertain but keeps fine. A flagged one makes the sound uncertain and not checkable,
    // whatever the learner did.
    const Case cases[] = {
        {F, X, X, true}, {F, U, U, true}, {U, X, U, true}, {U, F, F, true},
        {U, U, U, true}, {X, F, U, false}, {X, X, U, false},
    };
    for (const Case &c : cases) {
        // The learner's times differ from the reference's, so a result that took over the wrong
        // ones would show.
        PhoneResults learner{phone("ʃ", c.learner, 0.2, 0.3, "s")};
        const PhoneResults out = DrillRules::adjustedByReference(learner, {phone("ʃ", c.reference, 0.5, 0.6)});
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].verdict, c.result);
        EXPECT_EQ(out[0].checkable, c.checkable);
        // Class, scores and the learner's times stay.
        EXPECT_EQ(out[0].start, 0.2);
        EXPECT_EQ(out[0].competitor, std::optional<std::string>("s"));
    }
    // Sounds without a partner are dropped from either side: five against three leaves three, two
    // against three leaves two.
    EXPECT_EQ(DrillRules::adjustedByReference(verdicts({F, F, F, F, F}), verdicts({F, F, F})).size(), 3u);
    EXPECT_EQ(DrillRules::adjustedByReference(verdicts({F, F}), verdicts({F, F, F})).size(), 2u);
}

// An uncertain focus passes; only a flagged one fails. If the take is too short to have the
// position, any flagged sound fails it.
TEST(DrillRules, OnlyTheFocusSoundDecidesAndATakeWithoutSoundsNeverPasses)
{
    const auto F = Verdict::fine, U = Verdict::uncertain, X = Verdict::flagged;
    struct Case {
        const char *name;
        PhoneResults take;
        std::size_t position;
        bool passes;
    };
    // In the short takes, position 2 is one past the last of two sounds. The empty take has
    // nothing flagged either, yet must fail, so it needs a check of its own.
    const Case cases[] = {
        {"focus uncertain", verdicts({F, U, F}), 1, true},
        {"focus fine, another flagged", verdicts({X, F, X}), 1, true},
        {"focus flagged", verdicts({F, X, F}), 1, false},
        {"too short, nothing flagged", verdicts({F, U}), 2, true},
        {"too short, something flagged", verdicts({X, F}), 2, false},
        {"no sounds at all", {}, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DrillRules::passes(c.take, c.position), c.passes) << c.name;
}

// redact() sees only the finished text, so a change to how the line quotes word or syllable has to
// be checked against it. Verdicts and sounds stay readable in the report.
TEST(DrillRules, TheLogLineHidesWordAndSyllableInTheProblemReport)
{
    const PhoneResults take{phone("t", Verdict::fine), phone("ə", Verdict::uncertain)};
    const QString line = DrillRules::logLine("Tante", "te", true, take);
    EXPECT_EQ(line, QString::fromUtf8("drill 'Tante' «te» -> ok [t:fine ə:uncertain]"));
    EXPECT_EQ(Diagnostics::redact(line), QString::fromUtf8("drill «…» «…» -> ok [t:fine ə:uncertain]"));
    // A take without sounds still gives a whole line, with empty brackets.
    EXPECT_EQ(DrillRules::logLine("Tante", "te", false, {}), QString::fromUtf8("drill 'Tante' «te» -> again []"));
}

} // namespace
