// A new learner past the Learn tab opens Free Speech from the Speak tab and, holding the record
// button, says a German sentence (espeak-ng's rendering through the file-fed microphone): the
// take is kept with its record, transcribed on the device with the package's model (the word
// error rate against the sentence goes to the test output), and each word chip plays that word's
// own stretch of the take.
#include <gtest/gtest.h>

#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class FreeSpeechJourney : public Journey {
protected:
    FreeSpeechJourney() { shots = QStringLiteral("free-speech"); }
};

} // namespace

TEST_F(FreeSpeechJourney, ALearnerSaysASentenceAndHearsEachWordAsTheySaidIt)
{
    ASSERT_NO_FATAL_FAILURE(firstStart());
    ASSERT_NO_FATAL_FAILURE(speakFreely(QStringLiteral("Der Hund spielt im Garten")));
}
