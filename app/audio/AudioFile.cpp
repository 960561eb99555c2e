/*
 * Turns a sound file or a vector of samples into a shared, read-only AudioFile; read() ends in
 * fromSamples(), so both ways build it alike.
 */
#include "app/audio/AudioFile.h"

#include <QFile>

#include <sndfile.h>

namespace quendal {

double AudioFile::duration() const
{
    if (sampleRate <= 0)
        return 0.0;
    return static_cast<double>(samples->size()) / sampleRate;
}

std::shared_ptr<const AudioFile> AudioFile::fromSamples(std::vector<float> samples, int sampleRate)
{
    auto file = std::make_shared<AudioFile>();
    file->samples = std::make_shared<const std::vector<float>>(std::move(samples));
    file->sampleRate = sampleRate;
    return file;
}

std::shared_ptr<const AudioFile> AudioFile::read(const QString &path)
{
    SF_INFO info{};
    SNDFILE *sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!sf)
        throw AudioFileError("cannot open " + path.toStdString() + ": " + sf_strerror(nullptr));
    // Owns the handle from here on, so the throws below and a failed allocation still close it.
    const auto closer = std::unique_ptr<SNDFILE, int (*)(SNDFILE *)>(sf, sf_close);
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0)
        throw AudioFileError("not a sound file: " + path.toStdString());
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t got = sf_readf_float(sf, interleaved.data(), info.frames);
    if (got < 0)
        throw AudioFileError("cannot read " + path.toStdString());
    // Sized by the frames delivered, not those the header announced, so a short read leaves no
    // silent tail.
    std::vector<float> first(static_cast<std::size_t>(got));
    // Keeps the first sample of each frame: with two channels, frames 0, 1, 2 come from indices 0,
    // 2, 4.
    for (std::size_t i = 0; i < first.size(); ++i)
        first[i] = interleaved[i * static_cast<std::size_t>(info.channels)];
    return fromSamples(std::move(first), info.samplerate);
}

} // namespace quendal
