#include "DecodedFormat.h"

namespace tamblo {

namespace {

// How much of the file is read for its first frame, at most.
constexpr int kMaxPackets = 64;

}  // namespace

bool openVideo(const QByteArray& path, VideoDecoder& video) {
    AVFormatContext* opened = nullptr;
    // "file:" keeps a colon in the name from being read as a protocol.
    if (avformat_open_input(&opened, ("file:" + path).constData(), nullptr, nullptr) < 0) return false;
    video.input.reset(opened);
    const AVCodec* codec = nullptr;
    video.stream = av_find_best_stream(opened, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    // A file without a header of its streams (MPEG program streams) shows them once read into.
    if (video.stream < 0 && avformat_find_stream_info(opened, nullptr) >= 0)
        video.stream = av_find_best_stream(opened, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (video.stream < 0 || !codec) return false;
    video.codec.reset(avcodec_alloc_context3(codec));
    if (!video.codec || avcodec_parameters_to_context(video.codec.get(), opened->streams[video.stream]->codecpar) < 0)
        return false;
    // One thread: few frames held, and none waiting in other threads.
    video.codec->thread_count = 1;
    return avcodec_open2(video.codec.get(), codec, nullptr) >= 0;
}

int decodedFormat(const QByteArray& path) {
    VideoDecoder video;
    if (!openVideo(path, video)) return -1;
    const std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    const std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    if (!packet || !frame) return -1;
    for (int read = 0; read < kMaxPackets && av_read_frame(video.input.get(), packet.get()) >= 0; ++read) {
        const bool ours = packet->stream_index == video.stream;
        const int sent = ours ? avcodec_send_packet(video.codec.get(), packet.get()) : -1;
        av_packet_unref(packet.get());
        if (sent < 0) continue;
        if (avcodec_receive_frame(video.codec.get(), frame.get()) == 0) return frame->format;
    }
    return -1;
}

}  // namespace tamblo
