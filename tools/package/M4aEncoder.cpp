/*
 * Compresses mono float samples to AAC and wraps them as MP4 in memory. Samples go frame by frame
 * into the encoder, the packets it hands back go into the muxer, and the muxer writes through a
 * custom I/O context into a MemoryWriter, whose bytes are the result. The order is fixed: open the
 * encoder, write the header, send the frames, flush the encoder, write the trailer. Smart pointers
 * hold the FFmpeg objects, so that an exception on the way still frees them.
 */
#include "M4aEncoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace quendal::tools {
namespace {

// A growing byte buffer as libavformat's output; the MP4 muxer seeks back to fill in sizes.
// (FFmpeg 5 declares the write callback with a non-const buffer.)
struct MemoryWriter {
    std::vector<std::byte> bytes;
    std::int64_t pos = 0;

    static int write(void *opaque, uint8_t *buf, int size)
    {
        auto *w = static_cast<MemoryWriter *>(opaque);
        const auto end = static_cast<std::size_t>(w->pos + size);
        // Grows only when the write passes the end; otherwise it overwrites. With 100 bytes held,
        // 8 bytes at 40 leave 100, while 8 bytes at 96 make 104.
        if (w->bytes.size() < end)
            w->bytes.resize(end);
        std::memcpy(w->bytes.data() + w->pos, buf, static_cast<std::size_t>(size));
        w->pos += size;
        return size;
    }

    static int64_t seek(void *opaque, int64_t offset, int whence)
    {
        auto *w = static_cast<MemoryWriter *>(opaque);
        // The force flag may be combined with the other values and would spoil the comparisons
        // below. AVSEEK_SIZE asks for the size and must not move the position.
        whence &= ~AVSEEK_FORCE;
        const auto size = static_cast<std::int64_t>(w->bytes.size());
        if (whence == AVSEEK_SIZE)
            return size;
        std::int64_t base = whence == SEEK_CUR ? w->pos : whence == SEEK_END ? size : 0;
        if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
            return AVERROR(EINVAL);
        if (base + offset < 0)
            return AVERROR(EINVAL);
        // A position past the end is accepted; the next write() then fills the gap with zeros.
        w->pos = base + offset;
        return w->pos;
    }
};

struct OutputDeleter {
    void operator()(AVFormatContext *f) const { avformat_free_context(f); }
};
struct IoDeleter {
    void operator()(AVIOContext *io) const
    {
        // Freed through the context, not through the pointer first passed in, since libavformat
        // may have replaced the buffer; avio_context_free() does not free it.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct CodecDeleter {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct PacketDeleter {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};

void check(int status, const char *what)
{
    // Only negative values are errors; avformat_write_header() may return a positive number on
    // success.
    if (status < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(status, text, sizeof text);
        throw std::runtime_error(std::string("M4A encoding: ") + what + ": " + text);
    }
}

} // namespace

std::vector<std::byte> encodeM4a(std::span<const float> samples, int sampleRate)
{
    // The muxer and encoder chat about every file (container kind, quantiser averages); the
    // builder reports failures through its exceptions.
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec *codec = avcodec_find_encoder_by_name("aac");
    const AVOutputFormat *format = av_guess_format("ipod", nullptr, nullptr);
    if (codec == nullptr || format == nullptr)
        throw std::runtime_error("M4A encoding: FFmpeg has no AAC encoder or M4A muxer");

    std::unique_ptr<AVCodecContext, CodecDeleter> encoder(avcodec_alloc_context3(codec));
    encoder->sample_rate = sampleRate;
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->bit_rate = kM4aBitrate;
    av_channel_layout_default(&encoder->ch_layout, 1);
    encoder->time_base = AVRational{1, sampleRate};
    // Must be set before avcodec_open2(). MP4 keeps the AAC configuration in its header rather
    // than in the packets, hence the global header.
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER | AV_CODEC_FLAG_BITEXACT;
    check(avcodec_open2(encoder.get(), codec, nullptr), "opening the encoder");

    MemoryWriter writer;
    constexpr int kBufferSize = 1 << 16;
    auto *buffer = static_cast<unsigned char *>(av_malloc(kBufferSize));
    std::unique_ptr<AVIOContext, IoDeleter> io(
        avio_alloc_context(buffer, kBufferSize, 1, &writer, nullptr, &MemoryWriter::write, &MemoryWriter::seek));
    AVFormatContext *rawOutput = nullptr;
    check(avformat_alloc_output_context2(&rawOutput, format, nullptr, nullptr), "making the container");
    std::unique_ptr<AVFormatContext, OutputDeleter> output(rawOutput);
    output->pb = io.get();
    output->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
    AVStream *stream = avformat_new_stream(output.get(), nullptr);
    check(avcodec_parameters_from_context(stream->codecpar, encoder.get()), "describing the stream");
    stream->time_base = encoder->time_base;
    check(avformat_write_header(output.get(), nullptr), "writing the header");

    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    auto drain = [&] {
        for (;;) {
            const int status = avcodec_receive_packet(encoder.get(), packet.get());
            // EAGAIN means that the encoder wants another frame, EOF that it is flushed empty;
            // both end the round without an error.
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
                return;
            check(status, "encoding");
            // Writing the header may have changed the stream's time base, so the encoder's ticks
            // are converted.
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(output.get(), packet.get()), "writing a packet");
        }
    };

    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    const int frameSize = encoder->frame_size > 0 ? encoder->frame_size : 1024;
    // With a frame size of 1024, 2500 samples go out as 1024, 1024 and 452, with pts 0, 1024 and
    // 2048.
    for (std::size_t at = 0; at < samples.size(); at += static_cast<std::size_t>(frameSize)) {
        const auto count = static_cast<int>(std::min<std::size_t>(frameSize, samples.size() - at));
        // Drops the reference to the last buffer, which the encoder may still hold, and resets the
        // fields, so all of them are set anew below.
        av_frame_unref(frame.get());
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = sampleRate;
        frame->nb_samples = count;
        av_channel_layout_default(&frame->ch_layout, 1);
        check(av_frame_get_buffer(frame.get(), 0), "allocating a frame");
        std::memcpy(frame->data[0], samples.data() + at, static_cast<std::size_t>(count) * sizeof(float));
        frame->pts = static_cast<std::int64_t>(at);
        check(avcodec_send_frame(encoder.get(), frame.get()), "encoding");
        drain();
    }
    // A null frame ends the input; the encoder then releases the packets it was holding back.
    check(avcodec_send_frame(encoder.get(), nullptr), "flushing");
    drain();
    check(av_write_trailer(output.get()), "writing the trailer");
    avio_flush(io.get());
    output->pb = nullptr;
    return std::move(writer.bytes);
}

} // namespace quendal::tools
