// A new learner past the Learn tab plays a quiz game: Play, "Five games", "der die das", every
// noun's article tapped (the first one wrongly), the result, and the best back in the list.
#include <gtest/gtest.h>

#include "app/foundation/stores/LearningStore.h"
#include "app/shell/AppServices.h"
#include "app/shell/QuendalApp.h"
#include "core/text/UnicodeText.h"
#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class GamesJourney : public Journey {
protected:
    GamesJourney() { shots = QStringLiteral("games"); }
};

} // namespace

TEST_F(GamesJourney, ANewLearnerPlaysDerDieDasThroughAndSeesTheBest)
{
    ASSERT_NO_FATAL_FAILURE(firstStart());
    const GamePlayed played = playAGame(QStringLiteral("article"));
    EXPECT_EQ(played.rounds, 15);
    EXPECT_EQ(played.correct, played.rounds - 1);
    ASSERT_TRUE(played.missed.has_value()) << "the first noun names no word for review";
    const auto &learning = QuendalApp::instance()->services()->learning();
    EXPECT_TRUE(learning->wordState(text::toLower(*played.missed))) << *played.missed << " went into review";
}
