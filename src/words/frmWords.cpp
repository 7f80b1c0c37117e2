#include "frmWords.h"

#include "ShowStarted.h"
#include "common/SoundHelpers.h"

namespace tamblo {

namespace {
// Label5 holds the case chosen: "0" none yet, "2" upper, "1" lower.
const QString kUpper = QStringLiteral("2");
const QString kLower = QStringLiteral("1");
}  // namespace

frmWords::frmWords() : Screen(QStringLiteral("frmWords")) {
    uses({"Label5", "Label2"});
    onClick("LblWord", [this] { chooseCase(kUpper); });
    onClick("LblPage", [this] { chooseCase(kLower); });
    onClick("Label3", [this] { openPlayer(true); });
    onClick("Label4", [this] { openPlayer(false); });
    onClick("LblQuit", [this] { leave(); });
}

void frmWords::keyPress(int code) {
    switch (code) {
        case 'E':
        case 'e':
        case kEscKey: leave(); break;
        case 'U':
        case 'u': chooseCase(kUpper); break;
        case 'L':
        case 'l': chooseCase(kLower); break;
        case 'A':
        case 'a': openPlayer(true); break;
        case 'M':
        case 'm': openPlayer(false); break;
        default: break;
    }
}

void frmWords::chooseCase(const QString& caseCode) {
    label(QStringLiteral("Label5")).setCaption(caseCode);
    // Uncovers Auto and Manual, which open nothing while no case is chosen.
    label(QStringLiteral("Label2")).hide();
}

void frmWords::openPlayer(bool automatic) {
    const QString chosen = label(QStringLiteral("Label5")).caption();
    const char* player = nullptr;
    if (chosen == kUpper) player = automatic ? "frmWordsA" : "frmWordsM";
    if (chosen == kLower) player = automatic ? "frmWordsAc" : "frmWordsMc";
    if (!player || !hasScreen(player)) return;
    // The player's load step reads the choice file; its first word comes with
    // its first tick, without a key.
    ShowStarted(runtime(), player);
    SwitchScreen(QLatin1String(player));
}

void frmWords::leave() {
    CutSound(0);
    SwitchScreen(QStringLiteral("frmMain"));
}

}  // namespace tamblo
