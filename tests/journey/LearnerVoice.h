#pragma once
// The learner's voice for the journey: every microphone the app opens (through Microphones) is a
// file-fed input that hears silence at the pace of the app's clock, and what the learner says
// once some microphone captures. Takes are espeak-ng's rendering of the app's own lexicon phones,
// made at test time: as spoken, or with one sound replaced. Lives as long as the test.
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "app/foundation/settings/LearnLanguage.h"

namespace quendal {
class Lexicon;
}

namespace quendal::testing {

class FakeAudioInput;

class LearnerVoice : public QObject {
public:
    // Puts the file-fed microphones in place of the system's.
    LearnerVoice();
    // Puts the system's microphone back.
    ~LearnerVoice() override;

    // Heard by the microphone that captures next, after what was said before.
    void say(const std::vector<float> &take);
    // The learner falls silent: what is left of the takes (their trailing silence, once the
    // screen has stopped listening) is not heard by the next microphone.
    void hush() { m_pending.clear(); }
    // Whether everything said has been heard.
    bool heardAll() const { return m_pending.empty(); }

    // The words of `text` ("die Frau") spoken from their lexicon phones by an espeak-ng voice of
    // `language`, with silence around them; `replaceSound` makes the last word's first sound that
    // learners of the language typically say wrong into what they say instead (English θ as s,
    // Persian x as k …), or where it has none (and in German), its first vowel into another
    // vowel. Empty, with a test failure, when a word has no phones.
    static std::vector<float> take(const Lexicon &lexicon, const QString &text, bool replaceSound = false,
                                   LearnLanguage language = LearnLanguage::de);

private:
    void tick();
    void deliverChunk();

    std::vector<std::weak_ptr<FakeAudioInput>> m_inputs;
    std::deque<float> m_pending;
    QTimer m_timer;
    std::chrono::nanoseconds m_start{};
    std::int64_t m_chunks = 0;
};

} // namespace quendal::testing
