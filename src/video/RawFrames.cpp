/*
 * Decodes a video file's frames with FFmpeg and converts each to a 32-bit BGRA QImage, for the
 * frames the toolkit's own path cannot read. RawFrames owns one Decoder, made by reopen. frameAt
 * reads forward from where the last call stopped until it reaches the frame due at the asked time,
 * then converts that frame with swscale. Decoding only moves forward: a time earlier than the
 * frame last decoded reopens the file and reads it again from the start.
 */
#include "RawFrames.h"

#include "DecodedFormat.h"
#include "platform/VideoFrames.h"

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <utility>

namespace tamblo {

namespace {

// How many packets are read for one frame at most: a broken file ends, never hangs.
constexpr int kMaxPackets = 256;

// Lets a unique_ptr own a swscale context and free it.
struct ScalerFree {
    void operator()(SwsContext* c) const { sws_freeContext(c); }
};

int colourSpaceOf(AVColorSpace space) {
    switch (space) {
        case AVCOL_SPC_BT709: return SWS_CS_ITU709;
        case AVCOL_SPC_BT2020_NCL:
        case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
        default: return SWS_CS_ITU601;
    }
}

}  // namespace

// `next` receives each decoded frame and is swapped into `frame`, so the two frames' buffers trade
// places instead of being copied. `frameUs` is the time of `frame`, or -1 while it has none.
struct RawFrames::Decoder {
    VideoDecoder video;
    std::unique_ptr<AVPacket, PacketFree> packet{av_packet_alloc()};
    std::unique_ptr<AVFrame, FrameFree> frame{av_frame_alloc()};  // the newest decoded
    std::unique_ptr<AVFrame, FrameFree> next{av_frame_alloc()};
    std::unique_ptr<SwsContext, ScalerFree> scaler;
    bool decoded = false;  // `frame` holds one
    bool ended = false;
    qint64 frameUs = -1;

    // Example: with time base 1/90000, a best-effort pts of 9000 and a start time of 0, this gives
    // 100000 µs.
    qint64 usOf(const AVFrame& f) const {
        const AVStream* s = video.input->streams[video.stream];
        qint64 pts = f.best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) return -1;
        if (s->start_time != AV_NOPTS_VALUE) pts -= s->start_time;
        return av_rescale_q(pts, s->time_base, AVRational{1, 1000000});
    }

    // The next frame into `next`; false at the end or on an error.
    bool decodeNext() {
        // Each pass either takes a frame out or feeds in one packet; packets of other streams,
        // such as audio, count toward kMaxPackets as well.
        for (int read = 0; read < kMaxPackets; ++read) {
            const int got = avcodec_receive_frame(video.codec.get(), next.get());
            if (got == 0) return true;
            // EAGAIN means the decoder wants more input; any other result ends the call, and once
            // the file is ended a further EAGAIN has nothing left to feed.
            if (got != AVERROR(EAGAIN) || ended) return false;
            // A failed read counts as the end of the file: the null packet flushes the decoder,
            // and the loop goes on to drain it.
            if (av_read_frame(video.input.get(), packet.get()) < 0) {
                ended = true;
                avcodec_send_packet(video.codec.get(), nullptr);  // what the decoder still holds comes out
                continue;
            }
            if (packet->stream_index == video.stream) avcodec_send_packet(video.codec.get(), packet.get());
            av_packet_unref(packet.get());
        }
        return false;
    }
};

// When opening fails, d_ stays empty, and frameAt only reopens a decoder that exists, so every
// later frameAt returns a null image.
RawFrames::RawFrames(QByteArray path) : path_(std::move(path)) { reopen(); }

RawFrames::~RawFrames() = default;

// The old decoder goes first; on any failure d_ is left empty rather than half open.
bool RawFrames::reopen() {
    d_.reset();
    auto d = std::make_unique<Decoder>();
    if (!d->packet || !d->frame || !d->next || !openVideo(path_, d->video)) return false;
    d_ = std::move(d);
    return true;
}

QImage RawFrames::frameAt(qint64 startUs) {
    // Played again from the start: the file is read again from its start.
    if (d_ && d_->decoded && startUs >= 0 && startUs < d_->frameUs) reopen();
    if (!d_) return {};
    Decoder& d = *d_;
    // Decoded on until the frame due at that time; without a time, the next one.
    do {
        // At the end of the file the loop stops, but `frame` keeps the last decoded frame, so that
        // frame is returned again for any later time.
        if (!d.decodeNext()) break;
        std::swap(d.frame, d.next);
        av_frame_unref(d.next.get());
        d.decoded = true;
        d.frameUs = d.usOf(*d.frame);
    } while (startUs >= 0 && d.frameUs >= 0 && d.frameUs < startUs);
    if (!d.decoded) return {};
    const AVFrame& f = *d.frame;
    const int w = f.width, h = f.height;
    if (w < 1 || h < 1) return {};
    QImage out = scalerPicture(w, h);
    if (out.isNull()) return {};
    // The cached context is reused while size and format stay the same. The release and reset hand
    // it over because the call may free it and return another. Source and destination sizes are
    // equal, so point sampling only converts.
    d.scaler.reset(sws_getCachedContext(d.scaler.release(), w, h, AVPixelFormat(f.format), w, h, AV_PIX_FMT_BGRA,
                                        SWS_POINT, nullptr, nullptr, nullptr));
    if (!d.scaler) return {};
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(f.format));
    // Only for formats that are not RGB and have at least three components: the stream's matrix
    // and range go in, the output is full range, brightness is 0, and contrast and saturation are
    // 1.0 in 16.16 fixed point.
    if (desc && !(desc->flags & AV_PIX_FMT_FLAG_RGB) && desc->nb_components >= 3) {
        const int* coefficients = sws_getCoefficients(colourSpaceOf(f.colorspace));
        sws_setColorspaceDetails(d.scaler.get(), coefficients, f.color_range == AVCOL_RANGE_JPEG ? 1 : 0, coefficients,
                                 1, 0, 1 << 16, 1 << 16);
    }
    // One packed destination plane whose rows lie bytesPerLine apart.
    uint8_t* dst[4] = {out.bits()};
    const int dstLines[4] = {int(out.bytesPerLine())};
    // sws_scale returns the height of the slice it wrote; anything short of the whole picture is
    // treated as failure.
    if (sws_scale(d.scaler.get(), f.data, f.linesize, 0, h, dst, dstLines) != h) return {};
    return out;
}

}  // namespace tamblo
