// The piano and sung alphabet screens driven as a child does: the notes and
// the sung letters, the closing song with its two lines, the Again key that
// starts the board afresh, and the ways out.

#include "BoardFixture.h"
#include "common/SoundHelpers.h"

using namespace tamblo;
using namespace tamblo::test::board;

namespace {

// The alphabet song's tune, one note a letter.
const QStringList kTune =
    QStringLiteral(
        "CCC CCC CGG CGG CAA CAA CLG CFF CFF CEE CEE CDD CCC CDD CEE CLC CGG CGG CLF CEE CEE CLD CLG CLF CLE CLD")
        .split(QLatin1Char(' '));

// Each tune item becomes wv(item + ".wav"), in tune order, so item i is the note for letter i. The
// tune has 26 items; for example, A gets wv("CCC.wav").
QStringList notes() {
    QStringList n;
    for (const QString& note : kTune) n << wv(note + QStringLiteral(".wav"));
    return n;
}

// The first 25 letters of kAlphabet get ts("s" + lower-case letter + suffix). For example, the
// suffix ".wav" gives ts("sa.wav") for A, and "1.wav" gives ts("sa1.wav"). Z is passed whole
// because its name does not follow the pattern ("sz.wav", "sze1.wav").
QStringList sung(const QString& suffix, const QString& z) {
    QStringList s;
    for (QChar c : kAlphabet.left(25)) s << ts(QStringLiteral("s") + c.toLower() + suffix);
    return s << ts(z);
}

// The closing lines on show, in name order.
QStringList linesShown(Screen& s) {
    // isVisibleTo the window counts a line as shown whenever it would show with its window,
    // whether or not the window is on screen.
    QStringList shown;
    for (const char* line : {"Label6", "Label7", "Label8", "Label9"})
        if (s.label(line).isVisibleTo(s.window())) shown << line;
    return shown;
}

// Empty names are dropped and the rest sorted, matching the name order linesShown uses. For
// example, lines("Label8", "Label9") gives both names, and lines("") gives an empty list.
QStringList lines(const QString& line1, const QString& line2 = {}) {
    QStringList l;
    if (!line1.isEmpty()) l << line1;
    if (!line2.isEmpty()) l << line2;
    l.sort();
    return l;
}

// Expects exactly one sound when played is true, and silence otherwise.
QStringList heardIf(bool played, const QString& path) { return played ? QStringList{path} : QStringList{}; }

// Every tile red with white text, nothing taken, no closing running.
void checkFresh(Screen& s) {
    for (QChar c : kAlphabet) {
        QCOMPARE(s.label(QStringLiteral("Lbl") + c).backColor(), kUntyped);
        QCOMPARE(s.label(QStringLiteral("Lbl") + c).foreColor(), QColor(Qt::white));
    }
    QCOMPARE(s.label("Bob").caption(), QString("0"));
    QCOMPARE(s.label("Label5").caption(), QString("0"));
    QVERIFY(!s.timer("Timer1").isEnabled());
    QVERIFY(!s.label("Help").isVisibleTo(s.window()));
}

const QString kHint = wv("Helplet1.wav");

}  // namespace

class TestMusicAlphabet : public QObject {
    Q_OBJECT
private slots:
    // Each letter in its turn, in either case, plays its note or is sung; the
    // piano reads no language, so it plays even without the word files.
    void lettersInOrder_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<Build>("build");
        QTest::addColumn<char>("lang");
        QTest::addColumn<bool>("wordFiles");
        QTest::addColumn<bool>("upperFirst");  // then the case alternates
        QTest::addColumn<QStringList>("sounds");
        const Build L = Build::Large, S = Build::Small;
        QTest::newRow("piano upper, M and O typed upper") << "frmABCabcmU" << L << 'A' << true << true << notes();
        QTest::newRow("piano lower, m and o typed lower, international")
            << "frmABCabcmL" << S << 'E' << true << false << notes();
        QTest::newRow("piano without the word files") << "frmABCabcmU" << L << 'A' << false << false << notes();
        QTest::newRow("sung upper, US") << "frmABCabcsU" << L << 'A' << true << true << sung(".wav", "sz.wav");
        QTest::newRow("sung lower, international, small build")
            << "frmABCabcsL" << S << 'E' << true << false << sung("1.wav", "sze1.wav");
        // In both zero-byte rows the letters sing as US, with the ".wav" names and "sz.wav".
        QTest::newRow("sung upper, zero byte: US")
            << "frmABCabcsU" << L << '\0' << true << false << sung(".wav", "sz.wav");
        QTest::newRow("sung lower, zero byte: US")
            << "frmABCabcsL" << L << '\0' << true << true << sung(".wav", "sz.wav");
    }
    void lettersInOrder() {
        QFETCH(QString, screen);
        QFETCH(Build, build);
        QFETCH(char, lang);
        QFETCH(bool, wordFiles);
        QFETCH(bool, upperFirst);
        QFETCH(QStringList, sounds);
        Board b(qPrintable(screen), lang, build);
        if (!wordFiles) b.loseWordFolder();
        // Err is read before typing: it must stay unchanged through Y and read "1" once Z is
        // typed.
        const QString err = b.caption("Err");
        for (int i = 0; i < 26; ++i) {
            const QChar c = kAlphabet.at(i);
            // (i % 2 == 0) == upperFirst picks the capital. For example, i = 1 with upperFirst
            // false gives true == false, which is false, so b is typed lower.
            b.key(char((i % 2 == 0) == upperFirst ? c.unicode() : c.toLower().unicode()));
            // Sounds are collected between calls, so after the previous round's quiet() this call
            // holds only this key's sound.
            QCOMPARE(b.heard(), QStringList{sounds.at(i)});
            QCOMPARE(b.caption("Bob"), QString(c));
            QCOMPARE(b.tile(c).backColor(), kCurrent);
            if (i > 0) QCOMPARE(b.tile(kAlphabet.at(i - 1)).backColor(), kDone);
            QCOMPARE(b.caption("Err"), c == 'Z' ? QString("1") : err);
            b.quiet();
        }
        // A running Timer1 after Z marks the start of the closing.
        QVERIFY(b.s->timer("Timer1").isEnabled());
    }

    // Each screen begins its wrong-key voices at its own item.
    void firstWrongKey_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("start");
        // The first wrong key plays voice(start) and sets Err to start + 1. For example, piano
        // lower gives voice(7) and Err "8".
        QTest::newRow("piano upper") << "frmABCabcmU" << 5;
        QTest::newRow("piano lower") << "frmABCabcmL" << 7;
        QTest::newRow("sung upper") << "frmABCabcsU" << 3;
        QTest::newRow("sung lower") << "frmABCabcsL" << 4;
    }
    void firstWrongKey() {
        QFETCH(QString, screen);
        QFETCH(int, start);
        for (Build build : {Build::Large, Build::Small}) {
            Board b(qPrintable(screen), kLangUS, build);
            // The board waits for A, so 'b' is the first wrong key.
            b.key('b');
            QCOMPARE(b.heard(), QStringList{voice(start)});
            QCOMPARE(b.caption("Err"), QString::number(start + 1));
        }
    }

    // Tick by tick: the song with line 1, line 2, then back to the menu with
    // the song still playing (no cut). A language that is neither "A" nor "E"
    // (a word file made empty) closes as US, as the letters before it sang.
    void closing_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<Build>("build");
        QTest::addColumn<char>("lang");
        QTest::addColumn<QString>("song");  // empty: none
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::addColumn<int>("lineTick");
        QTest::addColumn<int>("exitTick");
        const Build L = Build::Large, S = Build::Small;
        const QString piano = ts("abcplay.wav"), us = ts("abc.wav"), intl = ts("abc1.wav");
        QTest::newRow("piano upper, US") << "frmABCabcmU" << L << 'A' << piano << "Label8"
                                         << "Label9" << 7 << 15;
        QTest::newRow("piano lower, international") << "frmABCabcmL" << L << 'E' << piano << "Label6"
                                                    << "Label7" << 7 << 15;
        QTest::newRow("piano upper, zero byte: US") << "frmABCabcmU" << L << '\0' << piano << "Label8"
                                                    << "Label9" << 7 << 15;
        QTest::newRow("piano lower, blank: US, small build") << "frmABCabcmL" << S << ' ' << piano << "Label8"
                                                             << "Label9" << 7 << 15;
        QTest::newRow("piano lower, US, small build") << "frmABCabcmL" << S << 'A' << piano << "Label8"
                                                      << "Label9" << 7 << 15;
        QTest::newRow("piano upper, international, small build") << "frmABCabcmU" << S << 'E' << piano << "Label6"
                                                                 << "Label7" << 7 << 15;
        QTest::newRow("sung upper, US") << "frmABCabcsU" << L << 'A' << us << "Label8"
                                        << "Label9" << 6 << 12;
        QTest::newRow("sung upper, international") << "frmABCabcsU" << L << 'E' << intl << "Label6"
                                                   << "Label7" << 6 << 12;
        QTest::newRow("sung upper, zero byte: US") << "frmABCabcsU" << L << '\0' << us << "Label8"
                                                   << "Label9" << 6 << 12;
        QTest::newRow("sung upper, zero byte, small build") << "frmABCabcsU" << S << '\0' << us << "Label8"
                                                            << "Label9" << 6 << 12;
        QTest::newRow("sung lower, US, small build") << "frmABCabcsL" << S << 'A' << us << "Label8"
                                                     << "Label9" << 6 << 12;
        QTest::newRow("sung lower, international") << "frmABCabcsL" << L << 'E' << intl << "Label6"
                                                   << "Label7" << 6 << 12;
        QTest::newRow("sung lower, zero byte: US") << "frmABCabcsL" << L << '\0' << us << "Label8"
                                                   << "Label9" << 6 << 12;
        QTest::newRow("sung lower, lower-case e: US") << "frmABCabcsL" << S << 'e' << us << "Label8"
                                                      << "Label9" << 6 << 12;
    }
    void closing() {
        QFETCH(QString, screen);
        QFETCH(Build, build);
        QFETCH(char, lang);
        QFETCH(QString, song);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        QFETCH(int, lineTick);
        QFETCH(int, exitTick);
        Board b(qPrintable(screen), lang, build);
        b.typeTo('Z');
        // This drops the 26 letter sounds so the loop hears only the closing.
        b.heard();
        for (int n = 1; n < exitTick; ++n) {
            b.ticks(1);
            QCOMPARE(b.caption("Label5"), QString::number(n));
            QCOMPARE(b.heard(), heardIf(n == 2 && !song.isEmpty(), song));
            QCOMPARE(linesShown(*b.s), n < 2 ? QStringList{} : n < lineTick ? lines(line1) : lines(line1, line2));
            // Z turns to done at tick 2, but only when a song is expected; otherwise it stays
            // current.
            QCOMPARE(b.tile('Z').backColor(), n >= 2 && !song.isEmpty() ? kDone : kCurrent);
            QCOMPARE(b.tile('Z').foreColor(), QColor(Qt::white));
            QCOMPARE(b.caption("Err"), QString("1"));
        }
        // The exitTick tick unloads the screen and shows the menu with nothing new heard. The
        // song, if any, is left playing.
        b.ticks(1);
        QVERIFY(!b.s->isLoaded());
        QVERIFY(b.rt.screen("frmABC").isShown());
        QCOMPARE(b.rt.EndOnUnload, qint16(-1));
        QCOMPARE(b.heard(), QStringList{});
        QCOMPARE(b.p.sound.isPlaying(), !song.isEmpty());
    }

    // The sung closing takes the language of the last key from the screen's
    // record; the piano reads the file at every tick, and without it goes on
    // counting with no song and no lines, so it still returns to the menu.
    void closingLanguage_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<char>("typedIn");
        QTest::addColumn<QString>("afterTick1");
        QTest::addColumn<QString>("song");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<int>("exitTick");
        QTest::newRow("sung: the file changes, the closing keeps the Z's language")
            << "frmABCabcsL" << 'E' << "file" << ts("abc1.wav") << "Label6" << 12;
        // The typed language is 'E' and the file is rewritten to kLangUS; the key reads the file
        // again, so tick 2 sings abc.wav under Label8.
        QTest::newRow("sung: a key during the closing reads it again")
            << "frmABCabcsL" << 'E' << "file key" << ts("abc.wav") << "Label8" << 12;
        QTest::newRow("sung: a key that cannot read keeps the last language")
            << "frmABCabcsU" << 'E' << "lost key" << ts("abc1.wav") << "Label6" << 12;
        QTest::newRow("piano: the tick reads the file")
            << "frmABCabcmU" << 'A' << "file" << ts("abcplay.wav") << "Label6" << 15;
        QTest::newRow("piano: a word file made empty closes as US")
            << "frmABCabcmU" << 'E' << "emptied" << ts("abcplay.wav") << "Label8" << 15;
        QTest::newRow("piano: without the word files no song, no lines") << "frmABCabcmL" << 'A' << "lost"
                                                                         << ""
                                                                         << "" << 15;
    }
    void closingLanguage() {
        QFETCH(QString, screen);
        QFETCH(char, typedIn);
        QFETCH(QString, afterTick1);
        QFETCH(QString, song);
        QFETCH(QString, line1);
        QFETCH(int, exitTick);
        Board b(qPrintable(screen), typedIn);
        b.typeTo('Z');
        b.ticks(1);
        // Writes kLangUS when the Z was typed in kLangInt, and kLangInt otherwise, so the file
        // always disagrees with the typed language.
        if (afterTick1.contains("file")) test::writeLanguage(typedIn == kLangInt ? kLangUS : kLangInt);
        if (afterTick1.contains("lost")) b.loseWordFolder();
        if (afterTick1.contains("emptied")) b.p.writeFile(WordFilePath("wd.ddt"), {});
        if (afterTick1.contains("key")) {
            b.key('5');
            b.quiet();
        }
        b.heard();
        b.ticks(1);
        QCOMPARE(b.heard(), heardIf(!song.isEmpty(), song));
        QCOMPARE(linesShown(*b.s), lines(line1));
        QCOMPARE(b.caption("Label5"), QString("2"));
        QCOMPARE(b.caption("Err"), QString("1"));
        // After ticks 1 and 2, exitTick - 3 more ticks reach tick exitTick - 1, and the screen
        // must still show. For example, sung 12 runs 9 more ticks, to tick 11.
        b.ticks(exitTick - 3);
        QVERIFY(b.s->isShown());
        b.ticks(1);
        QVERIFY(b.rt.screen("frmABC").isShown());
        QVERIFY(!b.s->isLoaded());
    }

    // A sound still playing at tick 2 refuses the song, which is not asked for
    // again; Z goes out and the lines come all the same.
    void songRefusedWhileASoundPlays_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("at");  // ms after tick 1
        QTest::addColumn<QString>("sound");
        QTest::addColumn<int>("exitTick");
        QTest::newRow("piano, a wrong key just before") << "frmABCabcmU"
                                                        << "5" << 930 << voice(1) << 15;
        QTest::newRow("sung lower, the hint") << "frmABCabcsL"
                                              << "*" << 700 << kHint << 12;
        QTest::newRow("sung upper, the Help button") << "frmABCabcsU"
                                                     << "lblHelp" << 700 << kHint << 12;
    }
    void songRefusedWhileASoundPlays() {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(int, at);
        QFETCH(QString, sound);
        QFETCH(int, exitTick);
        Board b(qPrintable(screen));
        b.typeTo('Z');
        b.ticks(1);
        // Advancing by `at`, then by 1000 - at, lands exactly on tick 2. For example, the piano
        // row advances 930, then 70.
        b.p.clock.advance(at);
        b.heard();
        b.act(action);
        QCOMPARE(b.heard(), QStringList{sound});
        b.p.clock.advance(1000 - at);  // tick 2, the sound not yet over
        QCOMPARE(b.caption("Label5"), QString("2"));
        QCOMPARE(b.heard(), QStringList{});
        QCOMPARE(linesShown(*b.s), lines("Label8"));
        QCOMPARE(b.tile('Z').backColor(), kDone);
        // Ticks 2 + (exitTick - 3) reach exitTick - 1. No song is heard, so the refused song is
        // never asked for again.
        b.ticks(exitTick - 3);
        QCOMPARE(b.heard(), QStringList{});
        QCOMPARE(linesShown(*b.s), lines("Label8", "Label9"));
        b.ticks(1);
        QVERIFY(b.rt.screen("frmABC").isShown());
        QCOMPARE(b.heard(), QStringList{});
    }

    // "-" and Again start the board afresh without a sound; Err and the lines
    // already shown stay. After a reset in the closing the timer is stopped,
    // and typing the alphabet again runs a whole new closing.
    void againRestartsTheBoard_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QChar>("typedTo");
        QTest::addColumn<int>("ticks");  // of the closing before the reset
        QTest::addColumn<QStringList>("linesKept");
        QTest::addColumn<int>("exitTick");
        const QStringList none, us = lines("Label8", "Label9");
        QTest::newRow("piano upper, - at tick 10") << "frmABCabcmU"
                                                   << "-" << QChar('Z') << 10 << us << 15;
        QTest::newRow("piano lower, Again at tick 10") << "frmABCabcmL"
                                                       << "LblAgain" << QChar('Z') << 10 << us << 15;
        QTest::newRow("piano upper, Again at tick 3") << "frmABCabcmU"
                                                      << "LblAgain" << QChar('Z') << 3 << lines("Label8") << 15;
        QTest::newRow("sung upper, - at tick 8") << "frmABCabcsU"
                                                 << "-" << QChar('Z') << 8 << us << 12;
        QTest::newRow("sung lower, Again at tick 8") << "frmABCabcsL"
                                                     << "LblAgain" << QChar('Z') << 8 << us << 12;
        QTest::newRow("piano lower, - while typing") << "frmABCabcmL"
                                                     << "-" << QChar('K') << 0 << none << 15;
        QTest::newRow("sung lower, - while typing") << "frmABCabcsL"
                                                    << "-" << QChar('C') << 0 << none << 12;
        QTest::newRow("sung upper, Again while typing") << "frmABCabcsU"
                                                        << "LblAgain" << QChar('C') << 0 << none << 12;
    }
    void againRestartsTheBoard() {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(QChar, typedTo);
        QFETCH(int, ticks);
        QFETCH(QStringList, linesKept);
        QFETCH(int, exitTick);
        Board b(qPrintable(screen));
        // The '5' before typing moves Err, so the captured err proves the reset keeps a value
        // other than the start.
        b.key('5');  // moves Err on while typing
        b.quiet();
        b.typeTo(typedTo);
        b.ticks(ticks);
        // Help is shown first so that checkFresh's hidden-Help check proves the reset hides it.
        b.key('*');
        QVERIFY(b.helpShown());
        const QString err = b.caption("Err");
        b.heard();
        b.act(action);
        QCOMPARE(b.heard(), QStringList{});
        checkFresh(*b.s);
        QCOMPARE(b.caption("Err"), err);
        QCOMPARE(linesShown(*b.s), linesKept);
        // Nothing more comes of the stopped closing.
        b.p.clock.advance(20000);
        QVERIFY(b.s->isShown());
        QCOMPARE(b.heard(), QStringList{});
        QCOMPARE(b.caption("Label5"), QString("0"));
        // A fresh alphabet, a fresh closing from tick 1.
        b.typeTo('Z');
        QCOMPARE(b.heard().size(), 26);
        QCOMPARE(b.caption("Err"), QString("1"));
        // Tick 1 is silent and tick 2 brings the one song, as in a first closing. exitTick - 3
        // more ticks then reach exitTick - 1.
        b.ticks(1);
        QCOMPARE(b.heard(), QStringList{});
        b.ticks(1);
        QCOMPARE(b.heard().size(), 1);
        b.ticks(exitTick - 3);
        QVERIFY(b.s->isShown());
        b.ticks(1);
        QVERIFY(b.rt.screen("frmABC").isShown());
    }

    // "*" in the closing shows the hint line until the next tick, but on the
    // upper sung screen until the screen leaves.
    void helpDuringTheClosing_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<int>("exitTick");
        QTest::newRow("piano upper *") << "frmABCabcmU"
                                       << "*" << false << 15;
        QTest::newRow("piano lower Help") << "frmABCabcmL"
                                          << "lblHelp" << false << 15;
        QTest::newRow("sung lower *") << "frmABCabcsL"
                                      << "*" << false << 12;
        QTest::newRow("sung upper *") << "frmABCabcsU"
                                      << "*" << true << 12;
        QTest::newRow("sung upper Help") << "frmABCabcsU"
                                         << "lblHelp" << true << 12;
    }
    void helpDuringTheClosing() {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(bool, stays);
        QFETCH(int, exitTick);
        Board b(qPrintable(screen));
        b.typeTo('Z');
        // The song starts at tick 2, so at tick 4 it is still playing when the hint is asked for.
        b.ticks(4);
        b.heard();
        b.act(action);
        QVERIFY(b.helpShown());
        QCOMPARE(b.heard(), QStringList{});  // the song still plays: the hint is refused
        QCOMPARE(b.caption("Err"), QString("1"));
        // Tick 5 hides the hint unless it stays. exitTick - 6 more ticks then reach exitTick - 1;
        // for example, sung 12 gives 6 more, up to tick 11.
        b.ticks(1);
        QCOMPARE(b.helpShown(), stays);
        b.ticks(exitTick - 6);
        QCOMPARE(b.helpShown(), stays);
        b.ticks(1);
        QVERIFY(b.rt.screen("frmABC").isShown());
    }

    // The case switch shows the twin fresh, then asks for its jingle, which
    // the closing song refuses while it plays. The left screen's closing ends
    // with it.
    void caseSwitch_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("inTheClosing");
        QTest::addColumn<QString>("twin");
        QTest::addColumn<QString>("jingle");
        QTest::addColumn<QString>("twinErr");
        const QString lower = "c:\\qarvix\\wv\\loweron.wav", upper = "c:\\qarvix\\wv\\upperon.wav";
        QTest::newRow("piano upper +") << "frmABCabcmU"
                                       << "+" << false << "frmABCabcmL" << lower << "7";
        QTest::newRow("piano lower Upper") << "frmABCabcmL"
                                           << "Label3" << false << "frmABCabcmU" << upper << "5";
        QTest::newRow("sung upper +") << "frmABCabcsU"
                                      << "+" << false << "frmABCabcsL"
                                      << "c:/qarvix/wv/loweron.wav"
                                      << "4";
        QTest::newRow("sung lower Upper") << "frmABCabcsL"
                                          << "Label3" << false << "frmABCabcsU" << upper << "3";
        QTest::newRow("piano upper + in the closing") << "frmABCabcmU"
                                                      << "+" << true << "frmABCabcmL" << lower << "7";
        QTest::newRow("sung lower Upper in the closing") << "frmABCabcsL"
                                                         << "Label3" << true << "frmABCabcsU" << upper << "3";
    }
    void caseSwitch() {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(bool, inTheClosing);
        QFETCH(QString, twin);
        QFETCH(QString, jingle);
        QFETCH(QString, twinErr);
        Board b(qPrintable(screen));
        // In the closing, 8 ticks put the switch after the song started at tick 2. Otherwise the
        // switch comes partway through the alphabet, at C.
        b.typeTo(inTheClosing ? 'Z' : 'C');
        b.ticks(inTheClosing ? 8 : 0);
        b.heard();
        b.act(action);
        // The jingle is heard only outside the closing, yet a sound plays either way: the jingle,
        // or the song it was refused for.
        QCOMPARE(b.heard(), heardIf(!inTheClosing, jingle));
        QCOMPARE(b.p.sound.isPlaying(), true);  // the jingle or the song
        QVERIFY(!b.s->isLoaded());
        QCOMPARE(b.rt.EndOnUnload, qint16(-1));
        Screen& t = b.rt.screen(twin);
        QVERIFY(t.isShown());
        checkFresh(t);
        QCOMPARE(t.label("Err").caption(), twinErr);
        QCOMPARE(linesShown(t), QStringList{});
        // Once the old screen is deleted, 20000 ms must bring nothing from its closing: the twin
        // stays shown and silent.
        b.flushDeletes();
        b.p.clock.advance(20000);
        QVERIFY(t.isShown());
        QCOMPARE(b.heard(), QStringList{});
    }

    // Leaving by Esc or Exit cuts the song.
    void leavingCutsTheSong_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::newRow("piano upper Esc") << "frmABCabcmU"
                                         << "\x1b";
        QTest::newRow("piano lower Exit") << "frmABCabcmL"
                                          << "Label1";
        QTest::newRow("sung upper Esc") << "frmABCabcsU"
                                        << "\x1b";
        QTest::newRow("sung lower Exit") << "frmABCabcsL"
                                         << "Label1";
    }
    void leavingCutsTheSong() {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        Board b(qPrintable(screen));
        b.typeTo('Z');
        // Three ticks put the song in play before leaving.
        b.ticks(3);
        QVERIFY(b.p.sound.isPlaying());
        b.heard();
        b.act(action);
        // Leaving plays BlankSound and nothing else, which ends the song.
        QCOMPARE(b.heard(), QStringList{BlankSound()});
        QVERIFY(!b.p.sound.isPlaying());
        QVERIFY(!b.s->isLoaded());
        QVERIFY(b.rt.screen("frmABC").isShown());
        b.flushDeletes();
        b.p.clock.advance(20000);
        QVERIFY(b.rt.screen("frmABC").isShown());
        QCOMPARE(b.heard(), QStringList{});
    }

    // "/" and Auto do nothing until the automatic forms exist, then lead there.
    void autoTwin_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("autoForm");
        QTest::newRow("piano upper /") << "frmABCabcmU"
                                       << "/"
                                       << "frmABCabcmUA";
        QTest::newRow("piano lower Auto") << "frmABCabcmL"
                                          << "Label4"
                                          << "frmABCabcmLA";
        QTest::newRow("sung upper Auto") << "frmABCabcsU"
                                         << "Label4"
                                         << "frmABCabcsUA";
        QTest::newRow("sung lower /") << "frmABCabcsL"
                                      << "/"
                                      << "frmABCabcsLA";
    }
    void autoTwin() {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(QString, autoForm);
        {
            Board b(qPrintable(screen));
            // This block runs only when the runtime lacks autoForm; the key must then change
            // nothing, neither screen, sound, Err nor Bob.
            if (!b.rt.find(autoForm)) {
                b.typeTo('B');
                const QString err = b.caption("Err");
                b.heard();
                b.act(action);
                QVERIFY(b.s->isShown());
                QCOMPARE(b.heard(), QStringList{});
                QCOMPARE(b.caption("Err"), err);
                QCOMPARE(b.caption("Bob"), QString("B"));
            }
        }
        // Passing {autoForm} makes the automatic form exist, so the same action now leads there
        // silently.
        Board b(qPrintable(screen), kLangUS, Build::Large, {autoForm});
        b.typeTo('Z');
        b.heard();
        b.act(action);
        QCOMPARE(b.heard(), QStringList{});
        QVERIFY(b.rt.screen(autoForm).isShown());
        QVERIFY(!b.s->isLoaded());
    }

    // Without the word files the sung screens' keys, hot keys included, only
    // set Err to 1; the painted buttons read nothing and still work.
    void languageUnreadableOnTheSungScreens_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("upper") << "frmABCabcsU";
        QTest::newRow("lower") << "frmABCabcsL";
    }
    void languageUnreadableOnTheSungScreens() {
        QFETCH(QString, screen);
        Board b(qPrintable(screen));
        b.typeTo('C');
        b.loseWordFolder();
        b.heard();
        // QByteArray from a literal stops at the terminator, so these are 7 keys. 'd' is the
        // correct next letter after C, yet it is ignored like the rest.
        for (char k : QByteArray("d*+/-5\x1b")) {
            b.key(k);
            QCOMPARE(b.heard(), QStringList{});
            QVERIFY(b.s->isShown());
            QCOMPARE(b.caption("Err"), QString("1"));
            QCOMPARE(b.caption("Bob"), QString("C"));
            QCOMPARE(b.tile('C').backColor(), kCurrent);
            QCOMPARE(b.tile('D').backColor(), kUntyped);
            QVERIFY(!b.helpShown());
        }
        // A click reads no language file, so Help plays the hint, Again resets and Exit leaves.
        b.click("lblHelp");
        QVERIFY(b.helpShown());
        QCOMPARE(b.heard(), QStringList{kHint});
        b.click("LblAgain");
        checkFresh(*b.s);
        b.click("Label1");
        QVERIFY(b.rt.screen("frmABC").isShown());
        QVERIFY(!b.s->isLoaded());
    }

    // The language chosen on the menu between two visits sings from the
    // first key of the next visit to its closing.
    void languageChangedBetweenVisits_data() {
        QTest::addColumn<char>("before");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("z");
        QTest::addColumn<QString>("song");
        QTest::newRow("to international") << 'A' << "English" << ts("sa1.wav") << ts("sze1.wav") << ts("abc1.wav");
        QTest::newRow("to US") << 'E' << "American" << ts("sa.wav") << ts("sz.wav") << ts("abc.wav");
    }
    void languageChangedBetweenVisits() {
        QFETCH(char, before);
        QFETCH(QString, button);
        QFETCH(QString, a);
        QFETCH(QString, z);
        QFETCH(QString, song);
        Board b("frmABCabcsU", before);
        // The sung screen is kept by reference because b.s is pointed at the menu for a while.
        Screen& sung = *b.s;
        b.typeTo('Z');
        b.key('\x1b');
        b.flushDeletes();
        // Pointing b.s at the menu sends the click and the key there.
        b.s = &b.rt.screen("frmABC");
        b.click(qPrintable(button));
        b.p.clock.advance(2000);
        b.key('s');
        // 's' on the menu shows the same sung Screen object again, so b.s returns to it.
        QVERIFY(sung.isShown());
        b.s = &sung;
        b.heard();
        b.key('a');
        QCOMPARE(b.heard(), QStringList{a});
        b.quiet();
        // Keys B to Z follow, with quiet() after each; the last sound heard must be the new
        // language's Z.
        for (QChar c : kAlphabet.mid(1)) {
            b.key(char(c.unicode()));
            b.quiet();
        }
        QCOMPARE(b.heard().constLast(), z);
        // The song comes at tick 2, in the language chosen on the menu.
        b.ticks(2);
        QCOMPARE(b.heard(), QStringList{song});
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is defined in
// this .cpp.
QTEST_MAIN(TestMusicAlphabet)
#include "tst_musicalphabet.moc"
