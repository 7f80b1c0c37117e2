#include "Numbers.h"

#include "alphabet/AlphabetScreen.h"
#include "common/SoundHelpers.h"
#include "common/SoundNames.h"

#include <exception>

namespace tamblo {

namespace {

constexpr int kVoices = 13;
// The last step of the automatic run: 0 to 9 at the odd steps 1 to 19, then back.
constexpr int kReturnStep = 21;

bool isDigitKey(int code) { return code >= '0' && code <= '9'; }

// A typed digit names its recording with a capital extension; file names are
// matched without regard to case, so it is the same recording as numberSound's.
QString typedDigitSound(int digit, char lang) {
    QString path = numberSound(digit, lang);
    path.chop(3);
    return path + QStringLiteral("WAV");
}

}  // namespace

QString numberSound(int number, char lang) { return slashed(NumberSound(number, lang)); }

frmABCnum::frmABCnum() : Screen(QStringLiteral("frmABCnum")) {
    uses({"Label2", "Help"});
    onClick("lblHelp", [this] { showHelp(); });
    onClick("LblAgain", [this] { againClick(); });
    onClick("Label4", [this] { SwitchScreen(QStringLiteral("frmABCnumA")); });
    onClick("Label1", [this] { leaveToMenu(); });
}

void frmABCnum::loadStep() {
    const char lang = LanguageForSounds();
    QStringList sounds{QStringLiteral("c:/qarvix/wv/Helpnum1.wav")};
    // "-" says the digit in US English whatever the setting.
    for (int d = 0; d <= 9; ++d) sounds << numberSound(d, lang) << numberSound(d, kLangUS);
    sounds.removeDuplicates();
    PrepareKeySounds(sounds);
}

void frmABCnum::keyPress(int code) {
    try {
        keySteps(code);
    } catch (const std::exception&) {
        // Back to the menu with whatever plays still playing.
        if (isLoaded()) SwitchScreen(QStringLiteral("frmABC"));
    }
}

void frmABCnum::keySteps(int code) {
    // Every value above the last voice acts alike, so the count rests there
    // instead of running on past what 16 bits hold after many right digits.
    if (ErrorIndex <= kVoices) ++ErrorIndex;
    const char lang = ReadLanguage(buffer_);
    Label& shown = label(QStringLiteral("Label2"));
    if (isDigitKey(code)) {
        // A digit whose sound is refused is not shown.
        if (PlayCue(typedDigitSound(code - '0', lang))) {
            shown.setCaption(QChar(code));
            label(QStringLiteral("Help")).hide();
            return;
        }
        if (ErrorIndex > kVoices) ErrorIndex = 1;
        return;
    }
    if (code == kEscKey) {
        leaveToMenu();
        return;
    }
    if (code == '-' && !shown.caption().isEmpty()) {
        // Said again in US English whatever the setting.
        PlayCue(numberSound(shown.caption().toInt(), kLangUS));
        return;
    }
    if (code == '*') {
        showHelp();
        return;
    }
    if (code == '/') {
        SwitchScreen(QStringLiteral("frmABCnumA"));
        return;
    }
    wrongKey();
}

void frmABCnum::wrongKey() {
    // Synchronous: nothing else is handled until the voice ends, and during
    // another sound no voice plays but the index moves on all the same.
    if (ErrorIndex > kVoices) ErrorIndex = 1;
    PlayCueSync(ErrorSound(ErrorIndex));
    if (ErrorIndex >= kVoices) ErrorIndex = 1;
}

void frmABCnum::showHelp() {
    label(QStringLiteral("Help")).show();
    PlayCue(QStringLiteral("c:/qarvix/wv/Helpnum1.wav"));
}

void frmABCnum::againClick() {
    // No file is read: the language of the last key, US before any key.
    const QString digit = label(QStringLiteral("Label2")).caption();
    if (!digit.isEmpty()) PlayCue(numberSound(digit.toInt(), buffer_.lang));
}

void frmABCnum::leaveToMenu() {
    CutSound();
    SwitchScreen(QStringLiteral("frmABC"));
}

frmABCnumA::frmABCnumA() : AutoTwinScreen("frmABCnumA", "frmABCnum", "Label3", LanguageRead::AfterCounter) {
    uses({"Label2"});
}

void frmABCnumA::loadStep() { label(QStringLiteral("Label3")).setCaption(QStringLiteral("0")); }

void frmABCnumA::timelineEntry(int step, char lang) {
    if (step == kReturnStep) {
        returnToManual();
        return;
    }
    if (step % 2 == 0 || step > 2 * 9 + 1) return;  // each digit stays for two ticks
    const int digit = step / 2;
    label(QStringLiteral("Label2")).setCaption(QString::number(digit));
    // Cuts off the digit before, so every digit is heard.
    PlayNow(numberSound(digit, lang));
}

}  // namespace tamblo
