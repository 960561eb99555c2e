/*
 * Drives a ReferenceSpeaker over a fake voice backend and checks what reaches the synthesizer and
 * when the speaking state changes. Starting and stopping act at once, but the synthesizer's own
 * reports are queued and take effect only when deliverReports runs the event loop. The tests use
 * that gap to place late reports after a new utterance, a stop or the speaker's end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include "support/FakeVoiceBackend.h"
#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/foundation/settings/AppSettings.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;

namespace {

// Member order matters: the catalog needs the settings and the backend, and the speaker needs the
// catalog. Destruction runs the other way, so the speaker goes first.
struct SpeakerFixture : ::testing::Test {
    TempAppEnvironment env;
    std::shared_ptr<FakeVoiceBackend> backend = std::make_shared<FakeVoiceBackend>();
    std::shared_ptr<VoiceCatalog> catalog = std::make_shared<VoiceCatalog>(env.settings(), backend);
    ReferenceSpeaker speaker{catalog};

    SpeakerFixture()
    {
        backend->setVoices({{"anna", "de-DE", "Anna", VoiceQuality::standard},
                            {"lukas", "de-AT", "Lukas", VoiceQuality::standard}});
    }
    // Call it only after the speaker has spoken and while it lives: before that nothing is made,
    // and afterwards made(0) is null.
    FakeSpeechSynthesizer &synth() { return *backend->made(0); }
    // Runs the queued reports of the synthesizer.
    static void deliverReports() { QCoreApplication::processEvents(); }
};

} // namespace

TEST_F(SpeakerFixture, SpeaksWithTheSelectedVoiceRateAndTranscription)
{
    QSignalSpy speakingChanged(&speaker, &ReferenceSpeaker::isSpeakingChanged);
    // Chooses the voice that is not first in the list, so falling back to the default would be
    // noticed.
    env.settings().setValue(VoiceCatalog::kVoiceSetting, "lukas");
    speaker.speak("Haus", QStringLiteral("/ˈhaʊs/"), 0.5F);

    EXPECT_TRUE(speaker.isSpeaking());
    EXPECT_EQ(speakingChanged.count(), 1);
    ASSERT_EQ(backend->madeCount(), 1U);
    ASSERT_EQ(synth().spoken().size(), 1U);
    const Utterance &u = synth().spoken()[0];
    EXPECT_EQ(u.text, "Haus");
    EXPECT_EQ(u.ipa, QStringLiteral("ˈhaʊs"));
    EXPECT_EQ(u.voice->identifier, "lukas");
    // The requested 0.5 is mapped to an utterance rate, not passed through.
    EXPECT_EQ(u.rate, 0.33F);

    // This only queues the report; isSpeaking turns false when the event loop delivers it.
    synth().finishSpeaking();
    deliverReports();
    EXPECT_FALSE(speaker.isSpeaking());
    EXPECT_EQ(speakingChanged.count(), 2);
}

TEST_F(SpeakerFixture, TheLateCancellationOfAReplacedUtteranceLeavesTheNewOneSpeaking)
{
    speaker.speak("eins");
    speaker.speak("zwei", std::nullopt, 1.25F);
    EXPECT_EQ(backend->madeCount(), 1U) << "one synthesizer for the speaker's lifetime";
    // The second speak stopped the first on the same synthesizer.
    EXPECT_EQ(synth().stops, 1);
    EXPECT_EQ(synth().spoken()[1].rate, Utterance::kDefaultRate);

    deliverReports(); // the cancellation of "eins" arrives now
    // Would fail if the speaker took any cancellation as its own end, without checking which
    // utterance it belongs to.
    EXPECT_TRUE(speaker.isSpeaking());

    synth().finishSpeaking();
    deliverReports();
    EXPECT_FALSE(speaker.isSpeaking());
}

TEST_F(SpeakerFixture, StopEndsSpeakingAtOnceAndNotifiesOnlyOnChange)
{
    QSignalSpy speakingChanged(&speaker, &ReferenceSpeaker::isSpeakingChanged);
    speaker.stop();
    EXPECT_EQ(speakingChanged.count(), 0);
    EXPECT_EQ(backend->madeCount(), 0U) << "nothing is made before the first speak";

    speaker.speak("Haus");
    speaker.stop();
    EXPECT_FALSE(speaker.isSpeaking());
    // One change for the start and one for the stop; the cancellation delivered below must not add
    // a third.
    EXPECT_EQ(speakingChanged.count(), 2);
    EXPECT_EQ(synth().stops, 1);
    deliverReports();
    EXPECT_FALSE(speaker.isSpeaking());
    EXPECT_EQ(speakingChanged.count(), 2);
}

TEST_F(SpeakerFixture, ManagesSessionNotifiesOnlyOnChange)
{
    QSignalSpy changed(&speaker, &ReferenceSpeaker::managesSessionChanged);
    EXPECT_TRUE(speaker.managesSession());
    speaker.setManagesSession(true);
    EXPECT_EQ(changed.count(), 0);
    speaker.setManagesSession(false);
    // The repeated call sets the same value and must stay silent.
    speaker.setManagesSession(false);
    EXPECT_FALSE(speaker.managesSession());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SpeakerFixture, ReportsAfterTheSpeakerIsGoneReachNobody)
{
    // The fixture's own speaker never speaks here, so made(0) is this speaker's synthesizer.
    auto own = std::make_unique<ReferenceSpeaker>(catalog);
    own->speak("Haus");
    ASSERT_NE(backend->made(0), nullptr);
    own.reset();
    EXPECT_EQ(backend->made(0), nullptr) << "the synthesizer goes with its speaker";
    // A report still queued for the destroyed speaker would run here.
    deliverReports();
}
