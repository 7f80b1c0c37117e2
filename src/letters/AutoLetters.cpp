#include "AutoLetters.h"

#include "LetterScreen.h"
#include "alphabet/AlphabetScreen.h"
#include "common/SoundHelpers.h"
#include "common/SoundNames.h"

namespace tamblo {

namespace {
// A letter at every odd step, A at 1 to Z at 51; the even steps only keep it
// up. The step after Z's pause goes back.
constexpr int kLastLetterStep = 51;
constexpr int kReturnStep = 53;
}  // namespace

AutoLetterScreen::AutoLetterScreen(const char* name, const char* manualTwin, bool upperCase)
    : AutoTwinScreen(name, manualTwin, "Label3", LanguageRead::First), upperCase_(upperCase) {
    uses({"Label2"});
}

void AutoLetterScreen::loadStep() { label(QStringLiteral("Label3")).setCaption(QStringLiteral("0")); }

void AutoLetterScreen::timelineEntry(int step, char lang) {
    if (step == kReturnStep) {
        returnToManual();
        return;
    }
    if (step % 2 == 0 || step > kLastLetterStep) return;
    // Shown whether or not the sound starts; the next letter cuts a long one.
    const QChar letter(u'A' + (step - 1) / 2);
    label(QStringLiteral("Label2")).setCaption(upperCase_ ? letter : letter.toLower());
    // Z too is the plain recording here, not the one the manual Z key plays.
    PlayNow(slashed(LetterSound(letter, lang)));
}

frmABCrslcA::frmABCrslcA() : AutoLetterScreen("frmABCrslcA", "frmABCrslc", false) {}

void frmABCrslcA::keyPress(int code) {
    if (code != kEscKey) return;
    CutSound();
    // Reaching the manual screen's controls loads it, as it would be shown anyway.
    Screen& manual = runtime().screen(QStringLiteral("frmABCrslc"));
    runtime().load(manual);
    manual.label(QStringLiteral("Label2")).setCaption(QString());
    manual.label(QStringLiteral("Help")).hide();
    returnToManual();
}

frmABCrsucA::frmABCrsucA() : AutoLetterScreen("frmABCrsucA", "frmABCrsuc", true) {}

}  // namespace tamblo
