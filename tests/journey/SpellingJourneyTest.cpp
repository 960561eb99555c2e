// A new learner past the Learn tab opens Spelling from the Speak tab, types "Mia", and opens the
// practice. Holding the record button they spell it with the German table's code words
// (espeak-ng's rendering through the file-fed microphone): "Martha Ida Anton" is heard among the
// table's words and comes out perfect; spelled with another code word for the I, that letter is
// shown with the word heard in its place.
#include <gtest/gtest.h>

#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class SpellingJourney : public Journey {
protected:
    SpellingJourney() { shots = QStringLiteral("spelling"); }
};

} // namespace

TEST_F(SpellingJourney, ALearnerSpellsAName)
{
    ASSERT_NO_FATAL_FAILURE(firstStart());
    ASSERT_NO_FATAL_FAILURE(spellAName(SpellingPageModel::Table::GermanLegacy, QStringLiteral("Mia"),
                                       {QStringLiteral("Martha"), QStringLiteral("Ida"), QStringLiteral("Anton")}, 1,
                                       QStringLiteral("Otto")));
}
