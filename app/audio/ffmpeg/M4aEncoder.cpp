/*
 * Encodes float samples to AAC in an M4A container built in memory. The samples are cut into
 * encoder frames, the packets that come back are rescaled and handed to the muxer, and the muxer
 * writes through MemoryWriter into a byte array. The header must precede the packets, and the
 * encoder must be flushed before the trailer. FFmpeg's negative status codes become
 * AudioEncodeError through check().
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "app/audio/M4aEncoder.h"
#include "app/audio/ffmpeg/FfmpegCodecs.h"
#include "app/audio/ffmpeg/FfmpegHandles.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

namespace quendal {
namespace {

// A growing byte buffer as libavformat's output; the MP4 muxer seeks back to fill in sizes.
// (FFmpeg 5 declares the write callback with a non-const buffer.)
struct MemoryWriter {
    // pos is where the next write goes and may lie before the end, so a write can overwrite
    // earlier bytes as well as append.
    QByteArray bytes;
    qint64 pos = 0;

    static int write(void *opaque, uint8_t *buf, int size)
    {
        auto *w = static_cast<MemoryWriter *>(opaque);
        // Grows just as far as needed: with 100 bytes held, 20 bytes written at 90 make it 110,
        // while 4 bytes at 10 leave the size alone.
        if (w->bytes.size() < w->pos + size)
            w->bytes.resize(w->pos + size);
        std::memcpy(w->bytes.data() + w->pos, buf, static_cast<std::size_t>(size));
        w->pos += size;
        return size;
    }

    static int64_t seek(void *opaque, int64_t offset, int whence)
    {
        auto *w = static_cast<MemoryWriter *>(opaque);
        whence &= ~AVSEEK_FORCE;
        // A query for the size, not a move, so pos stays as it is.
        if (whence == AVSEEK_SIZE)
            return w->bytes.size();
        if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
            return AVERROR(EINVAL);
        const qint64 base = whence == SEEK_CUR ? w->pos : whence == SEEK_END ? w->bytes.size() : 0;
        if (base + offset < 0)
            return AVERROR(EINVAL);
        w->pos = base + offset;
        return w->pos;
    }
};

// Zero and positive values count as success; avformat_write_header, for one, may return 1 when it
// succeeds.
void check(int status, const char *what)
{
    if (status < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(status, text, sizeof text);
        throw AudioEncodeError(std::string("M4A encoding: ") + what + ": " + text);
    }
}

} // namespace

QByteArray ffmpeg::encodeM4a(std::span<const float> samples, int sampleRate, int channels, int bitRate)
{
    // The muxer and encoder chat about every file (container kind, quantiser averages);
    // failures come back as exceptions.
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec *codec = avcodec_find_encoder_by_name("aac");
    const AVOutputFormat *format = av_guess_format("ipod", nullptr, nullptr);
    if (codec == nullptr || format == nullptr)
        throw AudioEncodeError("M4A encoding: FFmpeg has no AAC encoder or M4A muxer");
    // Refused before use, since the sample rate becomes the denominator of the time base.
    if (sampleRate <= 0 || channels <= 0)
        throw AudioEncodeError("M4A encoding: no sample rate or channels");

    const ffmpeg::Codec encoder(avcodec_alloc_context3(codec));
    if (!encoder)
        throw AudioEncodeError("M4A encoding: out of memory");
    encoder->sample_rate = sampleRate;
    // Planar float, the sample layout FFmpeg's AAC encoder takes: one plane per channel.
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->bit_rate = bitRate;
    av_channel_layout_default(&encoder->ch_layout, channels);
    // One tick is one sample, so a frame's timestamp is simply the index of its first sample.
    encoder->time_base = AVRational{1, sampleRate};
    // MP4 keeps the codec's configuration in the container's header rather than in the packets,
    // hence the global header. It has to be set before the encoder is opened.
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER | AV_CODEC_FLAG_BITEXACT;
    check(avcodec_open2(encoder.get(), codec, nullptr), "opening the encoder");

    MemoryWriter writer;
    constexpr int kBufferSize = 1 << 16;
    auto *buffer = static_cast<unsigned char *>(av_malloc(kBufferSize));
    if (!buffer)
        throw AudioEncodeError("M4A encoding: out of memory");
    const ffmpeg::Io io(
        avio_alloc_context(buffer, kBufferSize, 1, &writer, nullptr, &MemoryWriter::write, &MemoryWriter::seek));
    if (!io) {
        av_free(buffer);
        throw AudioEncodeError("M4A encoding: out of memory");
    }
    AVFormatContext *rawOutput = nullptr;
    check(avformat_alloc_output_context2(&rawOutput, format, nullptr, nullptr), "making the container");
    const ffmpeg::Output output(rawOutput);
    // The container writes through io but does not own it. It is declared later, so it is freed
    // first.
    output->pb = io.get();
    output->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
    AVStream *stream = avformat_new_stream(output.get(), nullptr);
    if (stream == nullptr)
        throw AudioEncodeError("M4A encoding: out of memory");
    check(avcodec_parameters_from_context(stream->codecpar, encoder.get()), "describing the stream");
    // This is a request: writing the header may replace the stream's time base, which is why drain
    // rescales the timestamps.
    stream->time_base = encoder->time_base;
    check(avformat_write_header(output.get(), nullptr), "writing the header");

    const ffmpeg::Packet packet(av_packet_alloc());
    const ffmpeg::Frame frame(av_frame_alloc());
    if (!packet || !frame)
        throw AudioEncodeError("M4A encoding: out of memory");
    // Moves finished packets from the encoder to the muxer until the encoder wants more input or
    // has ended. One frame in does not mean one packet out.
    auto drain = [&] {
        for (;;) {
            const int status = avcodec_receive_packet(encoder.get(), packet.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
                return;
            check(status, "encoding");
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(output.get(), packet.get()), "writing a packet");
        }
    };

    // An encoder without a fixed frame size reports 0; 1024 is used then.
    const int frameSize = encoder->frame_size > 0 ? encoder->frame_size : 1024;
    // 2500 samples at a frame size of 1024 make frames of 1024, 1024 and 452 with timestamps 0,
    // 1024 and 2048. Without samples the loop is skipped and the file is still completed.
    for (std::size_t at = 0; at < samples.size(); at += static_cast<std::size_t>(frameSize)) {
        const auto count = static_cast<int>(std::min<std::size_t>(frameSize, samples.size() - at));
        // The encoder may still hold a reference to the previous buffer, so the frame lets go of
        // it and gets a new one instead of being refilled.
        av_frame_unref(frame.get());
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = sampleRate;
        frame->nb_samples = count;
        check(av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout), "describing a frame");
        check(av_frame_get_buffer(frame.get(), 0), "allocating a frame");
        for (int c = 0; c < channels; ++c) {
            auto *plane = reinterpret_cast<float *>(frame->data[c]);
            // The input is a single channel. It goes to the first plane and the others are silent,
            // so channels sets the layout of the file, not of samples.
            if (c == 0)
                std::memcpy(plane, samples.data() + at, static_cast<std::size_t>(count) * sizeof(float));
            else
                std::fill_n(plane, count, 0.0f);
        }
        frame->pts = static_cast<std::int64_t>(at);
        check(avcodec_send_frame(encoder.get(), frame.get()), "encoding");
        drain();
    }
    // A null frame ends the input, and the drain that follows collects the delayed packets.
    check(avcodec_send_frame(encoder.get(), nullptr), "flushing");
    drain();
    check(av_write_trailer(output.get()), "writing the trailer");
    // Bytes may still sit in the I/O buffer; they must reach writer before its array is handed
    // out.
    avio_flush(io.get());
    output->pb = nullptr;
    return std::move(writer.bytes);
}

} // namespace quendal
