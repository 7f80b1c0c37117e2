#pragma once
// The video player a screen shows over its picture: a file to play, shown or
// hidden, started, asked whether it still plays, and closed.

#include <QRect>
#include <QString>

#include <memory>

class QWidget;

namespace tamblo {

class MediaPlayer {
public:
    // The play states the screens test.
    static constexpr int kStopped = 1;
    static constexpr int kPlaying = 3;

    virtual ~MediaPlayer() = default;
    // A drive-C path ("c:\qarvix\av\CAT.avi"); an empty one clears the player.
    virtual void setUrl(const QString& drivePath) = 0;
    virtual void setVisible(bool on) = 0;
    virtual void play() = 0;
    // kStopped once the media has ended or nothing is loaded.
    virtual int playState() const = 0;
    // "Playing" while it plays.
    virtual QString status() const = 0;
    // Lets go of the media; the player stays, empty.
    virtual void close() = 0;
};

class MediaFactory {
public:
    virtual ~MediaFactory() = default;
    // A player without controls of its own, stretched over `place` (pixels) of `parent`.
    virtual std::unique_ptr<MediaPlayer> create(QWidget* parent, const QRect& place) = 0;
};

// The real player, on Qt Multimedia.
std::unique_ptr<MediaFactory> makeSystemMedia();

}  // namespace tamblo
