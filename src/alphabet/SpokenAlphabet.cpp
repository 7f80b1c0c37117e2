#include "SpokenAlphabet.h"

#include "common/SoundHelpers.h"
#include "common/SoundNames.h"

#include <exception>

namespace tamblo {

namespace {
const AlphabetBoard kLowerBoard{"frmABCabcL", "frmABCabcu", "c:\\qarvix\\wv\\upperon.wav", "frmABCabcLA", true};
const AlphabetBoard kUpperBoard{"frmABCabcu", "frmABCabcL", "c:\\qarvix\\wv\\loweron.wav", "frmABCabcUA", true};
}  // namespace

SpokenAlphabetScreen::SpokenAlphabetScreen(const AlphabetBoard& board, bool upperCase)
    : AlphabetScreen(board), upperCase_(upperCase) {}

QString SpokenAlphabetScreen::letterSound(QChar letter, char lang) const {
    // Every value but "E" takes the US recording, the upper-case Z included.
    if (upperCase_ && letter == QLatin1Char('Z')) return slashed(UpperZSound(lang));
    return slashed(LetterSound(letter, lang));
}

void SpokenAlphabetScreen::againKey(char lang) {
    const QChar letter = currentLetter();
    if (letter.isNull()) return;
    if (letter == QLatin1Char('Z')) {
        PlayCue(letterSound(letter, lang));
        finishingStep();
        return;
    }
    PlayCue(letterSound(letter, upperCase_ ? kLangUS : lang));
}

void SpokenAlphabetScreen::againClick() {
    // The upper-case screen reads no language here and says even Z plainly.
    char lang = kLangUS;
    if (!upperCase_) {
        try {
            lang = ReadLanguage(buffer_);
        } catch (const std::exception&) {
            return;  // no language to say it in: the button stays silent
        }
    }
    const QChar letter = currentLetter();
    if (!letter.isNull()) PlayCue(slashed(LetterSound(letter, lang)));
}

void SpokenAlphabetScreen::closingTick() {
    Label& ticks = label(QStringLiteral("Label5"));
    const int n = ticks.caption().toInt() + 1;
    ticks.setCaption(QString::number(n));
    if (n == 1) markDone(QLatin1Char('Z'));
    if (n == 2) SwitchScreen(QStringLiteral("frmAward"));
}

frmABCabcL::frmABCabcL() : SpokenAlphabetScreen(kLowerBoard, false) {}

frmABCabcu::frmABCabcu() : SpokenAlphabetScreen(kUpperBoard, true) {}

}  // namespace tamblo
