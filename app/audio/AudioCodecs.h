#pragma once
// What the audio codecs plugin does for the application: M4A files in and out, and the
// conversion of any PCM stream to mono float. Its implementation (ffmpeg/) is the only code that
// links FFmpeg, whose libraries (about ninety with theirs) the application loads the first time
// it needs one of these, not at start (AudioCodecsPlugin).
#include <cstddef>
#include <memory>
#include <span>

#include <QByteArray>

#include "app/audio/M4aDecoder.h"

namespace quendal {

enum class PcmSampleType { uint8, int16, int32, float32 };

// Interleaved PCM.
struct PcmLayout {
    PcmSampleType type = PcmSampleType::float32;
    int channels = 0;
    int sampleRate = 0;
};

// One stream's conversion: keeps its filter state between calls.
class PcmConversion {
public:
    virtual ~PcmConversion() = default;
    // Converts `frames` interleaved frames (null `interleaved`: the end of the stream) into at
    // most `capacity` samples at `out`; returns how many, 0 or less for none or a failure.
    virtual int convert(const void *interleaved, int frames, float *out, int capacity) = 0;
    // How many samples the filter still holds back.
    virtual int heldBack() = 0;
};

class AudioCodecs {
public:
    virtual ~AudioCodecs() = default;

    // As decodeM4a() and encodeM4a() promise.
    virtual DecodedAudio decodeM4a(std::span<const std::byte> file) = 0;
    virtual QByteArray encodeM4a(std::span<const float> samples, int sampleRate, int channels, int bitRate) = 0;
    // A conversion of `from` to mono float at `targetRate`, the channels averaged; null when
    // the layout cannot be converted.
    virtual std::unique_ptr<PcmConversion> conversion(const PcmLayout &from, int targetRate) = 0;
};

} // namespace quendal
