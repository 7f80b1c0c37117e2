#pragma once
// One manual alphabet screen on a build's real table, opened from the menu,
// with every recording the six boards can ask for in place.

#include "ScreenDriver.h"
#include "alphabet/AlphabetScreen.h"
#include "common/SoundNames.h"
#include "common/WordFiles.h"

#include <QTest>

Q_DECLARE_METATYPE(tamblo::Build)

namespace tamblo::test::board {

using namespace tamblo::test;

// A closing song outlasts the closing, so it still plays over the next screen.
inline constexpr int kSongMs = 16000;

inline QString voice(int k) { return wv(ErrorSoundList().at(k - 1) + QStringLiteral(".wav")); }

// Letter sounds, notes and voices are short recordings, so quiet() lets a
// sound end without the closing timer moving far; the closing songs are long
// (a low rate keeps them small); all else plays the default chime.
struct Board : ScreenDriver {
    explicit Board(const char* screen, char lang = kLangUS, Build b = Build::Large, const QStringList& stubs = {})
        : ScreenDriver(b, stubs, lang) {
        // Made once: the many recordings of every board are the same few bytes.
        static const QByteArray shortSound = makeWav(40), song = makeWav(kSongMs, 8000);
        const QString wave = QString::fromLatin1(kWaveFolder), songs = QString::fromLatin1(kSongFolder);
        auto writeShort = [this](const QString& path) { p.writeFile(path, shortSound); };
        for (QChar c : kAlphabet) {
            for (const char* suffix : {".wav", "e.wav"}) writeShort(wave + c + QLatin1String(suffix));
            for (char sungIn : {kLangUS, kLangInt}) writeShort(SungLetterSound(c, sungIn));
        }
        for (const char* note : {"CCC", "CGG", "CAA", "CLG", "CFF", "CEE", "CDD", "CLC", "CLF", "CLD", "CLE"})
            writeShort(wave + QLatin1String(note) + QStringLiteral(".wav"));
        writeShort(wave + QStringLiteral("FZ.wav"));
        writeShort(wave + QStringLiteral("FZe.wav"));
        for (const QString& v : ErrorSoundList()) writeShort(wave + v + QStringLiteral(".wav"));
        for (const char* name : {"abcplay.wav", "abc.wav", "abc1.wav"}) p.writeFile(songs + QLatin1String(name), song);
        open(screen);
    }

    // Lets the sound that plays end.
    void quiet() { p.clock.advance(50); }
    // Types the alphabet up to `last` in mixed case, each letter heard to its end.
    void typeTo(QChar last) {
        for (int i = 0; i <= last.unicode() - 'A'; ++i) {
            const char c = char('A' + i);
            key(i % 2 ? char(c + 32) : c);
            quiet();
        }
    }
    // n more ticks of the closing timer; its ticks fall 50 ms after typeTo('Z')
    // ends, so each whole second brings exactly one.
    void ticks(int n) { p.clock.advance(1000 * n); }
    bool helpShown() { return shows("Help"); }
};

}  // namespace tamblo::test::board
