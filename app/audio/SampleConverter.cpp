/*
 * Turns a stream of interleaved PCM into mono floats by driving a PcmConversion obtained from the
 * codecs plugin. Both convert overloads and flush end in run, which allocates an estimated
 * capacity and trims it to what was made. The conversion holds samples back between calls, so
 * buffers must arrive in stream order, with flush last.
 */
#include "app/audio/SampleConverter.h"

#include <limits>
#include <optional>

#include "app/audio/AudioCodecsPlugin.h"

namespace quendal {

namespace {

// A format without a counterpart gives nullopt, which create turns into a null converter before
// the plugin is asked.
std::optional<PcmSampleType> sampleTypeOf(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8: return PcmSampleType::uint8;
    case QAudioFormat::Int16: return PcmSampleType::int16;
    case QAudioFormat::Int32: return PcmSampleType::int32;
    case QAudioFormat::Float: return PcmSampleType::float32;
    default: return std::nullopt;
    }
}

} // namespace

std::unique_ptr<SampleConverter> SampleConverter::create(const QAudioFormat &from, int targetRate)
{
    const std::optional<PcmSampleType> type = sampleTypeOf(from.sampleFormat());
    if (!type)
        return nullptr;
    std::unique_ptr<PcmConversion> conversion =
        AudioCodecsPlugin::shared().conversion(PcmLayout{*type, from.channelCount(), from.sampleRate()}, targetRate);
    if (!conversion)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<SampleConverter>(new SampleConverter(std::move(conversion), from, targetRate));
}

SampleConverter::SampleConverter(std::unique_ptr<PcmConversion> conversion, const QAudioFormat &from, int targetRate)
    : m_conversion(std::move(conversion)), m_from(from), m_targetRate(targetRate)
{
}

SampleConverter::~SampleConverter() = default;

std::vector<float> SampleConverter::convert(const void *interleaved, qsizetype frames)
{
    // The upper bound keeps the narrowing of frames to int below exact.
    if (!interleaved || frames <= 0 || frames > std::numeric_limits<int>::max() / 2)
        return {};
    // Room for this buffer's share at the target rate and a little of what the filter held back.
    const double share = double(m_targetRate) / double(m_from.sampleRate()) * double(frames);
    // For example, 480 frames from 48000 to 16000 have a share of 160 and get room for 176.
    return run(interleaved, int(frames), int(share) + 16);
}

std::vector<float> SampleConverter::convert(const QAudioBuffer &buffer)
{
    const QAudioFormat &format = buffer.format();
    // The conversion was set up for one layout, so bytes of another would be misread.
    if (!buffer.isValid() || format.sampleRate() != m_from.sampleRate() || format.channelCount() != m_from.channelCount()
        || format.sampleFormat() != m_from.sampleFormat())
        return {};
    return convert(buffer.constData<char>(), buffer.frameCount());
}

std::vector<float> SampleConverter::flush()
{
    const int held = m_conversion->heldBack();
    return held > 0 ? run(nullptr, 0, held + 16) : std::vector<float>{};
}

std::vector<float> SampleConverter::run(const void *interleaved, int frames, int capacity)
{
    std::vector<float> out(static_cast<std::size_t>(capacity));
    const int made = m_conversion->convert(interleaved, frames, out.data(), capacity);
    // Must come before the resize: a negative count cast to size_t would become a huge length.
    if (made <= 0)
        return {};
    out.resize(static_cast<std::size_t>(made));
    return out;
}

} // namespace quendal
