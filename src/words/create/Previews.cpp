// The previews over Image1: the picture chosen, the sound played again, and
// the video player, whose wait lets clicks and keys run and always ends.

#include "frmnamespell.h"

#include "common/SoundHelpers.h"
#include "platform/Clock.h"
#include "platform/MediaPlayer.h"
#include "platform/Platform.h"
#include "platform/RunTimeError.h"
#include "platform/SoundDevice.h"

namespace tamblo {

namespace {
constexpr unsigned kFileName = SoundDevice::FileName;
// The thread is held this long after a video starts, so it shows before the wait.
constexpr int kPreviewStartMs = 500;
// How often the wait looks at the player; events run between the looks.
constexpr int kPreviewPollMs = 50;
}  // namespace

void frmnamespell::connectPreviews() {
    onClick("soundtest", [this] { soundTest(); });
    onClick("videotest", [this] { videoTest(); });
    onClick("imagetest", [this] { imageTest(); });
    onClick("videostop", [this] { videoStop(); });
}

// The video stack is loaded only when a parent first previews a video.
void frmnamespell::makePlayer() {
    if (!previewTicker_) previewTicker_ = sys().clock->makeTicker([this] { lookAtPreview(); });
    if (player_ || !sys().media) return;
    player_ = sys().media->create(window(), picture(QStringLiteral("Image1")).geometry());
    player_->setVisible(false);
}

void frmnamespell::dropPlayer() {
    endPreviewWait();
    if (player_) player_->close();
    player_.reset();
}

void frmnamespell::showPicture(const QString& file) {
    Picture& image = picture(QStringLiteral("Image1"));
    image.show();
    // A file that is not a picture ends the click: nothing is chosen.
    if (!image.load(file)) throw RunTimeError(QStringLiteral("Invalid picture: ") + file);
}

void frmnamespell::playPreview(std::optional<qint16> choice, std::function<void()> afterSleep,
                               std::function<void()> after) {
    // A new preview takes the place of one still waited for: only its own
    // rest runs, so the choice always matches the video shown.
    endPreviewWait();
    pendingVideoChoice_ = choice;
    makePlayer();
    if (!player_) return;
    player_->setUrl(VideoFile);
    player_->setVisible(true);
    player_->play();
    runtime().repaintShown();
    sys().clock->sleepMs(kPreviewStartMs);
    if (afterSleep) afterSleep();
    watch_.emplace(*player_, *sys().clock);
    afterPreview_ = std::move(after);
    previewTicker_->start(kPreviewPollMs);
    lookAtPreview();
}

void frmnamespell::lookAtPreview() {
    if (!watch_ || !player_) return;
    VideoWatch::End end = VideoWatch::End::Ended;
    if (player_->status() == QLatin1String("Playing")) {
        end = watch_->look();
        if (end == VideoWatch::End::NotYet) return;
    }
    std::function<void()> after = std::move(afterPreview_);
    endPreviewWait();
    // A player that says it plays but has stood still or run over is let go.
    if (end == VideoWatch::End::Stalled || end == VideoWatch::End::Overran) player_->close();
    if (after) runtime().guard(after);
}

void frmnamespell::endPreviewWait() {
    if (previewTicker_) previewTicker_->stop();
    watch_.reset();
    afterPreview_ = nullptr;
    pendingVideoChoice_.reset();
}

void frmnamespell::soundTest() {
    label(QStringLiteral("videostop")).show();
    RetryPlayCue(SoundFile, SoundOk);
}

void frmnamespell::videoTest() {
    label(QStringLiteral("videostop")).show();
    playPreview(std::nullopt, {}, {});
}

void frmnamespell::closePlayer() {
    if (!player_) return;
    player_->setVisible(false);
    player_->close();
}

void frmnamespell::imageTest() {
    CutSound(kFileName);
    closePlayer();
    showPicture(PreviewPicture);
}

void frmnamespell::videoStop() {
    closePlayer();
    showPicture(PreviewPicture);
    CutSound(kFileName);
}

}  // namespace tamblo
