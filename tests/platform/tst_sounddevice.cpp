#include "TestPlatform.h"

#include <QTest>

using tamblo::SoundDevice;
using tamblo::test::TestPlatform;

class TestSoundDevice : public QObject {
    Q_OBJECT
private slots:
    // Each flag combination with the device idle and with a sound playing.
    void flags_data() {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("cutsOff");   // the playing sound ends now
        QTest::addColumn<qint64>("waited");  // ms the call held the thread
        const unsigned cue = SoundDevice::FileName | SoundDevice::Async | SoundDevice::NoStop;
        const unsigned now = SoundDevice::FileName | SoundDevice::Async;
        const unsigned cueSync = SoundDevice::FileName | SoundDevice::NoStop;
        QTest::newRow("cue idle") << cue << false << true << false << qint64(0);
        QTest::newRow("cue busy") << cue << true << false << false << qint64(0);
        QTest::newRow("now idle") << now << false << true << false << qint64(0);
        QTest::newRow("now busy") << now << true << true << true << qint64(0);
        QTest::newRow("cue sync idle") << cueSync << false << true << false << qint64(300);
        QTest::newRow("cue sync busy") << cueSync << true << false << false << qint64(0);
        QTest::newRow("no flags busy") << 0u << true << true << true << qint64(300);
        QTest::newRow("file name only busy") << unsigned(SoundDevice::FileName) << true << true << true << qint64(300);
    }
    void flags() {
        QFETCH(unsigned, flags);
        QFETCH(bool, busy);
        QFETCH(bool, accepted);
        QFETCH(bool, cutsOff);
        QFETCH(qint64, waited);
        TestPlatform p;
        p.writeWav("c:\\qarvix\\wv\\A.wav", 1000);
        p.writeWav("c:\\qarvix\\wv\\B.wav", 300);
        if (busy) QVERIFY(p.sound.PlaySound("c:/qarvix/wv/A.wav", SoundDevice::FileName | SoundDevice::Async));
        p.clock.advance(100);
        const qint64 before = p.clock.nowMs();

        QCOMPARE(p.sound.PlaySound("c:/qarvix/wv/B.wav", flags), accepted);
        QCOMPARE(p.clock.nowMs() - before, waited);
        QCOMPARE(p.output.played.contains("c:/qarvix/wv/B.wav"), accepted);
        if (cutsOff) QVERIFY(p.sound.remainingMs() <= 300);
        if (busy && !accepted) QCOMPARE(p.sound.remainingMs(), qint64(900));  // A plays on untouched
    }

    void playingEndsWithTheSoundsLength() {
        TestPlatform p;
        p.writeWav("c:\\qarvix\\wv\\A.wav", 800);
        QVERIFY(p.sound.PlaySound("C:\\QARVIX\\WV\\a.WAV", SoundDevice::FileName | SoundDevice::Async));
        QVERIFY(p.sound.isPlaying());
        p.clock.advance(799);
        QVERIFY(p.sound.isPlaying());
        p.clock.advance(1);
        QVERIFY(!p.sound.isPlaying());
        QCOMPARE(p.output.defaults.size(), 0);
    }

    void missingOrBrokenFilePlaysTheChime_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << QByteArray() << "c:/qarvix/wv/nothere.wav";
        QTest::newRow("not a wav") << QByteArray("this is text, not sound") << "c:/qarvix/wv/text.wav";
        QTest::newRow("outside the drive") << QByteArray() << "c:/qarvix/../../etc/passwd";
    }
    void missingOrBrokenFilePlaysTheChime() {
        QFETCH(QByteArray, content);
        QFETCH(QString, path);
        TestPlatform p;
        if (!content.isEmpty()) p.writeFile(path, content);
        QVERIFY(p.sound.PlaySound(path, SoundDevice::FileName | SoundDevice::Async | SoundDevice::NoStop));
        QCOMPARE(p.output.defaults, QStringList{path});
        QVERIFY(p.sound.isPlaying());  // the chime takes its time like any sound
        QCOMPARE(p.sound.remainingMs(), SoundDevice::defaultChime()->durationMs());
    }

    void aChangedFileIsReadAgain() {
        TestPlatform p;
        p.writeWav("c:\\qarvix\\wv\\A.wav", 200);
        QVERIFY(p.sound.PlaySound("c:/qarvix/wv/A.wav", SoundDevice::FileName | SoundDevice::Async));
        QCOMPARE(p.output.lastLengthMs, qint64(200));
        p.writeWav("c:\\qarvix\\wv\\A.wav", 600);
        QVERIFY(p.sound.PlaySound("c:/qarvix/wv/A.wav", SoundDevice::FileName | SoundDevice::Async));
        QCOMPARE(p.output.lastLengthMs, qint64(600));
    }

    void decodesOtherRatesToTheOutputFormat() {
        TestPlatform p;
        p.writeFile("c:/qarvix/wv/lo.wav", tamblo::test::makeWav(500, 11025));
        auto clip = SoundDevice::decodeWav(p.host("c:/qarvix/wv/lo.wav"));
        QVERIFY(clip);
        QVERIFY(qAbs(clip->durationMs() - 500) <= 2);
    }
};

QTEST_GUILESS_MAIN(TestSoundDevice)
#include "tst_sounddevice.moc"
