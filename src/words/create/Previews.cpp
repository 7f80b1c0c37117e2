// The previews over Image1: the picture chosen, the sound played again, and
// the video player, whose wait lets clicks and keys run and always ends.

#include "frmnamespell.h"

#include "common/SoundHelpers.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/MediaPlayer.h"
#include "platform/Platform.h"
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

bool frmnamespell::showPicture(const QString& file) {
    Picture& image = picture(QStringLiteral("Image1"));
    image.show();
    return image.loadOrKeep(file);
}

void frmnamespell::showPictureOrDesign(const QString& file) {
    if (file.isEmpty() || !showPicture(file)) picture(QStringLiteral("Image1")).showDesign();
}

void frmnamespell::refuse(const QString& what, const QString& file) {
    sys().desktop->showWarning(what + file + QLatin1Char('\n') +
                               QStringLiteral("Nothing has changed: please choose another file or a template."));
}

void frmnamespell::refusePicture(const QString& file) {
    // The picture chosen before stays, and so does its preview, also when its
    // own file has gone meanwhile (a stick pulled out) and cannot be read again.
    Picture& image = picture(QStringLiteral("Image1"));
    if (PictureChoice == 0)
        image.showDesign();
    else if (image.source() != PreviewPicture)
        showPicture(PreviewPicture);
    highlightFile(0, fileInForce(0));
    refuse(kCannotShowPicture, file);
}

void frmnamespell::playPreview(const QString& file, std::optional<qint16> choice, std::function<void()> afterSleep,
                               std::function<void()> after) {
    // A new preview takes the place of one still waited for: only its own
    // rest runs, so the choice always matches the video shown.
    endPreviewWait();
    if (choice) pendingPick_ = VideoPick{file, *choice, IdentityOf(file)};
    makePlayer();
    if (!player_) return;
    player_->setUrl(file);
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
    const std::optional<VideoPick> pick = std::move(pendingPick_);
    // A file that the player opens but that gives no moving picture all the
    // wait long is no video: a sound shows no picture, a still picture
    // renamed shows one and has no length. Unless the parent stopped it first.
    const int pictures = player_->picturesShown();
    const bool still = pictures == 0 || (pictures == 1 && player_->duration() <= 0);
    const bool refused = player_->failed() || (!previewStopped_ && still);
    endPreviewWait();
    // A player that says it plays but has stood still or run over may be
    // stuck: it is ended, and the next preview starts a fresh one.
    if (end == VideoWatch::End::Stalled || end == VideoWatch::End::Overran) {
        player_->abandon();
        player_->close();
    }
    if (refused) {
        highlightFile(2, fileInForce(2));
        // No still of the refused file stays over the preview.
        player_->close();
        if (pick) refuse(kCannotPlayVideo, pick->file);
        return;
    }
    if (pick) {
        VideoFile = pick->file;
        videoSeen_ = pick->seen;
    }
    if (after) runtime().guard(after);
}

void frmnamespell::endPreviewWait() {
    if (previewTicker_) previewTicker_->stop();
    watch_.reset();
    afterPreview_ = nullptr;
    pendingPick_.reset();
    previewStopped_ = false;
}

void frmnamespell::soundTest() {
    label(QStringLiteral("videostop")).show();
    RetryPlayCue(SoundFile, SoundOk);
}

void frmnamespell::videoTest() {
    label(QStringLiteral("videostop")).show();
    playPreview(VideoFile, std::nullopt, {}, {});
}

void frmnamespell::closePlayer() {
    if (!player_) return;
    if (watch_) previewStopped_ = true;
    player_->setVisible(false);
    player_->close();
}

void frmnamespell::imageTest() {
    CutSound(kFileName);
    closePlayer();
    showPictureOrDesign(PreviewPicture);
}

void frmnamespell::videoStop() {
    closePlayer();
    showPictureOrDesign(PreviewPicture);
    CutSound(kFileName);
}

}  // namespace tamblo
