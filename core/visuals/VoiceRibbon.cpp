/*
 * Turns audio samples and a recogniser's class probabilities into ribbon frames. Thickness comes
 * first, as frameClasses takes levels and a threshold to decide where a class may show; frames
 * then joins the two lists by index, and trimmed cuts the quiet ends. The functions share no state
 * and accept lists of unequal length, with missing entries read as silence or as no class.
 */
#include "core/visuals/VoiceRibbon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/audio/AudioAnalysis.h"

namespace quendal::VoiceRibbon {

namespace {

constexpr double kPercentile = 0.97;
// A floor for the loudness reference: it prevents a division by zero and keeps near silence from
// being scaled up to a full ribbon.
constexpr double kMinReference = 0.0001;
constexpr double kMaxBlank = 0.5;

// A sample's square, with broken values mapped onto the scale: NaN is nothing, ±∞ full scale.
double square(float s)
{
    const double a = std::fabs(static_cast<double>(s));
    if (std::isnan(a))
        return 0.0;
    if (std::isinf(a))
        return 1.0;
    return a * a;
}

double rms(std::span<const float> samples)
{
    if (samples.empty())
        return 0.0;
    double sum = 0.0;
    for (float s : samples)
        sum += square(s);
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// Index of the largest finite probability among the named classes; the first on a tie.
std::optional<std::size_t> argmax(const std::vector<double> &row, std::size_t classCount)
{
    std::optional<std::size_t> best;
    // A row may be longer than the list of names; the extra columns are left out so the result is
    // a valid index into both.
    const std::size_t n = std::min(row.size(), classCount);
    for (std::size_t c = 0; c < n; ++c)
        if (!std::isnan(row[c]) && (!best || row[c] > row[*best]))
            best = c;
    return best;
}

} // namespace

std::vector<double> thickness(std::span<const float> samples, std::optional<int> frameCount)
{
    constexpr std::size_t frame = AudioAnalysis::kFrameLength;
    // Without a given count, an incomplete frame at the end is dropped. With one, frames beyond
    // the samples stay at 0.
    const long long n = frameCount ? *frameCount : static_cast<long long>(samples.size() / frame);
    if (n <= 0)
        return {};
    const auto count = static_cast<std::size_t>(n);

    std::vector<double> values(count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t start = i * frame;
        if (start >= samples.size())
            break;
        // A short last frame is averaged over the samples it has, so it does not look quieter than
        // it is.
        values[i] = rms(samples.subspan(start, std::min(frame, samples.size() - start)));
    }

    // Sorted as a copy, because the smoothing below needs the values in time order.
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    // For 100 frames this is index 97, so the two loudest frames do not set the scale and a single
    // click cannot flatten the rest.
    const auto at = std::min(count - 1, static_cast<std::size_t>(std::floor(kPercentile * static_cast<double>(count))));
    const double reference = std::max(sorted[at], kMinReference);

    std::vector<double> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Frames at either end stand in for their missing neighbour. With a reference of 0.2, the
        // values 0, 0.2, 0 become 0.25, 0.5, 0.25.
        const double before = i > 0 ? values[i - 1] : values[i];
        const double after = i + 1 < count ? values[i + 1] : values[i];
        out[i] = std::min(1.0, (before + 2 * values[i] + after) / 4 / reference);
    }
    return out;
}

std::vector<std::optional<std::string>> frameClasses(const std::vector<std::vector<double>> &posteriors,
                                                     const std::vector<double> &blank,
                                                     const std::vector<std::string> &names,
                                                     const std::vector<double> &levels, double threshold)
{
    std::vector<std::optional<std::string>> out;
    out.reserve(levels.size());
    std::optional<std::string> current;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The last class recognised is carried through blank frames, and it is updated in quiet
        // frames too, though shown only where the level exceeds the threshold.
        if (i < posteriors.size() && i < blank.size() && blank[i] < kMaxBlank)
            if (auto best = argmax(posteriors[i], names.size()))
                current = names[*best];
        out.push_back(levels[i] > threshold ? current : std::nullopt);
    }
    return out;
}

std::vector<RibbonFrame> frames(const std::vector<double> &thickness,
                                const std::vector<std::optional<std::string>> &classes)
{
    std::vector<RibbonFrame> out;
    out.reserve(thickness.size());
    for (std::size_t i = 0; i < thickness.size(); ++i)
        out.push_back({thickness[i], i < classes.size() ? classes[i] : std::nullopt});
    return out;
}

Trimmed trimmed(const std::vector<RibbonFrame> &frames, int padding, double threshold)
{
    const auto loud = [threshold](const RibbonFrame &f) { return f.thickness > threshold; };
    const auto first = std::find_if(frames.begin(), frames.end(), loud);
    // With no loud frame there is nothing to trim to, so the whole list stays, at offset 0.
    if (first == frames.end())
        return {frames, 0};
    const auto last = std::find_if(frames.rbegin(), frames.rend(), loud);

    const auto pad = static_cast<std::ptrdiff_t>(std::max(padding, 0));
    const std::ptrdiff_t size = std::ssize(frames);
    const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, (first - frames.begin()) - pad);
    // The reverse distance is already one past the last loud frame. With 10 frames, 4 to 6 loud
    // and padding 2, from is 2 and to is 9, so frames 2 to 8 remain and the offset is 2.
    const std::ptrdiff_t to = std::min(size, (frames.rend() - last) + pad); // one past the last kept
    return {std::vector<RibbonFrame>(frames.begin() + from, frames.begin() + to), static_cast<int>(from)};
}

} // namespace quendal::VoiceRibbon
