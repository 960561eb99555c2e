/*
 * Stateless calculations that turn text, levels and trigger ranges into the values a capture works
 * with.
 */
#include "app/speech/turn/SpeakCapture.h"

#include <algorithm>

namespace quendal::SpeakCapture {

SpeechTrigger standardTrigger() { return SpeechTrigger(SpeechTrigger::Settings{}); }

SpeechTrigger triggerFor(const QString &text)
{
    SpeechTrigger::Settings settings;
    const auto words = double(text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    // Ten words allow 7 s; one word's 1.6 s loses to the longer standard cut.
    settings.maxSpeech = std::max(settings.maxSpeech, 1.0 + kSecondsPerWord * words);
    return SpeechTrigger(settings);
}

double meterLevel(double levelDBFS) { return std::clamp((levelDBFS + 50.0) / 40.0, 0.0, 1.0); }

SpeechTrigger::Range segment(const SpeechTrigger::Range &range, double armedAt)
{
    // Armed at 2.0 s, a range of −0.4 to 1.2 becomes 1.85 to 3.2.
    return {std::max(0.0, armedAt + std::max(range.lower, -0.15)), armedAt + std::max(range.upper, range.lower + 0.05)};
}

} // namespace quendal::SpeakCapture
