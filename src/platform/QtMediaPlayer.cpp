#include "MediaPlayer.h"

#include "DriveMap.h"
#include "Platform.h"
#include "VideoFrames.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

#include <malloc.h>

namespace tamblo {

namespace {

// The picture of the video: the latest frame, stretched over the place, drawn
// by the painter like every other picture. It is converted when it is painted,
// so frames that come faster than the screen paints cost nothing.
class VideoPicture final : public QWidget {
public:
    explicit VideoPicture(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setContextMenuPolicy(Qt::NoContextMenu);
    }
    void showFrame(const QVideoFrame& frame) {
        frame_ = frame;
        update();
    }
    // Black until the next video's first frame, not the last one's end.
    void clear() {
        frame_ = QVideoFrame();
        image_ = QImage();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (frame_.isValid()) {
            image_ = frameImage(frame_);
            frame_ = QVideoFrame();  // the decoder's buffer goes back at once
        }
        QPainter painter(this);
        if (image_.isNull()) {
            painter.fillRect(rect(), Qt::black);
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image_);
    }

private:
    QVideoFrame frame_;
    QImage image_;
};

class QtMediaPlayer final : public MediaPlayer {
public:
    QtMediaPlayer(QWidget* parent, const QRect& place) : video_(new VideoPicture(parent)) {
        video_->setGeometry(place);
        video_->hide();
        // With no audio device (no sound server) a player with an audio
        // output fails to start; without one the video still plays, silent.
        if (!QMediaDevices::audioOutputs().isEmpty()) player_.setAudioOutput(&audio_);
        // Frames come from the decoder's thread; the picture takes them on the window's.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, video_.data(), &VideoPicture::showFrame);
        player_.setVideoOutput(&sink_);
        // Kept until the next file: some backends forget an error once play() is called.
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, [this] { erred_ = true; });
    }
    ~QtMediaPlayer() override {
        player_.stop();
        // The window that owns the video widget may be gone already.
        player_.setVideoOutput(static_cast<QObject*>(nullptr));
        delete video_.data();
    }

    void setUrl(const QString& drivePath) override {
        player_.stop();
        if (video_) video_->clear();
        unplayable_ = false;
        erred_ = false;
        if (drivePath.isEmpty()) {
            player_.setSource(QUrl());
            return;
        }
        // A missing or empty file fails at once; the backend may take its time to say so.
        const std::optional<QString> host = sys().drive->toHost(drivePath);
        const QFileInfo file(host.value_or(QString()));
        unplayable_ = !host || !file.isFile() || file.size() == 0;
        player_.setSource(unplayable_ ? QUrl() : QUrl::fromLocalFile(*host));
    }
    void setVisible(bool on) override {
        if (!video_) return;
        video_->setVisible(on);
        if (on) video_->raise();  // over the picture it stands in for
    }
    void play() override {
        if (!unplayable_) player_.play();
    }
    int playState() const override {
        // Qt keeps its playing state after an error or at the end of the
        // media; neither is playing to the screens.
        if (failed() || player_.mediaStatus() == QMediaPlayer::EndOfMedia) return kStopped;
        return player_.playbackState() == QMediaPlayer::PlayingState ? kPlaying : kStopped;
    }
    QString status() const override {
        return playState() == kPlaying ? QStringLiteral("Playing") : QStringLiteral("Stopped");
    }
    void close() override { setUrl(QString()); }
    bool failed() const override {
        return unplayable_ || erred_ || player_.error() != QMediaPlayer::NoError ||
               player_.mediaStatus() == QMediaPlayer::InvalidMedia;
    }
    qint64 position() const override { return player_.position(); }
    qint64 duration() const override { return player_.duration(); }

private:
    // Declared first, so it runs last: what the decoder's threads freed goes
    // back to the system once the player is gone, not only to the allocator.
    struct GiveBackMemory {
        ~GiveBackMemory() { malloc_trim(0); }
    } giveBack_;
    QPointer<VideoPicture> video_;
    QVideoSink sink_;
    QAudioOutput audio_;
    QMediaPlayer player_;
    bool unplayable_ = false;
    bool erred_ = false;
};

class QtMediaFactory final : public MediaFactory {
public:
    std::unique_ptr<MediaPlayer> create(QWidget* parent, const QRect& place) override {
        return std::make_unique<QtMediaPlayer>(parent, place);
    }
};

}  // namespace

std::unique_ptr<MediaFactory> makeSystemMedia() { return std::make_unique<QtMediaFactory>(); }

void chooseMediaBackend() {
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

}  // namespace tamblo
