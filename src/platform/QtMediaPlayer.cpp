#include "MediaPlayer.h"

#include "DriveMap.h"
#include "Platform.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QVideoWidget>

namespace tamblo {

namespace {

class QtMediaPlayer final : public MediaPlayer {
public:
    QtMediaPlayer(QWidget* parent, const QRect& place) : video_(new QVideoWidget(parent)) {
        video_->setGeometry(place);
        video_->setAspectRatioMode(Qt::IgnoreAspectRatio);
        video_->setContextMenuPolicy(Qt::NoContextMenu);
        video_->hide();
        // With no audio device (no sound server) a player with an audio
        // output fails to start; without one the video still plays, silent.
        if (!QMediaDevices::audioOutputs().isEmpty()) player_.setAudioOutput(&audio_);
        player_.setVideoOutput(video_);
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
    QPointer<QVideoWidget> video_;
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
