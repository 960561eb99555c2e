/*
 * Checks how an utterance becomes a request to the speech engine: phoneme input when the
 * transcription converts for the voice's language, the plain text otherwise. A table of utterances
 * is run through the conversion, with no engine involved.
 */
#include <gtest/gtest.h>

#include "app/audio/voice/EspeakRequest.h"

using namespace quendal;

TEST(EspeakRequest, TheTranscriptionIsSaidWhenItConvertsElseTheText)
{
    const SystemVoice german{"gmw/de", "de", "German", VoiceQuality::standard};
    const SystemVoice english{"gmw/en-US", "en-US", "English (America)", VoiceQuality::standard};
    struct Case {
        std::optional<SystemVoice> voice;
        std::optional<QString> ipa;
        float rate;
        std::string input;
        bool phonemes;
        std::optional<std::string> voiceId;
        int wpm;
    };
    // The speed is 350 words a minute times the rate, rounded: 0.42 gives 147 and 0.33 gives
    // 115.5, so 116. One sign without a counterpart rejects the whole transcription, as ʘ does in
    // German and ø in the English table. Slashes around a transcription are dropped.
    const Case cases[] = {
        {german, QStringLiteral("/mˈaʊs/"), 0.5F, "[[m'aUs]]", true, "gmw/de", 175},
        {german, QStringLiteral("hˈaʊʘ"), 0.42F, "Haus", false, "gmw/de", 147},
        {german, std::nullopt, 0.33F, "Haus", false, "gmw/de", 116},
        {german, QStringLiteral("[ ]"), 0.5F, "Haus", false, "gmw/de", 175}, // trims to nothing
        {english, QStringLiteral("θˈɪŋk"), 0.5F, "[[T'INk]]", true, "gmw/en-US", 175},
        // No voice: the engine's default voice is English, and so is the table.
        {std::nullopt, QStringLiteral("ðə"), 0.5F, "[[D@]]", true, std::nullopt, 175},
        {std::nullopt, QStringLiteral("ʃøn"), 0.5F, "Haus", false, std::nullopt, 175},
    };
    for (const Case &c : cases) {
        // The text is the same throughout, so "Haus" as input shows that the transcription was not
        // used.
        Utterance u = Utterance::make("Haus", c.ipa);
        u.voice = c.voice;
        u.rate = c.rate;
        const EspeakLibrary::Request r = espeakRequest(u);
        EXPECT_EQ(r.input, c.input) << c.ipa.value_or("<none>").toStdString();
        EXPECT_EQ(r.phonemeInput, c.phonemes) << r.input;
        EXPECT_EQ(r.voice, c.voiceId) << r.input;
        EXPECT_EQ(r.wordsPerMinute, c.wpm) << r.input;
    }
}
