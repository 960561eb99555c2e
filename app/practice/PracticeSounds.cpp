/*
 * Turns the word results of one take into what the practice screen shows and what a saved
 * recording holds. A sound's index counts through the whole take, not within its word, and
 * markers(), drillRange() and tappedSound() work on the numbering that soundList() sets. Band
 * positions go through bandFrame(), so markers and taps round alike. The functions keep no state
 * and return new values.
 */
#include "app/practice/PracticeSounds.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

namespace quendal::PracticeSounds {

using PhonemeScoring::Verdict;

namespace {
// A millionth of a frame: far below any real time difference, far above the division's error.
constexpr double kFrameTolerance = 1e-6;
} // namespace

int bandFrame(double seconds, int offset)
{
    // The frame is rounded down before the offset comes off: 0.58 s gives 29, and with offset 10
    // it is 19. A time before the offset gives a negative frame.
    return static_cast<int>(std::floor(seconds / kFrameSeconds + kFrameTolerance)) - offset;
}

Phones soundList(const WordResults &results)
{
    Phones out;
    for (const auto &word : results)
        if (word.phones)
            out.insert(out.end(), word.phones->begin(), word.phones->end());
    return out;
}

std::vector<std::size_t> wordStarts(const WordResults &results)
{
    std::vector<std::size_t> starts;
    std::size_t count = 0;
    for (const auto &word : results)
        if (word.phones && !word.phones->empty()) {
            // Phone counts of 3, 0 and 2 give the starts 0 and 3, so the entries line up with the
            // words that have phones, not with the whole word list.
            starts.push_back(count);
            count += word.phones->size();
        }
    return starts;
}

WordResults softened(const WordResults &results, const Phones &reference)
{
    WordResults out;
    std::size_t offset = 0;
    for (const auto &word : results) {
        if (!word.phones) {
            out.push_back(word);
            continue;
        }
        PronunciationAssessor::WordResult changed;
        // Only the word and its phones carry over; any other field of the result starts from its
        // default.
        changed.word = word.word;
        changed.phones.emplace();
        // The offset runs on across words; once the reference is used up, the remaining sounds are
        // copied unchanged.
        for (const auto &phone : *word.phones)
            changed.phones->push_back(offset < reference.size() ? phone.adjusted(reference[offset++]) : phone);
        out.push_back(std::move(changed));
    }
    return out;
}

std::vector<RibbonMarker> markers(const WordResults &results, int liveOffset)
{
    std::vector<RibbonMarker> out;
    int index = 0;
    for (const auto &phone : soundList(results))
        out.push_back({bandFrame(phone.start, liveOffset), bandFrame(phone.end, liveOffset), phone.verdict, index++});
    return out;
}

std::string recordingVerdict(const WordResults &results)
{
    if (std::any_of(results.begin(), results.end(), [](const auto &w) { return w.verdict() == Verdict::flagged; }))
        return "flagged";
    // all_of is true for an empty list, which is why the sounds are checked as well.
    const bool allFine =
        std::all_of(results.begin(), results.end(), [](const auto &w) { return w.verdict() == Verdict::fine; });
    return allFine && !soundList(results).empty() ? "fine" : "uncertain";
}

std::vector<SavedRecording::WordSpan> wordSpans(const WordResults &results)
{
    std::vector<SavedRecording::WordSpan> out;
    for (const auto &word : results)
        if (word.phones && !word.phones->empty())
            out.push_back({word.word, word.phones->front().start, word.phones->back().end});
    return out;
}

QString verdictList(const WordResults &results)
{
    QStringList entries;
    for (const auto &word : results) {
        const std::string_view verdict = rawValue(word.verdict());
        entries << QString::fromStdString(word.word) + QLatin1Char('=') +
                       QString::fromLatin1(verdict.data(), qsizetype(verdict.size()));
    }
    return entries.join(QLatin1Char(' '));
}

std::optional<IndexRange> drillRange(const Phones &sounds)
{
    const auto flagged = std::find_if(sounds.begin(), sounds.end(), [](const auto &p) { return p.verdict == Verdict::flagged; });
    if (flagged == sounds.end())
        return std::nullopt;
    const auto index = std::size_t(flagged - sounds.begin());
    std::vector<std::string> classes;
    for (const auto &p : sounds)
        classes.push_back(p.phoneClass);
    // Ranges are half open: lower 2 and upper 4 hold the sounds 2 and 3.
    for (const IndexRange &range : SoundVisuals::syllables(classes))
        if (range.lower <= index && index < range.upper)
            return range;
    return std::nullopt;
}

std::optional<std::size_t> tappedSound(const Phones &sounds, int frame, int liveOffset)
{
    if (sounds.empty())
        return std::nullopt;
    std::size_t found = 0;
    // A later match replaces an earlier one. With starts at 5, 9 and 14, a tap on 10 gives index
    // 1, and a tap on 3 leaves 0.
    for (std::size_t i = 0; i < sounds.size(); ++i)
        if (bandFrame(sounds[i].start, liveOffset) <= frame)
            found = i;
    return found;
}

} // namespace quendal::PracticeSounds
