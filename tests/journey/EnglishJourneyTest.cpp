// A new learner of English, Persian their own language: English picked in the welcome, the level
// test once the package has brought its cards, unit 1 through every block with every speaking
// step said by an American espeak-ng voice (once with a typical learner's error: θ said as s, w
// as v, æ as e or ð as d), Free Speech, a sound topic of English, a name spelled with the NATO
// alphabet, the first gate of a road, a quick-pick game, and German chosen in between: each
// language keeps its own progress.
#include <gtest/gtest.h>

#include "app/lessons/UnitRunnerModel.h"
#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class EnglishJourney : public Journey {
protected:
    EnglishJourney() { shots = QStringLiteral("english"); }
};

} // namespace

TEST_F(EnglishJourney, ALearnerOfEnglishSpeaksThroughUnitOneSpellsDrivesPlaysAndKeepsGermanApart)
{
    ASSERT_NO_FATAL_FAILURE(firstStart(CEFRLevel::a1, LearnLanguage::en, QStringLiteral("fa")));

    UnitRunnerModel *runner = startFirstUnit();
    ASSERT_NE(runner, nullptr);
    ASSERT_NO_FATAL_FAILURE(walkUnit(*runner));
    ASSERT_NE(shown(QStringLiteral("way.learned")), nullptr);
    snap("learn-tab-after-unit");

    ASSERT_NO_FATAL_FAILURE(speakFreely(QStringLiteral("I have a dog and a cat")));
    ASSERT_NO_FATAL_FAILURE(visitASoundTopic());
    ASSERT_NO_FATAL_FAILURE(spellAName(SpellingPageModel::Table::Nato, QStringLiteral("Mia"),
                                       {QStringLiteral("Mike"), QStringLiteral("India"), QStringLiteral("Alfa")}, 1,
                                       QStringLiteral("Oscar")));

    ASSERT_NO_FATAL_FAILURE(driveTheFirstGateFromTheLearnTab(QStringLiteral("level-A1")));

    const GamePlayed played = playAGame(QStringLiteral("blitz"));
    EXPECT_GT(played.rounds, 0);
    EXPECT_EQ(played.correct, played.rounds - 1);

    // The dictionary's meaning for a Persian speaker, with its zero-width non-joiner before the ezafe.
    ASSERT_NO_FATAL_FAILURE(
        learnGermanAndComeBack(QStringLiteral("Lastenrad"), QStringLiteral("دوچرخه\u200cی باری")));
}
