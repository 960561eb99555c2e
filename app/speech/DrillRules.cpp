/*
 * Works out the syllable drill's decisions from lists of judged phones. The functions share no
 * state; they agree on phone positions, so the lists of a take and its reference must line up
 * index by index, and a phone counts against the learner only when its verdict is flagged.
 */
#include "app/speech/DrillRules.h"

#include <algorithm>

#include <QStringList>

#include "app/audio/AudioRecorder.h"
#include "app/foundation/log/Log.h"

namespace quendal::DrillRules {

namespace {

constexpr double kRate = AudioRecorder::kSampleRate;

bool flagged(const PronunciationAssessor::PhoneResult &phone)
{
    return phone.verdict == PhonemeScoring::Verdict::flagged;
}

} // namespace

std::size_t focusIndex(const PhoneResults &phones, IndexRange range)
{
    // A range reaching past the list is cut to it. If nothing is flagged the result is range.lower
    // unchecked, which for an empty list is no valid index.
    const std::size_t upper = std::min(range.upper, phones.size());
    for (std::size_t i = range.lower; i < upper; ++i)
        if (flagged(phones[i]))
            return i;
    return range.lower;
}

std::optional<SampleSpan> syllableCut(const PhoneResults &spans, IndexRange range, std::size_t count)
{
    if (range.lower >= range.upper || range.upper > spans.size())
        return std::nullopt;
    // Sounds from 0.50 s to 0.70 s give a cut from about 0.42 s to 0.82 s, near samples 6720 and
    // 13120. Both ends are held inside the reference: a sound at 0.03 s starts the cut at 0, not
    // at -0.05 s.
    const double start = std::max(spans[range.lower].start - kLeadIn, 0.0);
    const double end = std::min(spans[range.upper - 1].end + kLeadOut, double(count) / kRate);
    const auto first = static_cast<std::size_t>(std::max(start * kRate, 0.0));
    auto last = std::min(static_cast<std::size_t>(std::max(end * kRate, 0.0)), count);
    // Only the end moves to lengthen the cut, and never past the last sample.
    if (last < first + kShortestCut)
        last = std::min(first + kShortestCut, count);
    // Reached when the reference ends before the cut would start, for example with a count of 0.
    if (first >= last)
        return std::nullopt;
    return SampleSpan{first, last};
}

PhoneResults adjustedByReference(const PhoneResults &learner, const PhoneResults &reference)
{
    PhoneResults out;
    const std::size_t n = std::min(learner.size(), reference.size());
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(learner[i].adjusted(reference[i]));
    return out;
}

bool passes(const PhoneResults &take, std::size_t position)
{
    if (take.empty())
        return false;
    if (position < take.size())
        return !flagged(take[position]);
    return std::none_of(take.begin(), take.end(), flagged);
}

QString logLine(const QString &word, const QString &syllable, bool passed, const PhoneResults &take)
{
    QStringList phones;
    for (const auto &phone : take)
        phones << QString::fromStdString(phone.phoneClass) + QLatin1Char(':')
                      + QString::fromUtf8(rawValue(phone.verdict).data(), qsizetype(rawValue(phone.verdict).size()));
    return QStringLiteral("drill '") + word + QStringLiteral("' ") + Log::quote(syllable) + QStringLiteral(" -> ")
        + (passed ? QStringLiteral("ok") : QStringLiteral("again")) + QStringLiteral(" [") + phones.join(QLatin1Char(' '))
        + QLatin1Char(']');
}

} // namespace quendal::DrillRules
