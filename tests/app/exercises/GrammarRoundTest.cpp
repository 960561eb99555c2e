// The grammar round: the rule card and its examples, the round's order, answering by option and
// by word pieces, the solution that arms "Next", the record of a finished round and the summary,
// translations, the voice's cap and a topic without cards.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/exercises/GrammarCardFace.h"
#include "app/exercises/GrammarRoundModel.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/settings/AppSettings.h"
#include "tests/app/exercises/ExerciseRig.h"
#include "tests/app/exercises/GrammarFixtures.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

// Adds to the shared exercise rig what a grammar round needs: a round with fixed draws, topics
// with a recorded history, and short cuts through the timed reading. Time moves just when a test
// advances it, so each pause can be checked from both sides. Tests declare the rig before the
// round, because the round keeps a draw function that points into the rig.
struct RoundRig : ExerciseRig {
    std::unique_ptr<GrammarRoundModel> make(const GrammarTopic &topic)
    {
        auto round = std::make_unique<GrammarRoundModel>();
        // The draws count up from 1 and the shuffle leaves its vector as it is, so a round comes
        // out the same in each run. The order of the cards still depends on the draws, so tests
        // read the queue instead of assuming that "k0" comes first.
        GrammarRoundModel::Setup setup{services(), [this] { return ++draws; }, [](std::vector<int> &) {}};
        round->open(std::move(setup), topic);
        return round;
    }
    // A round already recorded for the topic: the next starts with its first card.
    void recordRound(const std::string &topic, std::vector<std::string> cards = {}, bool clean = false)
    {
        // With the defaults this counts a round that was not clean and marks no card as seen,
        // which is enough to skip the rule card. The time comes from the environment's own clock.
        learning->recordGrammarRound(topic, cards, clean, env.time().now());
    }
    // The card's reading (0.25 s, prompt by voice) is over.
    void cardRead() { spokenThen(0ms); }
    // The solution's 0.4 s and its playback by voice are over.
    void solutionPlayed()
    {
        // The order matters: the solution must have started before its end can be reported.
        advance(400ms);
        spokenThen(0ms);
    }
    // Answers the current card right (option cards whose right option is 0) and goes on.
    void answerRight(GrammarRoundModel &round)
    {
        // Goes on without waiting for the solution to be heard: `advance` works before "Next" is
        // armed, so a long round needs no time steps.
        round.pick(0);
        round.advance();
    }
    // Raised before it is handed out, so the first draw is 1. It belongs to the rig, so two rounds
    // from one rig do not get the same draws.
    std::uint64_t draws = 0;
};

// The queue's card ids in playing order, as a list that can be indexed and cut with Qt's string
// functions.
QStringList ids(const GrammarRound &round)
{
    QStringList ids;
    for (const GrammarCard &card : round.queue())
        ids.append(QString::fromStdString(card.id));
    return ids;
}

} // namespace

TEST(GrammarRoundTest, AFirstRoundShowsTheRuleAndReadsItsExamplesApart)
{
    RoundRig rig;
    // Just the first example has a clip. The second has an empty audio key in the fixture, so this
    // one topic covers both ways of reading.
    rig.clips.available = {"ex-0"};
    auto round = rig.make(topicOf(chooseCards(3)));
    round->start();
    EXPECT_EQ(round->phase(), GrammarRoundModel::Phase::Rule);
    EXPECT_EQ(round->examples()->count(), 2);
    ASSERT_EQ(rig.clips.requests, QStringList({"ex-0"})) << "the first example from its clip, at once";
    EXPECT_EQ(rig.clips.levels, QStringList({"A1"}));
    // The pause of 0.35 s counts from the end of the clip. 349 ms must still be silent and the
    // next millisecond must bring the second example.
    rig.clipEnds();
    rig.advance(349ms);
    EXPECT_TRUE(rig.spoken().isEmpty());
    rig.advance(1ms);
    EXPECT_EQ(rig.spoken(), QStringList({"Ich kaufe das Brot."})) << "no clip key: the system voice";

    // A tap on an example plays just that one; Start stops it and reads the first card.
    round->playExample(0);
    EXPECT_EQ(rig.clips.requests.last(), "ex-0");
    // Earlier playback may have stopped the clips too, so the count is taken here and just the one
    // further stop is checked.
    const int stops = rig.clips.stops;
    round->startCards();
    EXPECT_EQ(rig.clips.stops, stops + 1);
    EXPECT_EQ(round->phase(), GrammarRoundModel::Phase::Card);
    rig.advance(249ms);
    EXPECT_EQ(rig.clips.requests.last(), "ex-0");
    rig.advance(1ms);
    // The id is read from the queue because the draws decide which card is first. The request is
    // logged although this clip is not among the available ones.
    EXPECT_EQ(rig.clips.requests.last(), QString::fromStdString("clip-" + round->round()->queue()[0].id));
}

TEST(GrammarRoundTest, ARecordedTopicOrTheHookStartsWithTheFirstCard)
{
    // Either condition alone must skip the rule, so each gets a fresh rig: the setting with no
    // recorded round, then a recorded round with no setting.
    for (const bool hook : {false, true}) {
        RoundRig rig;
        if (hook)
            rig.env.settings().setValue(GrammarRoundModel::kSkipRuleKey, true);
        else
            rig.recordRound("akkusativ");
        auto round = rig.make(topicOf(chooseCards(2)));
        round->start();
        EXPECT_EQ(round->phase(), GrammarRoundModel::Phase::Card) << hook;
        EXPECT_EQ(round->cardNumber(), 1);
        EXPECT_EQ(round->total(), 2);
        rig.advance(250ms);
        // Exactly one request also shows that no example of the rule was read on the way.
        EXPECT_EQ(rig.clips.requests.size(), 1) << "the card is read 0.25 s in";
    }
}

TEST(GrammarRoundTest, UnseenCardsComeFirstAndAtMostTen)
{
    RoundRig rig;
    // "k0" to "k9" are seen and the topic has "k0" to "k14", so five cards are unseen. A round of
    // ten must hold those five first and then five of the seen ones.
    std::vector<std::string> seen;
    for (int i = 0; i < 10; ++i)
        seen.push_back("k" + std::to_string(i));
    rig.recordRound("akkusativ", seen);
    auto round = rig.make(topicOf(chooseCards(15)));
    round->start();
    const QStringList queue = ids(*round->round());
    // The loops below index up to 9, so a shorter queue has to end the test here.
    ASSERT_EQ(queue.size(), 10);
    // `mid(1)` cuts off the "k": "k12" becomes 12, and 10 or more means unseen. The order within
    // each half is left open.
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(queue[i].mid(1).toInt(), 10) << "unseen first: " << queue[i].toStdString();
    for (int i = 5; i < 10; ++i)
        EXPECT_LT(queue[i].mid(1).toInt(), 10);
}

TEST(GrammarRoundTest, ARightPickPlaysTheSolutionThenArmsNextForShortly)
{
    RoundRig rig;
    rig.recordRound("akkusativ");
    // A single card, so the draws cannot matter. Its right option is 1, which keeps a right pick
    // apart from simply picking the first.
    auto round = rig.make(topicOf({choiceCard("k0", {"den", "der", "die"}, 1)}));
    round->start();
    rig.cardRead();
    round->pick(1);
    round->pick(2);
    EXPECT_EQ(round->picked(), 1) << "a second tap changes nothing";
    EXPECT_EQ(round->answerState(1), "right");
    // Option 0 is neither picked nor right, so it is dimmed. The ignored second tap on 2 leaves no
    // mark either.
    EXPECT_EQ(round->answerState(0), "dimmed");
    EXPECT_TRUE(round->correct());
    EXPECT_TRUE(round->why().isEmpty());
    // A right answer waits 1.2 s before going on; a wrong one, which also shows the reason, waits
    // 2.6 s.
    EXPECT_DOUBLE_EQ(round->advanceSeconds(), 1.2);
    EXPECT_TRUE(round->solutionAsCorrection());
    // The base keeps the raw gap of three underscores, while `sentence` shows the gap as two wide
    // low lines, also after the answer.
    EXPECT_EQ(round->correctionBase(), "Ich sehe ___ Hund.");
    EXPECT_EQ(round->solutionText(), "Ich sehe den Hund.");
    EXPECT_FALSE(round->correctionShowsBase());
    EXPECT_EQ(round->sentence(), "Ich sehe \uFF3F\uFF3F Hund.");

    // The card's own reading has already spoken, so the solution is found by the growth of the
    // list and not by its size.
    const qsizetype before = rig.spoken().size();
    rig.advance(399ms);
    EXPECT_EQ(rig.spoken().size(), before);
    rig.advance(1ms);
    EXPECT_EQ(rig.spoken().last(), "Ich sehe den Hund.") << "the solution 0.4 s after the pick";
    // Starting the solution is not enough: "Next" is armed when its playback ends.
    EXPECT_FALSE(round->resolvedDone());
    rig.spokenThen(0ms);
    EXPECT_TRUE(round->resolvedDone());
}

TEST(GrammarRoundTest, AWrongFirstAnswerShowsWhyAndBringsTheCardBackOnce)
{
    RoundRig rig;
    rig.recordRound("akkusativ");
    auto round = rig.make(topicOf(chooseCards(10)));
    round->start();
    EXPECT_EQ(round->cardNumber(), 1);
    EXPECT_DOUBLE_EQ(round->progress(), 0.0);
    // Kept before the pick, since the draws choose the first card and the same id must turn up
    // again at the end.
    const std::string first = round->round()->queue()[0].id;
    round->pick(2);
    EXPECT_EQ(round->answerState(2), "wrong");
    EXPECT_EQ(round->answerState(0), "right");
    EXPECT_EQ(round->answerState(1), "dimmed");
    EXPECT_EQ(round->why(), QString::fromStdString("Because " + first));
    EXPECT_DOUBLE_EQ(round->advanceSeconds(), 2.6);
    round->advance();
    // Ten cards plus the missed one appended at the end. The total grows as soon as the card is
    // answered wrongly and left.
    EXPECT_EQ(round->total(), 11);
    // Answers the other nine cards, numbers 2 to 10, which leads to the repeated card at number
    // 11.
    for (int step = 1; step < 10; ++step)
        rig.answerRight(*round);
    EXPECT_EQ(round->cardNumber(), 11);
    EXPECT_EQ(round->round()->queue()[10].id, first);
    rig.answerRight(*round);
    EXPECT_EQ(round->phase(), GrammarRoundModel::Phase::Summary);
    // The repeat counts in neither number: ten different cards, nine of them right at first sight,
    // although eleven were answered.
    EXPECT_EQ(round->summaryHeadline(), "9 of 10 right on the first try");
    EXPECT_FALSE(round->allRight());
    const LearningStore::GrammarProgress progress = rig.learning->grammar().at("akkusativ");
    // One round recorded at the start plus this one. The miss keeps it from being clean even
    // though the repeat was right.
    EXPECT_EQ(progress.rounds, 2);
    EXPECT_EQ(progress.cleanRounds, 0);
    EXPECT_EQ(progress.seen.size(), 10u) << "the card answered wrongly counts as seen";
    EXPECT_EQ(round->summaryDetail(), "Clean rounds: 0 of 3");
}

TEST(GrammarRoundTest, TheThirdCleanRoundMakesTheTopicSolidAndDoneFinishes)
{
    RoundRig rig;
    // Two clean rounds beforehand, so the round played here is the third, the one that makes the
    // topic solid.
    rig.recordRound("akkusativ", {}, true);
    rig.recordRound("akkusativ", {}, true);
    auto round = rig.make(topicOf(chooseCards(2)));
    QSignalSpy finished(round.get(), &GrammarRoundModel::finished);
    round->start();
    rig.answerRight(*round);
    // One of two cards is answered, so the store still stands at the two rounds recorded above.
    EXPECT_FALSE(rig.learning->grammar().at("akkusativ").rounds == 3) << "nothing before the last card";
    rig.answerRight(*round);
    EXPECT_TRUE(round->allRight());
    EXPECT_EQ(round->summaryDetail(), "Topic solid: three rounds without mistakes.");
    // Reaching the summary does not finish the exercise; the signal waits until the learner closes
    // it.
    EXPECT_EQ(finished.count(), 0);
    round->close();
    EXPECT_EQ(finished.count(), 1);
}

TEST(GrammarRoundTest, LeavingMidRoundRecordsNothingAndComingBackKeepsTheCard)
{
    RoundRig rig;
    rig.recordRound("akkusativ");
    auto round = rig.make(topicOf(chooseCards(3)));
    round->start();
    rig.answerRight(*round);
    // `disappear` followed by `start` is what leaving the screen and coming back does. The second
    // `start` must resume the round and not draw a new one.
    round->disappear();
    round->start();
    EXPECT_EQ(round->cardNumber(), 2) << "the same round at the same card";
    EXPECT_EQ(rig.learning->grammar().at("akkusativ").rounds, 1);
}

TEST(GrammarRoundTest, ATopicWithoutCardsGoesStraightToTheSummary)
{
    RoundRig rig;
    rig.recordRound("akkusativ");
    auto round = rig.make(topicOf({}));
    QSignalSpy finished(round.get(), &GrammarRoundModel::finished);
    round->start();
    EXPECT_EQ(round->phase(), GrammarRoundModel::Phase::Summary);
    EXPECT_EQ(round->summaryHeadline(), "0 of 0 right on the first try");
    round->close();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(rig.learning->grammar().at("akkusativ").rounds, 1) << "an empty round is not recorded";

    // From the rule card too: "Start" leads to the summary.
    RoundRig fresh;
    // Nothing is recorded in this fresh rig, so the rule card comes first even though no cards
    // follow it.
    auto first = fresh.make(topicOf({}));
    first->start();
    EXPECT_EQ(first->phase(), GrammarRoundModel::Phase::Rule);
    first->startCards();
    EXPECT_EQ(first->phase(), GrammarRoundModel::Phase::Summary);
}

TEST(GrammarRoundTest, OrderingCardsJudgeTheCompletedSentence)
{
    RoundRig rig;
    rig.recordRound("akkusativ");
    // The pieces are given in the right order, so placing 0, 1, 2 is correct and placing 1 before
    // 0 is wrong. The third card has no pieces at all.
    auto round = rig.make(topicOf({orderCard("o1", {"Ich", "stehe", "auf"}), orderCard("o2", {"Wir", "gehen"}),
                                   orderCard("o3", {})}));
    round->start();
    // The draws make o1, o2, o3 in some order; answer whichever comes.
    for (int step = 0; step < 3; ++step) {
        // A copy, because the branches compare its id while the round itself goes on. A missed
        // card joins the end of the queue, so three steps meet each of the three cards once.
        const GrammarCard card = *round->round()->current();
        EXPECT_EQ(round->prompt(), "Tap the words in the right order.");
        EXPECT_EQ(round->sentence(), "Say when you get up.");
        if (card.id == "o1") {
            round->placeChunk(1);
            // The index is the position among the placed pieces, not the piece's own number: piece
            // 1 was placed first and so stands at 0.
            round->removePlaced(0);
            EXPECT_TRUE(round->orderPicked().empty()) << "taken back before the sentence is complete";
            round->placeChunk(0);
            round->placeChunk(1);
            round->placeChunk(2);
            EXPECT_TRUE(round->correct());
            round->removePlaced(0);
            EXPECT_EQ(round->orderPicked().size(), 3u) << "a complete sentence stays";
        } else if (card.id == "o2") {
            round->placeChunk(1);
            round->placeChunk(0);
            EXPECT_TRUE(round->answered());
            EXPECT_FALSE(round->correct());
            EXPECT_EQ(round->why(), "Verb second.");
        } else {
            EXPECT_TRUE(round->answered()) << "without pieces the card counts as answered";
            EXPECT_TRUE(round->correct());
            // Lets the time of a normal solution pass, so the unarmed "Next" below is not just a
            // matter of asking too early.
            rig.solutionPlayed();
            EXPECT_FALSE(round->resolvedDone()) << "no solution played: Next is not armed";
        }
        round->advance();
    }
    EXPECT_EQ(round->total(), 4) << "the wrong order comes back once";
}

TEST(GrammarRoundTest, OptionsStandInTwoColumnsOnlyWhenFewAndShort)
{
    struct Case {
        GrammarCard card;
        bool grid;
    };
    GrammarCard compare;
    compare.id = "c";
    compare.type = GrammarCardKind::compare;
    compare.a = "A";
    compare.b = "B";
    // Four options still fit and five do not; twelve letters still fit and thirteen do not. A
    // compare card stays out of the grid although its two sentences are short.
    const Case cases[] = {
        {choiceCard("a", {"den", "der", "die", "das"}, 0), true},
        {choiceCard("b", {"den", "der", "die", "das", "dem"}, 0), false},
        {choiceCard("c", {"den", "abcdefghijklm"}, 0), false},
        {choiceCard("d", {"den", "abcdefghijkl"}, 0), true},
        {compare, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GrammarCardFace::optionsInGrid(c.card), c.grid) << c.card.id;
}

TEST(GrammarRoundTest, SolutionsAndTheirKeysFollowTheKind)
{
    GrammarCard wrongSentence;
    wrongSentence.id = "t";
    wrongSentence.type = GrammarCardKind::truefalse;
    wrongSentence.text = "Ich habe ein Hund.";
    wrongSentence.correct = false;
    wrongSentence.fix = "Ich habe einen Hund.";
    wrongSentence.audioFix = "fix";
    // The copy keeps the correction and its audio key, so the checks below show that a right
    // sentence ignores them.
    GrammarCard rightSentence = wrongSentence;
    rightSentence.correct = true;
    GrammarCard compare;
    compare.type = GrammarCardKind::compare;
    compare.a = "Guten Morgen!";
    compare.b = "Gute Nacht!";
    compare.audioB = "b-clip";
    compare.answer = 1;
    GrammarCard compareFirst = compare;
    // Without an answer the first sentence counts as the right one.
    compareFirst.answer.reset();

    const GrammarCardFace::Solution wrong = GrammarCardFace::solution(wrongSentence);
    EXPECT_TRUE(wrong.asCorrection);
    EXPECT_TRUE(wrong.showsBase);
    EXPECT_EQ(wrong.text, "Ich habe einen Hund.");
    EXPECT_EQ(wrongSentence.solutionAudio(), "fix");
    EXPECT_EQ(wrongSentence.rightChoice(), 1u) << "Falsch is right";
    // The key is built from the card's index in the topic, here 3, and the part that holds the
    // solution: "fix" for a corrected sentence, "s" for the sentence itself, "a" or "b" for a
    // compare card.
    EXPECT_EQ(GrammarCardFace::solutionKey(wrongSentence, 3), "c3.fix");
    EXPECT_FALSE(GrammarCardFace::solution(rightSentence).asCorrection);
    EXPECT_EQ(GrammarCardFace::solution(rightSentence).text, "Ich habe ein Hund.");
    EXPECT_EQ(GrammarCardFace::solutionKey(rightSentence, 3), "c3.s");
    EXPECT_EQ(GrammarCardFace::solution(compare).text, "Gute Nacht!");
    EXPECT_EQ(GrammarCardFace::solutionKey(compare, 0), "c0.b");
    EXPECT_EQ(GrammarCardFace::solution(compareFirst).text, "Guten Morgen!");
    EXPECT_EQ(GrammarCardFace::solutionKey(compareFirst, 0), "c0.a");

    GrammarCard outside = choiceCard("x", {"a", "b"}, 5);
    EXPECT_FALSE(GrammarCardFace::pickedRight(outside, 0)) << "an answer outside the options makes every pick wrong";
    EXPECT_FALSE(GrammarCardFace::pickedRight(outside, 1));
}

TEST(GrammarRoundTest, ACompareCardReadsSituationThenBothSentencesAndAPickCutsIn)
{
    RoundRig rig;
    rig.recordRound("akkusativ");
    // No answer is set, so sentence a is the right one, and no clips are given, so the system
    // voice reads it all.
    GrammarCard compare;
    compare.id = "c";
    compare.type = GrammarCardKind::compare;
    compare.situation = "Morgens beim Bäcker.";
    compare.a = "Guten Morgen!";
    compare.b = "Gute Nacht!";
    auto round = rig.make(topicOf({compare}));
    round->start();
    rig.advance(250ms);
    EXPECT_EQ(rig.spoken(), QStringList({"Morgens beim Bäcker."}));
    rig.spokenThen(299ms);
    EXPECT_EQ(rig.spoken().size(), 1);
    rig.advance(1ms);
    EXPECT_EQ(rig.spoken().last(), "Guten Morgen!") << "0.3 s after the situation";
    // The pick comes while sentence a is being read. Sentence a then appears twice in the list:
    // once from the reading and once as the solution.
    round->pick(0);
    rig.spokenThen(1000ms);
    EXPECT_EQ(rig.spoken(), QStringList({"Morgens beim Bäcker.", "Guten Morgen!", "Guten Morgen!"}))
        << "b is never read; the solution follows 0.4 s after the pick";
}

TEST(GrammarRoundTest, AReplayBeforeTheSolutionLeavesNextUnarmed)
{
    RoundRig rig;
    rig.recordRound("akkusativ");
    auto round = rig.make(topicOf(chooseCards(1)));
    round->start();
    round->pick(0);
    // Half of the 0.4 s wait, so the solution is still pending when the replay takes its place.
    rig.advance(200ms);
    round->replaySentence();
    // Ends the replay and passes well beyond the time at which the solution would have come. The
    // end of a replay must not count as the end of the solution.
    rig.spokenThen(2000ms);
    EXPECT_FALSE(round->resolvedDone());
}

TEST(GrammarRoundTest, AVoiceThatNeverEndsHoldsTheRuleForAboutEightSeconds)
{
    RoundRig rig;
    GrammarTopic topic = topicOf(chooseCards(1));
    // Empty audio keys send both examples to the system voice, whose end this test never reports.
    topic.rule.examples = {{"Eins.", "", ""}, {"Zwei.", "", ""}};
    auto round = rig.make(topic);
    round->start();
    EXPECT_EQ(rig.spoken().size(), 1);
    // The sum is 8500 ms, checked one millisecond before. The next step ends at 8540 ms, which
    // leaves the second example 40 ms to start.
    rig.advance(150ms + 8000ms + 350ms - 1ms);
    EXPECT_EQ(rig.spoken().size(), 1);
    rig.advance(41ms);
    EXPECT_EQ(rig.spoken().size(), 2) << "given up after 8 s, then the 0.35 s pause";
}

TEST(GrammarRoundTest, TranslationsShowUpToB1WhenTheSettingIsOn)
{
    RoundRig rig;
    const QString dir = rig.env.redirectResources();
    ASSERT_TRUE(TempAppEnvironment::writeFileAt(
        dir + "/grammar-tr-ar.json", R"({"akkusativ": {"rule.title": "المفعول", "c0.s": "أرى الكلب", "c0.why": "لأن"}})"));
    // Made anew after the file is written and before `services` is called below, so the rounds get
    // a store that goes with the redirected resources.
    rig.content = std::make_unique<ContentStore>(LearnLanguage::de);
    VocabularyStore vocabulary(rig.env.settings(), LearnLanguage::de, VocabularyStore::Setup{QStringList{}, {}});
    vocabulary.setLanguageCode("ar");
    struct Case {
        CEFRLevel level;
        bool setting;
        bool shown;
    };
    // B1 is the last level with translations, B2 is past it even with the setting on, and A1 has
    // the level but not the setting.
    for (const Case c : {Case{CEFRLevel::b1, true, true}, Case{CEFRLevel::b2, true, false},
                         Case{CEFRLevel::a1, false, false}}) {
        rig.env.settings().setValue("grammarTranslations", c.setting);
        // Built by hand instead of with `make`, because the vocabulary with the Arabic language
        // code has to be put into the services before the round opens.
        auto round = std::make_unique<GrammarRoundModel>();
        ExerciseServices services = rig.services();
        services.vocabulary = &vocabulary;
        round->open({services, {}, {}}, topicOf(chooseCards(1), c.level));
        EXPECT_EQ(round->ruleTitleTranslation().isEmpty(), !c.shown);
        EXPECT_EQ(round->translationsRightToLeft(), c.shown);
        if (!c.shown)
            continue;
        // Recorded after the rule's title was checked and before `start`, which is when the round
        // chooses between the rule and the first card.
        rig.recordRound("akkusativ");
        round->start();
        EXPECT_EQ(round->sentenceTranslation(), "أرى الكلب");
        // Option 0 is right, so this pick is wrong on purpose: the reason is shown after a wrong
        // answer.
        round->pick(1);
        EXPECT_EQ(round->whyTranslation(), "لأن");
        EXPECT_EQ(round->solutionTranslation(), "أرى الكلب");
    }
}

TEST(GrammarRoundTest, AMarkedPartIsSetOffOnlyWhereItOccurs)
{
    EXPECT_EQ(GrammarRoundModel::highlightedHtml("Ich sehe den Hund.", "den", "#5b3fd9"),
              "Ich sehe <u><font color=\"#5b3fd9\">den</font></u> Hund.");
    // The match minds upper and lower case, so "Den" marks nothing here. The sentence is still
    // escaped, which keeps its angle brackets from being taken for markup.
    EXPECT_EQ(GrammarRoundModel::highlightedHtml("Ich sehe <den> Hund.", "Den", "#000"), "Ich sehe &lt;den&gt; Hund.");
    EXPECT_EQ(GrammarRoundModel::highlightedHtml("Ich sehe den Hund.", "", "#000"), "Ich sehe den Hund.");
}
