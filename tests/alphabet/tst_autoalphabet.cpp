// The six self-running alphabet screens on the fake clock: what each tick
// plays and lights, the speed buttons and the pace they set, the ways back
// to the manual screen, and a run whose language cannot be read.

#include "AutoRun.h"
#include "common/SoundNames.h"

#include <QTest>

using namespace tamblo;
using namespace tamblo::test;

Q_DECLARE_METATYPE(tamblo::Build)

namespace {

// The manual piano and sung screens stand in where the program lacks them.
const QStringList kManualStubs{"frmABCabcmL", "frmABCabcmU", "frmABCabcsL", "frmABCabcsU"};

struct Twins {
    const char* autoForm;
    const char* manual;
};
const Twins kTwins[] = {{"frmABCabcLA", "frmABCabcL"},   {"frmABCabcUA", "frmABCabcu"},
                        {"frmABCabcmLA", "frmABCabcmL"}, {"frmABCabcmUA", "frmABCabcmU"},
                        {"frmABCabcsLA", "frmABCabcsL"}, {"frmABCabcsUA", "frmABCabcsU"}};

// The step of each letter A to Z, and the closing and return steps.
const QList<int> kSpokenSteps{1,  3,  5,  7,  9,  11, 13, 15, 17, 19, 21, 23, 25,
                              27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47, 49, 51};
const QList<int> kPianoSteps{1,  3,  5,  7,  9,  11, 13, 16, 18, 20, 22, 24, 26,
                             28, 30, 32, 34, 36, 38, 41, 43, 45, 48, 50, 52, 54};
const QList<int> kSungSteps{1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 13, 14,
                            15, 16, 17, 19, 20, 21, 23, 24, 25, 27, 29, 31, 33};
const QStringList kPianoNotes{"CCC", "CCC", "CGG", "CGG", "CAA", "CAA", "CLG", "CFF", "CFF",
                              "CEE", "CEE", "CDD", "CCC", "CDD", "CEE", "CLC", "CGG", "CGG",
                              "CLF", "CEE", "CEE", "CLD", "CLG", "CLF", "CLE", "CLD"};

QStringList spoken(const QString& suffix, const QString& z) {
    QStringList s;
    for (QChar c : kAlphabet.left(25)) s << wv(c + suffix);
    return s << z;
}
QStringList piano() {
    QStringList s;
    for (const QString& n : kPianoNotes) s << wv(n + ".wav");
    return s;
}
QStringList sung(const QString& suffix, const QString& z) {
    QStringList s;
    for (QChar c : kAlphabet.left(25)) s << ts(QStringLiteral("s") + c.toLower() + suffix);
    return s << z;
}

// One automatic screen opened over the menu, every letter recording short
// enough to end before the next tick.
struct Run : AutoRun {
    explicit Run(const char* screen, char lang = kLangUS, Build b = Build::Large) : AutoRun(b, kManualStubs, lang) {
        QStringList names;
        for (QChar c : kAlphabet) {
            names << wv(QString(c) + ".wav") << wv(c + QStringLiteral("e.wav"));
            names << ts(QStringLiteral("s") + c.toLower() + ".wav") << ts(QStringLiteral("s") + c.toLower() + "1.wav");
        }
        names << wv("FZ.wav") << wv("FZe.wav") << ts("sze1.wav") << piano();
        for (const QString& n : names) p.writeWav(n, 40);
        open(screen);
        startTiming();
    }
};

}  // namespace

class TestAutoAlphabet : public QObject {
    Q_OBJECT
private slots:
    // A whole run at Normal, tick by tick: each letter's sound at its step,
    // the tiles behind it, the closing song and lines, and the return.
    void fullRun_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<char>("lang");
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("manual");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QStringList>("letters");
        QTest::addColumn<int>("songStep");  // 0: no closing
        QTest::addColumn<int>("lineStep");
        QTest::addColumn<QString>("song");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("returnStep");
        const Build L = Build::Large, S = Build::Small;
        const QStringList none;
        const QStringList intLines{"Label6", "Label7"}, usLines{"Label8", "Label9"};
        QTest::newRow("spoken lower, US") << "frmABCabcLA" << 'A' << L << "frmABCabcL" << kSpokenSteps
                                          << spoken(".wav", wv("Z.wav")) << 0 << 0 << QString() << none << 53;
        QTest::newRow("spoken lower, international")
            << "frmABCabcLA" << 'E' << S << "frmABCabcL" << kSpokenSteps << spoken("e.wav", wv("Ze.wav")) << 0 << 0
            << QString() << none << 53;
        QTest::newRow("spoken upper, US: FZ") << "frmABCabcUA" << 'A' << S << "frmABCabcu" << kSpokenSteps
                                              << spoken(".wav", wv("FZ.wav")) << 0 << 0 << QString() << none << 53;
        QTest::newRow("spoken upper, international: FZe")
            << "frmABCabcUA" << 'E' << L << "frmABCabcu" << kSpokenSteps << spoken("e.wav", wv("FZe.wav")) << 0 << 0
            << QString() << none << 53;
        QTest::newRow("spoken upper, zero byte: US")
            << "frmABCabcUA" << '\0' << L << "frmABCabcu" << kSpokenSteps << spoken(".wav", wv("FZ.wav")) << 0 << 0
            << QString() << none << 53;
        QTest::newRow("piano lower, US") << "frmABCabcmLA" << 'A' << L << "frmABCabcmL" << kPianoSteps << piano() << 56
                                         << 64 << ts("abcplay.wav") << usLines << 74;
        QTest::newRow("piano lower, US, small build") << "frmABCabcmLA" << 'A' << S << "frmABCabcmL" << kPianoSteps
                                                      << piano() << 56 << 64 << ts("abcplay.wav") << usLines << 74;
        QTest::newRow("piano upper, international") << "frmABCabcmUA" << 'E' << L << "frmABCabcmU" << kPianoSteps
                                                    << piano() << 56 << 64 << ts("abcplay.wav") << intLines << 74;
        QTest::newRow("piano upper, zero byte: US") << "frmABCabcmUA" << '\0' << S << "frmABCabcmU" << kPianoSteps
                                                    << piano() << 56 << 64 << ts("abcplay.wav") << usLines << 74;
        QTest::newRow("sung lower, US") << "frmABCabcsLA" << 'A' << S << "frmABCabcsL" << kSungSteps
                                        << sung(".wav", ts("sz.wav")) << 35 << 39 << ts("abc.wav") << usLines << 45;
        QTest::newRow("sung upper, international: sze1")
            << "frmABCabcsUA" << 'E' << L << "frmABCabcsU" << kSungSteps << sung("1.wav", ts("sze1.wav")) << 35 << 39
            << ts("abc1.wav") << intLines << 45;
        QTest::newRow("sung upper, zero byte: US")
            << "frmABCabcsUA" << '\0' << S << "frmABCabcsU" << kSungSteps << sung(".wav", ts("sz.wav")) << 35 << 39
            << ts("abc.wav") << usLines << 45;
    }
    void fullRun() {
        QFETCH(QString, screen);
        QFETCH(char, lang);
        QFETCH(Build, build);
        QFETCH(QString, manual);
        QFETCH(QList<int>, steps);
        QFETCH(QStringList, letters);
        QFETCH(int, songStep);
        QFETCH(int, lineStep);
        QFETCH(QString, song);
        QFETCH(QStringList, lines);
        QFETCH(int, returnStep);
        Run r(qPrintable(screen), lang, build);
        const int interval = r.interval();
        const QStringList closingLines = songStep ? QStringList{"Label6", "Label7", "Label8", "Label9"} : QStringList{};
        for (int step = 1; step < returnStep; ++step) {
            r.tick();
            QCOMPARE(r.caption("Bob"), QString::number(step));
            const int reached = int(std::count_if(steps.begin(), steps.end(), [step](int s) { return s <= step; }));
            QStringList expected;
            if (reached && steps.at(reached - 1) == step) expected << letters.at(reached - 1);
            if (step == songStep && !song.isEmpty()) expected << song;
            QCOMPARE(r.heard(), expected);
            // Z goes out with the closing song, even when the language has no song.
            const bool zOut = songStep && step >= songStep && !lines.isEmpty();
            for (int i = 0; i < 26; ++i) {
                const QColor want = i >= reached ? kUntyped : (i < reached - 1 || zOut) ? kDone : kCurrent;
                QCOMPARE(r.tile(kAlphabet.at(i)).backColor(), want);
                QCOMPARE(r.tile(kAlphabet.at(i)).foreColor(), QColor(Qt::white));
            }
            for (const QString& l : closingLines) {
                const int at = lines.indexOf(l) == 0 ? songStep : lines.indexOf(l) == 1 ? lineStep : -1;
                QCOMPARE(r.shows(qPrintable(l)), at >= 0 && step >= at);
            }
            QVERIFY(r.s->isShown());
        }
        // The return, with no sound cut: a song still playing goes on.
        r.tick();
        QCOMPARE(r.heard(), QStringList{});
        QVERIFY(!r.s->isLoaded());
        QVERIFY(r.rt.screen(manual).isShown());
        QCOMPARE(r.p.clock.nowMs() - r.opened, qint64(returnStep) * interval);
        QCOMPARE(r.rt.EndOnUnload, qint16(-1));
    }

    // Seconds per tick: the longer of the timer's interval and the level's
    // pause, which does not add to the interval; and the time to the return.
    void pacing_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<int>("msPerTick");
        QTest::addColumn<int>("returnsAfter");
        QTest::addColumn<QList<int>>("steps");
        QTest::newRow("spoken Normal") << "frmABCabcLA"
                                       << "speednormal" << 500 << 26500 << kSpokenSteps;
        QTest::newRow("spoken Slow 1") << "frmABCabcLA"
                                       << "speedslow1" << 500 << 27000 << kSpokenSteps;
        QTest::newRow("spoken Slow 2") << "frmABCabcLA"
                                       << "speedslow2" << 1000 << 53500 << kSpokenSteps;
        QTest::newRow("spoken Slow 3") << "frmABCabcUA"
                                       << "speedslow3" << 2000 << 106500 << kSpokenSteps;
        QTest::newRow("piano Normal") << "frmABCabcmUA"
                                      << "speednormal" << 700 << 51800 << kPianoSteps;
        QTest::newRow("piano Slow 1") << "frmABCabcmUA"
                                      << "speedslow1" << 700 << 52300 << kPianoSteps;
        QTest::newRow("piano Slow 2") << "frmABCabcmLA"
                                      << "speedslow2" << 1000 << 74700 << kPianoSteps;
        QTest::newRow("piano Slow 3") << "frmABCabcmUA"
                                      << "speedslow3" << 2000 << 148700 << kPianoSteps;
        QTest::newRow("sung Normal") << "frmABCabcsLA"
                                     << "speednormal" << 900 << 40500 << kSungSteps;
        QTest::newRow("sung Slow 1") << "frmABCabcsLA"
                                     << "speedslow1" << 900 << 41000 << kSungSteps;
        QTest::newRow("sung Slow 2") << "frmABCabcsUA"
                                     << "speedslow2" << 1000 << 45900 << kSungSteps;
        QTest::newRow("sung Slow 3") << "frmABCabcsLA"
                                     << "speedslow3" << 2000 << 90900 << kSungSteps;
    }
    void pacing() {
        QFETCH(QString, screen);
        QFETCH(QString, speed);
        QFETCH(int, msPerTick);
        QFETCH(int, returnsAfter);
        QFETCH(QList<int>, steps);
        Run r(qPrintable(screen));
        r.click(qPrintable(speed));
        QCOMPARE(r.runToReturn(), qint64(returnsAfter));
        // The letters A, G and Z as heard.
        QCOMPARE(r.heardAt.at(6) - r.heardAt.at(0), qint64(steps.at(6) - steps.at(0)) * msPerTick);
        QCOMPARE(r.heardAt.at(25) - r.heardAt.at(6), qint64(steps.at(25) - steps.at(6)) * msPerTick);
    }

    void speedMark() {
        Run r("frmABCabcsUA");
        r.p.clock.advance(r.interval() - 1);
        QCOMPARE(r.speedMarks(), QString("----"));  // nothing lit before the first tick
        r.p.clock.advance(1);
        QCOMPARE(r.speedMarks(), QString("*---"));
        // A click moves the light at once, silently, and leaves the run where it is.
        r.heard();
        r.click("speedslow1");
        QCOMPARE(r.speedMarks(), QString("-*--"));
        QCOMPARE(r.heard(), QStringList{});
        QCOMPARE(r.caption("Bob"), QString("1"));
        // The new level paces from the next tick on: B half a second after its tick came.
        r.p.clock.advance(r.interval());
        QCOMPARE(r.speedMarks(), QString("-*--"));
        QCOMPARE(r.caption("Bob"), QString("2"));
        // Where Slow 1 stands, its lit twin takes the click, and does nothing.
        r.click("speedslow1");
        QCOMPARE(r.speedMarks(), QString("-*--"));
        r.p.clock.advance(r.interval() - 500);  // C's tick, with its pause
        r.click("speednormal");
        QCOMPARE(r.speedMarks(), QString("*---"));
        r.p.clock.advance(r.interval());  // D's tick, without
        QCOMPARE(r.heard(), (QStringList{ts("sb.wav"), ts("sc.wav"), ts("sd.wav")}));
        QCOMPARE(r.heardAt, (QList<qint64>{900, 1800 + 500, 2700 + 500, 3600}));
    }

    // The level belongs to the screen and outlives leaving it; the marks
    // start unlit at every visit.
    void levelOutlivesLeavingAndIsPerScreen() {
        Run r("frmABCabcLA");
        r.click("speedslow3");
        QCOMPARE(r.speedMarks(), QString("---*"));
        r.key(27);
        r.flushDeletes();
        r.s = &r.rt.screen("frmABCabcL");
        r.key('/');
        r.s = &r.rt.screen("frmABCabcLA");
        QVERIFY(r.s->isShown());
        QCOMPARE(r.speedMarks(), QString("----"));
        // Each tick now holds the thread 2 s, so the run goes on to its end.
        QString marksAtFirstPause;
        r.p.clock.onSleep = [&](qint64) {
            if (marksAtFirstPause.isEmpty()) marksAtFirstPause = r.speedMarks();
        };
        r.heardAt.clear();
        r.opened = r.p.clock.nowMs();
        r.p.clock.advance(r.interval());
        QCOMPARE(marksAtFirstPause, QString("---*"));
        QCOMPARE(r.heardAt.at(0), qint64(2500));
        QCOMPARE(r.p.clock.nowMs() - r.opened, qint64(106500));
        r.p.clock.onSleep = nullptr;
        r.flushDeletes();
        // Back on the manual screen; its upper-case twin's automatic form keeps its own level.
        r.s = &r.rt.screen("frmABCabcL");
        QVERIFY(r.s->isShown());
        r.key('+');
        r.flushDeletes();
        r.s = &r.rt.screen("frmABCabcu");
        r.key('/');
        r.s = &r.rt.screen("frmABCabcUA");
        const qint64 upperOpened = r.p.clock.nowMs();
        r.p.clock.advance(r.interval());
        QCOMPARE(r.speedMarks(), QString("*---"));
        QCOMPARE(r.caption("Bob"), QString("1"));
        QCOMPARE(r.p.clock.nowMs() - upperOpened, qint64(500));
    }

    // Esc and Exit cut the sound and go back to the manual screen; the
    // program goes on.
    void leaving_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("manual");
        for (int i = 0; i < 6; ++i) {
            const char* action = i % 2 ? "Label1" : "\x1b";
            QTest::addRow("%s %s", kTwins[i].autoForm, i % 2 ? "Exit" : "Esc")
                << kTwins[i].autoForm << action << kTwins[i].manual;
        }
    }
    void leaving() {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(QString, manual);
        Run r(qPrintable(screen));
        r.p.writeWav(wv("C.wav"), 5000);  // a long sound that plays on at the exit
        r.p.writeWav(ts("sc.wav"), 5000);
        r.p.writeWav(wv("CGG.wav"), 5000);
        for (int i = 0; i < 5; ++i) r.tick();
        r.heard();
        r.act(action);
        QCOMPARE(r.heard(), QStringList{BlankSound()});
        QVERIFY(!r.s->isLoaded());
        QVERIFY(r.rt.screen(manual).isShown());
        QCOMPARE(r.p.desktop.exits, 0);
        // The run is over: no tick comes any more.
        r.p.clock.advance(200000);
        QCOMPARE(r.heard(), QStringList{});
        QVERIFY(r.rt.screen(manual).isShown());
    }

    // Letters, digits, "/" and the other hot keys of the manual screens do nothing at all.
    void otherKeysIgnored() {
        Run r("frmABCabcLA");
        r.tick();
        r.heard();
        for (char k : QByteArray("aBz1 \r/*+-]\x08")) r.key(k);
        QCOMPARE(r.heard(), QStringList{});
        QVERIFY(r.s->isShown());
        QCOMPARE(r.caption("Bob"), QString("1"));
        QCOMPARE(r.tile('A').backColor(), kCurrent);
        QCOMPARE(r.tile('B').backColor(), kUntyped);
        r.tick();
        r.tick();
        QCOMPARE(r.heard(), QStringList{wv("B.wav")});
    }

    // The language is read first in every tick: once it cannot be read the
    // screen goes back to its manual screen at its next tick, before the
    // pause and silently.
    void languageUnreadable_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("manual");
        QTest::addColumn<int>("ticksFirst");  // before the word files go
        QTest::newRow("spoken, at the first tick") << "frmABCabcUA"
                                                   << "frmABCabcu" << 0;
        QTest::newRow("piano, at the first tick") << "frmABCabcmLA"
                                                  << "frmABCabcmL" << 0;
        QTest::newRow("sung, mid-run") << "frmABCabcsUA"
                                       << "frmABCabcsU" << 4;
    }
    void languageUnreadable() {
        QFETCH(QString, screen);
        QFETCH(QString, manual);
        QFETCH(int, ticksFirst);
        Run r(qPrintable(screen));
        const int interval = r.interval();
        r.click("speedslow3");
        int pauses = 0;
        r.p.clock.onSleep = [&](qint64) {
            if (++pauses == ticksFirst) r.loseWordFolder();
        };
        if (ticksFirst == 0) r.loseWordFolder();
        QCOMPARE(r.runToReturn(), qint64(interval + 2000 * ticksFirst));
        QCOMPARE(r.p.clock.slept(), qint64(2000) * ticksFirst);
        QCOMPARE(r.p.output.played.size(), ticksFirst);
        QVERIFY(r.rt.screen(manual).isShown());
        QCOMPARE(r.p.desktop.exits, 0);
    }

    // The setting is read anew at every tick.
    void languageChangesMidRun() {
        Run r("frmABCabcUA");
        r.tick();
        r.tick();
        writeLanguage(kLangInt);
        r.tick();
        QCOMPARE(r.heard(), (QStringList{wv("A.wav"), wv("Be.wav")}));
    }

    // A refused sound never holds a step back: the tile lights all the same.
    void refusedSoundsDoNotHoldTheRunBack() {
        Run r("frmABCabcLA");
        r.p.writeWav(wv("A.wav"), 700);
        r.key(27);
        r.s = &r.rt.screen("frmABCabcL");
        r.key('a');  // its sound still plays as the child presses "/"
        r.key('/');
        r.s = &r.rt.screen("frmABCabcLA");
        r.heard();
        r.tick();
        QCOMPARE(r.heard(), QStringList{});
        QCOMPARE(r.tile('A').backColor(), kCurrent);
        r.tick();
        r.tick();
        QCOMPARE(r.heard(), QStringList{wv("B.wav")});
        QCOMPARE(r.tile('A').backColor(), kDone);
        QCOMPARE(r.tile('B').backColor(), kCurrent);
    }

    // The closing song is refused while Z still sounds; Z goes out and the
    // line shows without it.
    void closingSongRefusedWhileZSounds_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("z");
        QTest::addColumn<int>("songStep");
        QTest::newRow("piano") << "frmABCabcmUA" << wv("CLD.wav") << 56;
        QTest::newRow("sung") << "frmABCabcsLA" << ts("sz.wav") << 35;
    }
    void closingSongRefusedWhileZSounds() {
        QFETCH(QString, screen);
        QFETCH(QString, z);
        QFETCH(int, songStep);
        Run r(qPrintable(screen));
        r.p.writeWav(z, 4000);
        for (int step = 1; step < songStep; ++step) r.tick();
        QCOMPARE(r.heard().last(), z);
        r.tick();
        QCOMPARE(r.heard(), QStringList{});
        QCOMPARE(r.tile('Z').backColor(), kDone);
        QVERIFY(r.shows("Label8"));
    }

    void closingTheWindowEndsTheProgram() {
        Run r("frmABCabcmLA");
        r.tick();
        r.s->window()->close();
        QCOMPARE(r.p.desktop.exits, 1);
        QVERIFY(r.rt.ended());
    }
};

QTEST_MAIN(TestAutoAlphabet)
#include "tst_autoalphabet.moc"
