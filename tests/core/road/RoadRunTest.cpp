/*
 * Drives a road run through its states by hand and checks what each step leaves behind. A run goes
 * from start or beginDrive to arrive, stands at a gate, and leaves it through assess, pass, skip
 * or softPass; answerArticle and a blocked assess keep it there. Time is passed in as an argument,
 * so the tests need no clock and can ask for a position at a chosen moment. Much of the state is
 * in public fields, which the tests set directly to reach a situation without playing up to it.
 * The later tests cover the hint texts, the syllable drill and the table of focus sounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lexicon/PronunciationHints.h"
#include "core/road/RoadFocus.h"
#include "core/road/RoadRun.h"
#include "core/scoring/PhoneClasses.h"
#include "core/visuals/SoundVisuals.h"

using namespace quendal;
using PhonemeScoring::Verdict;

namespace {

// Small enough that fractions of a second stay exact to well below a nanosecond.
const Instant t0 = Instant::fromReferenceSeconds(1000.0);

// Times are offsets from t0, and most runs begin there, so at(1.15) is the moment a default drive
// begun at t0 ends.
Instant at(double seconds) { return t0.plusSeconds(seconds); }

// The default score of -1.0 lies above the -4 that matters for a missing start, so a plain phone
// cannot make a take incomplete by accident. Cases that test this rule pass their own scores.
TakePhone phone(std::string cls, Verdict v = Verdict::fine, std::optional<double> gop = -1.0,
                std::optional<std::string> competitor = std::nullopt, bool checkable = true)
{
    TakePhone p;
    p.phoneClass = std::move(cls);
    p.verdict = v;
    p.gop = gop;
    p.competitor = std::move(competitor);
    p.checkable = checkable;
    return p;
}

// The default of -3.0 stays above the -6 limit for a flagged first phone. A single flag in a word
// of four therefore blocks on its sound, not as an incomplete word.
TakePhone flagged(std::string cls, std::optional<double> gop = -3.0, std::optional<std::string> competitor = std::nullopt)
{
    return phone(std::move(cls), Verdict::flagged, gop, std::move(competitor));
}

// No focus and an empty focus are opposites: with std::nullopt a flagged sound can block the gate,
// with an empty set no single sound does. Leaving out the modes makes the gates repeatAfter.
RoadLevel roadLevel(std::vector<std::string> words, std::vector<RoadGateMode> modes = {},
               std::optional<std::set<std::string>> focus = std::nullopt)
{
    RoadLevel level;
    level.id = "test";
    level.kind = RoadKind::Mine{};
    level.title = "Test";
    level.words = std::move(words);
    level.modes = std::move(modes);
    level.focusSounds = std::move(focus);
    return level;
}

// A run standing at gate `gate` (announcing), as after the drive there.
RoadRun standingAt(RoadLevel level, int gate = 0)
{
    RoadRun run(std::move(level));
    run.start(t0);
    // start has already begun the drive from -1 to 0. This replaces it with the last step to the
    // wanted gate, because arrive takes the index from where the drive ends.
    run.beginDrive(t0, std::nullopt, gate - 1, gate);
    run.arrive(at(1.15));
    return run;
}

// A card without an article stands for a word that has none, which turns an article gate into a
// repeatAfter gate.
RoadGateCard cardWith(std::optional<Article> article)
{
    RoadGateCard card;
    card.article = article;
    return card;
}

} // namespace

TEST(RoadRun, NewRunDerivedValues)
{
    for (const auto &[modes, expected] : std::vector<std::pair<std::vector<RoadGateMode>, RoadGateMode>>{
             {{}, RoadGateMode::repeatAfter},
             {{RoadGateMode::recall}, RoadGateMode::recall},
             {{RoadGateMode::article}, RoadGateMode::repeatAfter}, // no card yet
         }) {
        const RoadRun run(roadLevel({"Haus", "Maus"}, modes));
        EXPECT_EQ(run.currentCard(), nullptr);
        EXPECT_EQ(run.currentMode(), expected);
        EXPECT_EQ(run.stars(), 3);
        EXPECT_EQ(run.passedCount(), 0);
        EXPECT_EQ(run.firstTryCount(), 0);
        EXPECT_FALSE(run.isRunning());
        EXPECT_EQ(run.phase, RoadPhase::idle);
        // Position -1 is one step before gate 0, where the car waits. With no drive begun, time
        // has no effect, so a million seconds later it is still there.
        EXPECT_EQ(run.position(t0), -1);
        EXPECT_EQ(run.position(at(1e6)), -1);
    }
}

// The mode and the answer are worked out separately from the gate's mode, its card and the reveal,
// so one cannot be derived from the other.
TEST(RoadRun, CurrentModeAndExpectedAnswer)
{
    struct Case {
        const char *name;
        std::vector<std::string> words;
        std::vector<RoadGateMode> modes;
        std::vector<RoadGateCard> cards;
        int index;
        bool revealed;
        RoadGateMode mode;
        std::string answer;
    };
    const auto das = cardWith(Article::das);
    const auto none = cardWith(std::nullopt);
    // An article gate needs a card with an article at its index, else it falls back to repeatAfter
    // and the bare word. A recall gate that has been revealed also reports repeatAfter, yet still
    // expects "das Haus", while a true repeatAfter gate expects "Haus". Lookups past the end do
    // not fail: a missing mode counts as repeatAfter, index 5 of two words gives the last one, and
    // a road without words gives an empty answer.
    const std::vector<Case> cases{
        {"article gate without article", {"Haus"}, {RoadGateMode::article}, {none}, 0, false, RoadGateMode::repeatAfter, "Haus"},
        {"article gate without cards", {"Haus"}, {RoadGateMode::article}, {}, 0, false, RoadGateMode::repeatAfter, "Haus"},
        {"article gate with article", {"Haus"}, {RoadGateMode::article}, {das}, 0, false, RoadGateMode::article, "das Haus"},
        {"recall with article", {"Haus"}, {RoadGateMode::recall}, {das}, 0, false, RoadGateMode::recall, "das Haus"},
        {"recall revealed keeps the article", {"Haus"}, {RoadGateMode::recall}, {das}, 0, true, RoadGateMode::repeatAfter, "das Haus"},
        {"repeat after with article", {"Haus"}, {RoadGateMode::repeatAfter}, {das}, 0, false, RoadGateMode::repeatAfter, "Haus"},
        {"index past the modes", {"Haus", "Maus"}, {RoadGateMode::recall}, {das, das}, 1, false, RoadGateMode::repeatAfter, "Maus"},
        {"index past the words", {"Haus", "Maus"}, {}, {}, 5, false, RoadGateMode::repeatAfter, "Maus"},
        {"road without words", {}, {}, {}, 0, false, RoadGateMode::repeatAfter, ""},
    };
    for (const Case &c : cases) {
        RoadRun run(roadLevel(c.words, c.modes));
        // Mode and answer are read from the fields on demand, so setting them is enough and no
        // drive is needed.
        run.cards = c.cards;
        run.index = c.index;
        run.revealed = c.revealed;
        EXPECT_EQ(run.currentMode(), c.mode) << c.name;
        EXPECT_EQ(run.expectedAnswer(), c.answer) << c.name;
    }
}

TEST(RoadRun, StarsBySkipsAndSoftPasses)
{
    // Skips and soft passes weigh the same here, and their sum decides: 0 keeps three stars, 1 or
    // 2 leave two, and 3 or more leave one. So {1, 1} and {0, 2} both give two, and {5, 5} does
    // not fall below one.
    for (const auto &[skips, soft, stars] : std::vector<std::tuple<int, int, int>>{
             {0, 0, 3}, {1, 0, 2}, {1, 1, 2}, {0, 2, 2}, {0, 3, 1}, {2, 1, 1}, {5, 5, 1}}) {
        RoadRun run(roadLevel({"a"}));
        run.skips = skips;
        run.softPasses = soft;
        run.tries = 7; // blocked takes do not count
        EXPECT_EQ(run.stars(), stars) << skips << " skips, " << soft << " soft passes";
    }
}

// Walks three gates with three outcomes: skipped, passed after one blocked take, and passed at
// once. The last two count as passed, and the last alone as a first try.
TEST(RoadRun, PassedAndFirstTryCounts)
{
    RoadRun run = standingAt(roadLevel({"Haus", "Maus", "Laus"}));
    run.skip(at(2)); // 0 tries, skipped: neither count
    run.beginDrive(at(3), std::nullopt, 0, 1);
    run.arrive(at(5));
    // Both phones are flagged, so the take blocks and raises tries to 1. The good take that
    // follows still passes the gate but can no longer be a first try.
    EXPECT_FALSE(run.assess({std::vector{flagged("a"), flagged("u")}}, at(6)));
    EXPECT_TRUE(run.assess({std::vector{phone("m"), phone("aʊ"), phone("s")}}, at(7)));
    run.beginDrive(at(8), std::nullopt, 1, 2);
    run.arrive(at(10));
    run.pass(at(11));
    EXPECT_EQ(run.passedCount(), 2);
    EXPECT_EQ(run.firstTryCount(), 1);
    ASSERT_EQ(run.attempts.size(), 3u);
    // The values are the word, the blocked takes before the gate opened, whether it was passed by
    // speaking, whether a heart was spent, and whether the word had been revealed.
    EXPECT_EQ(run.attempts[1], (RoadAttempt{"Maus", 1, true, false, false}));
}

TEST(RoadRun, PositionEasesAlongTheDrive)
{
    RoadRun run(roadLevel({"a", "b", "c", "d"}));
    // Without a duration of its own a drive of one gate takes 1.15 seconds.
    run.beginDrive(t0, std::nullopt, 2, 3);
    EXPECT_DOUBLE_EQ(run.currentDriveDuration, 1.15);
    // The car speeds up and then slows down. At 0.2875 s a quarter of the time is gone, and the
    // eased share is 2 x 0.25 x 0.25 = 0.125, hence 2.125 and not 2.25. Half the time gives
    // exactly half the way. Moments before the start or after the end are held at the ends of the
    // drive.
    for (const auto &[seconds, position] : std::vector<std::pair<double, double>>{
             {-1.0, 2.0}, {0.0, 2.0}, {0.2875, 2.125}, {0.575, 2.5}, {1.15, 3.0}, {9.0, 3.0}})
        EXPECT_NEAR(run.position(at(seconds)), position, 1e-9) << seconds << " s";

    // A duration of zero must not lead to a division by zero. From the start moment on the car is
    // at the destination, and before it still at the origin.
    run.beginDrive(t0, 0.0, 1, 2); // no time to drive: already there
    EXPECT_EQ(run.position(t0), 2.0);
    EXPECT_EQ(run.position(at(-1)), 1.0);
}

// Runs one take per case against a fresh gate. Completeness is decided before single sounds, since
// a take with too much missing says little about any one of them.
TEST(RoadRun, AssessJudgesTheTake)
{
    struct Case {
        const char *name;
        std::vector<TakePhone> phones;
        std::optional<std::set<std::string>> focus;
        bool opens;
        bool incomplete;
        // Stays empty for an incomplete take, because no single sound is to blame. It is also
        // empty when the gate opens.
        std::optional<std::string> flaggedSound;
        std::optional<std::string_view> hint; // none: a sound hint
    };
    // A take is incomplete in three ways. At least half its phones are flagged, as in 2 of 4. Or
    // fewer are, as in 2 of 7, but the first is flagged and scores below -6. Or it has more than
    // three phones and the first three all have scores below -4, flagged or not. One bad phone of
    // four, even at -9, is none of these and blocks on its own sound. A focus narrows which sounds
    // may block, but does not excuse an incomplete take.
    const std::vector<Case> cases{
        {"one bad first phone is no incomplete word",
         {flagged("h", -9.0), phone("a", Verdict::fine, -1), phone("u", Verdict::fine, -2), phone("s", Verdict::fine, -3)},
         std::nullopt, false, false, "h", std::nullopt},
        {"half flagged is incomplete",
         {phone("h"), flagged("a"), flagged("u"), phone("s")}, std::nullopt, false, true, std::nullopt, RoadTexts::wholeWord},
        {"two of seven flagged, first below -6",
         {flagged("h", -7.0), phone("a"), phone("u"), phone("s"), flagged("t"), phone("ɔ"), phone("n")},
         std::nullopt, false, true, std::nullopt, RoadTexts::wholeWord},
        {"two of seven flagged, first not below -6",
         {flagged("h", -5.0), phone("a"), phone("u"), phone("s"), flagged("t"), phone("ɔ"), phone("n")},
         std::nullopt, false, false, "h", std::nullopt},
        {"two of seven flagged, first not among them",
         {phone("h", Verdict::fine, -7.0), flagged("a"), phone("u"), phone("s"), flagged("t"), phone("ɔ"), phone("n")},
         std::nullopt, false, false, "a", std::nullopt},
        {"start missing without a flag",
         {phone("h", Verdict::uncertain, -5), phone("a", Verdict::uncertain, -4.5), phone("u", Verdict::uncertain, -6), phone("s")},
         std::nullopt, false, true, std::nullopt, RoadTexts::startMissing},
        {"a first-three score of exactly -4 is no missing start",
         {phone("h", Verdict::uncertain, -5), phone("a", Verdict::uncertain, -4), phone("u", Verdict::uncertain, -6), phone("s")},
         std::nullopt, true, false, std::nullopt, std::nullopt},
        {"a missing score is no missing start",
         {phone("h", Verdict::uncertain, -5), phone("a", Verdict::uncertain, std::nullopt), phone("u", Verdict::uncertain, -6), phone("s")},
         std::nullopt, true, false, std::nullopt, std::nullopt},
        {"three poor phones need no whole start",
         {phone("h", Verdict::uncertain, -5), phone("a", Verdict::uncertain, -5), phone("u", Verdict::uncertain, -5)},
         std::nullopt, true, false, std::nullopt, std::nullopt},
        {"focus lets an unfocused flag through",
         {phone("m"), phone("ɪ"), flagged("ç"), phone("ə"), phone("n"), phone("s")},
         RoadFocus::soundPairFocus("u-ue"), true, false, std::nullopt, std::nullopt},
        {"focus blocks on its own sound",
         {phone("m"), flagged("ç"), phone("ə"), phone("n"), flagged("y"), phone("s")},
         RoadFocus::soundPairFocus("u-ue"), false, false, "y", std::nullopt},
        {"empty focus blocks nothing but incomplete takes",
         {phone("m"), flagged("y"), phone("ə"), phone("n")}, std::set<std::string>{}, true, false, std::nullopt, std::nullopt},
        {"empty focus still blocks an incomplete take",
         {phone("m"), flagged("y"), flagged("ə"), phone("n")}, std::set<std::string>{}, false, true, std::nullopt, RoadTexts::wholeWord},
        {"uncertain phones never block",
         {phone("m", Verdict::uncertain), phone("y", Verdict::uncertain)}, std::nullopt, true, false, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        RoadRun run = standingAt(roadLevel({"Haus"}, {}, c.focus));
        // Starting at 2 makes both outcomes visible: an opened gate raises the streak to 3 and a
        // blocked one drops it to 0.
        run.streak = 2;
        EXPECT_EQ(run.assess({c.phones}, at(3)), c.opens) << c.name;
        // The phones are kept whether the gate opens or not, because choosing the syllable to
        // drill later reads them.
        EXPECT_EQ(run.lastPhones, c.phones) << c.name;
        EXPECT_EQ(run.lastIncomplete, c.incomplete) << c.name;
        if (c.opens) {
            EXPECT_EQ(run.phase, RoadPhase::passed) << c.name;
            EXPECT_EQ(run.streak, 3) << c.name;
            // ASSERT rather than EXPECT, since back() on an empty vector is undefined. A failure
            // here ends the whole test, so the cases after it do not run.
            ASSERT_EQ(run.bursts.size(), 1u) << c.name;
            EXPECT_EQ(run.bursts.back().kind, RoadBurst::Kind::sparkle) << c.name;
            // The fields for a blocked gate are not compared when the gate opens.
            continue;
        }
        EXPECT_EQ(run.phase, RoadPhase::blocked) << c.name;
        EXPECT_EQ(run.tries, 1) << c.name;
        EXPECT_EQ(run.streak, 0) << c.name;
        EXPECT_EQ(run.blockedAt, at(3)) << c.name;
        ASSERT_EQ(run.bursts.size(), 1u) << c.name;
        EXPECT_EQ(run.bursts.back(), (RoadBurst{RoadBurst::Kind::dust, at(3)})) << c.name;
        EXPECT_EQ(run.flaggedSound, c.flaggedSound) << c.name;
        // A blocked case without a hint text must name a flagged sound, because the else branch
        // dereferences it to build the expected hint.
        if (c.hint)
            EXPECT_EQ(run.hint, std::string(*c.hint)) << c.name;
        else
            EXPECT_EQ(run.hint, RoadTexts::flaggedSoundHint(*c.flaggedSound, std::nullopt, run.language, run.texts)) << c.name;
    }
}

TEST(RoadRun, AssessJoinsTheWordsOfTheAnswer)
{
    // The expected answer may have several words, so assess takes one entry for each, in order.
    RoadRun run = standingAt(roadLevel({"Haus"}, {RoadGateMode::article}));
    // The article's word is unknown; the noun blocks on its second word's flag.
    EXPECT_FALSE(run.assess({std::nullopt, std::vector{phone("h"), flagged("aʊ"), phone("s"), phone("ə")}}, at(3)));
    // An unknown word adds no phones, so the four kept here are the noun's. One flag in four is
    // below half, which leaves the sound to block the gate.
    EXPECT_EQ(run.lastPhones.size(), 4u);
    EXPECT_EQ(run.flaggedSound, "aʊ");
}

// A word the pronunciation check does not know was never judged: it opens its gate without
// counting as well said.
TEST(RoadRun, UnknownWordOpensAsListenOnly)
{
    RoadRun run = standingAt(roadLevel({"Quokka", "Haus"}));
    run.streak = 2;
    run.bestStreak = 2;
    // Set to the opposite of a new gate's value, so that the later check can tell an untouched
    // field from one that was cleared.
    run.lastIncomplete = true;
    EXPECT_TRUE(run.assess({std::nullopt}, at(3)));
    EXPECT_EQ(run.phase, RoadPhase::passed);
    EXPECT_TRUE(run.listenOnlyPass);
    EXPECT_FALSE(run.passedBySkip);
    EXPECT_EQ(run.streak, 2);
    EXPECT_EQ(run.bestStreak, 2);
    EXPECT_TRUE(run.bursts.empty());
    EXPECT_EQ(run.note, std::string(RoadTexts::listenOnly));
    EXPECT_TRUE(run.lastIncomplete); // untouched
    ASSERT_EQ(run.attempts.size(), 1u);
    EXPECT_EQ(run.attempts[0], (RoadAttempt{"Quokka", 0, false, false, false}));
    EXPECT_EQ(run.firstTryCount(), 0);
    // Such a pass is neither a skip nor a soft pass, so the stars stay whole, although the attempt
    // is not recorded as passed by speaking.
    EXPECT_EQ(run.stars(), 3);
    EXPECT_EQ(run.openedAt, at(3));

    run.beginDrive(at(4), std::nullopt, 0, 1);
    run.arrive(at(6));
    EXPECT_FALSE(run.listenOnlyPass); // a new gate
    EXPECT_TRUE(run.assess({std::vector<TakePhone>{}}, at(7))); // known, but without phones
    EXPECT_TRUE(run.listenOnlyPass);
}

// Follows the order in which a hint is chosen: advice for the exact pair of sounds, then the
// labels of both, then how the sound is made, then a general text.
TEST(RoadRun, FlaggedSoundHints)
{
    // Wraps what it is given in angle brackets, so the expected strings show which pieces went
    // through the lookup. In the text with two labels both are looked up as well as the sentence
    // around them.
    const RoadTexts::Lookup marked = [](std::string_view key) { return "<" + std::string(key) + ">"; };
    // With advice for the pair: the advice.
    const auto advice = PronunciationHints::hint("y", "u", "de");
    ASSERT_TRUE(advice);
    EXPECT_EQ(RoadTexts::flaggedSoundHint("y", "u", "de", marked), "<" + *advice + ">");
    // A competitor without advice: the labels of both.
    ASSERT_FALSE(PronunciationHints::hint("m", "n", "de"));
    EXPECT_EQ(RoadTexts::flaggedSoundHint("m", "n", "de", marked),
              "<“<" + PhonemeScoring::label("m") + ">” sounded more like “<" + PhonemeScoring::label("n")
                  + ">”. Listen to the reference and compare.>");
    // No competitor: how the sound is made, else the different-sound text.
    const auto explanation = SoundVisuals::explanation("y");
    ASSERT_TRUE(explanation);
    EXPECT_EQ(RoadTexts::flaggedSoundHint("y", std::nullopt, "de", marked), "<" + *explanation + ">");
    // Makes sure "q" really has no explanation. If one were added, the next check would reach
    // another branch and fail for a misleading reason.
    ASSERT_FALSE(SoundVisuals::explanation("q"));
    EXPECT_EQ(RoadTexts::flaggedSoundHint("q", std::nullopt, "de", [](std::string_view k) { return std::string(k); }),
              "“q” sounded different from the standard. Listen to the reference and compare.");
}

// A road in English or Persian gives that language's advice and labels, never German's.
TEST(RoadRun, FlaggedSoundHintsSpeakOfTheLearningLanguage)
{
    const RoadTexts::Lookup plain = [](std::string_view k) { return std::string(k); };
    struct Case {
        const char *language, *expected, *heard, *hint;
    };
    // The same pair gives different advice by language, as v heard as f shows for "en" and "de".
    // The pair y and u has advice in German, as the previous test requires, but not in English, so
    // "en" falls back to the labels and does not borrow the German text.
    const Case cases[] = {
        {"en", "v", "f", "Sounded like f. English v is voiced, at the end of a word too: let the vocal cords vibrate."},
        {"de", "v", "f", "Sounded like f. w in German is voiced: let the vocal cords vibrate."},
        {"en", "ʃ", "s", "Sounded like s. For sh round the lips a little and pull the tongue tip back from the teeth."},
        {"fa", "x", "k", "Sounded like k. For kh (خ) the tongue does not close: the air rubs through at the back of the mouth."},
        // No advice in the language: its labels.
        {"en", "m", "n", "“m” sounded more like “n”. Listen to the reference and compare."},
        {"en", "y", "u", "“ü” sounded more like “u”. Listen to the reference and compare."},
        {"fa", "ʃ", "x", "“sch” sounded more like “kh (خ)”. Listen to the reference and compare."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoadTexts::flaggedSoundHint(c.expected, std::string(c.heard), c.language, plain), c.hint)
            << c.language << " " << c.expected << " heard as " << c.heard;

    // The run blocked on "very" said with f tells of English's v.
    RoadRun run = standingAt(roadLevel({"very"}));
    // The language must be set before assess, which builds the hint while it blocks the gate.
    run.language = "en";
    // One flag in four phones keeps the take complete, so the hint speaks of the sound and its
    // competitor "f" and not of the whole word.
    EXPECT_FALSE(run.assess({std::vector<TakePhone>{flagged("v", -3.0, "f"), phone("e"), phone("r"), phone("i")}}, at(3)));
    EXPECT_EQ(run.hint, cases[0].hint);
}

TEST(RoadRun, FilledReplacesPlaceholdersInOrder)
{
    EXPECT_EQ(RoadTexts::filled("It is “%@ %@”, not “%@”.", {"das", "Haus", "der"}), "It is “das Haus”, not “der”.");
    // The first placeholder is filled with a text that looks like a placeholder, and the second
    // has no value left and stays. A value without a placeholder is dropped, as the next line
    // shows.
    EXPECT_EQ(RoadTexts::filled("%@ and %@", {"%@"}), "%@ and %@");
    EXPECT_EQ(RoadTexts::filled("none", {"x"}), "none");
}

// A wrong article costs a try and the streak, and reveals the answer. The gate stays closed, so no
// attempt is recorded yet.
TEST(RoadRun, AnswerArticleBlocksWithoutAnAttempt)
{
    RoadRun run = standingAt(roadLevel({"Haus"}, {RoadGateMode::article}));
    // The card is needed for the gate to count as an article gate and for the answer to keep its
    // article after the reveal.
    run.cards = {cardWith(Article::das)};
    run.streak = 4;
    run.note = "kept";
    run.answerArticle(Article::der, Article::das, at(3));
    EXPECT_EQ(run.hint, "It is “das Haus”, not “der”.");
    EXPECT_EQ(run.tries, 1);
    EXPECT_EQ(run.streak, 0);
    EXPECT_EQ(run.heardArticle, Article::der);
    EXPECT_TRUE(run.revealed);
    // The reveal changes the task from choosing the article to repeating it, but the article
    // remains part of what must be said.
    EXPECT_EQ(run.currentMode(), RoadGateMode::repeatAfter);
    EXPECT_EQ(run.expectedAnswer(), "das Haus");
    EXPECT_EQ(run.phase, RoadPhase::blocked);
    EXPECT_EQ(run.note, "kept");
    EXPECT_TRUE(run.attempts.empty());
    EXPECT_EQ(run.bursts.back(), (RoadBurst{RoadBurst::Kind::dust, at(3)}));
}

TEST(RoadRun, SkipSpendsAHeartWhileAnyAreLeft)
{
    RoadRun run = standingAt(roadLevel({"Haus"}));
    run.skip(at(3));
    EXPECT_EQ(run.hearts, 2);
    // The attempt says the word was not revealed, although a skip does reveal it: the record is
    // about help given before the gate opened.
    EXPECT_EQ(run.attempts.back(), (RoadAttempt{"Haus", 0, false, true, false}));

    // Puts the same run back at a closed gate with no hearts, to show that a skip still works
    // then. Clearing revealed first lets the check below see the second skip set it.
    run.hearts = 0;
    run.revealed = false;
    run.phase = RoadPhase::blocked;
    run.skip(at(4));
    EXPECT_EQ(run.hearts, 0);
    // The skip counts even without a heart to pay for it, so it still lowers the stars.
    EXPECT_EQ(run.skips, 2);
    EXPECT_FALSE(run.attempts.back().heartSpent);
    EXPECT_EQ(run.phase, RoadPhase::passed);
    EXPECT_TRUE(run.passedBySkip);
    EXPECT_TRUE(run.revealed);
    EXPECT_TRUE(run.bursts.empty());
}

// A soft pass opens the gate after a blocked take without spending a heart. The hint goes, as it
// belonged to the closed gate, but the flagged sound remains readable.
TEST(RoadRun, SoftPassKeepsTheSoundAndLowersTheStars)
{
    RoadRun run = standingAt(roadLevel({"Haus"}));
    run.assess({std::vector{phone("h"), flagged("aʊ"), phone("s"), phone("ə")}}, at(3));
    run.softPass(at(4));
    EXPECT_EQ(run.softPasses, 1);
    EXPECT_EQ(run.flaggedSound, "aʊ");
    EXPECT_EQ(run.note, std::string(RoadTexts::softPass));
    EXPECT_EQ(run.hint, std::nullopt);
    EXPECT_EQ(run.stars(), 2);
    // Set for soft passes too, so this flag alone does not tell that a heart was spent or that
    // skips went up.
    EXPECT_TRUE(run.passedBySkip);
    EXPECT_EQ(run.bursts.size(), 1u); // the block's dust only
    EXPECT_EQ(run.attempts.back(), (RoadAttempt{"Haus", 1, false, false, false}));
}

TEST(RoadRun, PassAfterARevealRecordsIt)
{
    RoadRun run = standingAt(roadLevel({"Haus"}, {RoadGateMode::recall}));
    run.assess({std::vector{phone("h"), flagged("aʊ"), phone("s"), phone("ə")}}, at(3));
    // A second blocked take on the same gate, so the attempt below must carry 2 tries. The first
    // block does not stop the run from judging again.
    run.assess({std::vector{phone("h"), flagged("aʊ"), phone("s"), phone("ə")}}, at(4));
    run.revealed = true; // by the road session
    run.pass(at(5));
    EXPECT_EQ(run.attempts.back(), (RoadAttempt{"Haus", 2, true, false, true}));
    EXPECT_EQ(run.openedAt, at(5));
    EXPECT_EQ(run.bursts.back(), (RoadBurst{RoadBurst::Kind::sparkle, at(5)}));
}

TEST(RoadRun, ArriveAtAGateOrTheFinish)
{
    RoadRun run(roadLevel({"a", "b", "c", "d"}));
    // A drive may end between two gates. Arriving rounds 2.5 to gate 3, where truncating would
    // stop at gate 2.
    run.beginDrive(t0, std::nullopt, 2, 2.5);
    run.arrive(at(1));
    EXPECT_EQ(run.index, 3); // halves away from zero
    EXPECT_EQ(run.phase, RoadPhase::announcing);
    EXPECT_EQ(run.arrivedAt, at(1));
    EXPECT_EQ(run.driveStartedAt, std::nullopt);

    // With four words the gates are 0 to 3, so position 4 is the finish. Arriving there ends the
    // run and leaves the index on the last gate, so the current word stays valid.
    run.beginDrive(at(2), std::nullopt, 3, 4);
    run.arrive(at(3.15));
    EXPECT_EQ(run.phase, RoadPhase::finished);
    EXPECT_EQ(run.finishedAt, at(3.15));
    EXPECT_EQ(run.index, 3);

    // A road without words finishes on its first arrival and never names a word.
    RoadRun empty(roadLevel({}));
    empty.start(t0);
    // start aims at position 0, which on a road without words is already the finish.
    empty.arrive(at(1.15));
    EXPECT_EQ(empty.phase, RoadPhase::finished);
    EXPECT_EQ(empty.currentWord(), "");
}

TEST(RoadRun, ArrivalDropsOldBurstsAndClearsTheGate)
{
    RoadRun run = standingAt(roadLevel({"a", "b"}));
    // At the arrival these bursts are 2.1 and 2.0 seconds old. The older one is dropped and the
    // one of exactly 2.0 seconds is kept.
    run.bursts = {{RoadBurst::Kind::dust, at(10 - 2.1)}, {RoadBurst::Kind::sparkle, at(10 - 2.0)}};
    run.tries = 2;
    run.revealed = true;
    run.drillTries = 3;
    run.heardSpeech = true;
    run.pausedFrom = RoadPhase::driving;
    run.beginDrive(at(8.85), std::nullopt, 0, 1);
    // Set again after beginDrive, so that the check below is about arrive alone.
    run.pausedFrom = RoadPhase::passed;
    run.arrive(at(10));
    ASSERT_EQ(run.bursts.size(), 1u);
    EXPECT_EQ(run.bursts[0].kind, RoadBurst::Kind::sparkle);
    EXPECT_EQ(run.tries, 0);
    EXPECT_FALSE(run.revealed);
    EXPECT_EQ(run.drillTries, 0);
    EXPECT_TRUE(run.heardSpeech);                  // left as it is
    EXPECT_EQ(run.pausedFrom, RoadPhase::passed); // left as it is
}

// Pausing in these phases must change nothing. Pausing twice, for example, would otherwise store
// paused as the phase to return to and lose the real one.
TEST(RoadRun, PauseOnlyStopsARunningRun)
{
    for (RoadPhase phase : {RoadPhase::idle, RoadPhase::waiting, RoadPhase::paused, RoadPhase::finished}) {
        RoadRun run(roadLevel({"a", "b", "c"}));
        // Gives the run a drive start that a mistaken pause could clear. The phase is then forced
        // by hand.
        run.beginDrive(t0, std::nullopt, 1, 2);
        run.phase = phase;
        run.pause(at(0.5));
        EXPECT_EQ(run.phase, phase);
        EXPECT_EQ(run.driveStartedAt, t0);
        EXPECT_EQ(run.pausedFrom, std::nullopt);
    }
}

TEST(RoadRun, PauseFreezesTheCarAndResumeDrivesTheRest)
{
    RoadRun run(roadLevel({"a", "b", "c"}));
    run.beginDrive(t0, std::nullopt, 1, 2);
    // A quarter of the drive gives an eased 0.125, so the car rests at 1.125. Once paused, the
    // position comes from this stored value and no longer depends on time.
    run.pause(at(1.15 / 4));
    EXPECT_EQ(run.phase, RoadPhase::paused);
    EXPECT_EQ(run.pausedFrom, RoadPhase::driving);
    EXPECT_NEAR(run.restPosition, 1.125, 1e-9);
    const double frozen = run.restPosition;
    EXPECT_EQ(run.position(at(100)), frozen);
    run.resumeDrive(at(50));
    EXPECT_EQ(run.driveFrom, frozen);
    EXPECT_DOUBLE_EQ(run.driveTo, 2);
    // The time left follows the distance left: 2 - 1.125 = 0.875 of a step, and 0.875 x 1.15 =
    // 1.00625 seconds.
    EXPECT_NEAR(run.currentDriveDuration, 1.00625, 1e-9);
    EXPECT_EQ(run.pausedFrom, std::nullopt);
    EXPECT_EQ(run.phase, RoadPhase::driving);

    // After 1.0 of 1.00625 seconds almost no way is left. The duration is held at a minimum of
    // 0.45 seconds, so the car does not jump to the gate.
    run.pause(at(50 + 1.0));
    run.resumeDrive(at(60));
    EXPECT_DOUBLE_EQ(run.currentDriveDuration, 0.45); // just before the gate

    RoadRun standing = standingAt(roadLevel({"a", "b"}));
    standing.pause(at(5));
    EXPECT_EQ(standing.pausedFrom, RoadPhase::announcing);
    // The same minimum applies with no distance left. The run then still passes through a drive
    // and needs an arrive to stand at its gate again.
    standing.resumeDrive(at(6)); // nothing left to drive
    EXPECT_DOUBLE_EQ(standing.currentDriveDuration, 0.45);
}

TEST(RoadRun, StartResetsTheRunButKeepsCards)
{
    RoadRun run = standingAt(roadLevel({"a", "b"}));
    run.cards = {cardWith(Article::der), cardWith(std::nullopt)};
    run.skip(at(3));
    run.softPasses = 2;
    run.heardSpeech = true;
    // arrivedAt is among the few values a restart keeps, so it is noted here for comparison.
    const auto arrived = run.arrivedAt;
    run.start(at(20));
    EXPECT_EQ(run.hearts, 3);
    EXPECT_EQ(run.skips, 0);
    EXPECT_EQ(run.softPasses, 0);
    EXPECT_TRUE(run.attempts.empty());
    EXPECT_FALSE(run.heardSpeech);
    EXPECT_EQ(run.cards.size(), 2u);
    EXPECT_EQ(run.arrivedAt, arrived);
    EXPECT_EQ(run.phase, RoadPhase::driving);
    EXPECT_EQ(run.driveFrom, -1);
    EXPECT_EQ(run.driveTo, 0);
    EXPECT_EQ(run.driveStartedAt, at(20));
}

TEST(RoadRun, SyllableToDrill)
{
    // k ʃ a | m y l: syllables [0, 3) and [3, 6).
    const std::vector<TakePhone> take{phone("k"), flagged("ʃ"), phone("a"), phone("m"), flagged("y"), phone("l")};
    // Checks the syllable split first, so that a failure below points to the choice of syllable
    // and not to the split.
    ASSERT_EQ(SoundVisuals::syllables({"k", "ʃ", "a", "m", "y", "l"}), (std::vector<IndexRange>{{0, 3}, {3, 6}}));

    RoadRun run = standingAt(roadLevel({"Haus"}));
    run.lastPhones = take;
    run.flaggedSound = "y";
    // The flagged sound is looked up in the last take: "y" is at index 4, inside [3, 6).
    EXPECT_EQ(run.syllableToDrill(), (IndexRange{3, 6}));
    run.flaggedSound.reset();
    EXPECT_EQ(run.syllableToDrill(), (IndexRange{0, 3})); // the first flagged phone
    run.lastIncomplete = true;
    // With much of the word missing there is no single syllable worth drilling, even though
    // flagged phones are there.
    EXPECT_EQ(run.syllableToDrill(), std::nullopt);
    run.lastIncomplete = false;
    run.lastPhones = {phone("k"), phone("a")};
    // No phone is flagged and no sound is named, so there is nothing to drill.
    EXPECT_EQ(run.syllableToDrill(), std::nullopt);
    run.lastPhones.clear();
    EXPECT_EQ(run.syllableToDrill(), std::nullopt);
}

TEST(RoadRun, DrillJudgesTheTargetPhone)
{
    RoadRun run = standingAt(roadLevel({"Haus"}));
    run.lastPhones = {phone("k"), flagged("ʃ"), phone("a"), phone("m"), flagged("y"), phone("l")};
    run.flaggedSound = "y";
    run.phase = RoadPhase::blocked;
    run.startDrill({3, 6});
    EXPECT_EQ(run.phase, RoadPhase::drill);
    // The target is an index into the last whole take, not into the syllable. A drill take holds
    // the syllable alone, so the phone judged there is 4 - 3 = 1.
    EXPECT_EQ(run.drillTarget, 4u);

    // Uncertain is enough to pass; a flagged target fails.
    EXPECT_TRUE(run.recordDrillAttempt({phone("m"), phone("y", Verdict::uncertain), phone("l")}));
    EXPECT_TRUE(run.drillPassed);
    EXPECT_FALSE(run.recordDrillAttempt({phone("m"), flagged("y"), phone("l")}));
    EXPECT_FALSE(run.drillPassed);
    // The missing last phone does not matter as long as the take reaches index 1.
    EXPECT_TRUE(run.recordDrillAttempt({phone("m"), phone("y")}));
    // Too short a take says nothing about the target.
    EXPECT_FALSE(run.recordDrillAttempt({phone("m")}));
    // Keeps the result of the take before, although the call returned false. The short take is
    // still stored and counted, which makes four tries.
    EXPECT_TRUE(run.drillPassed);
    EXPECT_EQ(run.drillResult, (std::vector{phone("m")}));
    EXPECT_EQ(run.drillTries, 4);

    run.announce();
    EXPECT_EQ(run.drillRange, std::nullopt);
    // Leaving the drill clears its range but not its tries, which go on counting when the same
    // gate is drilled again. Arriving at a new gate resets them.
    EXPECT_EQ(run.drillTries, 4);
    run.startDrill({3, 6});
    EXPECT_EQ(run.drillTries, 4);
    EXPECT_FALSE(run.drillPassed);

    // Without the flagged sound inside the range the first flag there is the target; without
    // any flag there is none, and a take cannot pass.
    run.flaggedSound = "ç";
    run.startDrill({0, 3});
    EXPECT_EQ(run.drillTarget, 1u);
    // Removes the last flag from the range, so the drill has no target. The take after it returns
    // false but still counts as a try.
    run.lastPhones[1] = phone("ʃ");
    run.startDrill({0, 3});
    EXPECT_EQ(run.drillTarget, std::nullopt);
    EXPECT_FALSE(run.recordDrillAttempt({phone("k"), phone("ʃ"), phone("a")}));
    EXPECT_EQ(run.drillTries, 5);
}

// Shows what each phase change clears: listen drops the note and the heard speech, decide drops
// pausedFrom, and announce keeps tries and hint, so a word can be repeated without losing them.
TEST(RoadRun, PhaseWalkOfAGate)
{
    RoadRun run = standingAt(roadLevel({"a", "b"}));
    EXPECT_EQ(run.phase, RoadPhase::announcing);
    EXPECT_TRUE(run.isRunning());
    run.heardSpeech = true;
    run.note = "x";
    run.listen();
    EXPECT_EQ(run.phase, RoadPhase::listening);
    EXPECT_FALSE(run.heardSpeech);
    EXPECT_EQ(run.note, std::nullopt);
    run.pausedFrom = RoadPhase::blocked;
    run.decide();
    EXPECT_EQ(run.phase, RoadPhase::decide);
    EXPECT_EQ(run.pausedFrom, std::nullopt);
    run.tries = 2;
    run.hint = "keep";
    run.announce();
    EXPECT_EQ(run.phase, RoadPhase::announcing);
    EXPECT_EQ(run.tries, 2);
    EXPECT_EQ(run.hint, "keep");
}

// Ids are matched exactly, including case. An id without an entry gives no focus rather than an
// empty one, which matters because an empty focus would let flagged sounds through.
TEST(RoadFocus, SoundPairTable)
{
    EXPECT_EQ(RoadFocus::soundPairFocus("en-r"), (std::set<std::string>{"r"}));
    EXPECT_EQ(RoadFocus::soundPairFocus("u-ue"), (std::set<std::string>{"u", "y"}));
    EXPECT_EQ(RoadFocus::soundPairFocus("en-th"), (std::set<std::string>{"θ", "ð", "s"}));
    EXPECT_EQ(RoadFocus::soundPairFocus("fa-aa"), (std::set<std::string>{"ɑ", "a"}));
    for (const char *id : {"e-ae", "stress", "EN-R", "U-UE", ""})
        EXPECT_EQ(RoadFocus::soundPairFocus(id), std::nullopt) << id;
    EXPECT_EQ(RoadFocus::defaultFocus(), (std::set<std::string>{"u", "y", "i", "o", "ø", "aɪ"}));
}
