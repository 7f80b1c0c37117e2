#pragma once
// frmnamespell, the word-creation screen: a parent picks a picture, a sound and
// a video for a new word, from any drive and folder or from the program's
// templates, previews each, and goes on stage by stage (Image, Sound, Video);
// then types the word (Spell) and installs it (Create). The creation database
// menu writes the chosen database into the choice file and opens the screen.
//
// One class, its member functions kept by behaviour in this folder:
//   frmnamespell.cpp  load and unload, the status lines, help and the ways out
//   FileLists.cpp     the drive, folder and file lists of the three stages
//   MediaStages.cpp   choosing a picture, a sound and a video; the Continue steps
//   Previews.cpp      the picture, sound and video previews and the video wait
//   Naming.cpp        the Spell stage: the word typed, checked and confirmed
//   Installing.cpp    the word put into its database with its media, or its media replaced

#include "common/Screen.h"
#include "common/WordFiles.h"
#include "platform/MediaPlayer.h"
#include "words/create/WordMedia.h"

#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tamblo {

class Ticker;

// The settings entries that remember each stage's last folder.
inline const QString kFolderSettingsApp = QStringLiteral("0plimko1280share214");
inline const QString kFolderSettingsKey = QStringLiteral("Path");
// Beside each folder, the host folder of its drive's root when it was saved:
// a letter may name another medium in a later run, whose folder is not used.
inline const QString kFolderMediumKey = QStringLiteral("Medium");

// What the parent is told of a pick that cannot be previewed, before its path.
inline const QString kCannotShowPicture = QStringLiteral("This picture cannot be shown: ");
inline const QString kCannotPlaySound = QStringLiteral("This sound cannot be played: ");
inline const QString kCannotPlayVideo = QStringLiteral("This video cannot be played: ");

class frmnamespell final : public Screen {
public:
    frmnamespell();
    ~frmnamespell() override;

    // The state a test may read; it lives as long as the program.
    qint16 currentDatabase() const { return CurrentDatabase; }
    qint16 pictureChoice() const { return PictureChoice; }
    qint16 soundChoice() const { return SoundChoice; }
    qint16 videoChoice() const { return VideoChoice; }
    const QString& pictureFile() const { return PictureFile; }
    const QString& soundFile() const { return SoundFile; }
    const QString& videoFile() const { return VideoFile; }
    const QString& previewPicture() const { return PreviewPicture; }
    // The folder a stage's folder list shows (0 Image, 1 Sound, 2 Video), as a drive path.
    QString folderShown(int stage) const;
    // A preview video is being waited for.
    bool previewWaiting() const { return watch_.has_value(); }

protected:
    void loadStep() override;
    void unloadStep() override;
    void keyPress(int code) override;

private:
    // ---- the screen's state: its own variables, kept across an unload ----
    qint16 CurrentDatabase = 0;
    qint16 PictureChoice = 0;
    qint16 SoundChoice = 0;
    qint16 VideoChoice = 0;
    QString PictureFile;
    QString SoundFile;
    QString VideoFile;
    QString PreviewPicture;
    WordRecord RecordBuffer;  // the screen's one record variable
    QString NewWord;
    qint16 SoundOk = 0;

    // This load read a database choice of 1 or 2: there is a database to take the word.
    bool targetKnown_ = false;
    // Each chosen file as its preview found it, so that what is installed is
    // what was seen; taken before the preview read it.
    std::optional<FileIdentity> pictureSeen_, soundSeen_, videoSeen_;

    // ---- frmnamespell.cpp ----
    void readDatabaseChoice();
    void showDatabaseStatus();
    void showFreeSpace();
    // Exit, Cancel and Esc.
    void leave();
    void help();

    // ---- FileLists.cpp: what each stage's three lists show, set afresh at each load ----
    struct ListSet {
        QChar drive;                   // the drive the drive list shows
        QString folder;                // the folder list's folder, a drive path
        QString pattern;               // the file list's patterns, ";" between them
        QString fileFolder;            // the folder the file list lists
        QStringList folderRows;        // the folder of each row of the folder list
        std::vector<QChar> driveRows;  // the drive of each row of the drive list
    };
    std::array<ListSet, 3> lists_;
    std::unique_ptr<Ticker> driveTicker_;
    void connectFileLists();
    void startLists();
    void fillDrives(int stage);
    // Adds media put in since the drive lists were filled; the ticker looks while the screen is loaded.
    void lookAtDrives();
    void watchDrives(bool on);
    // Sets a folder list's folder; its Change runs when the folder is another.
    // RunTimeError when the folder cannot be listed.
    void setFolder(int stage, const QString& drivePath);
    // Shows the folder in the folder list; false when it showed it already.
    bool showFolder(int stage, const QString& drivePath);
    void folderChange(int stage);
    void setFiles(int stage, const QString& folder, const QString& pattern);
    // Highlights a drive in the drive list without its Change: the drive of the folder listed.
    void markDrive(int stage, QChar letter);
    void driveChange(int stage);
    void driveClick(int stage);
    void folderOpen(int stage);
    // The chosen file of a file list as a drive path; empty when none is highlighted.
    QString chosenFile(int stage);
    // Highlights a file of the list's folder, given as a drive path; none when the list does not hold it.
    void highlightFile(int stage, const QString& drivePath);
    std::optional<QString> mediumOf(QChar letter) const;
    void readFolderSetting(int stage);
    void writeFolderSetting(int stage);

    // ---- MediaStages.cpp ----
    void connectMediaStages();
    void pictureFileClick();
    void pictureTemplate(const char* file, qint16 choice);
    void toSoundStage();
    void soundFileClick();
    void soundTemplate(const char* file, qint16 choice);
    void refuseSound(const QString& file);
    void toVideoStage();
    void videoFileClick();
    void videoTemplate(const char* file, qint16 choice);
    void toSpellStage();
    // The parent's own file that the stage's choice holds; empty when a template or nothing is chosen.
    QString fileInForce(int stage) const;

    // ---- Previews.cpp ----
    std::unique_ptr<MediaPlayer> player_;
    std::optional<VideoWatch> watch_;
    std::unique_ptr<Ticker> previewTicker_;
    // The rest of the click that started the video, run once the wait ends,
    // and the choice that it makes.
    std::function<void()> afterPreview_;
    struct VideoPick {
        QString file;
        qint16 choice;
        std::optional<FileIdentity> seen;
    };
    std::optional<VideoPick> pendingPick_;
    bool previewStopped_ = false;  // Stop Play or View picture closed the video waited for
    void connectPreviews();
    void makePlayer();
    void dropPlayer();
    // Plays `file` over Image1: holds the thread 500 ms, runs `afterSleep`,
    // then waits, letting events run, until the video ends, fails, stalls or
    // overruns. With a `choice`, the file becomes VideoFile then and `after`
    // makes the choice; a file the player refuses is told and changes nothing.
    // Leaving the screen ends the wait and `after` is not run.
    void playPreview(const QString& file, std::optional<qint16> choice, std::function<void()> afterSleep,
                     std::function<void()> after);
    void lookAtPreview();
    void endPreviewWait();
    // False, the picture shown before kept, when the file cannot be shown.
    bool showPicture(const QString& file);
    // The file's picture, or the design picture when there is none or it cannot be shown.
    void showPictureOrDesign(const QString& file);
    // A pick that cannot be previewed: nothing chosen changes, and the parent is told.
    void refuse(const QString& what, const QString& file);
    void refusePicture(const QString& file);
    void soundTest();
    void videoTest();
    void imageTest();
    void videoStop();
    void closePlayer();

    // ---- Naming.cpp ----
    void connectNaming();
    // Text1's key press: true lets the key into the box.
    bool text1Key(int code);
    void clearWord();
    // Command1 and Reset back, the box empty with the focus.
    void typeAgain();
    void create();

    // ---- Installing.cpp ----
    void connectInstalling();
    void install();
    void showWordExists(int found);
    void replaceMedia();
    MediaChoices chosenMedia() const;
    // Every chosen file still the one previewed, and readable; otherwise the
    // parent is told which and is taken back to choose again.
    bool chosenAsPreviewed();
    // The screen afresh, moved on to the stage of the medium (0 Image, 1 Sound, 2 Video).
    void backToStage(int stage);
    // The copy step; false when it failed, was told, and left the screen.
    // `made` takes the files made that were not there before.
    bool copyMedia(MediaCopy how, QStringList* made = nullptr);
    // A word installed or its media replaced: the choices start afresh.
    void finish();
};

}  // namespace tamblo
