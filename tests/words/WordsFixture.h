#pragma once
// The word menus on a build's real table, reached from the main menu by its
// keys as a child does. The main menu's first-run set-up makes databases 2
// and M (one word each) and the choice file; tests then write the word files
// they need byte by byte.

#include "ScreenDriver.h"
#include "common/WordFiles.h"

#include <QTest>

Q_DECLARE_METATYPE(tamblo::Build)

namespace tamblo::test::words {

using namespace tamblo::test;

// The screens the menus lead to that other parts of the program build.
inline const QStringList kLaterScreens{"frmSpell",   "frmnamespell", "frmWordsA",
                                       "frmWordsAc", "frmWordsM",    "frmWordsMc"};

// One 21-byte record: Word blank-padded to 12, then Lang and the 8 spare bytes.
inline QByteArray rec(const QByteArray& word, const QByteArray& tail = QByteArray(9, '\0')) {
    return word.leftJustified(12, ' ', true) + tail;
}
inline QByteArray freeRec(const QByteArray& tail = QByteArray(9, '\0')) { return rec("1", tail); }

// `words` words from record 1, then free records up to `records`.
inline QByteArray database(int words, int records = kDatabaseRecords) {
    QByteArray out;
    for (int n = 1; n <= records; ++n)
        out += n <= words ? rec("W" + QByteArray::number(n), "A" + QByteArray(8, 's')) : freeRec();
    return out;
}

struct WordsDriver : ScreenDriver {
    explicit WordsDriver(Build b = Build::Large, const QStringList& stubs = kLaterScreens, char lang = 'A')
        : ScreenDriver(b, stubs, lang) {
        p.desktop.size = b == Build::Large ? QSize(1280, 1024) : QSize(1024, 768);
        s = &rt.screen(QStringLiteral("frmMain"));
        rt.show(*s);
    }

    // A main-menu key: 'w' flash words, 's' spelling, 'c' word creation.
    void fromMain(char k) {
        s = &rt.screen(QStringLiteral("frmMain"));
        key(k);
        s = shownScreen();
    }
    Screen* shownScreen() {
        for (const char* n : {"frmMain", "frmWordsDatbase", "frmSpellDatBase", "frmSpell1DatBase", "frmWords"})
            if (rt.screen(QLatin1String(n)).isShown()) return &rt.screen(QLatin1String(n));
        for (const QString& n : kLaterScreens)
            if (Screen* later = rt.find(n); later && later->isShown()) return later;
        return nullptr;
    }
    QString shown() {
        Screen* on = shownScreen();
        return on ? on->name() : QString();
    }
    Screen& screen(const char* name) { return rt.screen(QLatin1String(name)); }

    void writeWords(const char* file, const QByteArray& bytes) { p.writeFile(WordFilePath(file), bytes); }
    QByteArray words(const char* file) { return p.readFile(WordFilePath(file)); }
};

}  // namespace tamblo::test::words
