#pragma once
// A decoded video frame as a picture the painter can draw, converted on the
// CPU by FFmpeg's scaler. Qt's own conversion brings up a GPU context for it,
// which on a machine without a GPU driver loads a software renderer of some
// 70 MB.

#include <QImage>

class QVideoFrame;

namespace tamblo {

// The frame in 32-bit RGB; a null image for a frame that cannot be read.
// `decodedFormat` is the FFmpeg pixel format the decoder gave (an
// AVPixelFormat), when known: Qt 6.4 hands formats it has no name for over
// unconverted, under the name of the nearest one it has (a camera's 4:2:2
// JPEG frames as 4:2:0), so its label alone can be wrong. A frame whose
// planes Qt does not all hand over gives a null image rather than garbage.
QImage frameImage(const QVideoFrame& frame, int decodedFormat = -1);

// A 32-bit RGB picture for the scaler to write into. The scaler writes whole
// blocks of pixels, past the end of a narrow row: its rows are wide enough for
// that, and a row more is left at the end. Null without memory for it.
QImage scalerPicture(int width, int height);

}  // namespace tamblo
