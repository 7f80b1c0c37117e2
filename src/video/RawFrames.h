#pragma once
// A file's frames decoded by the player itself, for the formats whose planes
// Qt 6.4 does not all hand over (planar RGB, 10-bit 4:2:2 and 4:4:4): the
// toolkit's player still keeps the time and plays the sound, and each frame it
// shows is taken from here instead, by its time.

#include <QByteArray>
#include <QImage>

#include <memory>

namespace tamblo {

class RawFrames {
public:
    // `path` in host bytes, as the file system has it.
    explicit RawFrames(QByteArray path);
    ~RawFrames();
    RawFrames(const RawFrames&) = delete;
    RawFrames& operator=(const RawFrames&) = delete;

    // The frame shown at `startUs` (microseconds from the video's start; -1:
    // the next one) in 32-bit RGB; a null image when none decodes.
    QImage frameAt(qint64 startUs);

private:
    struct Decoder;
    bool reopen();

    QByteArray path_;
    std::unique_ptr<Decoder> d_;
};

}  // namespace tamblo
