#include "VideoServer.h"

#include "DecodedFormat.h"
#include "RawFrames.h"
#include "platform/PlayerProtocol.h"
#include "platform/VideoFrames.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QUrl>

#include <malloc.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace tamblo {

using namespace player;

void chooseMediaBackend() {
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

VideoServer::VideoServer(QSize place, int input, int output)
    // The sink and the player are children, so a test can reach them.
    : place_(place), output_(output), input_(input, QSocketNotifier::Read), sink_(this), player_(this) {
    // With no audio device (no sound server) a player with an audio output
    // fails to start; without one the video still plays, silent.
    if (!QMediaDevices::audioOutputs().isEmpty()) player_.setAudioOutput(&audio_);
    player_.setVideoOutput(&sink_);
    // Stamped in the decoder's thread as it is made, checked once it is here (see opened_).
    connect(
        &sink_, &QVideoSink::videoFrameChanged, this,
        [this](const QVideoFrame& frame) {
            const quint64 file = opened_;
            QMetaObject::invokeMethod(
                this,
                [this, frame, file] {
                    if (file == opened_) frameArrived(frame);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    connect(&player_, &QMediaPlayer::playbackStateChanged, this, [this] { sendState(); });
    connect(&player_, &QMediaPlayer::positionChanged, this,
            [this](qint64 ms) { send("position " + QByteArray::number(ms)); });
    connect(&player_, &QMediaPlayer::durationChanged, this,
            [this](qint64 ms) { send("duration " + QByteArray::number(ms)); });
    connect(&player_, &QMediaPlayer::errorOccurred, this, [this] { fail(player_.errorString()); });
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia) send("end");
        if (s == QMediaPlayer::InvalidMedia) fail(QStringLiteral("not a video it can play"));
    });
    connect(&input_, &QSocketNotifier::activated, this, &VideoServer::readCommands);
    send("ready");
    // The decoder warmed while the program has no video for it yet: the
    // install's own clip of its first word (never deleted) is read and its
    // first frame decoded, so the first video a screen asks for opens as
    // quickly as the later ones. A player started elsewhere warms nothing.
    const QString clip = QCoreApplication::applicationDirPath() + QStringLiteral("/av/CLOCK.avi");
    // Kept apart from the files' probes, so the first file never waits for it.
    if (QFile::exists(clip)) warming_ = std::async(std::launch::async, decodedFormat, QFile::encodeName(clip));
}

VideoServer::~VideoServer() = default;

void VideoServer::readCommands() {
    char buffer[4096];
    const ssize_t n = ::read(int(input_.socket()), buffer, sizeof buffer);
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
    player_.stop();
    waiting_ = QVideoFrame();
    erred_ = false;
    decoded_ = -1;
    raw_.reset();
    // The last file stays open until the player has let go of it: with it
    // goes the decoder that made its frames, so any frame made of it is older
    // than the count.
    std::unique_ptr<QFile> last = std::move(file_);
    player_.setSource(QUrl());
    ++opened_;
    path_ = path;
    if (path.isEmpty()) {
        probe_ = {};
        return;
    }
    // The path's bytes are the file's name as the file system has it, whatever the locale.
    file_ = std::make_unique<QFile>(QFile::decodeName(path));
    if (!file_->open(QIODevice::ReadOnly)) {
        probe_ = {};
        fail(file_->errorString());
        file_.reset();
        return;
    }
    probe_ = std::async(std::launch::async, decodedFormat, path);
    player_.setSourceDevice(file_.get(), QUrl::fromLocalFile(file_->fileName()));
}

void VideoServer::fail(const QString& why) {
    if (erred_) return;
    erred_ = true;
    // The one line on the error output for a video that cannot be played.
    std::fprintf(stderr, "plimko-video: %s: %s\n", file_ ? qPrintable(file_->fileName()) : "(no file)",
                 qPrintable(why));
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
    if (probe_.valid()) {
        decoded_ = probe_.get();
        // What the probe's decoder took, in a thread of its own, goes back to the system.
        ::malloc_trim(0);
    }
    QImage image = raw_ ? QImage() : frameImage(frame, decoded_);
    // Frames whose planes Qt does not all hand over (planar RGB, 10-bit 4:2:2
    // and 4:4:4) are decoded here too, and the one due at the frame's time is
    // shown: the toolkit's player keeps the time and plays the sound.
    if (image.isNull() && decoded_ >= 0 && file_) {
        if (!raw_) raw_ = std::make_unique<RawFrames>(path_);
        image = raw_->frameAt(frame.startTime());
    }
    // A video whose frames cannot be shown right cannot be played.
    if (image.isNull()) {
        player_.stop();
        return fail(QStringLiteral("frames of a pixel format it cannot read (%1)").arg(decoded_));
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
        const ssize_t n = ::write(output_, data, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        // The program is gone: so is the reason to play.
        if (n <= 0) ::_exit(0);
        data += n;
        size -= n;
    }
}

}  // namespace tamblo
