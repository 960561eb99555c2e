#pragma once
// Encoding speech into one complete MPEG-4 audio file (AAC-LC in an ".m4a" container), made in
// memory with FFmpeg's own AAC encoder and MP4 muxer (in the audio codecs plugin,
// AudioCodecsPlugin): the recordings of the language package are made with it, and the decoder
// reads them back.
#include <span>
#include <stdexcept>

#include <QByteArray>

namespace quendal {

class AudioEncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Clear enough for speech in one channel.
inline constexpr int kM4aSpeechBitRate = 32000;

// The file's bytes: the samples on the first channel, any further channels silent. Throws
// AudioEncodeError when FFmpeg refuses or the plugin is missing.
QByteArray encodeM4a(std::span<const float> samples, int sampleRate, int channels = 1,
                     int bitRate = kM4aSpeechBitRate);

} // namespace quendal
