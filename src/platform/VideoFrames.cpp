#include "VideoFrames.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

extern "C" {
#include <libavutil/common.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <memory>
#include <utility>

namespace tamblo {

namespace {

// The FFmpeg format behind each of Qt's names, as Qt's FFmpeg backend maps them.
AVPixelFormat avFormatOf(QVideoFrameFormat::PixelFormat format) {
    using F = QVideoFrameFormat;
    switch (format) {
        case F::Format_ARGB8888:
        case F::Format_ARGB8888_Premultiplied: return AV_PIX_FMT_ARGB;
        case F::Format_XRGB8888: return AV_PIX_FMT_0RGB;
        case F::Format_BGRA8888:
        case F::Format_BGRA8888_Premultiplied: return AV_PIX_FMT_BGRA;
        case F::Format_BGRX8888: return AV_PIX_FMT_BGR0;
        case F::Format_ABGR8888: return AV_PIX_FMT_ABGR;
        case F::Format_XBGR8888: return AV_PIX_FMT_0BGR;
        case F::Format_RGBA8888: return AV_PIX_FMT_RGBA;
        case F::Format_RGBX8888: return AV_PIX_FMT_RGB0;
        case F::Format_YUV420P:
        case F::Format_YV12: return AV_PIX_FMT_YUV420P;
        case F::Format_YUV422P: return AV_PIX_FMT_YUV422P;
        case F::Format_YUV420P10: return AV_PIX_FMT_YUV420P10LE;
        case F::Format_UYVY: return AV_PIX_FMT_UYVY422;
        case F::Format_YUYV: return AV_PIX_FMT_YUYV422;
        case F::Format_NV12: return AV_PIX_FMT_NV12;
        case F::Format_NV21: return AV_PIX_FMT_NV21;
        case F::Format_Y8: return AV_PIX_FMT_GRAY8;
        case F::Format_Y16: return AV_PIX_FMT_GRAY16LE;
        case F::Format_P010: return AV_PIX_FMT_P010LE;
        case F::Format_P016: return AV_PIX_FMT_P016LE;
        default: return AV_PIX_FMT_NONE;
    }
}

// The name Qt 6.4 gives to frames of a format it has no name for: 8-bit YUV,
// deeper YUV and RGB each fall back to one. Formats it names itself keep theirs.
QVideoFrameFormat::PixelFormat fallbackNameOf(AVPixelFormat decoded) {
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(decoded);
    if (!desc) return QVideoFrameFormat::Format_Invalid;
    if (desc->flags & AV_PIX_FMT_FLAG_RGB) return QVideoFrameFormat::Format_RGBA8888;
    return desc->comp[0].depth > 8 ? QVideoFrameFormat::Format_P016 : QVideoFrameFormat::Format_YUV420P;
}

// What the frame's bytes really are: the decoder's format where Qt's name is
// the one it falls back to for that format, else the name's own format (also
// for a frame of an earlier file, which the decoder's format does not fit).
AVPixelFormat sourceFormat(QVideoFrameFormat::PixelFormat label, int decoded) {
    const AVPixelFormat named = avFormatOf(label);
    if (decoded < 0 || named == AVPixelFormat(decoded)) return named;
    return fallbackNameOf(AVPixelFormat(decoded)) == label ? AVPixelFormat(decoded) : named;
}

int colourSpaceOf(const QVideoFrameFormat& format) {
    switch (format.colorSpace()) {
        case QVideoFrameFormat::ColorSpace_BT709: return SWS_CS_ITU709;
        case QVideoFrameFormat::ColorSpace_BT2020: return SWS_CS_BT2020;
        default: return SWS_CS_ITU601;  // standard definition, what most clips are
    }
}

// Full-range YUV: JPEG's (said so by the frame, or by the decoder's "J" formats).
bool isFullRange(const QVideoFrameFormat& format, AVPixelFormat source) {
    if (format.colorRange() != QVideoFrameFormat::ColorRange_Unknown)
        return format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    switch (source) {
        case AV_PIX_FMT_YUVJ420P:
        case AV_PIX_FMT_YUVJ422P:
        case AV_PIX_FMT_YUVJ440P:
        case AV_PIX_FMT_YUVJ444P:
        case AV_PIX_FMT_YUVJ411P: return true;
        default: return false;
    }
}

struct ScalerFree {
    void operator()(SwsContext* c) const { sws_freeContext(c); }
};

QImage convert(const QVideoFrame& f, AVPixelFormat source) {
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(source);
    if (!desc || (desc->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM))) return {};
    // Planes Qt does not hand over cannot be read.
    const int planes = av_pix_fmt_count_planes(source);
    if (planes < 1 || planes > f.planeCount()) return {};
    const int w = f.width(), h = f.height();
    if (w < 1 || h < 1) return {};
    QImage out = scalerPicture(w, h);
    if (out.isNull()) return {};
    // Same size in and out: the plain conversion, no filter between pixels.
    // Kept from frame to frame, and made anew only when the frames change.
    static thread_local std::unique_ptr<SwsContext, ScalerFree> scaler;
    scaler.reset(sws_getCachedContext(scaler.release(), w, h, source, w, h, AV_PIX_FMT_BGRA, SWS_POINT, nullptr,
                                      nullptr, nullptr));
    if (!scaler) return {};
    if (!(desc->flags & AV_PIX_FMT_FLAG_RGB) && desc->nb_components >= 3) {
        const QVideoFrameFormat format = f.surfaceFormat();
        const int* coefficients = sws_getCoefficients(colourSpaceOf(format));
        sws_setColorspaceDetails(scaler.get(), coefficients, isFullRange(format, source) ? 1 : 0, coefficients, 1, 0,
                                 1 << 16, 1 << 16);
    }
    // Every plane Qt hands over: a palette format's palette is its second.
    const uint8_t* src[4] = {};
    int srcLines[4] = {};
    for (int i = 0; i < std::min(f.planeCount(), 4); ++i) {
        src[i] = f.bits(i);
        srcLines[i] = f.bytesPerLine(i);
    }
    // YV12 is 4:2:0 with its chroma planes the other way round.
    if (f.pixelFormat() == QVideoFrameFormat::Format_YV12 && planes == 3) {
        std::swap(src[1], src[2]);
        std::swap(srcLines[1], srcLines[2]);
    }
    uint8_t* dst[4] = {out.bits()};
    const int dstLines[4] = {int(out.bytesPerLine())};
    if (sws_scale(scaler.get(), src, srcLines, 0, h, dst, dstLines) != h) return {};
    return out;
}

}  // namespace

QImage scalerPicture(int width, int height) {
    if (width < 1 || height < 1) return {};
    const int line = FFALIGN(width * 4, 64) + 64;
    auto* pixels = static_cast<uchar*>(av_malloc(std::size_t(line) * (height + 1)));
    if (!pixels) return {};
    QImage out(pixels, width, height, line, QImage::Format_RGB32, av_free, pixels);
    if (out.isNull()) av_free(pixels);
    return out;
}

QImage frameImage(const QVideoFrame& frame, int decodedFormat) {
    QVideoFrame f = frame;
    if (!f.isValid() || !f.map(QVideoFrame::ReadOnly)) return {};
    QImage out = convert(f, sourceFormat(f.pixelFormat(), decodedFormat));
    f.unmap();
    return out;
}

}  // namespace tamblo
