#pragma once
// The video player a screen shows over its picture: a file to play, shown or
// hidden, started, asked whether it still plays, and closed.

#include <QRect>
#include <QString>

#include <memory>

class QWidget;

namespace tamblo {

class Clock;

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
    // kStopped once the media has ended, has failed, or nothing is loaded.
    virtual int playState() const = 0;
    // "Playing" while it plays.
    virtual QString status() const = 0;
    // Lets go of the media; the player stays, empty.
    virtual void close() = 0;
    // The file is missing, empty or cannot be played.
    virtual bool failed() const = 0;
    // How many different pictures of the current file have been shown, up to
    // two (enough to tell a moving picture from a still): a frame the same as
    // the one before it is not counted.
    virtual int picturesShown() const = 0;
    // Ends at once a player that may be stuck (its video stood still or ran
    // over), as if it had crashed: the next file starts a fresh one. The
    // picture stays as it was until the screen hides or clears it.
    virtual void abandon() = 0;
    // Milliseconds into the media, and its length; a length of 0 or less is not known.
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
};

// How long a screen waits for a video that it has just started: until the
// player stops or fails, until the video has not moved on for two seconds while
// the player says it plays, and at the latest three seconds after the video's
// length (a fixed time when the length is not known). A player that never
// reports its end must not hold a child's screen for good.
class VideoWatch {
public:
    enum class End { NotYet, Ended, Failed, Stalled, Overran };

    static constexpr qint64 kStallMs = 2000;
    // Less than this in kStallMs is standing still: one backend's clock creeps
    // on by a millisecond a second once its sound has run dry.
    static constexpr qint64 kLeastMoveMs = 200;
    static constexpr qint64 kOverrunMs = 3000;
    static constexpr qint64 kUnknownLengthMs = 15000;

    // Starts timing now.
    VideoWatch(const MediaPlayer& player, Clock& clock);
    // Looks at the player once; asked again and again while the wait lasts.
    End look();

private:
    const MediaPlayer& player_;
    Clock& clock_;
    qint64 started_;
    qint64 markPosition_;  // where the video stood when it last moved on
    qint64 movedAt_;
};

class MediaFactory {
public:
    virtual ~MediaFactory() = default;
    // A player without controls of its own, stretched over `place` (pixels) of `parent`.
    virtual std::unique_ptr<MediaPlayer> create(QWidget* parent, const QRect& place) = 0;
};

// The real player: each player runs the video player process plimko-video
// from the moment it is made until it is destroyed.
std::unique_ptr<MediaFactory> makeSystemMedia();

}  // namespace tamblo
