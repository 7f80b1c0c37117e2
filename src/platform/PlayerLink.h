#pragma once
// The program's end of its video player process: starts plimko-video, sends
// it commands, reads what it says and the frames it sends. A player that
// cannot be started, dies, or says anything it should not is broken: it is
// ended, and nothing more of it is believed.

#include "PlayerProtocol.h"

#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>

#include <functional>

namespace tamblo {

class PlayerLink {
public:
    // Each line the player says, but its frames; false: the line is garbage.
    using OnLine = std::function<bool(const player::Line&)>;
    using OnFrame = std::function<void(const QImage&)>;

    // Starts the player at once, its frames `place` in size.
    PlayerLink(QSize place, OnLine onLine, OnFrame onFrame);
    // Asks the player to end, and makes sure it has.
    ~PlayerLink();
    PlayerLink(const PlayerLink&) = delete;
    PlayerLink& operator=(const PlayerLink&) = delete;

    void send(const QByteArray& line);
    bool broken() const { return broken_; }
    // Kills the player, waits for its end and stops believing it.
    void breakOff();

    // $TAMBLO_VIDEO_PLAYER, else plimko-video beside the running program.
    static QString program();

private:
    void readOutput();
    bool readOne();

    OnLine onLine_;
    OnFrame onFrame_;
    QProcess process_;
    bool broken_ = false;
    QSize frameSize_;  // the frame whose bytes are awaited; empty: a line is
};

}  // namespace tamblo
