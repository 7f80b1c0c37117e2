// The random-letter screens' automatic forms on the fake clock, opened with
// "/" as a child opens them: a whole run, the pace of each speed, the level
// each screen keeps, the ways back and what they leave on the manual screen,
// the keys that do nothing, and a run whose language cannot be read.

#include "LetterFixture.h"

#include <QJsonObject>

using namespace tamblo;
using namespace tamblo::test;

namespace {

// A manual screen opened from the menu, then "/".
struct AutoRun : LetterDriver {
    explicit AutoRun(const char* manual, char lang = kLangUS, Build b = Build::Large)
        : LetterDriver(lang, b), manualName(manual) {
        start();
    }
    AutoRun(LayoutTable table, const char* manual) : LetterDriver(std::move(table), Build::Large), manualName(manual) {
        start();
    }

    void tick() { p.clock.advance(1000); }
    Screen& manual() { return screen(manualName.constData()); }
    // From the manual screen, once the run has left for it, into the run
    // again, `first` typed there before the "/".
    void reopen(const QByteArray& first = {}) {
        flushDeletes();
        s = &manual();
        for (char k : first) key(k);
        key('/');
        enter();
    }

    const QByteArray manualName;
    qint64 opened = 0;

private:
    void start() {
        open(manualName.constData());
        key('/');
        enter();
    }
    void enter() {
        s = &screen(manualName + 'A');
        opened = p.clock.nowMs();
        said();
    }
};

QString letterAt(int step, bool upper) {
    const QChar c = kAlphabet.at((step - 1) / 2);
    return upper ? c : c.toLower();
}

}  // namespace

class TestAutoLetters : public QObject {
    Q_OBJECT
private slots:
    // Tick by tick at Normal: the counter from the load step's "0", a letter
    // shown and spoken at every odd step and kept through the even one, Z as
    // its plain recording, and the silent return at step 53.
    void fullRun_data() {
        QTest::addColumn<QString>("manual");
        QTest::addColumn<char>("lang");
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("lower, US") << kLower << kLangUS << Build::Large << ".wav";
        QTest::newRow("lower, international") << kLower << kLangInt << Build::Small << "e.wav";
        QTest::newRow("upper, international") << kUpper << kLangInt << Build::Small << "e.wav";
        QTest::newRow("upper, zero byte: US") << kUpper << '\0' << Build::Large << ".wav";
    }
    void fullRun() {
        QFETCH(QString, manual);
        QFETCH(char, lang);
        QFETCH(Build, build);
        QFETCH(QString, suffix);
        const bool upper = manual == kUpper;
        AutoRun r(qPrintable(manual), lang, build);
        QCOMPARE(r.caption("Label3"), QString("0"));
        QCOMPARE(r.caption("Label2"), QString());
        QCOMPARE(r.speedMarks(), QString("----"));
        for (int step = 1; step <= 52; ++step) {
            r.tick();
            QCOMPARE(r.caption("Label3"), QString::number(step));
            QCOMPARE(r.caption("Label2"), letterAt(step, upper));
            const QString sound = wv(letterAt(step, true) + suffix);
            QCOMPARE(r.said(), step % 2 ? r.named({sound}) : QStringList{});
            QCOMPARE(r.speedMarks(), QString("*---"));
        }
        r.tick();
        QCOMPARE(r.said(), QStringList{});  // nothing cut on the way back
        QVERIFY(!r.s->isLoaded());
        QVERIFY(r.manual().isShown());
        QCOMPARE(r.p.clock.nowMs() - r.opened, qint64(53000));
        QCOMPARE(r.rt.EndOnUnload, qint16(-1));
        r.s = &r.manual();
        QCOMPARE(r.caption("Label2"), QString());
        QVERIFY(!r.shows("Help"));
    }

    // A tick takes the longer of the 1 s interval and the level's pause, so
    // only Slow 3 is slower than Normal.
    void pacing_data() {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<int>("firstLetterAt");
        QTest::addColumn<int>("msPerTick");
        QTest::addColumn<int>("returnsAfter");
        QTest::newRow("Normal") << "speednormal" << 1000 << 1000 << 53000;
        QTest::newRow("Slow 1") << "speedslow1" << 1500 << 1000 << 53500;
        QTest::newRow("Slow 2") << "speedslow2" << 2000 << 1000 << 54000;
        QTest::newRow("Slow 3") << "speedslow3" << 3000 << 2000 << 107000;
    }
    void pacing() {
        QFETCH(QString, speed);
        QFETCH(int, firstLetterAt);
        QFETCH(int, msPerTick);
        QFETCH(int, returnsAfter);
        AutoRun r(kUpper);
        r.click(qPrintable(speed));
        QCOMPARE(r.runUntilLeft() - r.opened, qint64(returnsAfter));
        QCOMPARE(r.times.size(), 26);
        QCOMPARE(r.times.first() - r.opened, qint64(firstLetterAt));
        QCOMPARE(r.times.last() - r.times.first(), qint64(50) * msPerTick);
        QVERIFY(r.manual().isShown());
    }

    // The level belongs to its screen and outlives a visit; the marks start
    // unlit at every visit.
    void levelKeptPerScreen() {
        AutoRun r(kLower);
        r.click("speedslow3");
        QCOMPARE(r.speedMarks(), QString("---*"));
        r.key(27);
        r.reopen();
        QCOMPARE(r.speedMarks(), QString("----"));
        // Each tick now holds the thread 2 s, so one tick runs on to the end.
        QString atFirstPause;
        r.p.clock.onSleep = [&](qint64) {
            if (atFirstPause.isEmpty()) atFirstPause = r.speedMarks();
        };
        r.tick();
        r.p.clock.onSleep = nullptr;
        QCOMPARE(atFirstPause, QString("---*"));
        QCOMPARE(r.times.first() - r.opened, qint64(3000));
        QCOMPARE(r.p.clock.nowMs() - r.opened, qint64(107000));
        // The upper-case form keeps its own level, Normal.
        r.flushDeletes();
        r.s = &r.manual();
        r.key('+');
        r.flushDeletes();
        r.s = &r.screen(kUpper);
        r.key('/');
        r.s = &r.screen("frmABCrsucA");
        const qint64 slept = r.p.clock.slept();
        r.said();
        r.tick();
        QCOMPARE(r.speedMarks(), QString("*---"));
        QCOMPARE(r.said(), r.named({wv("A.wav")}));
        QCOMPARE(r.p.clock.slept(), slept);
    }

    // Esc and Exit cut the sound and go back; Esc on the lower-case form also
    // empties the manual screen's letter and hides its hint, which shows here
    // on a table that gives them other design values. The next visit starts at A.
    void leaving_data() {
        QTest::addColumn<QString>("manual");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("clears");
        QTest::newRow("lower Esc") << kLower << "\x1b" << true;
        QTest::newRow("lower Exit") << kLower << "Label1" << false;
        QTest::newRow("upper Esc") << kUpper << "\x1b" << false;
        QTest::newRow("upper Exit") << kUpper << "Label1" << false;
    }
    void leaving() {
        QFETCH(QString, manual);
        QFETCH(QString, action);
        QFETCH(bool, clears);
        const QJsonObject design{{"Label2", QJsonObject{{"caption", "q"}}}, {"Help", QJsonObject{{"visible", true}}}};
        AutoRun r(buildTable(Build::Large, manual, design), qPrintable(manual));
        r.p.writeWav(wv("C.wav"), 5000);  // still sounding at the exit
        for (int i = 0; i < 6; ++i) r.tick();
        r.said();
        r.act(action);
        QCOMPARE(r.said(), r.named({BlankSound()}));
        QVERIFY(!r.s->isLoaded());
        QVERIFY(r.manual().isShown());
        QCOMPARE(r.p.desktop.exits, 0);
        r.p.clock.advance(60000);  // no tick comes any more
        QCOMPARE(r.said(), QStringList{});
        r.s = &r.manual();
        QCOMPARE(r.caption("Label2"), clears ? QString() : QString("q"));
        QCOMPARE(r.shows("Help"), !clears);
        r.reopen();
        QCOMPARE(r.caption("Label3"), QString("0"));
        r.tick();
        QCOMPARE(r.caption("Label2"), letterAt(1, manual == kUpper));
    }

    // Letters, digits, the manual screen's hot keys and the rest do nothing at all.
    void otherKeysIgnored_data() {
        QTest::addColumn<QString>("manual");
        QTest::newRow("lower") << kLower;
        QTest::newRow("upper") << kUpper;
    }
    void otherKeysIgnored() {
        QFETCH(QString, manual);
        const bool upper = manual == kUpper;
        AutoRun r(qPrintable(manual));
        for (int i = 0; i < 3; ++i) r.tick();
        r.said();
        for (char k : QByteArray("aZ19-*+/] \r\b")) {
            r.key(k);
            QCOMPARE(r.said(), QStringList{});
            QVERIFY(r.s->isShown());
            QCOMPARE(r.caption("Label2"), letterAt(3, upper));
            QCOMPARE(r.caption("Label3"), QString("3"));
        }
        r.tick();
        r.tick();
        QCOMPARE(r.said(), r.named({wv("C.wav")}));
    }

    // The language is read first in a tick: once it cannot be read the run
    // goes back at its next tick, before the pause, silently.
    void languageUnreadable_data() {
        QTest::addColumn<QString>("manual");
        QTest::addColumn<int>("ticksFirst");  // before the word files go
        QTest::newRow("lower, at the first tick") << kLower << 0;
        QTest::newRow("upper, mid-run") << kUpper << 3;
    }
    void languageUnreadable() {
        QFETCH(QString, manual);
        QFETCH(int, ticksFirst);
        AutoRun r(qPrintable(manual));
        r.click("speedslow1");
        for (int i = 0; i < ticksFirst; ++i) r.tick();
        r.said();
        r.loseWordFolder();
        QCOMPARE(r.runUntilLeft() - r.opened, qint64(1000) * (ticksFirst + 1));
        QCOMPARE(r.p.clock.slept(), qint64(500) * ticksFirst);
        QCOMPARE(r.said(), QStringList{});
        QVERIFY(r.manual().isShown());
        QCOMPARE(r.p.desktop.exits, 0);
    }

    // The setting is read anew at every tick.
    void languageChangesMidRun() {
        AutoRun r(kLower);
        r.tick();
        r.tick();
        writeLanguage(kLangInt);
        r.tick();
        QCOMPARE(r.said(), r.named({wv("A.wav"), wv("Be.wav")}));
    }

    // Each letter starts at once: neither the manual screen's letter that
    // still sounds nor a long recording holds the next one back.
    void lettersCutWhatSounds() {
        AutoRun r(kLower);
        r.p.writeWav(wv("Q.wav"), 3000);
        r.p.writeWav(wv("B.wav"), 5000);
        r.key(27);
        r.reopen("q");
        for (int i = 0; i < 5; ++i) r.tick();
        QCOMPARE(r.said(), r.named({wv("A.wav"), wv("B.wav"), wv("C.wav")}));
        QCOMPARE(r.caption("Label2"), QString("c"));
    }
};

QTEST_MAIN(TestAutoLetters)
#include "tst_autoletters.moc"
