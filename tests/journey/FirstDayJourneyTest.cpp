// A new learner in the assembled application: the first start, unit 1 through every block (its
// lessons with every speaking step answered into the microphone, once with one sound off, then
// right; the grammar round; the dialog said line by line; the review block), and the next day's
// review.
#include <gtest/gtest.h>

#include "app/learn/WayViewModel.h"
#include "app/lessons/UnitRunnerModel.h"
#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

TEST_F(Journey, ANewLearnerGoesFromTheWelcomeThroughUnitOneToTheNextDaysReview)
{
    ASSERT_NO_FATAL_FAILURE(firstStart());

    UnitRunnerModel *runner = startFirstUnit();
    ASSERT_NE(runner, nullptr);
    ASSERT_NO_FATAL_FAILURE(walkUnit(*runner));

    // Back on the Learn tab, the unit's words are learned.
    ASSERT_NE(shown(QStringLiteral("way.today")), nullptr);
    QQuickItem *learned = shown(QStringLiteral("way.learned"));
    ASSERT_NE(learned, nullptr);
    snap("learn-tab-after-unit");

    // The next day the unit's words are due.
    ASSERT_NO_FATAL_FAILURE(comeBackTomorrow());
    ASSERT_NO_FATAL_FAILURE(reviewDueWords());
}
