#pragma once
// The pixel format a video file's frames come out of its decoder in, found
// by decoding the file's first frame: what Qt 6.4 does not always tell.

#include <QByteArray>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>

namespace tamblo {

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

// A file's video stream with its decoder open, in one thread.
struct VideoDecoder {
    std::unique_ptr<AVFormatContext, InputClose> input;
    std::unique_ptr<AVCodecContext, CodecFree> codec;
    int stream = -1;
};

// The video of the file at `path` (host bytes); false when it has none that opens.
bool openVideo(const QByteArray& path, VideoDecoder& video);

// The decoder's AVPixelFormat for the file at `path` (host bytes, as the file
// system has them); -1 when the file holds no video that decodes.
int decodedFormat(const QByteArray& path);

}  // namespace tamblo
