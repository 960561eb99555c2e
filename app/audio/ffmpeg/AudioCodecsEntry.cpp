// The entry of the audio codecs as a plugin the application loads on first use, so that
// starting the application does not wait for FFmpeg's libraries to load.
#include "app/audio/ffmpeg/FfmpegCodecs.h"

namespace {

class FfmpegCodecs final : public quendal::AudioCodecs {
public:
    quendal::DecodedAudio decodeM4a(std::span<const std::byte> file) override { return quendal::ffmpeg::decodeM4a(file); }
    QByteArray encodeM4a(std::span<const float> samples, int sampleRate, int channels, int bitRate) override
    {
        return quendal::ffmpeg::encodeM4a(samples, sampleRate, channels, bitRate);
    }
    std::unique_ptr<quendal::PcmConversion> conversion(const quendal::PcmLayout &from, int targetRate) override
    {
        return quendal::ffmpeg::resampling(from, targetRate);
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) quendal::AudioCodecs *quendal_make_audio_codecs()
{
    return new FfmpegCodecs();
}
