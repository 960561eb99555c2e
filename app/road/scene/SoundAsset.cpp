/*
 * Turns a named sound resource into mono float samples at the rate the caller asks for. The first
 * file found is read whole into memory; m4a bytes go to the M4A decoder, the other formats to
 * libsndfile through callbacks over the byte array. Both paths return samples with the file's own
 * rate, and load resamples only when that differs from the wanted one. Decode and resample errors,
 * thrown or returned, all reach the caller as a null pointer.
 */
#include "app/road/scene/SoundAsset.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include <QFile>

#include <sndfile.h>

#include "app/audio/M4aDecoder.h"
#include "app/audio/Resampler.h"
#include "app/foundation/files/AppPaths.h"

namespace quendal::SoundAsset {

namespace {

struct Decoded {
    std::vector<float> samples;
    int sampleRate = 0;
};

// libsndfile reading from bytes in memory (resources are not files it could open).
struct MemoryFile {
    // Borrowed, not copied: the array must outlive the libsndfile handle that reads through it.
    const QByteArray *bytes;
    sf_count_t at = 0;

    static sf_count_t length(void *self) { return static_cast<MemoryFile *>(self)->bytes->size(); }
    static sf_count_t seek(sf_count_t offset, int whence, void *self)
    {
        auto *f = static_cast<MemoryFile *>(self);
        // Any whence other than SEEK_CUR and SEEK_END counts from the start.
        const sf_count_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? f->bytes->size() : 0;
        // Keeps the position within the data, so read can subtract it from the size: in 100 bytes,
        // a seek to 110 lands on 100.
        f->at = std::clamp<sf_count_t>(base + offset, 0, f->bytes->size());
        return f->at;
    }
    static sf_count_t read(void *to, sf_count_t count, void *self)
    {
        auto *f = static_cast<MemoryFile *>(self);
        // Reads near the end come back short: at byte 96 of 100, a request for 8 copies 4, and the
        // next one returns 0.
        const sf_count_t n = std::clamp<sf_count_t>(f->bytes->size() - f->at, 0, count);
        std::memcpy(to, f->bytes->constData() + f->at, static_cast<std::size_t>(n));
        f->at += n;
        return n;
    }
    // Fills the callback table's write slot; the handle is opened with SFM_READ.
    static sf_count_t write(const void *, sf_count_t, void *) { return 0; }
    static sf_count_t tell(void *self) { return static_cast<MemoryFile *>(self)->at; }
};

std::optional<Decoded> decodeWithSndfile(const QByteArray &bytes)
{
    SF_VIRTUAL_IO io{&MemoryFile::length, &MemoryFile::seek, &MemoryFile::read, &MemoryFile::write, &MemoryFile::tell};
    MemoryFile file{&bytes};
    SF_INFO info{};
    SNDFILE *sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sf)
        return std::nullopt;
    // Declared after the file object, so it closes the handle while the callbacks' data still
    // exists, on every return below.
    const auto closer = std::unique_ptr<SNDFILE, int (*)(SNDFILE *)>(sf, sf_close);
    if (info.channels < 1 || info.samplerate < 1 || info.frames <= 0)
        return std::nullopt;
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * channels);
    // Counts frames, not single values: a frame holds one float per channel. Fewer may arrive than
    // the header promised, so the result is sized by what was read.
    const sf_count_t got = sf_readf_float(sf, interleaved.data(), info.frames);
    if (got <= 0 || sf_error(sf) != SF_ERR_NO_ERROR)
        return std::nullopt;
    Decoded decoded{std::vector<float>(static_cast<std::size_t>(got)), info.samplerate};
    for (std::size_t i = 0; i < decoded.samples.size(); ++i) {
        float sum = 0;
        for (std::size_t c = 0; c < channels; ++c)
            sum += interleaved[i * channels + c];
        // The average keeps the mix in the range of its channels: 0.5 and 0.1 give 0.3.
        decoded.samples[i] = sum / static_cast<float>(channels);
    }
    return decoded;
}

std::optional<Decoded> decode(const QByteArray &bytes, const QString &extension)
{
    if (extension != QLatin1String("m4a"))
        return decodeWithSndfile(bytes);
    try {
        auto audio = decodeM4a(std::as_bytes(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
        return Decoded{std::move(audio.samples), audio.sampleRate};
    } catch (const AudioDecodeError &) {
        // An exception becomes an empty result, as in the libsndfile path, so load has one failure
        // check.
        return std::nullopt;
    }
}

} // namespace

std::shared_ptr<const std::vector<float>> load(const QString &name, int sampleRate)
{
    for (const char *extension : {"caf", "m4a", "wav"}) {
        QFile file(AppPaths::resourcePath(name + QLatin1Char('.') + QLatin1String(extension)));
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        const QByteArray bytes = file.readAll();
        if (bytes.isEmpty())
            return nullptr;
        auto decoded = decode(bytes, QLatin1String(extension));
        if (!decoded || decoded->samples.empty() || decoded->sampleRate <= 0)
            return nullptr;
        if (decoded->sampleRate == sampleRate)
            return std::make_shared<const std::vector<float>>(std::move(decoded->samples));
        try {
            auto converted = resampleMono(decoded->samples, decoded->sampleRate, sampleRate);
            if (converted.empty())
                return nullptr;
            return std::make_shared<const std::vector<float>>(std::move(converted));
        } catch (const ResampleError &) {
            return nullptr;
        }
    }
    return nullptr;
}

} // namespace quendal::SoundAsset
