#include "tests/journey/LearnerVoice.h"

#include <algorithm>
#include <array>

#include <QRegularExpression>
#include <gtest/gtest.h>

#include "app/foundation/time/AppTime.h"
#include "app/shell/Microphones.h"
#include "core/lexicon/Lexicon.h"
#include "support/EspeakTakes.h"
#include "support/FakeAudioInput.h"

namespace quendal::testing {
namespace {

// Chunks of 40 ms at 16 kHz, as many as the app's clock has moved on: the journey's clock runs
// faster than real time, and a tick that comes late must not leave the microphone behind it.
constexpr int kChunkFrames = 640;
constexpr std::chrono::milliseconds kChunk{40};
constexpr int kTickMs = 10;
// Silence before, between and after the words of a take.
constexpr std::size_t kLead = 4800, kGap = 1600, kTail = 16000;

bool isVowel(const std::string &phone)
{
    static const std::vector<std::string> vowels{"a", "e", "i", "o", "u", "y", "ɛ", "ɪ", "ʊ", "ɔ", "œ",
                                                 "ø", "ə", "ɐ", "ʏ", "æ", "ɑ", "ʌ", "ɒ", "ɜ"};
    return std::any_of(vowels.begin(), vowels.end(), [&](const std::string &v) { return phone.starts_with(v); });
}

// A sound learners of a language often say as another one.
struct LearnerError {
    const char *sound;
    const char *said;
};

// By how often learners make them: English speakers-to-be say θ as s, w as v, æ as e, ð as d;
// Persian ones q (which stands for ɣ too) as g, x as k, ɑ as a. German's takes keep the vowel swap
// the model was first measured with.
const std::vector<LearnerError> &errorsOf(LearnLanguage language)
{
    static const std::vector<LearnerError> none;
    static const std::vector<LearnerError> english{{"θ", "s"}, {"w", "v"}, {"æ", "e"}, {"ð", "d"}};
    static const std::vector<LearnerError> persian{{"q", "g"}, {"x", "k"}, {"ɑ", "a"}};
    switch (language) {
    case LearnLanguage::en:
        return english;
    case LearnLanguage::fa:
        return persian;
    default:
        return none;
    }
}

// The word's first sound of a typical error replaced, else its first vowel by another vowel.
void replaceOneSound(std::vector<std::string> &phones, LearnLanguage language, const QString &word)
{
    for (std::string &phone : phones) {
        for (const LearnerError &error : errorsOf(language)) {
            // The sound with its length mark, if any, is said as the other sound.
            if (phone == error.sound || phone == std::string(error.sound) + "ː") {
                phone = error.said;
                return;
            }
        }
    }
    const auto vowel = std::find_if(phones.begin(), phones.end(), isVowel);
    EXPECT_NE(vowel, phones.end()) << "no vowel in " << word.toStdString();
    if (vowel != phones.end())
        *vowel = vowel->starts_with("i") ? "a" : "i";
}

// The espeak-ng voice the learner of `language` speaks with: American English (the course's).
const std::string &voiceFor(LearnLanguage language)
{
    static const std::array<std::string, 3> voices{germanVoice(), voiceOf(QStringLiteral("en-US")),
                                                   voiceOf(QStringLiteral("fa"))};
    return voices.at(std::size_t(LearnLanguage::Value(language)));
}

} // namespace

LearnerVoice::LearnerVoice()
{
    Microphones::setMaker([this] {
        auto input = std::make_shared<FakeAudioInput>();
        m_inputs.push_back(input);
        return input;
    });
    m_start = AppTime::clock().monotonic();
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &LearnerVoice::tick);
    m_timer.start();
}

LearnerVoice::~LearnerVoice() { Microphones::setMaker({}); }

void LearnerVoice::say(const std::vector<float> &take) { m_pending.insert(m_pending.end(), take.begin(), take.end()); }

void LearnerVoice::tick()
{
    const auto due = (AppTime::clock().monotonic() - m_start) / kChunk;
    for (; m_chunks < due; ++m_chunks)
        deliverChunk();
}

void LearnerVoice::deliverChunk()
{
    bool spoken = false;
    std::erase_if(m_inputs, [](const std::weak_ptr<FakeAudioInput> &input) { return input.expired(); });
    for (const auto &weak : m_inputs) {
        const auto input = weak.lock();
        if (!input || !input->capturing())
            continue;
        std::vector<float> chunk(kChunkFrames, 0.0F);
        // One microphone hears the learner; any other open at the same time hears the room.
        if (!spoken) {
            spoken = true;
            for (float &sample : chunk) {
                if (m_pending.empty())
                    break;
                sample = m_pending.front();
                m_pending.pop_front();
            }
        }
        input->setAudio(FakeAudioInput::floatFormat(16000, 1), std::move(chunk));
        input->deliver(kChunkFrames);
    }
}

std::vector<float> LearnerVoice::take(const Lexicon &lexicon, const QString &text, bool replaceSound,
                                      LearnLanguage language)
{
    const std::string &voice = voiceFor(language);
    EXPECT_FALSE(voice.empty()) << "no espeak-ng voice for " << language.rawValue().toStdString();
    std::vector<float> samples(kLead, 0.0F);
    QString spoken = text;
    spoken.remove(QRegularExpression(QStringLiteral("[?!.,;:…–؟،؛]")));
    const QStringList words = spoken.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const auto phones = lexicon.phones(words[i].toStdString());
        EXPECT_TRUE(phones && !phones->empty()) << "no phones for " << words[i].toStdString();
        if (!phones || phones->empty())
            return {};
        std::vector<std::string> said = *phones;
        if (replaceSound && i == words.size() - 1)
            replaceOneSound(said, language, words[i]);
        const std::vector<float> word = renderPhones(said, voice, language.rawValue().toStdString());
        if (i > 0)
            samples.insert(samples.end(), kGap, 0.0F);
        samples.insert(samples.end(), word.begin(), word.end());
    }
    samples.insert(samples.end(), kTail, 0.0F);
    return samples;
}

} // namespace quendal::testing
