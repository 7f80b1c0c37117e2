// Choosing the media of the new word, stage by stage: a picture, a sound and a
// video, each a file of the parent's or a template of the program's, and the
// Continue steps from one stage to the next.

#include "frmnamespell.h"

#include "common/SkipOnError.h"
#include "common/SoundHelpers.h"
#include "platform/Desktop.h"
#include "platform/Platform.h"
#include "platform/SoundDevice.h"

namespace tamblo {

namespace {

// The SoundDevice value given to CutSound as the Spell stage begins.
constexpr unsigned kFileName = SoundDevice::FileName;
// The choice a file of the parent's makes.
constexpr qint16 kOwnFile = 11;

// Cue played once a picture, either an own file or a template, has been accepted.
const QString kNamePrompt = QStringLiteral("c:\\qarvix\\wd\\name.wav");

// A template label on the screen, the file its preview shows, and the choice number stored for it.
// The file copied later is found again from the choice by MediaSource in WordMedia.cpp, so a
// label's file and choice must name the same template there.
struct Template {
    const char* label;
    const char* file;
    qint16 choice;
};
constexpr Template kPictureTemplates[] = {{"samplepicture", "c:/qarvix/wd/sample.jpg", 12},
                                          {"SampleWordPic", "c:/qarvix/wd/word.jpg", 1},
                                          {"SampleNamePic", "c:/qarvix/wd/name.jpg", 2}};
constexpr Template kSoundTemplates[] = {{"samplesound", "c:\\qarvix\\wd\\sample.wav", 12},
                                        {"SampleWordSound", "c:\\qarvix\\wd\\pop.wav", 1},
                                        {"SampleNameSound", "c:\\qarvix\\wd\\harp.wav", 2}};
// Only video has a fourth template: choice 3 has no picture or sound source in kSources of
// WordMedia.cpp.
constexpr Template kVideoTemplates[] = {{"samplevideo", "c:\\qarvix\\wd\\sample.avi", 12},
                                        {"SampleWellDoneVideo", "c:\\qarvix\\wd\\WellDone.avi", 1},
                                        {"SampleVeryGoodVideo", "c:\\qarvix\\wd\\VeryGood.avi", 2},
                                        {"SampleNoVideo", "c:\\qarvix\\wd\\NoVideo.avi", 3}};

// Labels shown once a video preview is under way and hidden again when the Spell stage begins.
constexpr const char* kPreviewButtons[] = {"soundtest", "imagetest", "videotest", "videostop"};

}  // namespace

void frmnamespell::connectMediaStages() {
    uses({"stagepicture", "stagesound", "stagevideo", "searchjpg", "searchwav", "searchavi", "textjpg", "textwav",
          "textavi"});
    onClick("File1", [this] { pictureFileClick(); });
    onClick("File2", [this] { soundFileClick(); });
    onClick("File3", [this] { videoFileClick(); });
    // Key code 13, Enter, in a file list picks the highlighted file just as a click does.
    onListKey("File1", [this](int code) {
        if (code == 13) pictureFileClick();
    });
    onListKey("File2", [this](int code) {
        if (code == 13) soundFileClick();
    });
    onListKey("File3", [this](int code) {
        if (code == 13) videoFileClick();
    });
    // Each lambda keeps its own copy of t; the strings it points to are literals, so they outlive
    // the loop.
    for (const Template& t : kPictureTemplates) onClick(t.label, [this, t] { pictureTemplate(t.file, t.choice); });
    for (const Template& t : kSoundTemplates) onClick(t.label, [this, t] { soundTemplate(t.file, t.choice); });
    for (const Template& t : kVideoTemplates) onClick(t.label, [this, t] { videoTemplate(t.file, t.choice); });
    onClick("Continue", [this] { toSoundStage(); });
    onClick("Continue2", [this] { toVideoStage(); });
    onClick("Continue3", [this] { toSpellStage(); });
}

namespace {
// Shows or hides each named control of the screen in turn.
void setShown(Screen& s, std::initializer_list<const char*> controls, bool on) {
    for (const char* c : controls) s.control(QLatin1String(c)).setVisible(on);
}
void show(Screen& s, std::initializer_list<const char*> controls) { setShown(s, controls, true); }
void hide(Screen& s, std::initializer_list<const char*> controls) { setShown(s, controls, false); }
// The Spell stage's prompt, text box and buttons.
void hideSpellControls(Screen& s) { hide(s, {"entername", "Reset", "Text1", "Command1"}); }
}  // namespace

// ---- Image ------------------------------------------------------------------------

void frmnamespell::pictureFileClick() {
    // Index 0 is the picture list; with nothing selected, every choice stays as it was.
    const QString file = chosenFile(0);
    if (file.isEmpty()) return;
    // Taken before the preview reads the file, so a file swapped meanwhile will not match this
    // identity when ChangedSources or CopyWordMedia check it later.
    const std::optional<FileIdentity> seen = IdentityOf(file);
    // Only a picture that shows is chosen: what is installed is what was seen.
    if (!showPicture(file)) return refusePicture(file);
    PictureFile = file;
    pictureSeen_ = seen;
    RetryPlayCue(kNamePrompt, SoundOk);
    // 11 marks the parent's own file: fileInForce(0) now returns PictureFile.
    PictureChoice = kOwnFile;
    PreviewPicture = PictureFile;
    hideSpellControls(*this);
    show(*this, {"closeagain", "Continue"});
    hide(*this, {"textjpg"});
}

// A template leaves PictureFile as it was; only PictureChoice and the preview change.
void frmnamespell::pictureTemplate(const char* file, qint16 choice) {
    const std::optional<FileIdentity> seen = IdentityOf(QLatin1String(file));
    if (!showPicture(QLatin1String(file))) return refusePicture(QLatin1String(file));
    pictureSeen_ = seen;
    RetryPlayCue(kNamePrompt, SoundOk);
    // Set before highlightFile, since fileInForce(0) reads it: with a template choice it gives an
    // empty name.
    PictureChoice = choice;
    PreviewPicture = QLatin1String(file);
    highlightFile(0, fileInForce(0));
    show(*this, {"closeagain", "Continue"});
    hide(*this, {"textjpg"});
}

// Moves from the picture list to the sound list. Every step runs in its own skipOnError call, and
// the picture list's folder is written to the settings before the sound list's is read.
void frmnamespell::toSoundStage() {
    skipOnError([&] { hide(*this, {"stagepicture"}); });
    skipOnError([&] { show(*this, {"stagesound", "textwav"}); });
    skipOnError([&] {
        for (const Template& t : kPictureTemplates) label(QLatin1String(t.label)).hide();
        label(QStringLiteral("Continue")).hide();
        for (const Template& t : kSoundTemplates) label(QLatin1String(t.label)).show();
        label(QStringLiteral("searchwav")).show();
    });
    // List 1 is filled with the .wav files of its folder before it is shown.
    skipOnError([&] { setFiles(1, lists_[1].folder, QStringLiteral("*.wav")); });
    skipOnError([&] { show(*this, {"Drive2", "Dir2", "File2"}); });
    skipOnError([&] { writeFolderSetting(0); });
    skipOnError([&] { readFolderSetting(1); });
}

// ---- Sound ------------------------------------------------------------------------

void frmnamespell::soundFileClick() {
    // Index 1 is the sound list; with nothing selected, the choice stays as it was.
    const QString file = chosenFile(1);
    if (file.isEmpty()) return;
    const std::optional<FileIdentity> seen = IdentityOf(file);
    // A file that cannot be decoded would only play the chime: it is not chosen.
    if (!sys().sound->canDecode(file)) return refuseSound(file);
    SoundFile = file;
    soundSeen_ = seen;
    // The chosen file itself is played as its preview.
    RetryPlayCue(SoundFile, SoundOk);
    SoundChoice = kOwnFile;
    hideSpellControls(*this);
    show(*this, {"Continue2"});
    hide(*this, {"textwav"});
}

// Unlike pictureTemplate, SoundFile takes the template's path so that soundTest replays it;
// fileInForce(1) still gives an empty name, as SoundChoice is not kOwnFile.
void frmnamespell::soundTemplate(const char* file, qint16 choice) {
    const std::optional<FileIdentity> seen = IdentityOf(QLatin1String(file));
    if (!sys().sound->canDecode(QLatin1String(file))) return refuseSound(QLatin1String(file));
    soundSeen_ = seen;
    RetryPlayCue(QLatin1String(file), SoundOk);
    show(*this, {"Continue2"});
    hide(*this, {"textwav"});
    SoundFile = QLatin1String(file);
    // Set before highlightFile below, which reads it through fileInForce(1).
    SoundChoice = choice;
    highlightFile(1, fileInForce(1));
}

// The previous choice is kept: its own file, if any, is highlighted again before the warning.
void frmnamespell::refuseSound(const QString& file) {
    highlightFile(1, fileInForce(1));
    refuse(kCannotPlaySound, file);
}

// Moves from the sound list to the video list. Image1 is hidden because the player, made on the
// first preview with Image1's geometry, takes its place; player_ stays null until then, hence the
// check.
void frmnamespell::toVideoStage() {
    skipOnError([&] {
        for (const Template& t : kSoundTemplates) label(QLatin1String(t.label)).hide();
        for (const Template& t : kVideoTemplates) label(QLatin1String(t.label)).show();
    });
    skipOnError([&] { hide(*this, {"stagesound"}); });
    skipOnError([&] { show(*this, {"stagevideo"}); });
    skipOnError([&] { hide(*this, {"Continue2", "searchwav", "textwav"}); });
    skipOnError([&] { show(*this, {"searchavi", "textavi", "hideplayer"}); });
    skipOnError([&] { picture(QStringLiteral("Image1")).hide(); });
    // Both .avi and .mpg files are listed for video.
    skipOnError([&] { setFiles(2, lists_[2].folder, QStringLiteral("*.avi;*.mpg")); });
    skipOnError([&] { show(*this, {"Drive3", "Dir3", "File3"}); });
    skipOnError([&] {
        if (player_) player_->setVisible(true);
    });
    skipOnError([&] { writeFolderSetting(1); });
    skipOnError([&] { readFolderSetting(2); });
}

// ---- Video ------------------------------------------------------------------------

void frmnamespell::videoFileClick() {
    // Index 2 is the video list. Nothing is chosen here yet: playPreview records the file as
    // pendingPick_, lookAtPreview sets VideoFile only when the player does not refuse it, and then
    // the last callback sets VideoChoice.
    const QString file = chosenFile(2);
    if (file.isEmpty()) return;
    hide(*this, {"hideplayer"});
    picture(QStringLiteral("Image1")).hide();
    playPreview(
        file, kOwnFile,
        [this] {
            for (const char* b : kPreviewButtons) label(QLatin1String(b)).show();
        },
        [this] {
            VideoChoice = kOwnFile;
            hideSpellControls(*this);
            show(*this, {"Continue3", "soundtest", "imagetest", "videotest", "videostop"});
            hide(*this, {"textavi"});
        });
}

// Continue3 stays hidden until the template's preview ends unrefused. lookAtPreview then puts the
// template's path in VideoFile, while fileInForce(2) gives an empty name because VideoChoice is
// not kOwnFile.
void frmnamespell::videoTemplate(const char* file, qint16 choice) {
    hideSpellControls(*this);
    hide(*this, {"hideplayer", "textavi", "Continue3"});
    for (const char* b : kPreviewButtons) label(QLatin1String(b)).show();
    playPreview(QLatin1String(file), choice, {}, [this, choice] {
        VideoChoice = choice;
        highlightFile(2, fileInForce(2));
        show(*this, {"Continue3", "soundtest", "imagetest", "videotest", "videostop"});
    });
}

// The parent's own file of a stage, or an empty name while a template, the sample or nothing is
// chosen. Any stage other than 0 and 1 is the video. Example: PictureChoice 1 gives an empty name;
// PictureChoice 11 gives PictureFile.
QString frmnamespell::fileInForce(int stage) const {
    switch (stage) {
        case 0: return PictureChoice == kOwnFile ? PictureFile : QString();
        case 1: return SoundChoice == kOwnFile ? SoundFile : QString();
        default: return VideoChoice == kOwnFile ? VideoFile : QString();
    }
}

// Leaves the media stages for typing the word, or returns to frmMain when no database is known.
void frmnamespell::toSpellStage() {
    // A video chosen while its preview still plays is chosen all the same, unless
    // the player has refused it; the rest of that click would undo this stage's
    // controls, so it ends here.
    if (pendingPick_ && !(player_ && player_->failed())) {
        VideoFile = pendingPick_->file;
        VideoChoice = pendingPick_->choice;
        videoSeen_ = pendingPick_->seen;
    }
    // Stops the ticker and drops the pending pick and its callback, so the preview's last callback
    // never runs once this stage has taken over.
    endPreviewWait();
    if (!targetKnown_) {
        // No database could be read to take the word: refused before it is typed.
        sys().desktop->showWarning(QStringLiteral("No word database is chosen, so no word can be added.") +
                                   QLatin1Char('\n') +
                                   QStringLiteral("Please go back and choose Database 1 or Database 2."));
        // Reset as in the Esc path of text1Key before returning to frmMain.
        PictureChoice = 0;
        SwitchScreen(QStringLiteral("frmMain"));
        return;
    }
    skipOnError([&] {
        for (const Template& t : kVideoTemplates) label(QLatin1String(t.label)).hide();
    });
    skipOnError([&] { hide(*this, {"stagevideo"}); });
    skipOnError([&] { show(*this, {"stagespell"}); });
    skipOnError([&] {
        hide(*this, {"Drive1", "Dir1", "File1", "Drive2", "Dir2", "File2", "Drive3", "Dir3", "File3"});
        hide(*this, {"searchjpg", "searchwav", "searchavi"});
        for (const char* b : kPreviewButtons) label(QLatin1String(b)).hide();
        hide(*this, {"Label2", "Label3"});
    });
    skipOnError([&] { CutSound(kFileName); });
    skipOnError([&] {
        // From here on the word is typed: a click on the screen's picture or on
        // a label leaves the focus in Text1, so no letter typed after it is lost.
        window()->setFocusPolicy(Qt::TabFocus);
        show(*this, {"entername", "Text1"});
        textBox(QStringLiteral("Text1")).setFocus();
        show(*this, {"Command1", "Reset"});
    });
    skipOnError([&] { hide(*this, {"Continue3"}); });
    // Only written: the Spell stage has no list whose folder would be read.
    skipOnError([&] { writeFolderSetting(2); });
}

}  // namespace tamblo
