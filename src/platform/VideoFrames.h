#pragma once
// A decoded video frame as a picture the painter can draw, converted on the
// CPU. Qt's own conversion brings up a GPU context for it, which on a machine
// without a GPU driver loads a software renderer of some 70 MB.

#include <QImage>

class QVideoFrame;

namespace tamblo {

// The frame in 32-bit RGB; a null image for a frame that cannot be read or a
// pixel layout the videos do not use.
QImage frameImage(const QVideoFrame& frame);

}  // namespace tamblo
