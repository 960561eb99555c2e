// The first speaking step of unit 1 through a real sound server: the app's own microphone
// backend records the server's microphone, which plays the learner's takes from a pipe.
#include <algorithm>

#include <QPointer>
#include <gtest/gtest.h>

#include "app/audio/Resampler.h"
#include "app/lessons/LearnCardsModel.h"
#include "app/lessons/LessonFlowModel.h"
#include "app/lessons/UnitRunnerModel.h"
#include "support/SoundServer.h"
#include "tests/journey/Journey.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class JourneyThroughSoundServer : public Journey {
protected:
    JourneyThroughSoundServer()
    {
        fileFedMicrophone = false;
        shots = QStringLiteral("sound-server");
        clock.setPace(1); // the server's microphone hears the take in real time
    }

    void SetUp() override
    {
        // Before anything touches Qt Multimedia: it connects to one server per process.
        if (!server().isRunning())
            GTEST_SKIP() << server().error().toStdString();
        Journey::SetUp();
    }

    static SoundServer &server() { return SoundServer::shared(); }

    // The take at the microphone's rate and channels, as 16-bit frames.
    void sayIntoMicrophone(const std::vector<float> &take) override
    {
        const SoundServer::Options &mic = server().options();
        const std::vector<float> resampled = resampleMono(take, 16000, mic.micRate);
        std::vector<qint16> frames;
        frames.reserve(resampled.size() * std::size_t(mic.micChannels));
        for (float sample : resampled)
            for (int c = 0; c < mic.micChannels; ++c)
                frames.push_back(qint16(std::clamp(sample, -1.0F, 1.0F) * 32767.0F));
        ASSERT_TRUE(server().feedMicrophone(std::move(frames)));
        m_feeding = true;
    }
    bool microphoneHeardAll() const override { return true; }
    void fallSilent() override {}

    void TearDown() override
    {
        if (m_feeding)
            server().waitForFeed();
        Journey::TearDown();
    }

private:
    bool m_feeding = false;
};

} // namespace

TEST_F(JourneyThroughSoundServer, TheFirstWordOfUnitOneIsHeardThroughTheSystemsMicrophone)
{
    ASSERT_NO_FATAL_FAILURE(firstStart());
    UnitRunnerModel *runner = startFirstUnit();
    ASSERT_NE(runner, nullptr);
    ASSERT_EQ(runner->showing(), UnitRunnerModel::Show::Lesson);
    QQuickItem *view = shown(QStringLiteral("lessonFlow"));
    ASSERT_NE(view, nullptr);
    auto *flow = view->property("flow").value<LessonFlowModel *>();
    ASSERT_NE(flow, nullptr);
    QPointer cards = qobject_cast<LearnCardsModel *>(flow->stepModel());
    ASSERT_TRUE(cards) << keyOf(flow->step());

    const QString word = cards->checkWord();
    EXPECT_EQ(speak(cards->mic().check(), word, Take::oneSoundReplaced), SpeakingTurn::CheckState::Done);
    ASSERT_TRUE(waitUntil([&] { return cards && cards->resultShown(); }, 5000));
    EXPECT_TRUE(cards->resultFlagged()) << word.toStdString();
    server().waitForFeed();

    EXPECT_EQ(speak(cards->mic().check(), word, Take::right), SpeakingTurn::CheckState::Done);
    ASSERT_TRUE(waitUntil([&] { return cards && cards->resultShown() && !cards->resultFlagged(); }, 5000))
        << word.toStdString();
    EXPECT_EQ(cards->resultLabel(), LearnCardsModel::rightLabel());
    snap("learn-card-right");
}
