// The word-creation screen's load and unload, its two status lines, help and
// the ways out.

#include "frmnamespell.h"

#include "common/SkipOnError.h"
#include "common/SoundHelpers.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Drives.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"
#include "platform/SoundDevice.h"
#include "words/CountWords.h"

namespace tamblo {

namespace {
// The sound device flag that CutSound gets whenever this screen is left or unloaded.
constexpr unsigned kFileName = SoundDevice::FileName;

// Ties a database choice to the word file its words are counted in and to the heading of its
// status line.
struct Target {
    qint16 number;
    const char* file;
    const char* head;
};
constexpr Target kTargets[] = {{1, "wd.ddt", " DATABASE 1 "}, {2, "wd2.ddt", " DATABASE 2 "}};

// Null for any number but 1 or 2, so such a choice shows no status line.
const Target* targetOf(qint16 database) {
    for (const Target& t : kTargets)
        if (t.number == database) return &t;
    return nullptr;
}
}  // namespace

frmnamespell::frmnamespell() : Screen(QStringLiteral("frmnamespell")) {
    uses({"Label3w", "Label3", "Label2", "Image1", "hideplayer"});
    uses({"stagespell", "stagecreate", "entername", "Text1", "Command1", "Reset", "Wordel", "Wordelyes", "Wordelno",
          "badname", "wordexists", "wordinstall", "Wordretype", "wordexit"});
    onClick("Read", [this] { help(); });
    onClick("Label1", [this] { leave(); });
    onClick("closeagain", [this] { leave(); });
    // Unlike leave, Noroom goes back to the main menu without cutting the sound.
    onClick("Noroom", [this] {
        PictureChoice = 0;
        SwitchScreen(QStringLiteral("frmMain"));
    });
    connectFileLists();
    connectMediaStages();
    connectPreviews();
    connectNaming();
    connectInstalling();
}

frmnamespell::~frmnamespell() = default;

// The choice is read first because the status line counts the words of the database it names.
void frmnamespell::loadStep() {
    readDatabaseChoice();
    showDatabaseStatus();
    startLists();
    showFreeSpace();
}

void frmnamespell::readDatabaseChoice() {
    targetKnown_ = false;
    FileTable& f = *sys().files;
    // Channel 1 may not be open yet, so the close's error is skipped and the choice file can still
    // be opened.
    skipOnError([&] { f.close(1); });
    skipOnError([&] {
        f.openRandom(1, WordFilePath("datab.ddt"), WordRecord::kSize);
        RecordBuffer = GetRecord(1, 1);
        const QString word = RecordBuffer.wordField();
        for (const Target& t : kTargets) {
            // The word field must be the number padded with blanks to the field's width; any other
            // word, or a file that cannot be read, leaves targetKnown_ false and CurrentDatabase
            // as it was.
            if (word != QString::number(t.number).leftJustified(WordRecord::kWordSize, QLatin1Char(' '))) continue;
            CurrentDatabase = t.number;
            targetKnown_ = true;
        }
    });
}

void frmnamespell::showDatabaseStatus() {
    // Without a choice read at this load there is no database to take the
    // word, and the line stays empty.
    const Target* t = targetKnown_ ? targetOf(CurrentDatabase) : nullptr;
    if (!t) return;
    skipOnError([&] {
        // A count that fails leaves Label3w with its earlier caption.
        const int n = CountWords(WordFilePath(t->file), RecordBuffer);
        label(QStringLiteral("Label3w")).setCaption(CountLine(n, QLatin1String(t->head)));
    });
}

void frmnamespell::showFreeSpace() {
    if (!sys().drives) return;
    // Drive c's free space in megabytes: 512 gives " 512mb free space for words"; an empty result
    // leaves Label3 as it was.
    if (const std::optional<qint64> mb = FreeDiskSpace(*sys().drives, QLatin1Char('c')))
        label(QStringLiteral("Label3"))
            .setCaption(QStringLiteral(" ") + QString::number(*mb) + QStringLiteral("mb free space for words"));
}

void frmnamespell::unloadStep() {
    // The drive ticker is stopped and the preview player dropped before the base class unloads the
    // screen.
    watchDrives(false);
    dropPlayer();
    CutSound(kFileName);
    Screen::unloadStep();
}

void frmnamespell::keyPress(int code) {
    // Lists and the text box keep their keys; only the screen itself gets here.
    if (code == kEscKey) leave();
}

void frmnamespell::leave() {
    CutSound(kFileName);
    // Clearing PictureChoice means the next visit starts with no picture chosen.
    PictureChoice = 0;
    SwitchScreen(QStringLiteral("frmMain"));
}

void frmnamespell::help() { sys().desktop->openDocument(QStringLiteral("c:/qarvix/wd/create.txt")); }

}  // namespace tamblo
