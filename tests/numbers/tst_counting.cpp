// The counting screen on the fake clock: its four ways to start, the count
// to 30 tick by tick in each language, starting again, the hint, the speed
// buttons' pace, the ways out and a count whose language cannot be read.

#include "AutoRun.h"
#include "common/SoundNames.h"

#include <QTest>

using namespace tamblo;
using namespace tamblo::test;

Q_DECLARE_METATYPE(tamblo::Build)

namespace {

// The counting screen opened from the menu, every number recording short
// enough to end before the next tick.
struct Count : AutoRun {
    explicit Count(char lang = kLangUS, Build b = Build::Large) : AutoRun(b, {}, lang) {
        for (int n = 1; n <= 30; ++n) {
            p.writeWav(wv(QStringLiteral("L%1.wav").arg(n)), 40);
            p.writeWav(wv(QStringLiteral("L%1e.wav").arg(n)), 40);
        }
        open("frmABCcount");
        startTiming();
    }
    // The numbers the grid shows, as "1 2 3".
    QString grid() {
        QStringList shown;
        for (int n = 1; n <= 30; ++n)
            if (shows(qPrintable(QStringLiteral("Lbl%1").arg(n)))) shown << QString::number(n);
        return shown.join(' ');
    }
    bool running() { return s->timer("Timer1").isEnabled(); }
};

QString upTo(int last) {
    QStringList n;
    for (int i = 1; i <= last; ++i) n << QString::number(i);
    return n.join(' ');
}

}  // namespace

class TestCounting : public QObject {
    Q_OBJECT
private slots:
    // From a start: one more number at each tick, said in the language set,
    // the full grid for two more ticks, then an empty grid and the timer off.
    void countsToThirty_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<char>("lang");
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("Enter, US") << "\r" << 'A' << Build::Large << ".wav";
        QTest::newRow("'-', international, small build") << "-" << 'E' << Build::Small << "e.wav";
        QTest::newRow("Start button, zero byte: US") << "Label4" << '\0' << Build::Large << ".wav";
        QTest::newRow("Again button, international") << "Label2" << 'E' << Build::Small << "e.wav";
    }
    void countsToThirty() {
        QFETCH(QString, start);
        QFETCH(char, lang);
        QFETCH(Build, build);
        QFETCH(QString, suffix);
        Count c(lang, build);
        // Nothing moves before a start.
        c.p.clock.advance(10000);
        QCOMPARE(c.heard(), QStringList{});
        QCOMPARE(c.grid(), QString());
        QVERIFY(!c.running());
        QCOMPARE(c.speedMarks(), QString("----"));
        c.act(start);
        c.startTiming();
        QCOMPARE(c.caption("Label3"), QString("1"));
        QVERIFY(c.running());
        for (int tick = 1; tick <= 32; ++tick) {
            c.tick();
            QCOMPARE(c.caption("Label5"), QString::number(tick));
            QCOMPARE(c.caption("Label3"), QString("0"));
            QCOMPARE(c.heard(),
                     tick <= 30 ? QStringList{wv(QString::number(tick).prepend('L') + suffix)} : QStringList{});
            QCOMPARE(c.grid(), upTo(std::min(tick, 30)));
            QCOMPARE(c.speedMarks(), QString("*---"));
        }
        c.tick();
        QCOMPARE(c.grid(), QString());
        QVERIFY(!c.running());
        QCOMPARE(c.caption("Label5"), QString("0"));
        QCOMPARE(c.caption("Label3"), QString("0"));
        QCOMPARE(c.heardAt.first(), qint64(1500));
        QCOMPARE(c.heardAt.last(), qint64(30 * 1500));
        c.p.clock.advance(60000);
        QCOMPARE(c.heard(), QStringList{});
        QVERIFY(c.s->isShown());
    }

    // A start while counting, or while the full grid stays, begins again at 1
    // with the next tick, which comes at the timer's own pace.
    void startAgain_data() {
        QTest::addColumn<int>("ticksBefore");
        QTest::newRow("while 17 is shown") << 17;
        QTest::newRow("while the full grid stays") << 31;
    }
    void startAgain() {
        QFETCH(int, ticksBefore);
        Count c;
        c.key('\r');
        for (int i = 0; i < ticksBefore; ++i) c.tick();
        c.p.clock.advance(700);
        c.heard();
        c.key('-');
        QCOMPARE(c.caption("Label3"), QString("1"));
        QCOMPARE(c.caption("Label5"), QString("0"));
        QCOMPARE(c.grid(), upTo(std::min(ticksBefore, 30)));  // until the next tick
        c.p.clock.advance(800);
        QCOMPARE(c.grid(), QString("1"));
        QCOMPARE(c.heard(), QStringList{wv("L1.wav")});
        for (int i = 2; i <= 33; ++i) c.tick();
        QCOMPARE(c.heard().size(), 29);
        QVERIFY(!c.running());
        QCOMPARE(c.grid(), QString());
    }

    // The hint only while no start waits for its first tick; the next tick
    // hides it; the Help button hides it while a start waits.
    void hint() {
        Count c;
        c.key('*');
        QVERIFY(c.shows("Help"));
        QCOMPARE(c.heard(), QStringList{wv("Helpnum2.wav")});
        c.p.clock.advance(400);
        c.key('\r');
        c.key('*');
        c.click("lblHelp");
        QCOMPARE(c.heard(), QStringList{});
        QVERIFY(!c.shows("Help"));
        c.key('*');
        QVERIFY(!c.shows("Help"));
        c.tick();
        c.p.clock.advance(100);
        c.heard();
        c.key('*');
        QVERIFY(c.shows("Help"));
        QCOMPARE(c.heard(), QStringList{wv("Helpnum2.wav")});
        c.p.clock.advance(1400);
        QVERIFY(!c.shows("Help"));
        QCOMPARE(c.grid(), QString("1 2"));
        c.p.clock.advance(100);
        c.heard();
        c.click("lblHelp");
        QVERIFY(c.shows("Help"));
        QCOMPARE(c.heard(), QStringList{wv("Helpnum2.wav")});
    }

    // Keys other than the hint, Esc, Enter and "-" do nothing at all.
    void otherKeysIgnored() {
        Count c;
        for (char k : QByteArray("1a/+ ]=C")) c.key(k);
        c.p.clock.advance(5000);
        QCOMPARE(c.heard(), QStringList{});
        QVERIFY(!c.running());
        QCOMPARE(c.grid(), QString());
    }

    // Esc and Exit cut the sound and go back to the menu; the count does not
    // survive, but the speed chosen does.
    void leaving_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("Esc") << "\x1b";
        QTest::newRow("Exit") << "Label1";
    }
    void leaving() {
        QFETCH(QString, action);
        Count c;
        c.p.writeWav(wv("L5.wav"), 5000);
        c.click("speedslow2");
        c.key('\r');
        c.p.clock.advance(2500);
        for (int i = 1; i < 5; ++i) c.tick();
        QCOMPARE(c.grid(), upTo(5));
        c.heard();
        c.act(action);
        QCOMPARE(c.heard(), QStringList{BlankSound()});
        QVERIFY(!c.s->isLoaded());
        QVERIFY(c.rt.screen("frmABC").isShown());
        QCOMPARE(c.p.desktop.exits, 0);
        c.flushDeletes();
        c.s = &c.rt.screen("frmABC");
        c.key('c');
        c.s = &c.rt.screen("frmABCcount");
        QVERIFY(c.s->isShown());
        QCOMPARE(c.grid(), QString());
        QVERIFY(!c.running());
        QCOMPARE(c.caption("Label5"), QString("0"));
        QCOMPARE(c.speedMarks(), QString("----"));
        c.key('\r');
        c.startTiming();
        c.tick();
        QCOMPARE(c.speedMarks(), QString("--*-"));
        QCOMPARE(c.heardAt, QList<qint64>{2500});
    }

    // The pause of a level waits inside the tick; a number comes at the
    // longer of the interval and the pause, so only Slow 3 is slower.
    void pacing_data() {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("msPerTick");
        QTest::newRow("Normal") << "speednormal"
                                << "*---" << 1500 << 1500;
        QTest::newRow("Slow 1") << "speedslow1"
                                << "-*--" << 2000 << 1500;
        QTest::newRow("Slow 2") << "speedslow2"
                                << "--*-" << 2500 << 1500;
        QTest::newRow("Slow 3") << "speedslow3"
                                << "---*" << 3500 << 2000;
    }
    void pacing() {
        QFETCH(QString, speed);
        QFETCH(QString, marks);
        QFETCH(int, first);
        QFETCH(int, msPerTick);
        Count c;
        c.click(qPrintable(speed));
        QCOMPARE(c.speedMarks(), marks);  // lit at once, before any tick
        QCOMPARE(c.heard(), QStringList{});
        c.key('\r');
        c.startTiming();
        for (int i = 0; i < 400 && c.running(); ++i) c.p.clock.advance(250);
        QCOMPARE(c.heardAt.size(), 30);
        QCOMPARE(c.heardAt.first(), qint64(first));
        for (int i = 1; i < 30; ++i) QCOMPARE(c.heardAt.at(i) - c.heardAt.at(i - 1), qint64(msPerTick));
        QCOMPARE(c.speedMarks(), marks);
    }

    // A number whose sound is refused is shown all the same, and the count
    // goes on; the setting is read at every tick.
    void refusedSoundsAndLanguageChanges() {
        Count c;
        c.p.writeWav(wv("L2.wav"), 2000);
        c.key('\r');
        for (int i = 0; i < 3; ++i) c.tick();
        QCOMPARE(c.grid(), upTo(3));
        writeLanguage(kLangInt);
        c.tick();
        QCOMPARE(c.heard(), (QStringList{wv("L1.wav"), wv("L2.wav"), wv("L4e.wav")}));
    }

    // The setting is read after the pause: once it cannot be read the screen
    // goes back to the menu at that tick, silently.
    void languageUnreadable_data() {
        QTest::addColumn<int>("ticksFirst");
        QTest::newRow("at the first tick") << 0;
        QTest::newRow("mid-count") << 5;
    }
    void languageUnreadable() {
        QFETCH(int, ticksFirst);
        Count c;
        c.click("speedslow3");
        c.key('\r');
        c.startTiming();
        int pauses = 0;
        c.p.clock.onSleep = [&](qint64) {
            if (++pauses == ticksFirst + 1) c.loseWordFolder();
        };
        QCOMPARE(c.runToReturn(), qint64(1500 + 2000 * (ticksFirst + 1)));
        c.p.clock.onSleep = nullptr;
        QCOMPARE(c.heard().size(), ticksFirst);
        QVERIFY(c.rt.screen("frmABC").isShown());
        QCOMPARE(c.p.desktop.exits, 0);
    }
};

QTEST_MAIN(TestCounting)
#include "tst_counting.moc"
