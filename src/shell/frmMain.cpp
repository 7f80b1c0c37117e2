/*
 * The main menu screen's load step either starts the other build, shows the screen-size notice, or
 * runs the start-up housekeeping. Its labels and keys open the other menus or quit. Each platform
 * call in the load step goes through skipOnError, so one failing call does not stop the steps
 * after it. Quitting hides the menu, unloads the named screens, then ends the program.
 */
#include "frmMain.h"

#include "common/SkipOnError.h"
#include "common/SoundNames.h"
#include "common/WordFiles.h"
#include "platform/Desktop.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"

namespace tamblo {

frmMain::frmMain(Build build) : Screen(QStringLiteral("frmMain")), build_(build) {
    uses({"wrongres"});
    onClick("lblABC", [this] { open("frmABC"); });
    onClick("lblWords", [this] { open("frmWordsDatbase"); });
    onClick("lblSpell", [this] { open("frmSpellDatBase"); });
    onClick("lblCreate", [this] { open("frmSpell1DatBase"); });
    onClick("lblHelp", [this] { open("frmHelp"); });
    onClick("lblQuit", [this] { quit(); });
    onClick("wrongres", [this] { wrongresClick(); });
}

void frmMain::loadStep() {
    Runtime& rt = runtime();
    QSize size(0, 0);
    // If the size cannot be read, it stays 0 by 0 and ChooseBuild decides on that.
    skipOnError([&] { size = sys().desktop->screenSize(); });
    const BuildChoice choice = ChooseBuild(size.width(), size.height(), build_);
    if (choice.kind == BuildChoice::Start) {
        skipOnError([&] { sys().desktop->startProgram(choice.program); });
        // Once the other build is started, this one ends at once and skips the housekeeping below.
        rt.endProgram();
        return;
    }
    if (choice.kind == BuildChoice::Notice) {
        skipOnError([&] { showNotice(QStringLiteral("wrongres")); });
        // After the notice, the Large build carries on with the housekeeping; the Small build
        // stops here.
        if (build_ == Build::Small) return;  // this build leaves its load step here
    }
    // Reached only past both early exits; unloadIfLoaded sets it back to 0 before unloading any
    // screen.
    rt.EndOnUnload = -1;
    // A save or a copy cut short by a kill leaves its new file beside the old
    // one, where nothing else would ever remove it.
    for (const char* folder : {kWordFolder, kMediaFolder})
        skipOnError([&] { sys().disk->removeLeftNewFiles(QString::fromLatin1(folder).chopped(1)); });
    skipOnError([&] {
        // While wd2.ddt is missing, FirstRunSetup runs on every start.
        if (!sys().disk->exists(WordFilePath("wd2.ddt"))) FirstRunSetup();
    });
    skipOnError([&] { sys().disk->setCurrentFolder(QStringLiteral("c:\\")); });
}

void frmMain::keyPress(int code) {
    switch (code) {
        case 'A':
        case 'a': open("frmABC"); break;
        case 'C':
        case 'c': open("frmSpell1DatBase"); break;
        case 'S':
        case 's': open("frmSpellDatBase"); break;
        case 'W':
        case 'w': open("frmWordsDatbase"); break;
        case 'H':
        case 'h': open("frmHelp"); break;
        case 'Q':
        case 'q': quit(); break;
        default: break;
    }
}

void frmMain::open(const char* target) {
    if (hasScreen(target)) OpenScreen(QLatin1String(target));
}

void frmMain::unloadIfLoaded(const char* screen) {
    Runtime& rt = runtime();
    rt.EndOnUnload = 0;
    // A screen that is not loaded is skipped, so the lists below may name screens that never
    // loaded.
    if (Screen* s = rt.find(QLatin1String(screen))) rt.unload(*s);
}

void frmMain::quit() {
    runtime().hide(*this);
    // frmMain itself is in the list, so it is unloaded too once hidden.
    for (const char* s : {"frmMain", "frmABC", "frmHelp", "frmWords", "frmSpell"}) unloadIfLoaded(s);
    runtime().endProgram();
}

void frmMain::wrongresClick() {
    runtime().hide(*this);
    // The notice's click unloads fewer screens than quit does: frmABC and frmWords are not in its
    // list.
    for (const char* s : {"frmMain", "frmHelp", "frmSpell"}) unloadIfLoaded(s);
    runtime().endProgram();
}

}  // namespace tamblo
