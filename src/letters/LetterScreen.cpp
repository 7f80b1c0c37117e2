/*
 * Shared steps for the letter screens, built on the sound helpers and SwitchScreen, so every
 * letter screen leaves, prompts and plays its error voices the same way.
 */
#include "LetterScreen.h"

#include "alphabet/AlphabetScreen.h"
#include "common/SoundHelpers.h"
#include "common/SoundNames.h"

namespace tamblo {

LetterScreen::LetterScreen(const char* name) : Screen(QLatin1String(name)) {
    uses({"Label2", "Help"});
    onClick("Label1", [this] { leaveToMenu(); });
}

void LetterScreen::leaveToMenu() {
    // The sound is cut first so that it does not run on into the menu.
    CutSound();
    SwitchScreen(QStringLiteral("frmABC"));
}

void LetterScreen::promptThenSwitch(const char* prompt, const char* target) {
    playAtOnce(prompt);
    PauseSeconds(3);
    SwitchScreen(QLatin1String(target));
}

QString LetterScreen::spokenLetter(QChar letter, char lang) { return slashed(LetterSound(letter, lang)); }

QStringList LetterScreen::lettersSpoken(char lang) {
    QStringList sounds;
    for (char16_t c = u'A'; c <= u'Z'; ++c) sounds << spokenLetter(QChar(c), lang);
    return sounds;
}

void LetterScreen::playAtOnce(const char* path) {
    RetryPlay([path] { return PlayNow(QLatin1String(path)); });
}

void LetterScreen::wrongVoice(int k) {
    // k = 0, a negative k or a k past the list's size is skipped without a sound.
    if (k >= 1 && k <= ErrorSoundList().size()) PlayCueSync(ErrorSound(k));
}

}  // namespace tamblo
