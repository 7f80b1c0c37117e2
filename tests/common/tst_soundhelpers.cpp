/*
 * Exercises the sound helpers against a TestPlatform. The clock is read before and after each
 * call, so the difference is the time the helper held the thread. Each table row builds a Busy
 * fixture that may leave the 1000 ms A.wav playing with 800 ms to go. It then calls one helper
 * with the 400 ms B.wav and checks the result, the time held and every file the output received.
 * Further cases cover RetryPlay giving up, CutSound silencing a playing cue, and PauseSeconds.
 */
#include "TestPlatform.h"
#include "TestScreens.h"

#include <QTest>

using namespace tamblo;
using tamblo::test::TestPlatform;

class TestSoundHelpers : public QObject {
    Q_OBJECT

    // A 1000 ms letter playing, then `step` 200 ms later.
    struct Busy {
        TestPlatform p;
        Runtime rt{test::testLayout()};
        // A.wav is started before the 200 ms advance, so a helper called next finds 800 ms of it
        // left. With busy false the files exist but nothing plays.
        explicit Busy(bool busy) {
            p.writeWav("c:/qarvix/wv/A.wav", 1000);
            p.writeWav("c:/qarvix/wv/B.wav", 400);
            p.writeWav("c:/qarvix/wv/blank.wav", 100);
            if (busy) PlayCue("c:/qarvix/wv/A.wav");
            p.clock.advance(200);
        }
    };

private slots:
    void helpers_data() {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("result");
        QTest::addColumn<qint64>("held");  // ms the helper held the thread
        QTest::addColumn<QStringList>("played");
        const QString a = "c:/qarvix/wv/A.wav", b = "c:/qarvix/wv/B.wav";
        QTest::newRow("PlayCue idle") << "PlayCue" << false << true << qint64(0) << QStringList{b};
        // When A plays, PlayCue and PlayCueSync refuse B and return at once, and PlayNow starts B
        // without waiting. RetryPlay waits out A's remaining 800 ms before B is accepted.
        QTest::newRow("PlayCue busy") << "PlayCue" << true << false << qint64(0) << QStringList{a};
        QTest::newRow("PlayNow idle") << "PlayNow" << false << true << qint64(0) << QStringList{b};
        QTest::newRow("PlayNow busy") << "PlayNow" << true << true << qint64(0) << QStringList{a, b};
        // PlayCueSync on an idle output holds the thread for all 400 ms of B.
        QTest::newRow("PlayCueSync idle") << "PlayCueSync" << false << true << qint64(400) << QStringList{b};
        QTest::newRow("PlayCueSync busy") << "PlayCueSync" << true << false << qint64(0) << QStringList{a};
        QTest::newRow("RetryPlay idle") << "RetryPlay" << false << true << qint64(0) << QStringList{b};
        QTest::newRow("RetryPlay busy") << "RetryPlay" << true << true << qint64(800) << QStringList{a, b};
    }
    void helpers() {
        QFETCH(QString, helper);
        QFETCH(bool, busy);
        QFETCH(bool, result);
        QFETCH(qint64, held);
        QFETCH(QStringList, played);
        Busy f(busy);
        const QString b = "c:/qarvix/wv/B.wav";
        const qint64 t0 = f.p.clock.nowMs();
        bool r = false;
        if (helper == "PlayCue") r = PlayCue(b);
        if (helper == "PlayNow") r = PlayNow(b);
        if (helper == "PlayCueSync") r = PlayCueSync(b);
        // RetryPlay takes the request as a callable that returns whether it was accepted, so it
        // can call it again.
        if (helper == "RetryPlay") r = RetryPlay([&] { return PlayCue(b); });
        QCOMPARE(r, result);
        QCOMPARE(f.p.clock.nowMs() - t0, held);
        QCOMPARE(f.p.output.played, played);
    }

    void retryPlayGivesUp() {
        Busy f(true);
        int tries = 0;
        const qint64 t0 = f.p.clock.nowMs();
        QVERIFY(!RetryPlay([&] {
            ++tries;
            return false;  // a request that is never accepted
        }));
        // RetryPlay spends the 800 ms left of A and then 1000 ms more before returning false, and
        // it calls the request more than once.
        QCOMPARE(f.p.clock.nowMs() - t0, qint64(800 + 1000));
        QVERIFY(tries > 1);
    }

    void retryPlayGivesUpWithNothingPlaying() {
        Busy f(false);
        const qint64 t0 = f.p.clock.nowMs();
        QVERIFY(!RetryPlay([] { return false; }));
        // With nothing playing, giving up takes 1000 ms.
        QCOMPARE(f.p.clock.nowMs() - t0, qint64(1000));
    }

    void cutSoundSilences_data() {
        QTest::addColumn<unsigned>("flags");
        QTest::newRow("no flags") << 0u;
        QTest::newRow("file name") << 0x20000u;
    }
    void cutSoundSilences() {
        QFETCH(unsigned, flags);
        Busy f(true);
        const qint64 t0 = f.p.clock.nowMs();
        // Both flag values must stop A, end with blank.wav played and leave the output free for a
        // new cue.
        CutSound(flags);
        QCOMPARE(f.p.clock.nowMs() - t0, qint64(100));  // returns when the silent file has played
        QVERIFY(!f.p.sound.isPlaying());
        QCOMPARE(f.p.output.played.last(), QString("c:/qarvix/wv/blank.wav"));
        QVERIFY(PlayCue("c:/qarvix/wv/B.wav"));
    }

    void pauseWaitsElapsedTime() {
        Busy f(false);
        const qint64 t0 = f.p.clock.nowMs();
        // Seconds become milliseconds: 0.5 s gives 500 ms, and 6 s more brings the total to 6500.
        PauseSeconds(0.5);
        QCOMPARE(f.p.clock.nowMs() - t0, qint64(500));
        PauseSeconds(6);
        QCOMPARE(f.p.clock.nowMs() - t0, qint64(6500));
    }
};

QTEST_MAIN(TestSoundHelpers)
#include "tst_soundhelpers.moc"
