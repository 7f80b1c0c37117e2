/*
 * Builds the install-folder path of each recording from a letter, number, word or voice index.
 * Only the international language value adds the "e" or "1" suffix; the US value and any other
 * character get the plain ".wav" name. The wrong-key and praise voices are picked 1-based from
 * fixed name lists, which PrepareKeySounds also walks.
 */
#include "SoundNames.h"

namespace tamblo {

namespace {
bool isInternational(char lang) { return lang == kLangInt; }
// Drops only trailing spaces, not other blanks: "CLOCK   " becomes "CLOCK".
QString trimmedRight(const QString& s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    return s.left(n);
}
}  // namespace

QString LetterSound(QChar letter, char lang) {
    // The letter is upper-cased first, so 'b' with the international value gives "Be.wav" in the
    // wv folder.
    return QLatin1String(kWaveFolder) + letter.toUpper() +
           (isInternational(lang) ? QStringLiteral("e.wav") : QStringLiteral(".wav"));
}

QString NumberSound(int number, char lang) {
    return QLatin1String(kWaveFolder) + QStringLiteral("L") + QString::number(number) +
           (isInternational(lang) ? QStringLiteral("e.wav") : QStringLiteral(".wav"));
}

QString SungLetterSound(QChar letter, char lang) {
    // Sung letters are lower-cased. Only the international z breaks the pattern, taking "sze1.wav"
    // in place of "sz1.wav".
    const QChar lower = letter.toLower();
    if (isInternational(lang) && lower == QLatin1Char('z'))
        return QLatin1String(kSongFolder) + QStringLiteral("sze1.wav");
    return QLatin1String(kSongFolder) + QStringLiteral("s") + lower +
           (isInternational(lang) ? QStringLiteral("1.wav") : QStringLiteral(".wav"));
}

QString WordSound(const QString& word, char lang) {
    return QLatin1String(kMediaFolder) + trimmedRight(word) +
           (isInternational(lang) ? QStringLiteral("1.wav") : QStringLiteral(".wav"));
}

QString UpperZSound(char lang) {
    return QLatin1String(kWaveFolder) + (isInternational(lang) ? QStringLiteral("FZe.wav") : QStringLiteral("FZ.wav"));
}

const QStringList& ErrorSoundList() {
    static const QStringList list{"Ouch",     "Oops",     "Oboy",     "Ono",   "Letryaga", "ucandoit", "letdoitg",
                                  "ineedhlp", "iwantmum", "excuseme", "youch", "yuk",      "keeptryn"};
    return list;
}

const QStringList& PraiseSoundList() {
    static const QStringList list{"verygoo",  "weldon",  "wonderfl", "yourbest", "exelwork", "fantasti", "goodwork",
                                  "goodkitu", "coolcat", "cooldude", "greatspe", "iloveit",  "nicework", "thatsit",
                                  "greatwor", "iloveu",  "thatswri", "nicetry",  "thattwa"};
    return list;
}

// k is 1-based: ErrorSound(1) is "Ouch.wav" in the wv folder, and PraiseSound(1) is "verygoo.wav".
QString ErrorSound(int k) { return QLatin1String(kWaveFolder) + ErrorSoundList().at(k - 1) + QStringLiteral(".wav"); }

QString PraiseSound(int k) { return QLatin1String(kWaveFolder) + PraiseSoundList().at(k - 1) + QStringLiteral(".wav"); }

QString BlankSound() { return QStringLiteral("c:/qarvix/wv/blank.wav"); }

}  // namespace tamblo
