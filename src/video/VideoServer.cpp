#include "VideoServer.h"

#include "DecodedFormat.h"
#include "platform/PlayerProtocol.h"
#include "platform/VideoFrames.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QTimer>
#include <QUrl>

#include <unistd.h>
#include <cerrno>
#include <utility>

namespace tamblo {

using namespace player;

namespace {
// The longest the warming player is given for its first frame.
constexpr int kWarmingMs = 5000;
}  // namespace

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
    connect(&player_, &QMediaPlayer::errorOccurred, this, [this] { fail(); });
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia) send("end");
        if (s == QMediaPlayer::InvalidMedia) fail();
    });
    connect(&input_, &QSocketNotifier::activated, this, &VideoServer::readCommands);
    send("ready");
    // The program's own clip of its first word, which is never deleted.
    warm(QCoreApplication::applicationDirPath() + QStringLiteral("/av/CLOCK.avi"));
}

void VideoServer::warm(const QString& clip) {
    warmFile_ = std::make_unique<QFile>(clip);
    if (!warmFile_->open(QIODevice::ReadOnly)) return warmFile_.reset();
    warmer_ = std::make_unique<QMediaPlayer>();
    warmer_->setVideoOutput(&warmSink_);
    // Its first frame, an error, or a while without either ends it.
    connect(&warmSink_, &QVideoSink::videoFrameChanged, this, &VideoServer::endWarming);
    connect(warmer_.get(), &QMediaPlayer::errorOccurred, this, &VideoServer::endWarming);
    QTimer::singleShot(kWarmingMs, this, &VideoServer::endWarming);
    warmer_->setSourceDevice(warmFile_.get(), QUrl::fromLocalFile(clip));
    warmer_->play();
}

void VideoServer::endWarming() {
    if (!warmer_) return;
    warmSink_.disconnect(this);
    // Not from inside its own signal.
    QTimer::singleShot(0, this, [this] {
        warmer_.reset();
        warmFile_.reset();
    });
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
        open(line.args.size() > 1 ? QByteArray::fromPercentEncoding(line.args.at(1)) : QByteArray());
    } else if (line.word == "play") {
        player_.play();
    } else {
        return;
    }
    send("done " + line.args.at(0));
    sendState();
}

void VideoServer::open(const QByteArray& path) {
    // The video asked for has the decoder to itself.
    warmer_.reset();
    warmFile_.reset();
    player_.stop();
    waiting_ = QVideoFrame();
    erred_ = false;
    decoded_ = -1;
    // The last file stays open until the player has let go of it.
    std::unique_ptr<QFile> last = std::move(file_);
    if (path.isEmpty()) {
        player_.setSource(QUrl());
        probe_ = {};
        return;
    }
    // The path's bytes are the file's name as the file system has it, whatever the locale.
    file_ = std::make_unique<QFile>(QFile::decodeName(path));
    if (!file_->open(QIODevice::ReadOnly)) {
        player_.setSource(QUrl());
        probe_ = {};
        file_.reset();
        fail();
        return;
    }
    probe_ = std::async(std::launch::async, decodedFormat, path);
    player_.setSourceDevice(file_.get(), QUrl::fromLocalFile(file_->fileName()));
}

void VideoServer::fail() {
    if (erred_) return;
    erred_ = true;
    send("error");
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
    if (erred_ || !frame.isValid()) return;
    if (probe_.valid()) decoded_ = probe_.get();
    QImage image = frameImage(frame, decoded_);
    // A video whose frames cannot be shown right cannot be played.
    if (image.isNull()) {
        player_.stop();
        return fail();
    }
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
