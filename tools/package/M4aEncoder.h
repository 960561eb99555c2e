#pragma once
// Encodes mono speech into one complete MPEG-4 audio file (AAC-LC in an ".m4a" container),
// made in memory: FFmpeg's own AAC encoder and MP4 muxer, no temporary file.
#include <cstddef>
#include <span>
#include <vector>

namespace quendal::tools {

// The bitrate of every encoded recording: speech of a synthetic voice stays clear at this rate.
inline constexpr int kM4aBitrate = 32000;

// The file's bytes. Throws std::runtime_error when FFmpeg refuses.
std::vector<std::byte> encodeM4a(std::span<const float> samples, int sampleRate);

} // namespace quendal::tools
