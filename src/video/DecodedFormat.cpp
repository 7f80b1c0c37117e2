#include "DecodedFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>

namespace tamblo {

namespace {

// How much of the file is read for its first frame, at most.
constexpr int kMaxPackets = 64;

struct InputClose {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

}  // namespace

int decodedFormat(const QByteArray& path) {
    AVFormatContext* opened = nullptr;
    // "file:" keeps a colon in the name from being read as a protocol.
    if (avformat_open_input(&opened, ("file:" + path).constData(), nullptr, nullptr) < 0) return -1;
    const std::unique_ptr<AVFormatContext, InputClose> input(opened);
    const AVCodec* codec = nullptr;
    int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    // A file without a header of its streams (MPEG program streams) shows them once read into.
    if (stream < 0 && avformat_find_stream_info(input.get(), nullptr) >= 0)
        stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return -1;
    const std::unique_ptr<AVCodecContext, CodecFree> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), input->streams[stream]->codecpar) < 0) return -1;
    // One thread: the format is known from the first frame, and no frames wait in other threads.
    decoder->thread_count = 1;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return -1;
    const std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    const std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    if (!packet || !frame) return -1;
    for (int read = 0; read < kMaxPackets && av_read_frame(input.get(), packet.get()) >= 0; ++read) {
        const bool ours = packet->stream_index == stream;
        const int sent = ours ? avcodec_send_packet(decoder.get(), packet.get()) : -1;
        av_packet_unref(packet.get());
        if (sent < 0) continue;
        if (avcodec_receive_frame(decoder.get(), frame.get()) == 0) return frame->format;
    }
    return -1;
}

}  // namespace tamblo
