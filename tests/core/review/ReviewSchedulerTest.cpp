/*
 * Checks the box-based rules that decide when a learnt word is asked again. introduce creates a
 * state in box 1, review returns a changed copy with a new box, counts and due date, and dueWords
 * and daysToNextReview read a map of such states. Due dates are starts of local days, so the tests
 * pass in fixed instants and a calendar, and no result depends on the clock or time zone of the
 * machine. The states also go through JSON, where the optional fields may be absent.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "core/review/ReviewScheduler.h"

using namespace quendal;

namespace quendal {
// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of Instant.
// Without it a failed comparison would not show the time in seconds.
void PrintTo(Instant t, std::ostream *os) { *os << t.referenceSeconds() << " s"; }
} // namespace quendal

namespace {

Instant utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    // UTC has no clock changes, so adding hours and minutes as plain seconds to the start of the
    // day is exact.
    return Calendar::utc().startOfDay(CivilDate{y, mo, d}).plusSeconds(h * 3600.0 + mi * 60.0);
}

const Calendar &berlin()
{
    // Built once on first use; the returned reference stays valid for the rest of the run.
    static const Calendar cal("Europe/Berlin");
    return cal;
}

// A due date must be the first instant of its local day.
void expectLocalMidnight(Instant due, const std::string &dayKey)
{
    EXPECT_EQ(berlin().date(due).key(), dayKey);
    // The start of the day that contains an instant equals that instant only if it is the start
    // itself.
    EXPECT_EQ(berlin().startOfDay(due), due) << dayKey;
}

ReviewState inBox(std::int64_t box)
{
    // Only box and counts are overwritten; the due date stays the one for a word introduced on
    // June 1. The counts differ and are not zero, so a review that resets or swaps them is
    // noticed.
    ReviewState s = ReviewScheduler::introduce(utc(2026, 6, 1, 8), berlin());
    s.box = box;
    s.correct = 3;
    s.wrong = 2;
    return s;
}

} // namespace

TEST(ReviewScheduler, IntroduceAtEndAndStartOfLocalDay)
{
    // 23:59 and 00:00 in Berlin (UTC+2 in summer).
    const Instant lateEvening = utc(2026, 6, 10, 21, 59);
    const Instant midnight = utc(2026, 6, 10, 22, 0);

    const ReviewState late = ReviewScheduler::introduce(lateEvening, berlin());
    EXPECT_EQ(late.box, 1);
    EXPECT_EQ(late.introduced, lateEvening);
    // Due after one calendar day, not after 24 hours: a word introduced at 23:59 is due one minute
    // later.
    EXPECT_EQ(late.due, midnight);
    EXPECT_FALSE(late.lastReviewed);
    EXPECT_FALSE(late.lastPronunciationOK);
    EXPECT_EQ(late.correct, 0);
    EXPECT_EQ(late.wrong, 0);
    // The due instant itself counts as due, one second earlier does not.
    EXPECT_FALSE(late.isDue(midnight.plusSeconds(-1)));
    EXPECT_TRUE(late.isDue(midnight));

    // Midnight itself already belongs to the new day: due a whole day later.
    const ReviewState early = ReviewScheduler::introduce(midnight, berlin());
    EXPECT_EQ(early.due, midnight.plusSeconds(24 * 3600.0));
    expectLocalMidnight(early.due, "2026-06-12");
}

TEST(ReviewScheduler, CorrectWellPronouncedClimbsOneBoxPerAnswer)
{
    const Instant now = utc(2026, 6, 10, 12, 0); // 14:00 local
    struct Case { std::int64_t box; std::int64_t newBox; const char *dueDay; };
    // The new box sets the wait: 2, 4, 7, 15 and 30 days for boxes 2 to 6. From box 2 the word
    // moves to box 3, so June 10 + 4 days is June 14. Boxes below 1 climb as if they were box 1,
    // and box 6 stays at 6 with its 30 days.
    const Case cases[] = {
        {-3, 2, "2026-06-12"},
        {0, 2, "2026-06-12"},
        {1, 2, "2026-06-12"},
        {2, 3, "2026-06-14"},
        {3, 4, "2026-06-17"},
        {4, 5, "2026-06-25"},
        {5, 6, "2026-07-10"},
        {6, 6, "2026-07-10"},
    };
    for (const auto &c : cases) {
        const ReviewState before = inBox(c.box);
        const ReviewState after = ReviewScheduler::review(before, true, true, now, berlin());
        EXPECT_EQ(after.box, c.newBox) << "from box " << c.box;
        expectLocalMidnight(after.due, c.dueDay);
        EXPECT_EQ(after.correct, before.correct + 1);
        EXPECT_EQ(after.wrong, before.wrong);
        EXPECT_EQ(after.lastReviewed, now);
        EXPECT_EQ(after.lastPronunciationOK, true);
        EXPECT_EQ(after.introduced, before.introduced);
        EXPECT_EQ(before.box, c.box) << "the record passed in is not changed";
    }
}

TEST(ReviewScheduler, BadPronunciationAndWrongAnswersComeBackTomorrow)
{
    const Instant now = utc(2026, 6, 10, 12, 0);
    struct Case { std::int64_t box; bool correct; bool pronunciationOK; std::int64_t newBox; int correctDelta; int wrongDelta; };
    // The wait is one day in all these cases, whatever the box: a word kept in box 5 does not get
    // the 15 days of that box. A wrong answer also brings a word from box 0 back into review,
    // while a badly said one leaves it there, where it does not count as due.
    const Case cases[] = {
        {5, true, false, 5, 1, 0}, // right but badly said: box kept
        {0, true, false, 0, 1, 0}, // ... also for a word out of review
        {5, false, true, 1, 0, 1}, // wrong: back to box 1 however well said
        {6, false, false, 1, 0, 1},
        {0, false, true, 1, 0, 1},
    };
    for (const auto &c : cases) {
        const ReviewState before = inBox(c.box);
        const ReviewState after = ReviewScheduler::review(before, c.correct, c.pronunciationOK, now, berlin());
        EXPECT_EQ(after.box, c.newBox) << "box " << c.box << " correct " << c.correct;
        EXPECT_EQ(after.correct, before.correct + c.correctDelta);
        EXPECT_EQ(after.wrong, before.wrong + c.wrongDelta);
        EXPECT_EQ(after.lastPronunciationOK, c.pronunciationOK);
        EXPECT_EQ(after.lastReviewed, now);
        expectLocalMidnight(after.due, "2026-06-11");
    }
}

TEST(ReviewScheduler, CountsAtTheirLargestStoredValueStayThere)
{
    // A learning file may hold the largest count; one more answer must neither overflow nor
    // disturb the other count or the box rules.
    const ReviewState stored = json::decodeDocument<ReviewState>(
        R"({"box":3,"due":0,"introduced":0,"correct":9223372036854775807,"wrong":9223372036854775807})", "learning.json");
    ASSERT_EQ(stored.correct, INT64_MAX);
    const Instant now = utc(2026, 6, 10, 12, 0);

    const ReviewState right = ReviewScheduler::review(stored, true, true, now, berlin());
    EXPECT_EQ(right.correct, INT64_MAX);
    EXPECT_EQ(right.wrong, INT64_MAX);
    EXPECT_EQ(right.box, 4);

    const ReviewState wrong = ReviewScheduler::review(stored, false, true, now, berlin());
    EXPECT_EQ(wrong.correct, INT64_MAX);
    EXPECT_EQ(wrong.wrong, INT64_MAX);
    EXPECT_EQ(wrong.box, 1);

    // One below the limit the count must still rise, so the cap applies at the largest value and
    // not before it.
    ReviewState belowTop = stored;
    belowTop.wrong = INT64_MAX - 1;
    EXPECT_EQ(ReviewScheduler::review(belowTop, false, false, now, berlin()).wrong, INT64_MAX);
    // The largest count cannot be held exactly in a double, so this also shows that counts pass
    // through JSON as integers.
    EXPECT_EQ(json::decodeDocument<ReviewState>(json::encode(right).dump(), "learning.json"), right);
}

TEST(ReviewScheduler, ReviewJustBeforeAndAtMidnight)
{
    const Instant lateEvening = utc(2026, 6, 10, 21, 59); // 23:59 local
    const Instant midnight = utc(2026, 6, 10, 22, 0);
    const ReviewState s = inBox(2);

    // One minute decides a whole day: at 23:59 the local date is June 10, so a wrong answer is due
    // at once after midnight and a right one, moving to box 3, on June 14. At 00:00 the date is
    // June 11 and both move on by a day.
    EXPECT_EQ(ReviewScheduler::review(s, false, true, lateEvening, berlin()).due, midnight);
    expectLocalMidnight(ReviewScheduler::review(s, true, true, lateEvening, berlin()).due, "2026-06-14");

    EXPECT_EQ(ReviewScheduler::review(s, false, true, midnight, berlin()).due, midnight.plusSeconds(24 * 3600.0));
    expectLocalMidnight(ReviewScheduler::review(s, true, true, midnight, berlin()).due, "2026-06-15");
}

TEST(ReviewScheduler, DueDatesStayOnMidnightAcrossDaylightSaving)
{
    // Berlin switches to summer time on 2026-03-29 (23-hour day) and back on 2026-10-25 (25 hours).
    // A wrong answer is due after 1 day; a right one from box 1 after 2, from box 4 after 15.
    struct Case { Instant now; bool correct; std::int64_t box; const char *dueDay; double hoursFromNow; };
    // Hours are counted to the due midnight by elapsed time. In the third case Sunday is 23 hours
    // long and 59 minutes of it are gone, which leaves 22 hours and 1 minute. In the sixth it is
    // 25 hours long with half an hour gone, which leaves 24.5.
    const Case cases[] = {
        {utc(2026, 3, 28, 11, 0), false, 1, "2026-03-29", 12},          // Sat 12:00 (UTC+1), before the change
        {utc(2026, 3, 28, 11, 0), true, 1, "2026-03-30", 12 + 23},      // across the short day
        {utc(2026, 3, 28, 23, 59), false, 1, "2026-03-30", 22 + 1.0 / 60}, // Sun 00:59 (UTC+1), a 23-hour day
        {utc(2026, 3, 29, 21, 59), false, 1, "2026-03-30", 1.0 / 60},   // Sun 23:59 (UTC+2)
        {utc(2026, 10, 24, 10, 0), true, 1, "2026-10-26", 12 + 25},     // Sat 12:00 (UTC+2), across the long day
        {utc(2026, 10, 24, 22, 30), false, 1, "2026-10-26", 24.5},      // Sun 00:30 (UTC+2)
        {utc(2026, 10, 25, 3, 0), true, 4, "2026-11-09", 20 + 14 * 24}, // Sun 04:00 (UTC+1)
    };
    for (const auto &c : cases) {
        const ReviewState after = ReviewScheduler::review(inBox(c.box), c.correct, true, c.now, berlin());
        expectLocalMidnight(after.due, c.dueDay);
        // The date check alone would not show the length of the days crossed, so the elapsed
        // seconds are compared too.
        EXPECT_DOUBLE_EQ(after.due.secondsSince(c.now), c.hoursFromNow * 3600.0) << c.dueDay;
    }
    // Introducing the evening before the change: due at the next midnight, not 24 hours on.
    const Instant satEvening = utc(2026, 3, 28, 22, 0); // 23:00 local
    expectLocalMidnight(ReviewScheduler::introduce(satEvening, berlin()).due, "2026-03-29");
}

TEST(ReviewState, DueOnlyInReviewAndStageByBox)
{
    const Instant now = utc(2026, 6, 10);
    struct Case { std::int64_t box; bool dueAtNow; ReviewState::Stage stage; };
    // A word is in review from box 1 and mastered from box 4. The due date is the same in all
    // cases, so only the box decides whether the word is due.
    const Case cases[] = {
        {-1, false, ReviewState::Stage::learning},
        {0, false, ReviewState::Stage::learning},
        {1, true, ReviewState::Stage::learning},
        {3, true, ReviewState::Stage::learning},
        {4, true, ReviewState::Stage::mastered},
        {6, true, ReviewState::Stage::mastered},
    };
    for (const auto &c : cases) {
        ReviewState s = inBox(c.box);
        s.due = now;
        EXPECT_EQ(s.isDue(now), c.dueAtNow) << c.box;
        EXPECT_FALSE(s.isDue(now.plusSeconds(-1))) << c.box;
        EXPECT_EQ(s.stage(), c.stage) << c.box;
    }
    EXPECT_EQ(reviewStageFromRaw("mastered"), ReviewState::Stage::mastered);
    EXPECT_EQ(rawValue(ReviewState::Stage::learning), "learning");
    // Stage names are matched with their exact case.
    EXPECT_FALSE(reviewStageFromRaw("Mastered"));
    EXPECT_FALSE(reviewStageFromRaw(""));
}

TEST(ReviewScheduler, DueWordsOrderAndLimit)
{
    const Instant now = utc(2026, 6, 10, 12);
    // Leaves the counts and the other fields at their defaults, as only box and due date matter
    // here.
    auto state = [](std::int64_t box, Instant due) {
        ReviewState s;
        s.box = box;
        s.due = due;
        return s;
    };
    const std::map<std::string, ReviewState> states{
        {"apfel", state(5, utc(2026, 6, 8))},
        {"baum", state(2, utc(2026, 6, 9))},
        {"dach", state(1, utc(2026, 6, 9))},
        {"ende", state(6, utc(2026, 6, 1))},
        {"fisch", state(1, utc(2026, 6, 11))}, // not yet due
        {"gabel", state(0, utc(2026, 5, 1))},  // out of review
        {"haus", state(3, now)},                // due exactly now
    };
    // The longest overdue word comes first. baum and dach are due at the same instant, and the
    // lower box goes first, so dach precedes baum although the map holds them in alphabetical
    // order.
    const std::vector<std::string> all{"ende", "apfel", "dach", "baum", "haus"};

    EXPECT_EQ(ReviewScheduler::dueWords(states, now, 10), all);
    EXPECT_EQ(ReviewScheduler::dueWords(states, now, 5), all);
    // The limit is applied after sorting, so the words left out are those that became due last.
    EXPECT_EQ(ReviewScheduler::dueWords(states, now, 3), (std::vector<std::string>{"ende", "apfel", "dach"}));
    EXPECT_TRUE(ReviewScheduler::dueWords(states, now, 0).empty());
    // A negative limit means no words, not an unlimited list.
    EXPECT_TRUE(ReviewScheduler::dueWords(states, now, -1).empty());
    EXPECT_TRUE(ReviewScheduler::dueWords({}, now, 15).empty());
}

TEST(ReviewState, JsonRoundTripLeavesAbsentOptionalsOut)
{
    const ReviewState fresh = ReviewScheduler::introduce(utc(2026, 6, 10, 9), berlin());
    const ReviewState answered = ReviewScheduler::review(fresh, true, false, utc(2026, 6, 11, 9), berlin());

    const json::Json freshJson = fresh.toJson();
    EXPECT_FALSE(freshJson.contains("lastReviewed"));
    EXPECT_FALSE(freshJson.contains("lastPronunciationOK"));
    // Instants are stored as a plain number of reference seconds.
    EXPECT_EQ(freshJson.at("due").get<double>(), fresh.due.referenceSeconds());

    for (const ReviewState &s : {fresh, answered}) {
        const auto text = json::encode(s).dump();
        EXPECT_EQ(json::decodeDocument<ReviewState>(text, "learning.json"), s) << text;
    }
    // A pronunciation marked as bad has to be written out as false; leaving it out would read back
    // as never judged.
    EXPECT_EQ(answered.toJson().at("lastPronunciationOK"), false);

    // The third element is fresh after a trip through JSON. It has to compare equal and hash alike
    // to be merged, which leaves 2 elements.
    const std::unordered_set<ReviewState> set{fresh, answered, json::decodeDocument<ReviewState>(fresh.toJson().dump(), "x")};
    EXPECT_EQ(set.size(), 2u);
}

TEST(ReviewState, DecodingIsStrictExceptForAnOverlargeBox)
{
    const auto decode = [](const std::string &text) { return json::decodeDocument<ReviewState>(text, "learning.json"); };

    // For the optional fields null reads the same as a missing key, and unknown keys are skipped.
    const ReviewState nulls = decode(R"({"box":2,"due":1.5,"introduced":0,"correct":1,"wrong":0,
                                         "lastReviewed":null,"lastPronunciationOK":null,"extra":"ignored"})");
    EXPECT_EQ(nulls.box, 2);
    EXPECT_EQ(nulls.due, Instant::fromReferenceSeconds(1.5));
    EXPECT_FALSE(nulls.lastReviewed);
    EXPECT_FALSE(nulls.lastPronunciationOK);

    // Boxes above the top read as the top box; boxes below 1 keep their meaning.
    EXPECT_EQ(decode(R"({"box":9,"due":0,"introduced":0,"correct":0,"wrong":0})").box, 6);
    EXPECT_EQ(decode(R"({"box":-2,"due":0,"introduced":0,"correct":0,"wrong":0})").box, -2);

    struct Bad { const char *text; const char *message; };
    // A required key must be present and have the right type: a fraction is no box and the number
    // 1 is no boolean. Each message names the document first and then the key.
    const Bad bad[] = {
        {R"({"due":0,"introduced":0,"correct":0,"wrong":0})", "learning.json: box: missing required key"},
        {R"({"box":1.5,"due":0,"introduced":0,"correct":0,"wrong":0})", "learning.json: box: "},
        {R"({"box":1,"due":"today","introduced":0,"correct":0,"wrong":0})", "learning.json: due: "},
        {R"({"box":1,"due":0,"introduced":0,"correct":0})", "learning.json: wrong: missing required key"},
        {R"({"box":1,"due":0,"introduced":0,"correct":0,"wrong":0,"lastPronunciationOK":1})", "learning.json: lastPronunciationOK: "},
    };
    for (const auto &b : bad) {
        try {
            decode(b.text);
            // Reached only if decoding did not throw, which would otherwise let a bad text pass
            // unnoticed.
            ADD_FAILURE() << "decoded: " << b.text;
        } catch (const json::DecodeError &e) {
            // rfind with position 0 tests whether the text starts with the expected message, so
            // the wording after the key may vary.
            EXPECT_EQ(std::string(e.what()).rfind(b.message, 0), 0u) << e.what();
        }
    }
}

TEST(ReviewScheduler, DayThatStartsAtOneStillGivesMidnightDues)
{
    // In Santiago the clocks jump from 00:00 to 01:00 on 2026-09-06, so that day starts at 01:00.
    const Calendar santiago("America/Santiago");
    const Instant dayStart = santiago.startOfDay(CivilDate{2026, 9, 6});
    // Confirms that the time zone data in use has this 23-hour day; without it the rest would test
    // an ordinary day.
    ASSERT_EQ(santiago.startOfDay(CivilDate{2026, 9, 7}).secondsSince(dayStart), 23 * 3600.0);
    // Introduced at 02:00 local time, so the next midnight is 22 hours away. Counting a full day
    // in seconds would miss it.
    const ReviewState s = ReviewScheduler::introduce(dayStart.plusSeconds(3600), santiago);
    EXPECT_EQ(s.due, santiago.startOfDay(CivilDate{2026, 9, 7}));
}

TEST(ReviewScheduler, DaysToTheNextReviewCountCalendarDays)
{
    const Instant evening = utc(2026, 6, 10, 20); // 22:00 in Berlin
    const ReviewState learntNow = ReviewScheduler::introduce(evening, berlin());
    ReviewState notInReview = learntNow;
    notInReview.box = 0;
    ReviewState inAWeek = learntNow;
    // Due on June 11 at first, so 6 more days give June 17, which is 7 calendar days after the
    // evening of June 10.
    inAWeek.due = berlin().addDays(learntNow.due, 6);
    ReviewState overdue = learntNow;
    overdue.due = utc(2026, 6, 1);

    struct Case {
        const char *name;
        std::map<std::string, ReviewState> states;
        // Empty means that no word is in review at all, which differs from 0, meaning that
        // something is due today.
        std::optional<int> days;
    };
    // Days are the difference between local dates, not elapsed hours divided by 24, which would
    // give 0 for a word due in two hours. A due date in the past gives 0, not a negative number.
    const Case cases[] = {
        {"nothing learnt yet", {}, std::nullopt},
        {"only words out of review", {{"haus", notInReview}}, std::nullopt},
        // Day 1: everything learnt today comes back tomorrow, two hours from now.
        {"learnt today", {{"haus", learntNow}}, 1},
        {"the earliest counts", {{"haus", inAWeek}, {"baum", learntNow}}, 1},
        {"a week ahead", {{"haus", inAWeek}}, 7},
        {"overdue is today", {{"haus", overdue}}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReviewScheduler::daysToNextReview(c.states, evening, berlin()), c.days) << c.name;
}
