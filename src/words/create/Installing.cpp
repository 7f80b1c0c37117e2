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
    onClick("Wordelyes", [this] { install(); });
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
    PutWordFirst(CurrentDatabase, NewWord, RecordBuffer);
    if (!copyMedia(MediaCopy::Install)) return;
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
    if (!copyMedia(MediaCopy::Replace)) return;
    finish();
}

bool frmnamespell::copyMedia(MediaCopy how) {
    const MediaChoices chosen{{PictureChoice, PictureFile}, {SoundChoice, SoundFile}, {VideoChoice, VideoFile}};
    try {
        // A video may be large: the window keeps painting under "wait to
        // complete", and no click reaches the screen until the copy is done.
        runtime().runHoldingInput(
            [&](const std::function<void()>& paint) { CopyWordMedia(NewWord, chosen, how, paint); });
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
