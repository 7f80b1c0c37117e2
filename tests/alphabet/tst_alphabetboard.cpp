// The spoken alphabet screens driven as a child does: typed letters, wrong
// keys, the hot keys and the painted buttons, and the way to the award.

#include "BoardFixture.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace tamblo;
using namespace tamblo::test::board;

// Each slot builds its own Board, so no screen, clock or file state carries from one test to the
// next; each _data slot's rows reach its test through QFETCH, one run per row.
class TestAlphabetBoard : public QObject {
    Q_OBJECT
private slots:
    // The rows cover both screens, both builds and three language bytes; '\0' plays the US
    // recordings like 'A', and Z alone breaks the suffix rule: the lower screen plays Z plus the
    // suffix, the upper screen the FZ recording.
    void typesTheAlphabet_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<Build>("build");
        QTest::addColumn<char>("lang");
        QTest::addColumn<QString>("suffix");  // of the letter recordings
        QTest::addColumn<QString>("z");
        QTest::newRow("lower, US") << "frmABCabcL" << Build::Large << 'A' << ".wav" << wv("Z.wav");
        QTest::newRow("lower, international, small build")
            << "frmABCabcL" << Build::Small << 'E' << "e.wav" << wv("Ze.wav");
        QTest::newRow("lower, zero byte: US") << "frmABCabcL" << Build::Large << '\0' << ".wav" << wv("Z.wav");
        QTest::newRow("upper, US, small build") << "frmABCabcu" << Build::Small << 'A' << ".wav" << wv("FZ.wav");
        QTest::newRow("upper, international") << "frmABCabcu" << Build::Large << 'E' << "e.wav" << wv("FZe.wav");
        QTest::newRow("upper, zero byte: US") << "frmABCabcu" << Build::Large << '\0' << ".wav" << wv("FZ.wav");
    }
    void typesTheAlphabet() {
        QFETCH(QString, screen);
        QFETCH(Build, build);
        QFETCH(char, lang);
        QFETCH(QString, suffix);
        QFETCH(QString, z);
        Board b(qPrintable(screen), lang, build);
        // Err is taken before any key because right letters leave it untouched until Z, which sets
        // it to "1".
        const QString err = b.caption("Err");
        // Opening with the hint proves a later letter hides the help again; the quiet step and the
        // 400 ms chime let the hint end, or the first letter would be lost while a sound still
        // plays.
        b.key('*');
        QVERIFY(b.helpShown());
        b.heard();
        b.quiet();
        b.p.clock.advance(400);  // the hint's chime
        for (int i = 0; i < 26; ++i) {
            const QChar c = kAlphabet.at(i);
            // Odd positions go in lower case (A, b, C, d, ...), so each screen must take a letter
            // in either case.
            b.key(char(i % 2 ? c.toLower().unicode() : c.unicode()));
            // Exactly one recording per letter, with nothing left over from the letter before.
            QCOMPARE(b.heard(), QStringList{c == 'Z' ? z : wv(c + suffix)});
            QCOMPARE(b.tile(c).backColor(), kCurrent);
            if (i > 0) {
                QCOMPARE(b.tile(kAlphabet.at(i - 1)).backColor(), kDone);
                QCOMPARE(b.tile(kAlphabet.at(i - 1)).foreColor(), QColor(Qt::white));
            }
            // The next tile stays untyped, so only one letter is ever current.
            if (i < 25) QCOMPARE(b.tile(kAlphabet.at(i + 1)).backColor(), kUntyped);
            QCOMPARE(b.caption("Bob"), QString(c));
            QVERIFY(!b.helpShown());
            QCOMPARE(b.caption("Err"), c == 'Z' ? QString("1") : err);
            // The closing timer starts only with Z, never earlier in the run.
            QCOMPARE(b.s->timer("Timer1").isEnabled(), c == 'Z');
            // Without this the next letter would arrive while this one still plays and be dropped.
            b.quiet();
        }
        // Z is left out: it stays current until the closing timer's first tick.
        for (int i = 0; i < 25; ++i) QCOMPARE(b.tile(kAlphabet.at(i)).backColor(), kDone);
    }

    // A wrong key plays the voice Err names and then moves Err on; 13 wraps
    // to 1 and is counted at once, so "Ouch" comes once per visit.
    void wrongKeyVoices_data() {
        // With start 0 the lower screen's voices begin at 1 and the upper's at 2. From 7, for
        // example: 7..13 is seven keys, 13 wraps and counts to 2, and eight more keys end on voice
        // 9, leaving Err at "10".
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("start");  // 0: the screen's own start value
        QTest::addColumn<QList<int>>("voices");
        QTest::addColumn<QString>("errAfter");
        QTest::newRow("lower screen") << "frmABCabcL" << 0
                                      << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 2, 3} << "4";
        QTest::newRow("upper screen") << "frmABCabcu" << 0
                                      << QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 2, 3, 4} << "5";
        QTest::newRow("from 3") << "frmABCabcu" << 3 << QList<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 2, 3, 4, 5}
                                << "6";
        QTest::newRow("from 4") << "frmABCabcu" << 4 << QList<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 2, 3, 4, 5, 6}
                                << "7";
        QTest::newRow("from 5") << "frmABCabcu" << 5 << QList<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 2, 3, 4, 5, 6, 7}
                                << "8";
        QTest::newRow("from 7") << "frmABCabcL" << 7 << QList<int>{7, 8, 9, 10, 11, 12, 13, 2, 3, 4, 5, 6, 7, 8, 9}
                                << "10";
    }
    void wrongKeyVoices() {
        QFETCH(QString, screen);
        QFETCH(int, start);
        QFETCH(QList<int>, voices);
        QFETCH(QString, errAfter);
        Board b(qPrintable(screen));
        // Err names the next voice, so seeding its caption picks where the voices begin.
        if (start) b.s->label("Err").setCaption(QString::number(start));
        // Digits, space, Enter, signs, letters out of turn and a letter twice.
        const QByteArray keys("1 \r0bbxZ?.9k,m=");
        QStringList heard;
        // All fifteen keys are wrong because A is never typed, Z and a repeated b included.
        for (char k : keys) {
            b.key(k);
            heard << b.heard();
            // A wrong key during a sound is counted but not voiced, so each voice must end first
            // to keep one voice per key.
            b.quiet();
        }
        QStringList expected;
        for (int v : voices) expected << voice(v);
        QCOMPARE(heard, expected);
        QCOMPARE(b.caption("Err"), errAfter);
        // Wrong keys never move the run: nothing is typed and A stays untyped.
        QCOMPARE(b.caption("Bob"), QString("0"));
        QCOMPARE(b.tile('A').backColor(), kUntyped);
    }

    // Err at 13 plays keeptryn.wav; the wrap counts at once to 2, whose voice is Oops.wav.
    void theVoicesByName() {
        Board b("frmABCabcL");
        b.s->label("Err").setCaption("13");
        b.key('5');
        b.quiet();
        b.key('5');
        QCOMPARE(b.heard(), (QStringList{wv("keeptryn.wav"), wv("Oops.wav")}));
    }

    // The upper screen takes a lower-case a as A; repeating it is wrong, voiced from the upper
    // screen's start of 2, and Err moves to 3.
    void sameLetterTwiceIsWrong() {
        Board b("frmABCabcu");
        b.key('a');
        b.quiet();
        b.key('A');
        QCOMPARE(b.heard(), (QStringList{wv("A.wav"), voice(2)}));
        QCOMPARE(b.caption("Err"), QString("3"));
        QCOMPARE(b.caption("Bob"), QString("A"));
    }

    // While a sound plays nothing is heard: a right letter is lost but not
    // counted, a wrong key is counted; 13 still wraps to 1 either way.
    void keysWhileASoundPlays_data() {
        QTest::addColumn<char>("key");
        QTest::addColumn<int>("errBefore");
        QTest::addColumn<QString>("errAfter");
        // For a lost right letter Err stays put, except that 13 still wraps to 1; a wrong key
        // counts on top, so 13 goes to 2.
        QTest::newRow("right letter") << 'b' << 5 << "5";
        QTest::newRow("right letter at 13") << 'B' << 13 << "1";
        QTest::newRow("wrong key") << '5' << 5 << "6";
        QTest::newRow("wrong key at 13") << '5' << 13 << "2";
    }
    void keysWhileASoundPlays() {
        QFETCH(char, key);
        QFETCH(int, errBefore);
        QFETCH(QString, errAfter);
        Board b("frmABCabcL");
        // No quiet follows, so A.wav is still playing when the tested key arrives.
        b.key('a');
        b.heard();
        // Err is set only after the letter so the seeded value is what the tested key sees.
        b.s->label("Err").setCaption(QString::number(errBefore));
        b.key(key);
        QCOMPARE(b.heard(), QStringList{});
        QCOMPARE(b.caption("Err"), errAfter);
        QCOMPARE(b.caption("Bob"), QString("A"));
        // The lost b did not advance: A stays current and B untyped.
        QCOMPARE(b.tile('A').backColor(), kCurrent);
        QCOMPARE(b.tile('B').backColor(), kUntyped);
        // Once the sound has ended the letter is taken.
        b.quiet();
        b.key('b');
        QCOMPARE(b.caption("Bob"), QString("B"));
    }

    // A key held for two seconds is one press: its repeats neither voice nor count.
    void heldKeyIsOnePress_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<char>("key");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("bob");
        QTest::addColumn<int>("errSteps");
        QTest::newRow("wrong key") << "frmABCabcL" << '1' << voice(1) << "0" << 1;
        QTest::newRow("right letter") << "frmABCabcu" << 'a' << wv("A.wav") << "A" << 0;
    }
    void heldKeyIsOnePress() {
        QFETCH(QString, screen);
        QFETCH(char, key);
        QFETCH(QString, heard);
        QFETCH(QString, bob);
        QFETCH(int, errSteps);
        Board b(qPrintable(screen));
        // The screen's own start value is read, since the lower and upper screens begin at
        // different counts.
        const int err = b.caption("Err").toInt();
        // Two seconds of repeats, the span the comment above the data slot gives.
        b.hold(key);
        QCOMPARE(b.heard(), QStringList{heard});
        QCOMPARE(b.caption("Bob"), bob);
        QCOMPARE(b.caption("Err").toInt(), err + errSteps);
    }

    // "*" and "-" and the Help and Again buttons never voice or count, in any
    // state; "/" and Auto leave for the automatic form (below).
    void hotKeysNeverVoiceOrCount_data() {
        // Each screen gets the same eight rows: fresh, after typing to C, and with Z reached.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QChar>("typedTo");  // null: nothing typed
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("heard");
        const QStringList none;
        const QStringList hint{wv("Helplet1.wav")};
        for (const char* screen : {"frmABCabcL", "frmABCabcu"}) {
            const QString s(screen);
            QTest::addRow("%s fresh *", screen) << s << QChar() << "*" << hint;
            // Fresh, nothing is current, so "-" and Again have nothing to replay.
            QTest::addRow("%s fresh -", screen) << s << QChar() << "-" << none;
            QTest::addRow("%s fresh Help", screen) << s << QChar() << "lblHelp" << hint;
            QTest::addRow("%s fresh Again", screen) << s << QChar() << "LblAgain" << none;
            QTest::addRow("%s at C *", screen) << s << QChar('C') << "*" << hint;
            // At C, "-" and Again replay the current letter and still count nothing.
            QTest::addRow("%s at C -", screen) << s << QChar('C') << "-" << QStringList{wv("C.wav")};
            QTest::addRow("%s at C Again", screen) << s << QChar('C') << "LblAgain" << QStringList{wv("C.wav")};
            // With Z reached and the closing timer running, "*" still gives only the hint.
            QTest::addRow("%s at Z *", screen) << s << QChar('Z') << "*" << hint;
        }
    }
    void hotKeysNeverVoiceOrCount() {
        QFETCH(QString, screen);
        QFETCH(QChar, typedTo);
        QFETCH(QString, action);
        QFETCH(QStringList, heard);
        Board b(qPrintable(screen));
        // typeTo leaves every letter heard to its end, so the action meets no playing sound.
        if (!typedTo.isNull()) b.typeTo(typedTo);
        const QString err = b.caption("Err");
        const QString bob = b.caption("Bob");
        // Drains the letters' recordings so only the action's sound is compared.
        b.heard();
        b.act(action);
        QCOMPARE(b.heard(), heard);
        QVERIFY(b.s->isShown());
        QCOMPARE(b.caption("Err"), err);
        QCOMPARE(b.caption("Bob"), bob);
        // The help is up exactly when the hint played, so "-" and Again never open it.
        QCOMPARE(b.helpShown(), heard.contains(wv("Helplet1.wav")));
    }

    // After Z every key, right letters included, plays the first voice and leaves Err at "1" and
    // Bob at "Z".
    void afterZEveryKeyPlaysTheFirstVoice() {
        Board b("frmABCabcu");
        b.typeTo('Z');
        b.heard();
        for (char k : QByteArray("5aZz \r")) {
            b.key(k);
            QCOMPARE(b.heard(), QStringList{voice(1)});
            QCOMPARE(b.caption("Err"), QString("1"));
            QCOMPARE(b.caption("Bob"), QString("Z"));
            b.quiet();
        }
        // Six keys at 50 ms each stay short of the first tick 950 ms after typeTo, so Z is still
        // current.
        QCOMPARE(b.tile('Z').backColor(), kCurrent);
    }

    // With the word-file folder gone the language cannot be read: every key,
    // hot keys included, stops there and sets Err to 1; the buttons still work.
    void languageUnreadable() {
        // Typing to B first shows a run in progress is frozen, not reset, when the language cannot
        // be read.
        Board b("frmABCabcu");
        b.typeTo('B');
        b.loseWordFolder();
        b.heard();
        // Esc is among these keys, and the screen still stays shown.
        for (char k : QByteArray("c*+/-5\x1b")) {
            b.key(k);
            QCOMPARE(b.heard(), QStringList{});
            QVERIFY(b.s->isShown());
            QCOMPARE(b.caption("Err"), QString("1"));
            QCOMPARE(b.caption("Bob"), QString("B"));
            QCOMPARE(b.tile('B').backColor(), kCurrent);
            QCOMPARE(b.tile('C').backColor(), kUntyped);
            QVERIFY(!b.helpShown());
        }
        // The buttons work without the language: Help gives its hint.
        b.click("lblHelp");
        QVERIFY(b.helpShown());
        QCOMPARE(b.heard(), QStringList{wv("Helplet1.wav")});
        // Lets the hint's default chime end before the next button.
        b.p.clock.advance(400);
        b.click("LblAgain");  // reads no language on this screen
        QCOMPARE(b.heard(), QStringList{wv("B.wav")});
        // Label1 leaves for the menu and unloads this screen.
        b.click("Label1");
        QVERIFY(b.rt.screen("frmABC").isShown());
        QVERIFY(!b.s->isLoaded());
    }

    // The language is kept from key to key while wd.ddt stands unchanged; any
    // change is heard at the next key: one made in place by another program
    // (within one tick of the file's clock), a new file put in its place, or a
    // toggle on another screen.
    void languageChangedBetweenKeysIsHeard_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("in place") << "in place";
        QTest::newRow("replaced") << "replaced";
        QTest::newRow("toggled") << "toggled";
    }
    void languageChangedBetweenKeysIsHeard() {
        QFETCH(QString, how);
        Board b("frmABCabcu");
        // The word file's path on the host file system, for direct writes outside the screen.
        const QString wd = b.p.host(WordFilePath("wd.ddt"));
        // Over a second old, so the in-place rewrite below lands in a later tick of the file's
        // clock than the first write.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // a file long written
        b.key('A');
        // A is heard with the US suffix, so the language in the file at start is US.
        QCOMPARE(b.heard(), QStringList{wv("A.wav")});
        b.quiet();
        QByteArray bytes = b.p.readFile(WordFilePath("wd.ddt"));
        // Setting byte 12 to 'E' switches the file to international, as the Be.wav expected below
        // shows.
        bytes[12] = 'E';
        if (how == "in place") {
            // The times are read first so they can be put back after the write.
            struct stat before {};
            QCOMPARE(::stat(QFile::encodeName(wd).constData(), &before), 0);
            QFile f(wd);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(bytes);
            f.close();
            const timespec times[2] = {before.st_atim, before.st_mtim};
            // Access and change times restored: the name, inode and modification time all match
            // the old file, and only the content changed.
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(wd).constData(), times, 0), 0);
        } else if (how == "replaced") {
            // A new file renamed over the old one: same name, different inode.
            QFile f(wd + ".new");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
            QCOMPARE(::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(wd).constData()), 0);
        } else {
            // A separate RecordBuffer writes the language as another screen's toggle would, with
            // this screen's buffer untouched.
            RecordBuffer other;
            WriteLanguage(other, kLangInt);
        }
        b.key('B');
        // B after A is taken and heard in the new language, so the change reached this screen at
        // the very next key.
        QCOMPARE(b.heard(), QStringList{wv("Be.wav")});
    }

    // Unlike the upper screen, the lower screen's Again reads the language, so without it Again is
    // silent and sets Err to 1, while the run stays at C.
    void againOnTheLowerScreenWithoutALanguageIsSilent() {
        Board b("frmABCabcL");
        b.typeTo('C');
        b.loseWordFolder();
        b.heard();
        b.click("LblAgain");
        QCOMPARE(b.heard(), QStringList{});
        QVERIFY(b.s->isShown());
        QCOMPARE(b.caption("Bob"), QString("C"));
        QCOMPARE(b.caption("Err"), QString("1"));
    }

    // What "-" and Again say, by screen, language and the letter reached.
    void sayAgain_data() {
        // On the lower screen both actions follow the language; on the upper screen "-" is US
        // before Z and follows the language only at Z, and Again at Z plays the plain Z in every
        // language.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<char>("lang");
        QTest::addColumn<QChar>("typedTo");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("heard");  // empty: silent
        QTest::newRow("lower - US") << "frmABCabcL" << 'A' << QChar('C') << "-" << wv("C.wav");
        QTest::newRow("lower - international") << "frmABCabcL" << 'E' << QChar('C') << "-" << wv("Ce.wav");
        QTest::newRow("lower - zero byte") << "frmABCabcL" << '\0' << QChar('C') << "-" << wv("C.wav");
        QTest::newRow("lower - Z US") << "frmABCabcL" << 'A' << QChar('Z') << "-" << wv("Z.wav");
        QTest::newRow("lower - Z international") << "frmABCabcL" << 'E' << QChar('Z') << "-" << wv("Ze.wav");
        QTest::newRow("lower Again US") << "frmABCabcL" << 'A' << QChar('C') << "LblAgain" << wv("C.wav");
        QTest::newRow("lower Again international") << "frmABCabcL" << 'E' << QChar('C') << "LblAgain" << wv("Ce.wav");
        QTest::newRow("lower Again zero byte") << "frmABCabcL" << '\0' << QChar('C') << "LblAgain" << wv("C.wav");
        QTest::newRow("lower Again Z international") << "frmABCabcL" << 'E' << QChar('Z') << "LblAgain" << wv("Ze.wav");
        QTest::newRow("upper - US") << "frmABCabcu" << 'A' << QChar('C') << "-" << wv("C.wav");
        QTest::newRow("upper - international: US") << "frmABCabcu" << 'E' << QChar('C') << "-" << wv("C.wav");
        QTest::newRow("upper - Z US") << "frmABCabcu" << 'A' << QChar('Z') << "-" << wv("FZ.wav");
        QTest::newRow("upper - Z international") << "frmABCabcu" << 'E' << QChar('Z') << "-" << wv("FZe.wav");
        QTest::newRow("upper - Z zero byte: US") << "frmABCabcu" << '\0' << QChar('Z') << "-" << wv("FZ.wav");
        QTest::newRow("upper Again international: US")
            << "frmABCabcu" << 'E' << QChar('C') << "LblAgain" << wv("C.wav");
        QTest::newRow("upper Again Z: the plain Z") << "frmABCabcu" << 'E' << QChar('Z') << "LblAgain" << wv("Z.wav");
        QTest::newRow("upper Again Z US: the plain Z")
            << "frmABCabcu" << 'A' << QChar('Z') << "LblAgain" << wv("Z.wav");
    }
    void sayAgain() {
        QFETCH(QString, screen);
        QFETCH(char, lang);
        QFETCH(QChar, typedTo);
        QFETCH(QString, action);
        QFETCH(QString, heard);
        // Only the language byte changes; the build is Large throughout.
        Board b(qPrintable(screen), lang);
        b.typeTo(typedTo);
        b.heard();
        b.act(action);
        QCOMPARE(b.heard(), QStringList{heard});
        QCOMPARE(b.caption("Bob"), QString(typedTo));
        QCOMPARE(b.tile(typedTo).backColor(), kCurrent);
        // Replaying never stops the closing timer at Z, nor starts it earlier.
        QCOMPARE(b.s->timer("Timer1").isEnabled(), typedTo == 'Z');
    }

    // The closing: the first tick puts Z out, the second brings the award.
    void awardAfterTheSecondTick_data() {
        // Both screens close the same way.
        QTest::addColumn<QString>("screen");
        QTest::newRow("lower") << "frmABCabcL";
        QTest::newRow("upper") << "frmABCabcu";
    }
    void awardAfterTheSecondTick() {
        QFETCH(QString, screen);
        Board b(qPrintable(screen));
        b.typeTo('Z');
        // typeTo ends 50 ms after Z, so 950 ms more reaches exactly the first tick.
        b.p.clock.advance(950);
        QCOMPARE(b.tile('Z').backColor(), kDone);
        QCOMPARE(b.tile('Z').foreColor(), QColor(Qt::white));
        b.heard();
        // With Z put out nothing is current, so neither "-" nor Again has a letter to replay.
        b.key('-');  // nothing is current any more
        b.click("LblAgain");
        QCOMPARE(b.heard(), QStringList{});
        // One more second brings the second tick, which shows the award and unloads this screen.
        b.p.clock.advance(1000);
        QVERIFY(b.rt.screen("frmAward").isShown());
        QVERIFY(!b.s->isLoaded());
        // EndOnUnload is -1 after this handover, as after the case switch and the move to the
        // automatic form.
        QCOMPARE(b.rt.EndOnUnload, qint16(-1));
    }

    // Saying Z again neither restarts nor stalls the timer: the award comes by 2.4 s after typeTo
    // ends, past the second tick at 1.95 s.
    void sayingZAgainKeepsTheCount() {
        Board b("frmABCabcu");
        b.typeTo('Z');
        b.p.clock.advance(400);
        b.heard();
        b.key('-');
        // On the upper screen "-" at Z replays the FZ recording.
        QCOMPARE(b.heard(), QStringList{wv("FZ.wav")});
        b.p.clock.advance(2000);
        QVERIFY(b.rt.screen("frmAward").isShown());
    }

    // Leaving by key or button after the first tick; each row names the screen that must then be
    // shown.
    void noAwardWhenTheChildLeaves_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Esc") << "frmABCabcu"
                             << "\x1b"
                             << "frmABC";
        QTest::newRow("Exit") << "frmABCabcL"
                              << "Label1"
                              << "frmABC";
        QTest::newRow("+") << "frmABCabcu"
                           << "+"
                           << "frmABCabcL";
        QTest::newRow("Upper") << "frmABCabcL"
                               << "Label3"
                               << "frmABCabcu";
    }
    void noAwardWhenTheChildLeaves() {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(QString, shown);
        Board b(qPrintable(screen));
        b.typeTo('Z');
        b.p.clock.advance(950);  // after the first tick
        b.act(action);
        QVERIFY(!b.s->isLoaded());
        QVERIFY(b.rt.screen(shown).isShown());
        // Five seconds covers several tick periods, so a timer left running from the unloaded
        // screen would have shown the award.
        b.p.clock.advance(5000);
        QVERIFY(!b.rt.screen("frmAward").isLoaded());
        QVERIFY(b.rt.screen(shown).isShown());
    }

    // The same cut for each language byte.
    void escapeCutsTheSoundInEitherLanguage_data() {
        QTest::addColumn<char>("lang");
        QTest::newRow("US") << 'A';
        QTest::newRow("international") << 'E';
        QTest::newRow("zero byte") << '\0';
    }
    void escapeCutsTheSoundInEitherLanguage() {
        QFETCH(char, lang);
        Board b("frmABCabcL", lang);
        // The voice is still playing when Esc comes, as no quiet step lies between them.
        b.key('5');
        b.key('\x1b');
        // Esc stops the voice by playing the blank sound, then returns to the menu.
        QCOMPARE(b.heard(), (QStringList{voice(1), BlankSound()}));
        QVERIFY(b.rt.screen("frmABC").isShown());
        QVERIFY(!b.s->isLoaded());
    }

    // The case switch shows the twin fresh and then plays its jingle, with the
    // left screen already unloaded (run under the address sanitizer too).
    void caseSwitch_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("twin");
        QTest::addColumn<QString>("jingle");
        QTest::addColumn<QString>("twinErr");
        QTest::newRow("lower +") << "frmABCabcL"
                                 << "+"
                                 << "frmABCabcu"
                                 << "c:\\qarvix\\wv\\upperon.wav"
                                 << "2";
        QTest::newRow("lower Upper") << "frmABCabcL"
                                     << "Label3"
                                     << "frmABCabcu"
                                     << "c:\\qarvix\\wv\\upperon.wav"
                                     << "2";
        QTest::newRow("upper +") << "frmABCabcu"
                                 << "+"
                                 << "frmABCabcL"
                                 << "c:\\qarvix\\wv\\loweron.wav"
                                 << "1";
        QTest::newRow("upper Lower") << "frmABCabcu"
                                     << "Label3"
                                     << "frmABCabcL"
                                     << "c:\\qarvix\\wv\\loweron.wav"
                                     << "1";
    }
    void caseSwitch() {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(QString, twin);
        QFETCH(QString, jingle);
        QFETCH(QString, twinErr);
        Board b(qPrintable(screen));
        // A wrong key moves Err first (lower 1 to 2, upper 2 to 3), so a twin that started from
        // the moved count would show it.
        b.key('5');
        b.quiet();
        // Progress to C must not carry over either.
        b.typeTo('C');
        b.heard();
        b.act(action);
        // Only the jingle is heard; the left screen plays nothing more.
        QCOMPARE(b.heard(), QStringList{jingle});
        QVERIFY(!b.s->isLoaded());
        QCOMPARE(b.rt.EndOnUnload, qint16(-1));
        Screen& t = b.rt.screen(twin);
        QVERIFY(t.isShown());
        QCOMPARE(t.label("Bob").caption(), QString("0"));
        // The twin starts at its own value: the upper screen at 2, the lower at 1.
        QCOMPARE(t.label("Err").caption(), twinErr);
        QCOMPARE(t.label("LblA").backColor(), kUntyped);
        // And back again: the first screen starts fresh as well.
        b.flushDeletes();
        // The jingle has no recording written, so it plays the default chime; 400 ms lets it end
        // before the next key.
        b.p.clock.advance(400);
        Screen* first = b.s;
        // The driver's keys and captions now go to the twin.
        b.s = &t;
        b.key('+');
        QVERIFY(first->isShown());
        QCOMPARE(first->label("Bob").caption(), QString("0"));
        QCOMPARE(first->label("LblC").backColor(), kUntyped);
        // The first screen reopens at its own start value, not the count it had when left.
        QCOMPARE(first->label("Err").caption(), screen == "frmABCabcL" ? QString("1") : QString("2"));
    }

    // "/" and Auto lead to the automatic form, silently and in any state,
    // which starts its run from A.
    void autoLeadsToTheAutomaticForm_data() {
        // Rows mix key and button, fresh runs, a run at B and a run at Z with the closing timer
        // going.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QChar>("typedTo");  // null: nothing typed
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("autoForm");
        QTest::newRow("lower / fresh") << "frmABCabcL" << QChar() << "/"
                                       << "frmABCabcLA";
        QTest::newRow("upper Auto at B") << "frmABCabcu" << QChar('B') << "Label4"
                                         << "frmABCabcUA";
        QTest::newRow("lower Auto at Z") << "frmABCabcL" << QChar('Z') << "Label4"
                                         << "frmABCabcLA";
        QTest::newRow("upper / at Z") << "frmABCabcu" << QChar('Z') << "/"
                                      << "frmABCabcUA";
    }
    void autoLeadsToTheAutomaticForm() {
        QFETCH(QString, screen);
        QFETCH(QChar, typedTo);
        QFETCH(QString, action);
        QFETCH(QString, autoForm);
        Board b(qPrintable(screen));
        if (!typedTo.isNull()) b.typeTo(typedTo);
        b.heard();
        b.act(action);
        // The move is silent, even at Z.
        QCOMPARE(b.heard(), QStringList{});
        QVERIFY(!b.s->isLoaded());
        // The driver is pointed at the automatic form, so the checks below read its labels.
        b.s = &b.rt.screen(autoForm);
        QVERIFY(b.s->isShown());
        QCOMPARE(b.caption("Bob"), QString("0"));
        // The automatic form starts from A whatever the manual screen had reached.
        QCOMPARE(b.tile('A').backColor(), kUntyped);
        QCOMPARE(b.rt.EndOnUnload, qint16(-1));
    }
};

// QTEST_MAIN supplies main; the moc include is needed because this Q_OBJECT class is declared in
// the .cpp file.
QTEST_MAIN(TestAlphabetBoard)
#include "tst_alphabetboard.moc"
