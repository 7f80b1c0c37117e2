// The Create stage after YES: the word looked for in both databases, the room
// of the chosen one, the word put first in it, and its media copied; Replace
// for a word that is there already.

#include "frmnamespell.h"

#include "WordCheck.h"
#include "WordInstall.h"
#include "platform/Desktop.h"
#include "platform/Platform.h"
#include "platform/RunTimeError.h"

namespace tamblo {

namespace {
// The one word that is never changed.
const QString kFixedWord = QStringLiteral("CLOCK");
}  // namespace

void frmnamespell::connectInstalling() {
    // A word file that cannot be read or saved is told as c:\qarvix\wd\..., as the program names it.
    onClick("Wordelyes", [this] {
        try {
            install();
        } catch (const FileError& e) {
            throw NamedOnDrive(e);
        }
    });
    onClick("wordinstall", [this] { replaceMedia(); });
    onClick("Wordretype", [this] {
        for (const char* c : {"wordexists", "wordexit", "wordinstall", "Wordretype", "Wordel", "Wordelyes", "Wordelno"})
            label(QLatin1String(c)).hide();
        typeAgain();
    });
    onClick("wordexit", [this] { SwitchScreen(QStringLiteral("frmMain")); });
}

void frmnamespell::install() {
    NewWord = NewWord.toUpper();
    // Create lets only plain letters this far; a database is known since the Spell stage.
    if (!IsPlainWord(NewWord) || (CurrentDatabase != 1 && CurrentDatabase != 2)) return;
    if (const int found = DatabaseHolding(NewWord)) {
        showWordExists(found);
        return;
    }
    if (!HasRoom(CurrentDatabase)) {
        label(QStringLiteral("Noroom")).show();
        return;
    }
    if (!chosenAsPreviewed()) return;
    // The media first: a copy that fails then leaves no word without them.
    QStringList made;
    if (!copyMedia(MediaCopy::Install, &made)) return;
    try {
        PutWordFirst(CurrentDatabase, NewWord, RecordBuffer);
    } catch (...) {
        // A save can fail after its rename (the folder's flush): a word the
        // database took keeps its media.
        bool taken = false;
        try {
            taken = DatabaseHolding(NewWord) != 0;
        } catch (const std::exception&) {
        }
        if (!taken) RemoveMadeMedia(made);
        throw;
    }
    finish();
}

void frmnamespell::showWordExists(int found) {
    Label& notice = label(QStringLiteral("wordexists"));
    notice.show();
    label(QStringLiteral("wordexit")).show();
    if (NewWord == kFixedWord) {
        notice.setCaption(QStringLiteral("Sorry! This word cannot be changed"));
        return;
    }
    notice.setCaption(QStringLiteral(" Word already exists in database ") + QString::number(found));
    label(QStringLiteral("wordinstall")).show();
    label(QStringLiteral("Wordretype")).show();
}

void frmnamespell::replaceMedia() {
    if (!IsPlainWord(NewWord) || NewWord == kFixedWord) return;
    if (!chosenAsPreviewed()) return;
    if (!copyMedia(MediaCopy::Replace)) return;
    finish();
}

MediaChoices frmnamespell::chosenMedia() const {
    return {{PictureChoice, PictureFile, pictureSeen_},
            {SoundChoice, SoundFile, soundSeen_},
            {VideoChoice, VideoFile, videoSeen_}};
}

bool frmnamespell::chosenAsPreviewed() {
    const std::vector<ChangedSource> changed = ChangedSources(chosenMedia());
    if (changed.empty()) return true;
    QString text;
    for (const ChangedSource& c : changed) {
        const char* what = c.medium == Medium::Picture ? "picture" : c.medium == Medium::Sound ? "sound" : "video";
        text += QStringLiteral("This ") + QLatin1String(what) +
                QStringLiteral(" has changed since it was shown, or cannot be read:\n") + c.file + QLatin1Char('\n');
    }
    text += changed.size() == 1 ? QStringLiteral("Nothing was saved: please choose it again.")
                                : QStringLiteral("Nothing was saved: please choose them again.");
    sys().desktop->showWarning(text);
    const Medium first = changed.front().medium;
    backToStage(first == Medium::Picture ? 0 : first == Medium::Sound ? 1 : 2);
    return false;
}

void frmnamespell::backToStage(int stage) {
    // The stages run one way: the screen starts afresh at the Image stage,
    // its choices kept, and goes on as Continue goes until the stage is reached.
    Runtime& rt = runtime();
    rt.EndOnUnload = 0;
    rt.unload(*this);
    rt.show(*this);
    if (!isLoaded()) return;
    if (stage >= 1) {
        showPictureOrDesign(PictureChoice != 0 ? PreviewPicture : QString());
        toSoundStage();
    }
    if (stage >= 2) toVideoStage();
}

bool frmnamespell::copyMedia(MediaCopy how, QStringList* made) {
    const MediaChoices chosen = chosenMedia();
    try {
        // A video may be large: the window keeps painting under "wait to
        // complete", and no click reaches the screen until the copy is done.
        runtime().runHoldingInput([&](const std::function<void()>& paint) {
            const QStringList m = CopyWordMedia(NewWord, chosen, how, paint);
            if (made) *made = m;
        });
        return true;
    } catch (const FileError& e) {
        sys().desktop->showWarning(e.cause() == FileError::Cause::DiskFull ? DiskFullText() : e.message());
    } catch (const RunTimeError& e) {
        sys().desktop->showWarning(QString::fromStdString(e.what()));
    }
    // The choices stay, so the parent can try again after making room.
    SwitchScreen(QStringLiteral("frmMain"));
    return false;
}

void frmnamespell::finish() {
    PictureChoice = 0;
    VideoChoice = 0;
    SoundChoice = 0;
    SwitchScreen(QStringLiteral("frmMain"));
}

}  // namespace tamblo
