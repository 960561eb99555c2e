/*
 * Builds utterances with process-wide ids and trimmed IPA, and turns playback rates into utterance
 * rates and those into words per minute.
 */
#include "app/audio/voice/Utterance.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace quendal {
namespace {

bool isTrimmed(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char(' ');
}

QString trimmedIpa(const QString &ipa)
{
    qsizetype begin = 0;
    qsizetype end = ipa.size();
    while (begin < end && isTrimmed(ipa.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(ipa.at(end - 1)))
        --end;
    return ipa.mid(begin, end - begin);
}

quint64 nextId()
{
    static std::atomic<quint64> counter{0};
    return ++counter;
}

} // namespace

Utterance Utterance::make(const QString &text, const std::optional<QString> &ipa)
{
    Utterance u;
    u.id = nextId();
    u.text = text;
    // IPA made only of trimmed characters, such as "[ ]", still sets u.ipa, to an empty string.
    if (ipa && !ipa->isEmpty())
        u.ipa = trimmedIpa(*ipa);
    return u;
}

float utteranceRate(float requestedRate)
{
    // Both bounds are exclusive, so 0.6 gives 0.42; NaN fails both comparisons and gets the
    // default rate.
    if (requestedRate < 0.6F)
        return 0.33F;
    if (requestedRate < 0.9F)
        return 0.42F;
    return Utterance::kDefaultRate;
}

int wordsPerMinute(float utteranceRate)
{
    constexpr double kNormal = 175.0;
    constexpr double kSlowest = 80.0;
    constexpr double kFastest = 450.0;
    if (!std::isfinite(utteranceRate))
        return static_cast<int>(kNormal);
    // Half the default rate gives 87.5, rounded to 88; clamping before rounding keeps huge rates
    // within what lround can return.
    const double wpm = kNormal * static_cast<double>(utteranceRate) / static_cast<double>(Utterance::kDefaultRate);
    return static_cast<int>(std::lround(std::clamp(wpm, kSlowest, kFastest)));
}

} // namespace quendal
