#pragma once
// The audio codecs on FFmpeg, built into their plugin alone (AudioCodecsEntry.cpp).
#include <cstddef>
#include <memory>
#include <span>

#include <QByteArray>

#include "app/audio/AudioCodecs.h"

namespace quendal::ffmpeg {

DecodedAudio decodeM4a(std::span<const std::byte> file);
QByteArray encodeM4a(std::span<const float> samples, int sampleRate, int channels, int bitRate);
// libswresample's conversion.
std::unique_ptr<PcmConversion> resampling(const PcmLayout &from, int targetRate);

} // namespace quendal::ffmpeg
