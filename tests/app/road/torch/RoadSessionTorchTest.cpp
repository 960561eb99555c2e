// A road gate end to end on the real libtorch runtime: a word spoken by espeak-ng reaches the
// session through the microphone, is found by the hands-free detector, assessed by the built-in
// German model and softened by the word's rendered reference; said right it opens the gate, said
// with one vowel replaced it is blocked.
#include <gtest/gtest.h>

#include <QTest>

#include "tests/app/road/RoadSessionRig.h"
#include "tests/app/speech/torch/BuiltInModel.h"
#include "tests/journey/LearnerVoice.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// The phase the gate ends in once the take of `word` (with a vowel replaced or not) is judged.
RoadPhase gateAfter(const QString &word, bool replaceVowel)
{
    QTemporaryDir dir;
    const BuiltInModel builtIn = loadBuiltInModel(dir);
    RoadSessionRig rig(roadLevel({word.toStdString()}), true, false);
    rig.speech.loadedModel = builtIn.model;
    rig.speech.loadedClassMap = builtIn.classMap;
    rig.speech.loadedLexicon = builtIn.lexicon;
    rig.session->begin();
    settle();
    // The word has no recording: its reference is the system voice, here espeak-ng's rendering.
    EXPECT_EQ(rig.renders.calls.size(), 1u);
    if (rig.renders.calls.empty())
        return RoadPhase::idle;
    rig.renders.answer(0, renderPhones(*builtIn.lexicon->phones(word.toStdString()), germanVoice()));
    rig.advance(RoadGame::driveDuration);
    rig.finishWork();
    rig.library.setIsPlaying(false);
    rig.advance(0.015);
    rig.finishWork();
    EXPECT_EQ(rig.phase(), RoadPhase::listening);

    rig.say(LearnerVoice::take(*builtIn.lexicon, word, replaceVowel));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            rig.finishWork();
            return rig.phase() == RoadPhase::passed || rig.phase() == RoadPhase::blocked ||
                   rig.phase() == RoadPhase::note;
        },
        120000));
    return rig.phase();
}

} // namespace

TEST(RoadSessionTorchTest, AnEspeakWordOpensTheGateAndTheSameWordWithAnotherVowelIsBlocked)
{
    if (const auto missing = builtInModelMissing())
        GTEST_SKIP() << *missing;
    if (const auto missing = espeakMissing())
        GTEST_SKIP() << *missing;
    EXPECT_EQ(gateAfter(QStringLiteral("Tisch"), false), RoadPhase::passed);
    EXPECT_EQ(gateAfter(QStringLiteral("Tisch"), true), RoadPhase::blocked);
}
