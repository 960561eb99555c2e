// The letter-by-letter speech in virtual time: each letter waits for the voice to finish, then
// the pause; a voice that never finishes holds a letter no longer than the limit; stop() always
// leaves the row silent and idle, whatever it was waiting for.
#include <gtest/gtest.h>

#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/time/VirtualTime.h"
#include "app/freespeech/SpellingSequencer.h"
#include "tests/support/FakeAudioInput.h"
#include "tests/support/FakeVoiceBackend.h"
#include "tests/support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;
using namespace std::chrono_literals;

namespace {

struct SequencerRig {
    // The voice ends the utterance it speaks (its report is queued, as the real one's).
    void voiceFinishes()
    {
        voice->finishAll();
        settle();
    }
    std::optional<int> current() const { return sequencer.current(); }

    TempAppEnvironment env;
    VirtualTime time;
    std::shared_ptr<FakeVoiceBackend> voice = std::make_shared<FakeVoiceBackend>();
    ReferenceSpeaker speaker{std::make_shared<VoiceCatalog>(env.settings(), voice)};
    SpellingSequencer sequencer{&speaker, time};
};

const std::vector<SpellingSequencer::Item> kMia{{"M", "Martha"}, {"I", "Ida"}, {"A", "Anton"}};

} // namespace

TEST(SpellingSequencer, SaysEachLetterAfterTheVoiceHasFinishedTheLastAndThePause)
{
    SequencerRig rig;
    rig.sequencer.play(kMia, {0, 2, 5}, SpellingTarget::word);
    EXPECT_EQ(rig.sequencer.playing(), SpellingTarget::word);
    EXPECT_EQ(rig.current(), 0);
    EXPECT_TRUE(rig.sequencer.isHighlighted(SpellingTarget::word, 0));
    EXPECT_FALSE(rig.sequencer.isHighlighted(SpellingTarget::alphabet, 0));
    EXPECT_EQ(rig.voice->spokenTexts(), QStringList{"M wie Martha"});

    // The voice speaks on for about a second (to a test of the voice): the next letter waits for it.
    rig.time.advance(SpellingSequencer::kSettle + 21 * SpellingSequencer::kPoll);
    EXPECT_EQ(rig.current(), 0);
    rig.voiceFinishes();
    rig.time.advance(SpellingSequencer::kPoll);
    rig.time.advance(SpellingSequencer::kPause - 1ms);
    EXPECT_EQ(rig.current(), 0) << "the pause between two letters was cut short";
    rig.time.advance(1ms);
    EXPECT_EQ(rig.current(), 2) << "positions are the chips', skipping those without a code word";
    EXPECT_EQ(rig.voice->spokenTexts(), (QStringList{"M wie Martha", "I wie Ida"}));

    rig.voiceFinishes();
    rig.time.advance(SpellingSequencer::kSettle + SpellingSequencer::kPause);
    EXPECT_EQ(rig.current(), 5);
    rig.voiceFinishes();
    rig.time.advance(SpellingSequencer::kSettle + SpellingSequencer::kPause);
    EXPECT_FALSE(rig.sequencer.playing()) << "the row ends by itself after its last letter";
    EXPECT_FALSE(rig.current());
    EXPECT_EQ(rig.voice->spokenTexts(), (QStringList{"M wie Martha", "I wie Ida", "A wie Anton"}));
    EXPECT_EQ(rig.time.pendingJobs(), 0);
}

// The voice never reports the end of a letter: after the limit the letter is cut off and the
// row goes on, and it still ends.
TEST(SpellingSequencer, AVoiceThatNeverFinishesHoldsEachLetterOnlyUntilTheLimit)
{
    SequencerRig rig;
    rig.sequencer.play(kMia, {0, 1, 2}, SpellingTarget::alphabet);
    rig.time.advance(SpellingSequencer::kVoiceLimit - 1ms);
    EXPECT_EQ(rig.current(), 0);
    EXPECT_TRUE(rig.speaker.isSpeaking());
    rig.time.advance(1ms + SpellingSequencer::kPause);
    EXPECT_EQ(rig.current(), 1) << "the row waited past the limit";
    rig.time.advance(2 * (SpellingSequencer::kVoiceLimit + SpellingSequencer::kPause));
    EXPECT_FALSE(rig.sequencer.playing());
    EXPECT_EQ(rig.voice->spokenTexts().size(), 3);
    EXPECT_EQ(rig.time.pendingJobs(), 0);
}

// Stop at any wait of the row: silent at once, idle, and nothing said later.
TEST(SpellingSequencer, StopAlwaysLeavesTheRowSilentAndIdle)
{
    for (const auto at : {0ms, 100ms, 600ms, SpellingSequencer::kVoiceLimit + 100ms}) {
        SCOPED_TRACE(at.count());
        SequencerRig rig;
        rig.sequencer.play(kMia, {0, 1, 2}, SpellingTarget::alphabet);
        rig.time.advance(at);
        rig.sequencer.stop();
        EXPECT_FALSE(rig.sequencer.playing());
        EXPECT_FALSE(rig.current());
        EXPECT_FALSE(rig.speaker.isSpeaking());
        const qsizetype said = rig.voice->spokenTexts().size();
        rig.time.advance(60s);
        EXPECT_EQ(rig.voice->spokenTexts().size(), said) << "a stopped row spoke on";
        EXPECT_EQ(rig.time.pendingJobs(), 0);
    }
}

TEST(SpellingSequencer, ANewRowOrOneLetterStopsTheOldRow)
{
    SequencerRig rig;
    rig.sequencer.play(kMia, {0, 1, 2}, SpellingTarget::alphabet);
    rig.sequencer.play({{"B", "Berta"}}, {4}, SpellingTarget::word);
    EXPECT_EQ(rig.sequencer.playing(), SpellingTarget::word);
    EXPECT_EQ(rig.current(), 4);
    rig.sequencer.speakOne({"C", "Cäsar"});
    EXPECT_FALSE(rig.sequencer.playing()) << "one letter highlights nothing";
    EXPECT_TRUE(rig.speaker.isSpeaking());
    rig.time.advance(60s);
    EXPECT_EQ(rig.voice->spokenTexts(), (QStringList{"M wie Martha", "B wie Berta", "C wie Cäsar"}));

    // Nothing to say: the row stays silent, and a letter without a code word is not said.
    rig.sequencer.play({}, {}, SpellingTarget::word);
    rig.sequencer.speakOne({"1", ""});
    EXPECT_FALSE(rig.sequencer.playing());
    EXPECT_EQ(rig.voice->spokenTexts().size(), 3);
}
