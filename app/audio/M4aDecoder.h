#pragma once
// Decoding one complete MPEG-4 audio file held in memory, by the audio codecs plugin
// (AudioCodecsPlugin): libavformat reads through a custom I/O context, so no temporary file is
// written.
#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>

namespace quendal {

class AudioDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file opened as audio, but its coded frames are damaged: what a player discovers only while
// playing, not when it opens the file.
class AudioFrameError : public AudioDecodeError {
public:
    using AudioDecodeError::AudioDecodeError;
};

struct DecodedAudio {
    // The first channel, as floats.
    std::vector<float> samples;
    int sampleRate = 0;
};

// Throws AudioDecodeError when the bytes are not a decodable audio file (AudioFrameError when
// the file opens but a frame does not decode).
DecodedAudio decodeM4a(std::span<const std::byte> file);

} // namespace quendal
