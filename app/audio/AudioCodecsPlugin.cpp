/*
 * Forwards M4A decoding, encoding and PCM conversion to the plugin object from m_plugin.get(),
 * turning a null one into an exception or, for conversions, a null result.
 */
#include "app/audio/AudioCodecsPlugin.h"

#include <string>

#include "app/audio/M4aEncoder.h"

namespace quendal {

AudioCodecsPlugin::AudioCodecsPlugin(QString path)
    : m_plugin(path.isEmpty() ? pluginFile(kFileName) : std::move(path), "quendal_make_audio_codecs")
{
}

AudioCodecsPlugin &AudioCodecsPlugin::shared()
{
    // Built on the first call, and by the language's rule only once even when threads race here,
    // so the free functions below share one plugin.
    static AudioCodecsPlugin plugin;
    return plugin;
}

DecodedAudio AudioCodecsPlugin::decodeM4a(std::span<const std::byte> file)
{
    if (AudioCodecs *codecs = m_plugin.get())
        return codecs->decodeM4a(file);
    throw AudioDecodeError("no audio decoder: " + m_plugin.error().toStdString());
}

QByteArray AudioCodecsPlugin::encodeM4a(std::span<const float> samples, int sampleRate, int channels, int bitRate)
{
    if (AudioCodecs *codecs = m_plugin.get())
        return codecs->encodeM4a(samples, sampleRate, channels, bitRate);
    throw AudioEncodeError("M4A encoding: no audio encoder: " + m_plugin.error().toStdString());
}

std::unique_ptr<PcmConversion> AudioCodecsPlugin::conversion(const PcmLayout &from, int targetRate)
{
    // A null result covers both a plugin that did not load and a layout it refuses.
    AudioCodecs *codecs = m_plugin.get();
    return codecs ? codecs->conversion(from, targetRate) : nullptr;
}

DecodedAudio decodeM4a(std::span<const std::byte> file) { return AudioCodecsPlugin::shared().decodeM4a(file); }

QByteArray encodeM4a(std::span<const float> samples, int sampleRate, int channels, int bitRate)
{
    return AudioCodecsPlugin::shared().encodeM4a(samples, sampleRate, channels, bitRate);
}

} // namespace quendal
