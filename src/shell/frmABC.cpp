/*
 * The ABC menu screen wires its labels to open the letter and number screens, wires Label1 back to
 * the main menu, and wires both flag buttons to the shared language toggle. Keys are turned into
 * the same clicks, so a key and its label always do the same thing.
 */
#include "frmABC.h"

#include "common/SoundNames.h"

namespace tamblo {

frmABC::frmABC() : Screen(QStringLiteral("frmABC")) {
    uses({"Aon", "Eon"});
    onClick("Label2", [this] { open("frmABCabcu"); });
    onClick("Label4", [this] { open("frmABCabcmU"); });
    onClick("Label5", [this] { open("frmABCabcsU"); });
    onClick("Label3", [this] { open("frmABCrsuc"); });
    onClick("Label6", [this] { open("frmABCnum"); });
    onClick("Label7", [this] { open("frmABCcount"); });
    // Unlike the other labels, Label1 leaves with SwitchScreen rather than OpenScreen.
    onClick("Label1", [this] { SwitchScreen(QStringLiteral("frmMain")); });
    onClick("American", [this] { LanguageToggle(*this, buffer_, kLangUS, soundOk_); });
    // Both language buttons and the load step use the same buffer_, and both toggles share
    // soundOk_.
    onClick("English", [this] { LanguageToggle(*this, buffer_, kLangInt, soundOk_); });
}

void frmABC::loadStep() { ShowLanguageMarks(*this, buffer_); }

void frmABC::keyPress(int code) {
    // Tested in this order; each key acts as its button's click.
    switch (code) {
        case 'R':
        case 'r': dispatchClick(QStringLiteral("Label3")); break;
        case 'E':
        case 'e':
        // E and Escape both act as Label1, back to the main menu.
        case kEscKey: dispatchClick(QStringLiteral("Label1")); break;
        case 'A':
        case 'a': dispatchClick(QStringLiteral("Label2")); break;
        case 'P':
        case 'p': dispatchClick(QStringLiteral("Label4")); break;
        case 'S':
        case 's': dispatchClick(QStringLiteral("Label5")); break;
        case 'N':
        case 'n': dispatchClick(QStringLiteral("Label6")); break;
        case 'C':
        case 'c': dispatchClick(QStringLiteral("Label7")); break;
        default: break;
    }
}

// A target never added to the runtime is ignored, so its label and key do nothing.
void frmABC::open(const char* target) {
    if (hasScreen(target)) OpenScreen(QLatin1String(target));
}

}  // namespace tamblo
