// The play screen's model over the built-in German A1 content: building the run once, scoring
// taps and timeouts, what goes into review, the best score and the day, and what is said.
#include <algorithm>
#include <chrono>

#include <QFile>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/foundation/stores/LearningStore.h"
#include "core/review/ReviewScheduler.h"
#include "core/text/UnicodeText.h"
#include "tests/app/play/PlayRig.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// Each test gets a fresh rig, so stores, virtual time and the draw seed start over and nothing
// scored in one test reaches the next. The seed starts at 100 and grows by one per draw request,
// which keeps the drawn questions repeatable.
class GamePlay : public ::testing::Test, protected PlayRig {
protected:
    // The rig's constructor cannot fail a test, so it leaves the outcome of its wait of up to 10 s
    // for the vocabulary in `loaded`. A fatal failure here keeps the test body from running over
    // missing content.
    void SetUp() override { ASSERT_TRUE(loaded); }

    // The first option of the current question that is not the right one.
    static int wrongOption(const GamePlayModel &play) { return play.current()->answer == 0 ? 1 : 0; }
    LearningStore &learning() { return *words.learning; }
    // Plays every question through: `right` decides each tap; the reveal is heard each time.
    void playThrough(GamePlayModel &play, const std::function<bool(int round)> &right)
    {
        // Ends when advance() after the last question leaves the Question state. The round is read
        // before the tap and counts from 0.
        while (play.state() == GamePlayModel::State::Question) {
            const int round = play.run()->round();
            play.choose(right(round) ? play.current()->answer : wrongOption(play));
            revealHeard();
            // A fatal failure returns from this helper, not from the calling test, so callers
            // check the state they need afterwards.
            ASSERT_TRUE(play.answerDone()) << "round " << round;
            play.advance();
        }
    }
};

} // namespace

TEST_F(GamePlay, ARunIsBuiltOnceWithAsManyRoundsAsQuestions)
{
    auto play = startGame("article");
    ASSERT_EQ(play->state(), GamePlayModel::State::Question);
    GameRun *run = play->run();
    EXPECT_EQ(run->rounds(), 15);
    EXPECT_EQ(run->seconds(), 4);
    EXPECT_EQ(run->id(), "article");
    EXPECT_TRUE(run->clockRunning());
    const std::string first = play->current()->prompt;
    // The clock was running before this call. start() on a model that already has its run must
    // keep both the run and the question, hence the comparison of the same pointer and of the
    // prompt copied above.
    play->stopAll();
    play->start();
    EXPECT_EQ(play->run(), run);
    EXPECT_EQ(play->current()->prompt, first);
    EXPECT_FALSE(run->clockRunning()) << "appearing again does not restart the question";
}

TEST_F(GamePlay, EveryGameHasQuestionsAtA1AndTooLittleContentShowsTheEmptyState)
{
    for (const char *game : {"blitz", "article", "gap", "oddOne", "trueFalse"}) {
        auto play = startGame(game);
        EXPECT_EQ(play->state(), GamePlayModel::State::Question) << game;
        EXPECT_GE(play->run()->rounds(), 6) << game;
        play->stopAll();
    }
    // Every built-in level has grammar cards now: the empty state shows over a learning language
    // whose content is not installed here.
    ContentStore noContent(LearnLanguage::en);
    // Shares the rig's stores, time and voices, and differs in its content. It and the content
    // store are declared before the model, so they are destroyed after it.
    const std::unique_ptr<PlayEnvironment> bare = environmentOver(noContent);
    // The count taken here is the baseline: an empty run may add no clock or speech job to it.
    const int pending = env.time().pendingJobs();
    auto empty = std::make_unique<GamePlayModel>();
    empty->setEnvironment(bare.get());
    empty->setGameRaw(QStringLiteral("trueFalse"));
    empty->setLevelRaw(QStringLiteral("C1"));
    empty->start();
    EXPECT_EQ(empty->state(), GamePlayModel::State::Empty);
    EXPECT_EQ(empty->property("state").value<GamePlayModel::State>(), GamePlayModel::State::Empty) << "as QML reads it";
    EXPECT_EQ(empty->run()->rounds(), 0);
    EXPECT_FALSE(empty->run()->clockRunning());
    EXPECT_EQ(env.time().pendingJobs(), pending);
    // Covers the five games above too: they were stopped before their end, so none of them stored
    // a best.
    EXPECT_TRUE(learning().games().empty());
}

TEST_F(GamePlay, ARightTapIsFeltAsASuccessAndAWrongOneAsAnError)
{
    using N = Haptics::Notification;
    auto play = startGame("blitz");
    play->choose(play->current()->answer);
    EXPECT_EQ(haptics.notifications, std::vector{N::success});
    revealHeard();
    play->advance();
    play->choose(wrongOption(*play));
    // The second tap on an answered question, even on the right option, must add no further
    // notification.
    play->choose(play->current()->answer);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(haptics.notifications, (std::vector{N::success, N::error})) << "a question is felt once";
}

TEST_F(GamePlay, AWrongBlitzTapPutsTheWordIntoReviewUnderItsLowerCaseKey)
{
    auto play = startGame("blitz");
    // A noun of the question that is already in review keeps its history.
    const std::string word = *play->current()->reviewWord;
    // The question holds the word as written, while the review store is keyed by its lower-case
    // form. Looking it up unchanged would miss a German noun, which starts with a capital.
    const std::string key = text::toLower(word);
    const Instant now = env.time().now();
    // Two right reviews give the word a history before the tap. The checks below compare with this
    // state, so replacing it by a newly introduced one would show up in the counts.
    ReviewState earlier = ReviewScheduler::introduce(now, env.time().calendar());
    earlier = ReviewScheduler::review(earlier, true, true, now, env.time().calendar());
    earlier = ReviewScheduler::review(earlier, true, true, now, env.time().calendar());
    learning().setWordState(key, earlier);
    play->choose(wrongOption(*play));
    const auto state = learning().wordState(key);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->box, 1);
    EXPECT_EQ(state->wrong, earlier.wrong + 1);
    EXPECT_EQ(state->correct, earlier.correct);
    EXPECT_EQ(play->optionState(wrongOption(*play)), "wrong");
    EXPECT_EQ(play->optionState(play->current()->answer), "right");

    // A word not yet in review is introduced and marked wrong in the same step.
    revealHeard();
    play->advance();
    const std::string fresh = text::toLower(*play->current()->reviewWord);
    // Must hold before the tap: with an earlier entry, the counts below would not prove that the
    // tap introduced the word.
    ASSERT_FALSE(learning().wordState(fresh));
    play->choose(wrongOption(*play));
    ASSERT_TRUE(learning().wordState(fresh));
    EXPECT_EQ(learning().wordState(fresh)->wrong, 1);
    EXPECT_EQ(learning().wordState(fresh)->box, 1);
}

TEST_F(GamePlay, SentenceGamesAndTimeoutsWriteNothingIntoReview)
{
    auto gap = startGame("gap");
    gap->choose(wrongOption(*gap));
    EXPECT_TRUE(learning().words().empty());

    auto article = startGame("article");
    // The article clock runs 4 s in steps of 50 ms, so 4050 ms goes one step past the timeout.
    advance(4050ms);
    EXPECT_TRUE(article->run()->answered());
    EXPECT_EQ(article->picked(), std::nullopt);
    const int right = article->current()->answer;
    // Nothing was tapped, so no option is "wrong": the right one is marked and the other two are
    // dimmed.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(article->optionState(i), i == right ? "right" : "dimmed");
    EXPECT_TRUE(learning().words().empty());
    // The timeout is revealed: the article with its noun.
    revealHeard();
    EXPECT_TRUE(spoken().contains(QString::fromStdString(*article->current()->resolvedSpoken)));
    EXPECT_TRUE(article->answerDone());
}

TEST_F(GamePlay, TheEndKeepsTheHigherBestMarksTheDayAndSaves)
{
    // Stored under the game and level joined by a hyphen, and set far above what this run scores,
    // so that the end of the run has a higher best to keep.
    learning().setGame("trueFalse-A1", 10'000);
    auto play = startGame("trueFalse");
    const int rounds = play->run()->rounds();
    // Even rounds are answered right, starting with round 0. With 15 rounds that is 8 right, and
    // (15 + 1) / 2 = 8; with 14 it is 7.
    playThrough(*play, [](int round) { return round % 2 == 0; });
    ASSERT_EQ(play->state(), GamePlayModel::State::Finished);
    EXPECT_EQ(play->run()->correct(), (rounds + 1) / 2);
    EXPECT_GT(play->run()->points(), 0);
    EXPECT_EQ(learning().gameBest("trueFalse", "A1"), 10'000) << "a lower score leaves the best";
    EXPECT_EQ(play->best(), 10'000);
    const auto &days = learning().days();
    EXPECT_NE(std::find(days.begin(), days.end(), learning().dayKey(env.time().now())), days.end());
    // Saving finishes in real time, not virtual time, so this runs the event loop until the file
    // has content or the wait gives up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile(learning().path()).size() > 0; })) << "saved";

    // Even 0 points marks the day; a best of 0 is stored as such.
    auto none = startGame("gap");
    playThrough(*none, [](int) { return false; });
    EXPECT_EQ(none->run()->points(), 0);
    // at() throws for an absent key, so this tells a stored 0 from a game without an entry.
    EXPECT_EQ(learning().games().at("gap-A1"), 0);
}

TEST_F(GamePlay, OptionsLieInARowAGridOrAColumnAndOnlyArticlesGetTheStripe)
{
    auto article = startGame("article");
    EXPECT_EQ(article->optionsLayout(), GamePlayModel::OptionsLayout::Row);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(article->options()->get(i).value("stripe").toString(), article->options()->get(i).value("text"));
    auto tf = startGame("trueFalse");
    EXPECT_EQ(tf->optionsLayout(), GamePlayModel::OptionsLayout::Column) << "two options";
    EXPECT_EQ(tf->options()->get(0).value("stripe").toString(), "");

    auto blitz = startGame("blitz");
    for (int round = 0; blitz->state() == GamePlayModel::State::Question; ++round) {
        const auto &options = blitz->current()->options;
        // Counts UTF-16 units, not the bytes of the std::string: an "ü" is one here but two in
        // UTF-8. Fourteen still fits the grid, and a single option of fifteen turns the question
        // into a column.
        const bool short14 = std::all_of(options.begin(), options.end(),
                                         [](const std::string &o) { return QString::fromStdString(o).size() <= 14; });
        EXPECT_EQ(blitz->optionsLayout(), short14 ? GamePlayModel::OptionsLayout::Grid : GamePlayModel::OptionsLayout::Column)
            << round;
        EXPECT_EQ(blitz->options()->get(0).value("stripe").toString(), "");
        // Moves on without hearing the reveal, since advance() does not wait for it. The layout is
        // checked again for every question because it follows that question's options.
        blitz->choose(0);
        blitz->advance();
    }
}

TEST_F(GamePlay, TheCorrectionReplacesThePromptOnlyOnceASentenceIsAnswered)
{
    auto gap = startGame("gap");
    EXPECT_FALSE(gap->showsCorrection());
    // The gap appears in the prompt as two full-width low lines.
    EXPECT_NE(gap->prompt().indexOf(QStringLiteral("\uFF3F\uFF3F")), -1);
    gap->choose(gap->current()->answer);
    EXPECT_TRUE(gap->showsCorrection());
    EXPECT_EQ(gap->correctionRight(), QString::fromStdString(*gap->current()->resolvedSpoken));
    EXPECT_FALSE(gap->showsWrongSentence());

    auto odd = startGame("oddOne");
    // Option 0 may be right or wrong here; the prompt has to stay in both cases.
    odd->choose(0);
    EXPECT_FALSE(odd->showsCorrection()) << "word questions keep their prompt";
}

TEST_F(GamePlay, ARightStatementArmsAtOnceAndAWrongOneSaysItsFix)
{
    auto play = startGame("trueFalse");
    // The statement is said 0.2 s after it appears (no clip: the system voice).
    const QString statement = QString::fromStdString(*play->current()->spoken);
    // 150 ms lies inside the 200 ms pause and the next 100 ms crosses it. settle() then lets the
    // request for the voice arrive through the event loop.
    advance(150ms);
    EXPECT_FALSE(spoken().contains(statement));
    advance(100ms);
    settle();
    EXPECT_TRUE(spoken().contains(statement));
    while (play->state() == GamePlayModel::State::Question) {
        // Refers to the model's current question, so it is used only before advance() moves on.
        const GameQuestion &q = *play->current();
        play->choose(q.answer);
        // Without a resolvedSpoken there is nothing to say after the tap, so the answer is done at
        // once. Otherwise it waits for the pause, the voice and the check that the voice has
        // ended.
        if (!q.resolvedSpoken) {
            EXPECT_TRUE(play->answerDone());
        } else {
            EXPECT_FALSE(play->answerDone());
            advance(250ms);
            settle();
            EXPECT_EQ(spoken().constLast(), QString::fromStdString(*q.resolvedSpoken));
            EXPECT_FALSE(play->answerDone());
            voicesEnd();
            // The end of the voice is noticed by polling, so some virtual time must pass before
            // the answer counts as done.
            advance(200ms);
            EXPECT_TRUE(play->answerDone());
        }
        play->advance();
        voicesEnd();
    }
}

TEST_F(GamePlay, ARevealThatNeverEndsArmsAfterTwelveSecondsAndAdvancingCancelsIt)
{
    auto play = startGame("gap");
    play->choose(0);
    advance(250ms);
    settle();
    ASSERT_EQ(spoken().constLast(), QString::fromStdString(*play->current()->resolvedSpoken));
    // The voice is never told to finish. This makes 250 + 150 + 11900 = 12300 ms since the tap,
    // still too early because the twelve seconds start after the pause; 200 ms more crosses the
    // limit.
    advance(150ms + 11900ms);
    EXPECT_FALSE(play->answerDone());
    advance(200ms);
    EXPECT_TRUE(play->answerDone());

    // Advancing while a reveal waits: it never arms the next question.
    play->advance();
    play->choose(0);
    advance(100ms);
    play->advance();
    // Longer than the twelve-second limit, so a wait left over from the abandoned reveal would
    // have run out by now.
    advance(13s);
    EXPECT_FALSE(play->answerDone());
}

TEST_F(GamePlay, AClipTheSentencePackLacksIsSaidByTheSystemVoice)
{
    auto play = startGame("trueFalse");
    const GameQuestion q = *play->current();
    advance(250ms);
    settle();
    // Not every statement names a clip. If this one does, the clip must be asked for first, at its
    // own level and normal rate; the system voice is expected either way.
    if (q.audio) {
        ASSERT_FALSE(clips.requests.isEmpty());
        EXPECT_EQ(clips.requests.constFirst(), QString::fromStdString(*q.audio));
        EXPECT_EQ(clips.levels.constFirst(), QString::fromStdString(*q.audioLevel));
        EXPECT_EQ(clips.rates.front(), 1.0F);
    }
    EXPECT_TRUE(spoken().contains(QString::fromStdString(*q.spoken)));
}

TEST_F(GamePlay, ATapDuringThePauseBeforeThePromptSilencesIt)
{
    auto play = startGame("article");
    const QString noun = QString::fromStdString(*play->current()->spoken);
    // Half of the 200 ms pause before the prompt, so the tap comes while the noun is still waiting
    // to be said.
    advance(100ms);
    play->choose(play->current()->answer);
    advance(1s);
    settle();
    // The list is searched for whole entries, so the reveal, which says the article with its noun,
    // does not count as the noun. Finding the reveal below proves that the voice was working.
    EXPECT_FALSE(spoken().contains(noun));
    EXPECT_TRUE(spoken().contains(QString::fromStdString(*play->current()->resolvedSpoken)));
}
