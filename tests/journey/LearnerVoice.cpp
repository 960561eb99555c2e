#include "tests/journey/LearnerVoice.h"

#include <algorithm>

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
    static const std::vector<std::string> vowels{"a", "e", "i", "o", "u", "y", "ɛ", "ɪ", "ʊ", "ɔ", "œ", "ø", "ə", "ɐ", "ʏ"};
    return std::any_of(vowels.begin(), vowels.end(), [&](const std::string &v) { return phone.starts_with(v); });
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

std::vector<float> LearnerVoice::take(const Lexicon &lexicon, const QString &text, bool replaceSound)
{
    static const std::string voice = germanVoice();
    EXPECT_FALSE(voice.empty()) << "no German espeak-ng voice";
    std::vector<float> samples(kLead, 0.0F);
    QString spoken = text;
    spoken.remove(QRegularExpression(QStringLiteral("[?!.,;:…–]")));
    const QStringList words = spoken.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const auto phones = lexicon.phones(words[i].toStdString());
        EXPECT_TRUE(phones && !phones->empty()) << "no phones for " << words[i].toStdString();
        if (!phones || phones->empty())
            return {};
        std::vector<std::string> said = *phones;
        if (replaceSound && i == words.size() - 1) {
            const auto vowel = std::find_if(said.begin(), said.end(), isVowel);
            EXPECT_NE(vowel, said.end()) << "no vowel in " << words[i].toStdString();
            if (vowel != said.end())
                *vowel = vowel->starts_with("i") ? "a" : "i";
        }
        const std::vector<float> word = renderPhones(said, voice);
        if (i > 0)
            samples.insert(samples.end(), kGap, 0.0F);
        samples.insert(samples.end(), word.begin(), word.end());
    }
    samples.insert(samples.end(), kTail, 0.0F);
    return samples;
}

} // namespace quendal::testing
