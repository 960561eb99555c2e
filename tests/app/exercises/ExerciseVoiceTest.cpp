// The exercise voice's speed: a voice given its own rate keeps it whatever the learner's setting
// says; one without reads the setting again for every sentence.
#include <chrono>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/exercises/ExerciseVoice.h"
#include "app/speech/SpeechSettings.h"
#include "tests/app/exercises/ExerciseRig.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

// A voice is not made without the learner's settings, also when it is given a rate.
template <class S> concept VoiceWithoutSettings = requires(std::shared_ptr<VoiceCatalog> voices) {
    S{.voices = voices, .rate = 1.0F};
};
template <class S> concept VoiceWithSettings = requires(std::shared_ptr<VoiceCatalog> voices, SpeechSettings &speech) {
    S{.voices = voices, .rate = 1.0F, .speech = speech};
};
static_assert(VoiceWithSettings<ExerciseVoice::Services>);
static_assert(!VoiceWithoutSettings<ExerciseVoice::Services>);

TEST(ExerciseVoiceRate, AGivenRateWinsOverTheSettingWhichIsOtherwiseReadForEverySentence)
{
    ExerciseRig rig;
    rig.speech.setPlaybackRate(0.5);
    ExerciseVoice::Services own = rig.services().voice;
    own.rate = 1.0F;
    ExerciseVoice fixed(own, CEFRLevel::a1, 2000ms);
    ExerciseVoice learners(rig.services().voice, CEFRLevel::a1, 2000ms);
    // As a screen leaves a sentence: the voice stopped and the step's task cancelled.
    const auto say = [](ExerciseVoice &voice) {
        const std::shared_ptr<LessonTask> task = LessonTask::make();
        voice.play(task, std::optional<QString>(QStringLiteral("s0")), QStringLiteral("Hallo."), [] {});
        voice.stop();
        task->cancel();
    };

    say(fixed);
    say(learners);
    rig.speech.setPlaybackRate(0.75);
    say(fixed);
    say(learners);
    EXPECT_EQ(rig.clips.rates, (std::vector<float>{1.0F, 0.5F, 1.0F, 0.75F}));
}
