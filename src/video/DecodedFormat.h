#pragma once
// The pixel format a video file's frames come out of its decoder in, found
// by decoding the file's first frame: what Qt 6.4 does not always tell.

#include <QByteArray>

namespace tamblo {

// The decoder's AVPixelFormat for the file at `path` (host bytes, as the file
// system has them); -1 when the file holds no video that decodes.
int decodedFormat(const QByteArray& path);

}  // namespace tamblo
