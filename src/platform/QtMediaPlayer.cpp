#include "MediaPlayer.h"

#include "DriveMap.h"
#include "Platform.h"

#include <QAudioDevice>
#include <QAudioOutput>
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
    }
    ~QtMediaPlayer() override {
        player_.stop();
        // The window that owns the video widget may be gone already.
        player_.setVideoOutput(static_cast<QObject*>(nullptr));
        delete video_.data();
    }

    void setUrl(const QString& drivePath) override {
        player_.stop();
        if (drivePath.isEmpty()) {
            player_.setSource(QUrl());
            return;
        }
        const std::optional<QString> host = sys().drive->toHost(drivePath);
        player_.setSource(host ? QUrl::fromLocalFile(*host) : QUrl());
    }
    void setVisible(bool on) override {
        if (!video_) return;
        video_->setVisible(on);
        if (on) video_->raise();  // over the picture it stands in for
    }
    void play() override { player_.play(); }
    int playState() const override {
        if (player_.playbackState() == QMediaPlayer::PlayingState) return kPlaying;
        // A file that cannot be played never starts: it counts as ended.
        return kStopped;
    }
    QString status() const override {
        return player_.playbackState() == QMediaPlayer::PlayingState ? QStringLiteral("Playing")
                                                                     : QStringLiteral("Stopped");
    }
    void close() override { setUrl(QString()); }

private:
    QPointer<QVideoWidget> video_;
    QAudioOutput audio_;
    QMediaPlayer player_;
};

class QtMediaFactory final : public MediaFactory {
public:
    std::unique_ptr<MediaPlayer> create(QWidget* parent, const QRect& place) override {
        return std::make_unique<QtMediaPlayer>(parent, place);
    }
};

}  // namespace

std::unique_ptr<MediaFactory> makeSystemMedia() { return std::make_unique<QtMediaFactory>(); }

}  // namespace tamblo
