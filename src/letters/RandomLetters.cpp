/*
 * keyPress counts every key, reads the language record and passes the key to takeKey, which either
 * speaks and shows a letter or handles a hot key; the painted buttons call the same private
 * helpers. The two screens share all their code and differ only in their RandomLetterCase, which
 * names the twin, its jingle, the automatic form and the test. loadStep prepares the sounds that
 * the keys may play, adding the FZ recording on the upper-case screen only.
 */
#include "RandomLetters.h"

#include "alphabet/AlphabetScreen.h"
#include "common/SoundHelpers.h"
#include "common/SoundNames.h"

namespace tamblo {

namespace {
// Only the lower-case screen has jingleFirst, so only there does "+" cut the sound and play the
// jingle before it switches; on the upper-case screen "+" acts like Label3.
const RandomLetterCase kLower{.name = "frmABCrslc",
                              .upperCase = false,
                              .twin = "frmABCrsuc",
                              .jingle = "c:\\qarvix\\wv\\upperon.wav",
                              .jingleFirst = true,
                              .autoTwin = "frmABCrslcA",
                              .test = "frmABCrsuctL"};
const RandomLetterCase kUpper{.name = "frmABCrsuc",
                              .upperCase = true,
                              .twin = "frmABCrslc",
                              .jingle = "c:\\qarvix\\wv\\loweron.wav",
                              .jingleFirst = false,
                              .autoTwin = "frmABCrsucA",
                              .test = "frmABCrsuctU"};

// 'A'..'Z' for a letter typed in either case; null for any other key.
QChar letterOf(int code) {
    // A lower-case letter is moved to upper case by the ASCII offset, e.g. 'h' (104) becomes 'H'
    // (72).
    if (code >= 'a' && code <= 'z') return QChar(code - 32);
    if (code >= 'A' && code <= 'Z') return QChar(code);
    return {};
}
}  // namespace

RandomLetterScreen::RandomLetterScreen(const RandomLetterCase& c) : LetterScreen(c.name), case_(c) {
    onClick("lblHelp", [this] { showHint(); });
    onClick("LblAgain", [this] { againClick(); });
    onClick("Label3", [this] { switchCase(); });
    onClick("Label4", [this] { toAuto(); });
    onClick("testletters", [this] { toTest(); });
}

void RandomLetterScreen::loadStep() {
    const char lang = LanguageForSounds();
    QStringList sounds = lettersSpoken(lang);
    // Only the upper-case screen can play the FZ recording, so only it prepares that recording.
    if (case_.upperCase) sounds << slashed(UpperZSound(lang));
    sounds << QStringLiteral("c:/qarvix/wv/Helplet2.wav") << QLatin1String(case_.jingle) << QLatin1String(kTestPrompt);
    PrepareKeySounds(sounds);
}

void RandomLetterScreen::keyPress(int code) {
    const char lang = ReadLanguage(buffer_);
    // The count is raised before the key is handled, so wrongVoice sees 1..13: from 12, the next
    // key plays voice 13 and the reset below brings the count back to 0.
    ++ErrorIndex;
    takeKey(code, lang);
    // Also after a key that left the screen: the count belongs to the screen.
    if (ErrorIndex >= 13) ErrorIndex = 0;
}

void RandomLetterScreen::takeKey(int code, char lang) {
    const QChar letter = letterOf(code);
    if (!letter.isNull()) {
        showLetter(letter, lang);
        return;
    }
    switch (code) {
        case kEscKey: leaveToMenu(); return;
        case '+': plusKey(); return;
        case ']': toTest(); return;
        case '-':
            if (!sayAgain(lang)) wrongVoice(ErrorIndex);
            return;
        case '*': showHint(); return;
        case '/': toAuto(); return;
        default: wrongVoice(ErrorIndex); return;
    }
}

void RandomLetterScreen::showLetter(QChar letter, char lang) {
    const bool upperZ = case_.upperCase && letter == QLatin1Char('Z');
    // If the sound is refused, the letter shown before and the hint stay as they were.
    if (!PlayCue(upperZ ? slashed(UpperZSound(lang)) : spokenLetter(letter, lang))) return;
    bigLetter().setCaption(case_.upperCase ? letter : letter.toLower());
    hint().hide();
}

bool RandomLetterScreen::sayAgain(char lang) {
    const QString shown = bigLetter().caption();
    if (shown.isEmpty()) return false;
    // The caption holds the letter in the screen's case, so it is raised to upper case to name the
    // recording.
    const QChar letter = shown.at(0).toUpper();
    if (case_.upperCase && letter == QLatin1Char('Z')) {
        // The FZ recordings exist for the two languages only.
        if (lang != kLangUS && lang != kLangInt) return false;
        PlayCue(slashed(UpperZSound(lang)));
        return true;
    }
    PlayCue(spokenLetter(letter, lang));
    return true;
}

void RandomLetterScreen::againClick() {
    const char lang = ReadLanguage(buffer_);
    const QString shown = bigLetter().caption();
    // The plain recording, Z included, on both screens.
    if (!shown.isEmpty()) PlayCue(spokenLetter(shown.at(0), lang));
}

void RandomLetterScreen::showHint() {
    hint().show();
    PlayCue(QStringLiteral("c:/qarvix/wv/Helplet2.wav"));
}

void RandomLetterScreen::plusKey() {
    if (!case_.jingleFirst) {
        switchCase();
        return;
    }
    // Always heard: it cuts a letter that still sounds.
    playAtOnce(case_.jingle);
    SwitchScreen(QLatin1String(case_.twin));
}

void RandomLetterScreen::switchCase() {
    // The jingle sounds once this screen is unloaded, and only if nothing plays.
    const QString jingle = QLatin1String(case_.jingle);
    SwitchScreen(QLatin1String(case_.twin));
    PlayCue(jingle);
}

void RandomLetterScreen::toAuto() {
    // If no automatic form is registered under that name, the key does nothing.
    if (hasScreen(case_.autoTwin)) SwitchScreen(QLatin1String(case_.autoTwin));
}

void RandomLetterScreen::toTest() { promptThenSwitch(kTestPrompt, case_.test); }

frmABCrslc::frmABCrslc() : RandomLetterScreen(kLower) {}

frmABCrsuc::frmABCrsuc() : RandomLetterScreen(kUpper) {}

}  // namespace tamblo
