#include "PlayerLink.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tamblo {

using namespace player;

namespace {
// How long the player is given to end by itself before it is killed.
constexpr int kQuitMs = 1000;
}  // namespace

QString PlayerLink::program() {
    const QString set = qEnvironmentVariable("TAMBLO_VIDEO_PLAYER");
    return set.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/plimko-video") : set;
}

PlayerLink::PlayerLink(QSize place, OnLine onLine, OnFrame onFrame)
    : onLine_(std::move(onLine)), onFrame_(std::move(onFrame)) {
    const QString path = program();
    if (!QFileInfo(path).isExecutable()) {
        broken_ = true;
        return;
    }
    // Its warnings go where the program's own go.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { readOutput(); });
    QObject::connect(&process_, &QProcess::errorOccurred, [this] { breakOff(); });
    QObject::connect(&process_, &QProcess::finished, [this] { breakOff(); });
    process_.start(path, {QString::number(place.width()), QString::number(place.height()),
                          QString::number(QCoreApplication::applicationPid())});
}

PlayerLink::~PlayerLink() {
    process_.disconnect();
    if (process_.state() == QProcess::NotRunning) return;
    process_.write("quit\n");
    process_.closeWriteChannel();
    if (process_.waitForFinished(kQuitMs)) return;
    process_.kill();
    process_.waitForFinished(kQuitMs);
}

void PlayerLink::send(const QByteArray& line) {
    if (broken_) return;
    process_.write(line + '\n');
}

void PlayerLink::breakOff() {
    broken_ = true;
    if (process_.state() == QProcess::NotRunning) return;
    // Killed, not asked: a player that is stopped or stuck reads nothing. Its
    // end is waited for, so no dead process is left behind.
    process_.kill();
    process_.waitForFinished(kQuitMs);
}

void PlayerLink::readOutput() {
    while (!broken_ && readOne()) {
    }
}

// One line or one frame, when it has come whole; false when it has not yet.
bool PlayerLink::readOne() {
    if (frameSize_.isEmpty()) {
        if (!process_.canReadLine()) {
            if (process_.bytesAvailable() > kMaxLine) breakOff();
            return false;
        }
        const QByteArray text = process_.readLine(kMaxLine + 1);
        const Line line = splitLine(text);
        if (!text.endsWith('\n')) {
            breakOff();
        } else if (line.word == "frame") {
            const std::optional<qint64> w = line.args.size() == 2 ? number(line.args.at(0)) : std::nullopt;
            const std::optional<qint64> h = line.args.size() == 2 ? number(line.args.at(1)) : std::nullopt;
            if (!w || !h || *w < 1 || *h < 1 || *w > kMaxFrameSide || *h > kMaxFrameSide) {
                breakOff();
            } else {
                frameSize_ = QSize(int(*w), int(*h));
            }
        } else if (!onLine_(line)) {
            breakOff();
        }
        return true;
    }
    const qint64 size = qint64(frameSize_.width()) * frameSize_.height() * 4;
    if (process_.bytesAvailable() < size) return false;
    QImage image(frameSize_, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        process_.read(reinterpret_cast<char*>(image.scanLine(y)), qint64(image.width()) * 4);
    frameSize_ = QSize();
    // The next frame may come now; one that came meanwhile was dropped by the player.
    send("ack");
    onFrame_(image);
    return true;
}

}  // namespace tamblo
