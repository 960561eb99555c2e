// The lesson screens as the application wires them: the services taken from the container's
// Learn environment, not filled in by a test. A word without a recording is spoken by the system voice.
#include <type_traits>

#include <QTest>
#include <gtest/gtest.h>

#include "ContainerTestSupport.h"
#include "app/shell/Microphones.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/errors/ErrorCenter.h"
#include "app/lessons/LearnEnvironment.h"
#include "app/lessons/LessonFlowServices.h"
#include "app/lessons/RecallStepModel.h"
#include "app/shell/AppServices.h"
#include "app/shell/QuendalApp.h"
#include "app/shell/SystemVoices.h"
#include "support/FakeAudioInput.h"
#include "support/FakeVoiceBackend.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class LessonWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        SystemVoices::setCatalog(std::make_shared<VoiceCatalog>(env.settings(), voices));
        Microphones::setMaker([] { return std::make_shared<FakeAudioInput>(); });
    }
    void TearDown() override
    {
        Microphones::setMaker({});
        SystemVoices::setCatalog(nullptr);
    }

    std::vector<QString> spokenTexts() const
    {
        std::vector<QString> texts;
        for (std::size_t i = 0; i < voices->madeCount(); ++i)
            if (const FakeSpeechSynthesizer *synthesizer = voices->made(i))
                for (const Utterance &utterance : synthesizer->spoken())
                    texts.push_back(utterance.text);
        return texts;
    }

    std::shared_ptr<FakeVoiceBackend> voices = std::make_shared<FakeVoiceBackend>();
    TempAppEnvironment env;
    ContainerMakers container{env};
    ErrorCenter errors;
};

} // namespace

TEST_F(LessonWiring, TheAnswerOfARecalledNounWithoutARecordingIsSpokenByTheSystemVoice)
{
    QuendalApp app(container.makers, errors);
    ASSERT_NE(app.services(), nullptr);
    VocabularyStore &vocabulary = *app.services()->vocabulary();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vocabulary.hasVocabulary(); }, 10000));

    // The package is not installed here: no recording of any word.
    LessonFlowServices services = LessonFlowServices::from(app.services()->learn());
    ASSERT_EQ(services.steps().vocabulary.get(), &vocabulary);
    RecallStepModel recall(services.steps(), {QStringLiteral("Frau")}, [] {});
    recall.appear();
    ASSERT_EQ(recall.spelling(), "Frau");
    recall.showAnswer();

    EXPECT_TRUE(recall.judged());
    EXPECT_EQ(spokenTexts(), std::vector<QString>{QStringLiteral("die Frau")});
    recall.disappear();
}

// A step cannot be made without its vocabulary or its voices: leaving either out does not compile.
template <class S> concept MadeWithMicOnly = requires(LessonMic::Services mic, LessonModels models) {
    S{.mic = mic, .models = models};
};
template <class S>
concept MadeWithVocabulary = requires(LessonMic::Services mic, VocabularyStore &vocabulary, LessonModels models) {
    S{.mic = mic, .vocabulary = vocabulary, .models = models};
};
static_assert(MadeWithVocabulary<LessonStepServices>);
static_assert(!MadeWithMicOnly<LessonStepServices>);
static_assert(!std::is_default_constructible_v<WordVoice::Services>);
static_assert(!std::is_default_constructible_v<LessonMic::Services>);
// Nor a microphone session without the learner's speech settings.
template <class S>
concept MicWithoutSettings = requires(SpeakCheck::Services check, WordVoice::Services voice) {
    S{.check = check, .voice = voice};
};
template <class S>
concept MicWithSettings = requires(SpeakCheck::Services check, WordVoice::Services voice, SpeechSettings &speech) {
    S{.check = check, .voice = voice, .speech = speech};
};
static_assert(MicWithSettings<LessonMic::Services>);
static_assert(!MicWithoutSettings<LessonMic::Services>);
