#pragma once
// Owners of FFmpeg's objects, for the M4A decoder and encoder: each frees its object the way
// FFmpeg wants (an I/O context also frees its buffer).
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

namespace quendal::ffmpeg {

struct InputDeleter {
    void operator()(AVFormatContext *f) const { avformat_close_input(&f); }
};
struct OutputDeleter {
    void operator()(AVFormatContext *f) const { avformat_free_context(f); }
};
struct IoDeleter {
    void operator()(AVIOContext *io) const
    {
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

using Input = std::unique_ptr<AVFormatContext, InputDeleter>;
using Output = std::unique_ptr<AVFormatContext, OutputDeleter>;
using Io = std::unique_ptr<AVIOContext, IoDeleter>;
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;

} // namespace quendal::ffmpeg
