#include "VideoFrames.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace tamblo {

namespace {

// Where one component of a pixel lies: in `plane`, `step` bytes from one
// sample to the next, `offset` bytes into the first, the chroma planes read at
// half the width (`xShift`) and half the height (`yShift`). Two-byte samples are
// little-endian and give their top byte after `wideShift`.
struct Component {
    int plane = -1;  // none: the middle value
    int step = 1;
    int offset = 0;
    int xShift = 0;
    int yShift = 0;
    int wideShift = 0;  // 0: one byte a sample
};

struct Layout {
    Component y, u, v;
};

std::optional<Layout> layoutOf(QVideoFrameFormat::PixelFormat format) {
    using F = QVideoFrameFormat;
    switch (format) {
        case F::Format_YUV420P: return Layout{{0}, {1, 1, 0, 1, 1}, {2, 1, 0, 1, 1}};
        case F::Format_YV12: return Layout{{0}, {2, 1, 0, 1, 1}, {1, 1, 0, 1, 1}};
        case F::Format_YUV422P: return Layout{{0}, {1, 1, 0, 1, 0}, {2, 1, 0, 1, 0}};
        case F::Format_NV12: return Layout{{0}, {1, 2, 0, 1, 1}, {1, 2, 1, 1, 1}};
        case F::Format_NV21: return Layout{{0}, {1, 2, 1, 1, 1}, {1, 2, 0, 1, 1}};
        case F::Format_UYVY: return Layout{{0, 2, 1}, {0, 4, 0, 1, 0}, {0, 4, 2, 1, 0}};
        case F::Format_YUYV: return Layout{{0, 2, 0}, {0, 4, 1, 1, 0}, {0, 4, 3, 1, 0}};
        case F::Format_AYUV:
        case F::Format_AYUV_Premultiplied: return Layout{{0, 4, 1}, {0, 4, 2}, {0, 4, 3}};
        case F::Format_Y8: return Layout{{0}, {}, {}};
        case F::Format_Y16: return Layout{{0, 2, 0, 0, 0, 8}, {}, {}};
        case F::Format_YUV420P10: return Layout{{0, 2, 0, 0, 0, 2}, {1, 2, 0, 1, 1, 2}, {2, 2, 0, 1, 1, 2}};
        case F::Format_P010:
        case F::Format_P016: return Layout{{0, 2, 0, 0, 0, 8}, {1, 4, 0, 1, 1, 8}, {1, 4, 2, 1, 1, 8}};
        default: return std::nullopt;
    }
}

// Reads one component of the mapped frame at pixel (x, y).
class Sampler {
public:
    Sampler(const QVideoFrame& f, const Component& c)
        : c_(c), base_(c.plane >= 0 ? f.bits(c.plane) : nullptr), line_(c.plane >= 0 ? f.bytesPerLine(c.plane) : 0) {}
    int at(int x, int y) const {
        if (!base_) return 128;
        const uchar* p = base_ + std::ptrdiff_t(y >> c_.yShift) * line_ + (x >> c_.xShift) * c_.step + c_.offset;
        if (c_.wideShift == 0) return *p;
        return std::min(255, (p[0] | (p[1] << 8)) >> c_.wideShift);
    }

private:
    Component c_;
    const uchar* base_;
    int line_;
};

// YCbCr to RGB in 16.16 fixed point, for the frame's matrix and range.
struct Matrix {
    int yScale, yOffset, cScale;
    int rv, gu, gv, bu;
};

Matrix matrixOf(const QVideoFrameFormat& format) {
    double kr = 0.299, kb = 0.114;  // standard definition, what most clips are
    if (format.colorSpace() == QVideoFrameFormat::ColorSpace_BT709) kr = 0.2126, kb = 0.0722;
    if (format.colorSpace() == QVideoFrameFormat::ColorSpace_BT2020) kr = 0.2627, kb = 0.0593;
    const double kg = 1.0 - kr - kb;
    const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    const double ys = full ? 1.0 : 255.0 / 219.0;
    const double cs = full ? 1.0 : 255.0 / 224.0;
    auto fixed = [](double v) { return int(v * 65536.0 + (v < 0 ? -0.5 : 0.5)); };
    return Matrix{fixed(ys),
                  full ? 0 : 16,
                  fixed(cs),
                  fixed(2 * (1 - kr)),
                  fixed(-2 * kb * (1 - kb) / kg),
                  fixed(-2 * kr * (1 - kr) / kg),
                  fixed(2 * (1 - kb))};
}

int clamp8(int v) { return std::clamp(v >> 16, 0, 255); }

QImage fromYuv(const QVideoFrame& f, const Layout& layout) {
    const int w = f.width(), h = f.height();
    QImage out(w, h, QImage::Format_RGB32);
    if (out.isNull()) return out;
    const Sampler ys(f, layout.y), us(f, layout.u), vs(f, layout.v);
    const Matrix m = matrixOf(f.surfaceFormat());
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int luma = (ys.at(x, y) - m.yOffset) * m.yScale;
            // Scaled by the range here, so the matrix below is the plain one.
            const int cb = ((us.at(x, y) - 128) * m.cScale) >> 8;
            const int cr = ((vs.at(x, y) - 128) * m.cScale) >> 8;
            const int r = luma + ((m.rv >> 8) * cr);
            const int g = luma + ((m.gu >> 8) * cb) + ((m.gv >> 8) * cr);
            const int b = luma + ((m.bu >> 8) * cb);
            row[x] = qRgb(clamp8(r), clamp8(g), clamp8(b));
        }
    }
    return out;
}

}  // namespace

QImage frameImage(const QVideoFrame& frame) {
    QVideoFrame f = frame;
    if (!f.isValid() || !f.map(QVideoFrame::ReadOnly)) return {};
    QImage out;
    const QImage::Format direct = QVideoFrameFormat::imageFormatFromPixelFormat(f.pixelFormat());
    if (direct != QImage::Format_Invalid) {
        // Copied first: the frame's memory is let go when it is unmapped.
        out = QImage(f.bits(0), f.width(), f.height(), f.bytesPerLine(0), direct)
                  .copy()
                  .convertToFormat(QImage::Format_RGB32);
    } else if (const std::optional<Layout> layout = layoutOf(f.pixelFormat())) {
        out = fromYuv(f, *layout);
    }
    f.unmap();
    return out;
}

}  // namespace tamblo
