#pragma once
// One alphabet screen on a build's real table, driven as a child does: key
// presses and clicks on named controls, with a fake clock and a recording
// sound output.

#include "BuildTables.h"
#include "TestPlatform.h"
#include "alphabet/AlphabetScreen.h"
#include "common/SoundNames.h"
#include "common/WordFiles.h"

#include <QDir>
#include <QTest>

Q_DECLARE_METATYPE(tamblo::Build)

namespace tamblo::test::board {

inline const QColor kUntyped(255, 0, 0);
inline const QColor kCurrent(0, 0, 0);
inline const QColor kDone(255, 15, 0);

inline const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// A closing song outlasts the closing, so it still plays over the next screen.
inline constexpr int kSongMs = 16000;

inline QString wv(const QString& name) { return QStringLiteral("c:/qarvix/wv/") + name; }
inline QString ts(const QString& name) { return QStringLiteral("c:/qarvix/ts/") + name; }
inline QString voice(int k) { return wv(ErrorSoundList().at(k - 1) + QStringLiteral(".wav")); }

// Letter sounds, notes and voices are short recordings, so quiet() lets a
// sound end without the closing timer moving far; the closing songs are long
// (a low rate keeps them small); all else plays the default chime.
struct Board {
    TestPlatform p;
    Runtime rt;
    Screen* s = nullptr;

    explicit Board(const char* screen, char lang = kLangUS, Build b = Build::Large, const QStringList& stubs = {})
        : rt(test::buildTable(b, stubs)) {
        test::addScreens(rt, b, stubs);
        rt.EndOnUnload = -1;
        test::writeLanguage(lang);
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
        // Opened from the menu, which stays loaded behind it.
        Screen& menu = rt.screen("frmABC");
        rt.show(menu);
        s = &rt.screen(screen);
        rt.show(*s);
        rt.hide(menu);
    }

    void key(char c) {
        const int k = c == 27 ? int(Qt::Key_Escape) : c == 13 ? int(Qt::Key_Return) : QChar(c).toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(QChar(c)));
        QCoreApplication::sendEvent(s->window(), &press);
    }
    void click(const char* control) { QTest::mouseClick(&s->label(control), Qt::LeftButton); }
    // A one-character action is a key, anything longer a control's click.
    void act(const QString& action) {
        if (action.size() == 1)
            key(action.at(0).toLatin1());
        else
            click(qPrintable(action));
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
    QStringList heard() {
        const QStringList h = p.output.played;
        p.output.played.clear();
        return h;
    }
    Label& tile(QChar c) { return s->label(QStringLiteral("Lbl") + c); }
    QString caption(const char* control) { return s->label(control).caption(); }
    bool shows(const char* control) { return s->label(control).isVisibleTo(s->window()); }
    bool helpShown() { return shows("Help"); }
    void loseWordFolder() { QDir(p.dir.path() + QStringLiteral("/qarvix/wd")).removeRecursively(); }
    void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

}  // namespace tamblo::test::board
