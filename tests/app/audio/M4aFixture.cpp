#include "tests/app/audio/M4aFixture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace quendal::test {

namespace {

// A seekable in-memory output, as the MPEG-4 muxer needs to write its index at the end.
struct MemoryWriter {
    QByteArray bytes;
    qint64 pos = 0;

    static int write(void *opaque, uint8_t *buf, int size)
    {
        auto *w = static_cast<MemoryWriter *>(opaque);
        if (w->pos + size > w->bytes.size())
            w->bytes.resize(w->pos + size);
        std::memcpy(w->bytes.data() + w->pos, buf, static_cast<std::size_t>(size));
        w->pos += size;
        return size;
    }
    static int64_t seek(void *opaque, int64_t offset, int whence)
    {
        auto *w = static_cast<MemoryWriter *>(opaque);
        whence &= ~AVSEEK_FORCE;
        if (whence == AVSEEK_SIZE)
            return w->bytes.size();
        const qint64 base = whence == SEEK_CUR ? w->pos : whence == SEEK_END ? w->bytes.size() : 0;
        w->pos = base + offset;
        return w->pos;
    }
};

void check(int result, const char *what)
{
    if (result < 0)
        throw std::runtime_error(std::string("M4A fixture: ") + what);
}

} // namespace

QByteArray encodeM4a(const std::vector<float> &samples, int sampleRate, int channels)
{
    av_log_set_level(AV_LOG_QUIET);
    MemoryWriter writer;
    constexpr int kBuffer = 4096;
    auto *buffer = static_cast<unsigned char *>(av_malloc(kBuffer));
    AVIOContext *io = avio_alloc_context(buffer, kBuffer, 1, &writer, nullptr, &MemoryWriter::write, &MemoryWriter::seek);

    AVFormatContext *format = nullptr;
    check(avformat_alloc_output_context2(&format, nullptr, "ipod", nullptr), "muxer");
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;

    const AVCodec *encoder = avcodec_find_encoder_by_name("aac");
    if (!encoder)
        throw std::runtime_error("M4A fixture: no AAC encoder");
    AVCodecContext *codec = avcodec_alloc_context3(encoder);
    codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec->sample_rate = sampleRate;
    av_channel_layout_default(&codec->ch_layout, channels);
    codec->bit_rate = 64000 * channels;
    codec->time_base = AVRational{1, sampleRate};
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(codec, encoder, nullptr), "encoder");

    AVStream *stream = avformat_new_stream(format, nullptr);
    check(avcodec_parameters_from_context(stream->codecpar, codec), "stream");
    stream->time_base = codec->time_base;
    check(avformat_write_header(format, nullptr), "header");

    AVPacket *packet = av_packet_alloc();
    auto drain = [&] {
        while (avcodec_receive_packet(codec, packet) == 0) {
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format, packet), "write");
        }
    };
    AVFrame *frame = av_frame_alloc();
    const int frameSize = codec->frame_size > 0 ? codec->frame_size : 1024;
    for (std::size_t at = 0; at < samples.size(); at += static_cast<std::size_t>(frameSize)) {
        const int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(frameSize), samples.size() - at));
        frame->nb_samples = n;
        frame->format = codec->sample_fmt;
        frame->sample_rate = sampleRate;
        check(av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout), "layout");
        check(av_frame_get_buffer(frame, 0), "frame");
        for (int c = 0; c < channels; ++c) {
            auto *plane = reinterpret_cast<float *>(frame->data[c]);
            for (int i = 0; i < n; ++i)
                plane[i] = c == 0 ? samples[at + static_cast<std::size_t>(i)] : 0.0f;
        }
        frame->pts = static_cast<int64_t>(at);
        check(avcodec_send_frame(codec, frame), "encode");
        av_frame_unref(frame);
        drain();
    }
    check(avcodec_send_frame(codec, nullptr), "flush");
    drain();
    check(av_write_trailer(format), "trailer");

    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    av_freep(&io->buffer);
    avio_context_free(&io);
    return writer.bytes;
}

} // namespace quendal::test
