#include "VideoServer.h"

#include "platform/PlayerProtocol.h"
#include "platform/VideoFrames.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QUrl>

#include <unistd.h>
#include <cerrno>
#include <utility>

namespace tamblo {

using namespace player;

VideoServer::VideoServer(QSize place) : place_(place), input_(STDIN_FILENO, QSocketNotifier::Read) {
    // With no audio device (no sound server) a player with an audio output
    // fails to start; without one the video still plays, silent.
    if (!QMediaDevices::audioOutputs().isEmpty()) player_.setAudioOutput(&audio_);
    player_.setVideoOutput(&sink_);
    connect(&sink_, &QVideoSink::videoFrameChanged, this, &VideoServer::frameArrived);
    connect(&player_, &QMediaPlayer::playbackStateChanged, this, [this] { sendState(); });
    connect(&player_, &QMediaPlayer::positionChanged, this,
            [this](qint64 ms) { send("position " + QByteArray::number(ms)); });
    connect(&player_, &QMediaPlayer::durationChanged, this,
            [this](qint64 ms) { send("duration " + QByteArray::number(ms)); });
    connect(&player_, &QMediaPlayer::errorOccurred, this, [this] {
        erred_ = true;
        send("error");
    });
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia) send("end");
        if (s == QMediaPlayer::InvalidMedia) send("error");
    });
    connect(&input_, &QSocketNotifier::activated, this, &VideoServer::readCommands);
    send("ready");
}

void VideoServer::readCommands() {
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // The program closed its end or is gone: nothing is left to play for.
    if (n <= 0) return QCoreApplication::exit(0);
    pending_.append(buffer, n);
    for (qsizetype end; (end = pending_.indexOf('\n')) >= 0;) {
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        run(line);
    }
    if (pending_.size() > kMaxLine) QCoreApplication::exit(1);
}

void VideoServer::run(const QByteArray& text) {
    const Line line = splitLine(text);
    if (line.word == "ack") {
        unanswered_ = false;
        if (waiting_.isValid()) sendFrame(std::exchange(waiting_, QVideoFrame()));
        return;
    }
    if (line.word == "quit") return QCoreApplication::exit(0);
    if (line.args.isEmpty()) return;
    if (line.word == "open") {
        player_.stop();
        waiting_ = QVideoFrame();
        erred_ = false;
        const QByteArray path = line.args.size() > 1 ? QByteArray::fromPercentEncoding(line.args.at(1)) : QByteArray();
        player_.setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(QString::fromUtf8(path)));
    } else if (line.word == "play") {
        player_.play();
    } else {
        return;
    }
    send("done " + line.args.at(0));
    sendState();
}

void VideoServer::sendState() {
    send(player_.playbackState() == QMediaPlayer::PlayingState ? "state playing" : "state stopped");
    send("position " + QByteArray::number(player_.position()));
    send("duration " + QByteArray::number(player_.duration()));
    if (erred_ || player_.error() != QMediaPlayer::NoError || player_.mediaStatus() == QMediaPlayer::InvalidMedia)
        send("error");
    if (player_.mediaStatus() == QMediaPlayer::EndOfMedia) send("end");
}

void VideoServer::frameArrived(const QVideoFrame& frame) {
    // Only the newest frame waits: one the program has no time for is dropped here.
    if (unanswered_) {
        waiting_ = frame;
        return;
    }
    sendFrame(frame);
}

void VideoServer::sendFrame(const QVideoFrame& frame) {
    QImage image = frameImage(frame);
    if (image.isNull()) return;
    if (image.size() != place_ && !place_.isEmpty())
        image = image.scaled(place_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_RGB32);
    send("frame " + QByteArray::number(image.width()) + ' ' + QByteArray::number(image.height()));
    for (int y = 0; y < image.height(); ++y)
        write(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 4);
    unanswered_ = true;
}

void VideoServer::send(const QByteArray& line) {
    write(line.constData(), line.size());
    write("\n", 1);
}

void VideoServer::write(const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        // The program is gone: so is the reason to play.
        if (n <= 0) ::_exit(0);
        data += n;
        size -= n;
    }
}

}  // namespace tamblo
