#pragma once
// The letter screens on a build's real table. Letters and wrong-key voices are
// short recordings (40 ms), so quiet() lets one end; prompts, jingles and
// praise play the default chime (350 ms) unless a test writes them.

#include "ScreenDriver.h"
#include "common/SoundNames.h"

#include <QTest>

Q_DECLARE_METATYPE(tamblo::Build)

namespace tamblo::test {

// The random-letter screens, lower and upper case.
inline const char* const kLower = "frmABCrslc";
inline const char* const kUpper = "frmABCrsuc";

inline QString voice(int k) { return wv(ErrorSoundList().at(k - 1) + QStringLiteral(".wav")); }
inline QString praise(int k) { return wv(PraiseSoundList().at(k - 1) + QStringLiteral(".wav")); }

struct LetterDriver : ScreenDriver {
    explicit LetterDriver(char lang = kLangUS, Build build = Build::Large, const QStringList& stubs = {})
        : ScreenDriver(build, stubs, lang) {
        listen();
    }
    // On a table that the test has changed.
    LetterDriver(LayoutTable table, Build build, char lang = kLangUS) : ScreenDriver(std::move(table), build, lang) {
        listen();
    }

    // What was asked to play since the last call, each name in one form: the
    // screens write slashes and letter case both ways.
    QStringList said() {
        times.clear();
        return named(heard());
    }
    static QStringList named(QStringList paths) {
        for (QString& s : paths) s = s.replace(QLatin1Char('\\'), QLatin1Char('/')).toLower();
        return paths;
    }
    // Lets the sound that plays end.
    void quiet(int ms = 400) { p.clock.advance(ms); }
    bool shown(const char* screen) { return rt.screen(QLatin1String(screen)).isShown(); }
    Screen& screen(const char* name) { return rt.screen(QLatin1String(name)); }

    QList<qint64> times;  // when each sound since said() started, on the fake clock

private:
    void listen() {
        writeSpokenLetters();
        p.output.onPlay = [this](const QString&) { times << p.clock.nowMs(); };
    }
};

}  // namespace tamblo::test
