/*
 * Decodes an M4A held in memory to float samples of its first channel. libavformat reads the bytes
 * through MemoryReader, packets of the chosen audio stream go to the decoder, and drain() passes
 * the finished frames to appendFrame(), which converts them by sample type. At the end the decoder
 * is flushed and the result is cut to the stream's duration. The objects depend on one another, so
 * their order of declaration matters: reader, I/O context, container, then codec.
 */
#include <algorithm>
#include <cstring>
#include <memory>

#include "app/audio/ffmpeg/FfmpegCodecs.h"
#include "app/audio/ffmpeg/FfmpegHandles.h"

namespace quendal {

namespace {

// The file's bytes as libavformat's input.
struct MemoryReader {
    // A view of the caller's bytes, not a copy: they must stay in place while libavformat reads.
    // pos is kept within 0 and size.
    const std::byte *data = nullptr;
    std::int64_t size = 0;
    std::int64_t pos = 0;

    static int read(void *opaque, uint8_t *buf, int want)
    {
        auto *r = static_cast<MemoryReader *>(opaque);
        const std::int64_t left = r->size - r->pos;
        // The end is reported as AVERROR_EOF, since libavformat does not take a return of 0 from a
        // read callback as the end of the file.
        if (left <= 0)
            return AVERROR_EOF;
        const auto n = static_cast<int>(std::min<std::int64_t>(want, left));
        std::memcpy(buf, r->data + r->pos, static_cast<std::size_t>(n));
        r->pos += n;
        return n;
    }

    static int64_t seek(void *opaque, int64_t offset, int whence)
    {
        auto *r = static_cast<MemoryReader *>(opaque);
        // AVSEEK_FORCE is a hint that may be mixed into whence; it is removed so that the
        // comparisons below match.
        whence &= ~AVSEEK_FORCE;
        if (whence == AVSEEK_SIZE)
            return r->size;
        std::int64_t base = 0;
        if (whence == SEEK_CUR)
            base = r->pos;
        else if (whence == SEEK_END)
            base = r->size;
        else if (whence != SEEK_SET)
            return AVERROR(EINVAL);
        // Overflow-free: the target must lie within [0, size].
        if (offset < -base || offset > r->size - base)
            return AVERROR(EINVAL);
        // With 1000 bytes, SEEK_END and -100 lead to 900, while SEEK_END and 1 is refused because
        // 1 > 1000 - 1000.
        r->pos = base + offset;
        return r->pos;
    }
};

template <class T> float toFloat(T v);
template <> float toFloat(float v) { return v; }
template <> float toFloat(double v) { return static_cast<float>(v); }
// Integer samples are scaled to the range from -1 to just under 1: here -32768 gives -1 and 16384
// gives 0.5. Unsigned bytes are first centred, so 128 becomes 0.
template <> float toFloat(int16_t v) { return static_cast<float>(v) / 32768.0f; }
template <> float toFloat(int32_t v) { return static_cast<float>(static_cast<double>(v) / 2147483648.0); }
template <> float toFloat(uint8_t v) { return (static_cast<float>(v) - 128.0f) / 128.0f; }

// Channel 0 of a frame, interleaved or planar: both start with it at data[0].
template <class T> void appendFirst(const AVFrame &frame, bool planar, std::vector<float> &out)
{
    const auto *p = reinterpret_cast<const T *>(frame.data[0]);
    // Interleaved stereo lies as L R L R, so a stride of 2 picks the left samples; a planar
    // channel has its samples side by side.
    const int stride = planar ? 1 : std::max(1, frame.ch_layout.nb_channels);
    for (int i = 0; i < frame.nb_samples; ++i)
        out.push_back(toFloat<T>(p[static_cast<std::ptrdiff_t>(i) * stride]));
}

void appendFrame(const AVFrame &frame, std::vector<float> &out)
{
    const auto format = static_cast<AVSampleFormat>(frame.format);
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    // The packed form of the format leaves one case per sample type, as planar has already been
    // noted.
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_FLT: return appendFirst<float>(frame, planar, out);
    case AV_SAMPLE_FMT_DBL: return appendFirst<double>(frame, planar, out);
    case AV_SAMPLE_FMT_S16: return appendFirst<int16_t>(frame, planar, out);
    case AV_SAMPLE_FMT_S32: return appendFirst<int32_t>(frame, planar, out);
    case AV_SAMPLE_FMT_U8: return appendFirst<uint8_t>(frame, planar, out);
    default: throw AudioDecodeError("unsupported sample format");
    }
}

// Takes frames until the decoder wants more input (EAGAIN) or has ended (EOF). Calling it after
// each packet makes room for the next one.
void drain(AVCodecContext *codec, AVFrame *frame, std::vector<float> &out)
{
    for (;;) {
        const int r = avcodec_receive_frame(codec, frame);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return;
        if (r < 0)
            throw AudioFrameError("cannot decode the audio");
        appendFrame(*frame, out);
        av_frame_unref(frame);
    }
}

} // namespace

DecodedAudio ffmpeg::decodeM4a(std::span<const std::byte> file)
{
    if (file.empty())
        throw AudioDecodeError("no bytes");
    MemoryReader reader{file.data(), static_cast<std::int64_t>(file.size()), 0};

    constexpr int kBufferSize = 4096;
    auto *buffer = static_cast<unsigned char *>(av_malloc(kBufferSize));
    if (!buffer)
        throw AudioDecodeError("out of memory");
    // libavformat calls back into reader through this context, so reader is declared first and
    // outlives it. From here on the context owns the buffer.
    ffmpeg::Io io(
        avio_alloc_context(buffer, kBufferSize, 0, &reader, &MemoryReader::read, nullptr, &MemoryReader::seek));
    if (!io) {
        // Without a context nobody has taken over the buffer, so it is freed by hand.
        av_free(buffer);
        throw AudioDecodeError("out of memory");
    }

    AVFormatContext *rawFormat = avformat_alloc_context();
    if (!rawFormat)
        throw AudioDecodeError("out of memory");
    rawFormat->pb = io.get();
    rawFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Only the MPEG-4 family: any other kind of file in the slice is not a speaker recording.
    if (avformat_open_input(&rawFormat, nullptr, av_find_input_format("mov"), nullptr) < 0)
        throw AudioDecodeError("not an MPEG-4 file"); // avformat_open_input freed the context
    // Ownership starts only after a successful open, because a failed one has already freed the
    // context. Being declared after io, the container is closed before its I/O goes away.
    const ffmpeg::Input format(rawFormat);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        throw AudioDecodeError("unreadable streams");
    const AVCodec *decoder = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder)
        throw AudioDecodeError("no audio stream");

    const ffmpeg::Codec codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar) < 0
        || avcodec_open2(codec.get(), decoder, nullptr) < 0)
        throw AudioDecodeError("cannot open the decoder");

    const ffmpeg::Packet packet(av_packet_alloc());
    const ffmpeg::Frame frame(av_frame_alloc());
    if (!packet || !frame)
        throw AudioDecodeError("out of memory");

    DecodedAudio out;
    out.sampleRate = codec->sample_rate;
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream) {
            const int sent = avcodec_send_packet(codec.get(), packet.get());
            av_packet_unref(packet.get());
            // EAGAIN is no damage, just a decoder whose output has to be fetched first. Other
            // errors are thrown as AudioFrameError, which callers can tell from an unusable file.
            if (sent < 0 && sent != AVERROR(EAGAIN))
                throw AudioFrameError("corrupt audio data");
            drain(codec.get(), frame.get(), out.samples);
        } else {
            av_packet_unref(packet.get());
        }
    }
    // A null packet starts the flush: the decoder then gives out the frames it still holds.
    avcodec_send_packet(codec.get(), nullptr);
    drain(codec.get(), frame.get(), out.samples);
    if (out.sampleRate <= 0)
        throw AudioDecodeError("no sample rate");
    // The decoder pads the last frame; the stream's (edit list's) duration says where sound ends.
    const AVStream *audio = format->streams[stream];
    if (audio->duration > 0 && audio->duration != AV_NOPTS_VALUE) {
        // The duration is converted to samples. One second at 48000 Hz may come out as 47 frames
        // of 1024, which is 48128 samples; the last 128 are cut. A duration longer than the
        // decoded sound adds nothing.
        const int64_t frames = av_rescale_q(audio->duration, audio->time_base, AVRational{1, out.sampleRate});
        if (frames > 0 && static_cast<std::size_t>(frames) < out.samples.size())
            out.samples.resize(static_cast<std::size_t>(frames));
    }
    return out;
}

} // namespace quendal
