#pragma once
// The audio codecs from their plugin beside the executable, loaded the first time a file is
// decoded or encoded or a stream converted: FFmpeg's libraries take a good part of a start to
// load. A missing or broken plugin fails each of these as an unreadable file, a refused encoding
// and an unconvertible format fail.
#include <memory>
#include <span>

#include <QByteArray>
#include <QString>

#include "app/audio/AudioCodecs.h"
#include "app/foundation/plugins/LoadedPlugin.h"

namespace quendal {

class AudioCodecsPlugin {
public:
    // The file name of the plugin the build puts beside the executable.
    static constexpr char kFileName[] = "libquendal_audio_codecs.so";

    // `path`: the plugin file; default: kFileName where pluginFile() finds it.
    explicit AudioCodecsPlugin(QString path = {});

    // The one decodeM4a(), encodeM4a() and SampleConverter use.
    static AudioCodecsPlugin &shared();

    // Throws AudioDecodeError.
    DecodedAudio decodeM4a(std::span<const std::byte> file);
    // Throws AudioEncodeError.
    QByteArray encodeM4a(std::span<const float> samples, int sampleRate, int channels, int bitRate);
    // Null when `from` cannot be converted.
    std::unique_ptr<PcmConversion> conversion(const PcmLayout &from, int targetRate);

private:
    LoadedPlugin<AudioCodecs> m_plugin;
};

} // namespace quendal
