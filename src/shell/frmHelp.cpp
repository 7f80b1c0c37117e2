#include "frmHelp.h"

#include "common/InstallTree.h"
#include "common/Maker.h"
#include "common/SoundHelpers.h"
#include "common/SoundNames.h"
#include "platform/Desktop.h"
#include "platform/Platform.h"

namespace tamblo {

frmHelp::frmHelp() : Screen(QStringLiteral("frmHelp")) {
    uses({"Aon", "Eon", "DescInternet"});
    onClick("Label2", [this] { go("frmMain"); });
    onClick("Label1", [this] { go("frmABC"); });
    onClick("Label3", [this] { go("frmWordsDatbase"); });
    onClick("Label5", [this] { go("frmSpellDatBase"); });
    onClick("Label6", [this] { go("frmSpell1DatBase"); });
    onClick("American", [this] { LanguageToggle(*this, buffer_, kLangUS, soundOk_); });
    onClick("English", [this] { LanguageToggle(*this, buffer_, kLangInt, soundOk_); });
    onClick("Membership", [this] { openWebPage(kMakerHomePage); });
    onClick("Label10", [this] { openWebPage(kTeacherSitesPage); });
    onClick("Read", [] { sys().desktop->openDocument(ReadmeText()); });
    onClick("nointernet", [this] { label(QStringLiteral("nointernet")).hide(); });
}

void frmHelp::loadStep() { ShowLanguageMarks(*this, buffer_); }

// Every key that types something leads back to the main menu.
void frmHelp::keyPress(int) { go("frmMain"); }

void frmHelp::go(const char* target) {
    if (hasScreen(target)) SwitchScreen(QLatin1String(target));
}

void frmHelp::openWebPage(const char* address) {
    // A request the desktop refuses (no browser, no opener) is the failure the
    // notice is for; it stays until it is clicked.
    if (sys().desktop->openDocument(QLatin1String(address))) return;
    RetryPlayCue(QStringLiteral("c:\\qarvix\\wv\\ono.wav"), soundOk_);
    label(QStringLiteral("nointernet")).show();
}

}  // namespace tamblo
