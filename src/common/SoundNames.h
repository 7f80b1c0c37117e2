#pragma once
// Names of every recording the screens play. Each path is a "c:\qarvix\..."
// path as the screens write it; DriveMap turns it into a host path.

#include <QChar>
#include <QString>
#include <QStringList>

namespace tamblo {

// Install folders, written the way the screens write them.
inline constexpr const char* kInstallRoot = "c:\\qarvix";
inline constexpr const char* kWaveFolder = "c:\\qarvix\\wv\\";
inline constexpr const char* kSongFolder = "c:\\qarvix\\ts\\";
inline constexpr const char* kAwardFolder = "c:\\qarvix\\gf\\";
inline constexpr const char* kWordFolder = "c:\\qarvix\\wd\\";
inline constexpr const char* kMediaFolder = "c:\\qarvix\\av\\";

// The language setting's two values; anything else is neither language.
inline constexpr char kLangUS = 'A';
inline constexpr char kLangInt = 'E';
inline constexpr bool IsLanguage(char lang) { return lang == kLangUS || lang == kLangInt; }

// Spoken letter: "A.wav" (US) or "Ae.wav" (international).
QString LetterSound(QChar letter, char lang);
// Spoken number 0..30: "L7.wav" or "L7e.wav".
QString NumberSound(int number, char lang);
// Sung letter: "sa.wav" (US) or "sa1.wav"; the international z is "sze1.wav".
QString SungLetterSound(QChar letter, char lang);
// A word's own voice in av: "CLOCK.wav" (US) or "CLOCK1.wav"; trailing blanks dropped.
QString WordSound(const QString& word, char lang);
// The Z of the upper-case screens: "FZ.wav" or "FZe.wav".
QString UpperZSound(char lang);

// The 13 wrong-key voices and the 19 praise voices, in the program's order (names only).
const QStringList& ErrorSoundList();
const QStringList& PraiseSoundList();
// Voice k (1-based) as a full path in wv.
QString ErrorSound(int k);
QString PraiseSound(int k);

// The silent recording that CutSound plays.
QString BlankSound();

}  // namespace tamblo
