#include "TestPlatform.h"
#include "platform/WavDecoder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

#include <cstring>
#include <memory>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using tamblo::SoundDevice;
using tamblo::test::TestPlatform;

namespace {

// A WAV file built field by field, so that a test can break any one of them.
struct WavFields {
    quint16 tag = 1;  // PCM
    quint16 channels = 1;
    quint32 rate = 22050;
    quint16 bits = 16;
    int frames = 6615;        // sample frames written: 300 ms at 22050 Hz
    qint64 dataLength = -1;   // what the data chunk says it holds; -1 for what it does
    int fmtLength = 16;       // bytes of the fmt chunk that are written (40 with the extension)
    int align = -1;           // the block align the header says; -1 for the true one
    bool extensible = false;  // WAVE_FORMAT_EXTENSIBLE, `tag` in its sub-format GUID
    QByteArray ahead;         // chunks before the fmt chunk
    bool hasData = true;
    QByteArray riff = "RIFF";  // the file's tag ("RIFX" for a big-endian file)
    QByteArray form = "WAVE";
    QByteArray fmtTail;      // bytes after the format (an 18-byte fmt chunk ends in a 0 extension size)
    qint64 fmtSaid = -1;     // what the fmt chunk says it holds; -1 for what it does
    bool dataFirst = false;  // the data chunk ahead of the fmt chunk
};

QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

QByteArray le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(v, b.data());
    return b;
}

QByteArray chunk(const char* id, const QByteArray& body, qint64 length = -1) {
    QByteArray c = QByteArray(id, 4) + le32(quint32(length < 0 ? body.size() : length)) + body;
    if (body.size() % 2) c += '\0';  // a chunk of odd length is padded to an even one
    return c;
}

QByteArray wav(const WavFields& f) {
    const quint16 align = quint16(f.channels * f.bits / 8);
    const quint16 said = f.align < 0 ? align : quint16(f.align);
    QByteArray fmt = le16(f.extensible ? 0xFFFE : f.tag) + le16(f.channels) + le32(f.rate) + le32(f.rate * said) +
                     le16(said) + le16(f.bits);
    // The extension: its size, valid bits, channel mask, then the GUID headed by the format.
    if (f.extensible)
        fmt += le16(22) + le16(f.bits) + le32(4) + le16(f.tag) +
               QByteArray("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    const QByteArray samples(qint64(f.frames) * align, '\0');
    const QByteArray data = f.hasData ? chunk("data", samples, f.dataLength) : QByteArray();
    QByteArray body = f.form + f.ahead;
    if (f.dataFirst) body += data;
    body += chunk("fmt ", fmt.left(f.fmtLength) + f.fmtTail, f.fmtSaid);
    if (!f.dataFirst) body += data;
    return f.riff + le32(quint32(body.size())) + body;
}

// Bytes placed right before a page that cannot be read, so that reading one
// byte past their end faults, in every build.
class Guarded {
public:
    explicit Guarded(const QByteArray& bytes) {
        const qsizetype page = ::sysconf(_SC_PAGESIZE);
        length_ = (bytes.size() / page + 2) * page;
        base_ = static_cast<char*>(
            ::mmap(nullptr, std::size_t(length_), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        char* guard = base_ + length_ - page;
        if (base_ == MAP_FAILED || ::mprotect(guard, std::size_t(page), PROT_NONE) != 0) qFatal("no guarded page");
        std::memcpy(guard - bytes.size(), bytes.constData(), std::size_t(bytes.size()));
        view_ = QByteArrayView(guard - bytes.size(), bytes.size());
    }
    ~Guarded() { ::munmap(base_, std::size_t(length_)); }
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;
    QByteArrayView view() const { return view_; }

private:
    char* base_ = nullptr;
    qsizetype length_ = 0;
    QByteArrayView view_;
};

}  // namespace

Q_DECLARE_METATYPE(WavFields)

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
        // Opened, a FIFO would hold the window until a writer came.
        QTest::newRow("a FIFO in its place") << QByteArray("FIFO") << "c:/qarvix/wv/A.wav";
        QTest::newRow("a folder in its place") << QByteArray("folder") << "c:/qarvix/wv/A.wav";
    }
    void missingOrBrokenFilePlaysTheChime() {
        QFETCH(QByteArray, content);
        QFETCH(QString, path);
        TestPlatform p;
        if (content == "FIFO")
            QCOMPARE(::mkfifo(QFile::encodeName(p.host(path)).constData(), 0644), 0);
        else if (content == "folder")
            QVERIFY(QDir().mkpath(p.host(path)));
        else if (!content.isEmpty())
            p.writeFile(path, content);
        QVERIFY(p.sound.PlaySound(path, SoundDevice::FileName | SoundDevice::Async | SoundDevice::NoStop));
        QCOMPARE(p.output.defaults, QStringList{path});
        QVERIFY(p.sound.isPlaying());  // the chime takes its time like any sound
        QCOMPARE(p.sound.remainingMs(), SoundDevice::defaultChime()->durationMs());
    }

    // A header that cannot be believed plays the chime, as a missing file does,
    // and holds the thread no longer than the chime lasts.
    void implausibleWavPlaysTheChime_data() {
        QTest::addColumn<WavFields>("fields");
        WavFields f;
        f.rate = 1;
        f.frames = 11025;  // 22 KB that would last three hours
        QTest::newRow("rate 1 Hz") << f;
        f = {};
        f.rate = 400000;
        QTest::newRow("rate 400 kHz") << f;
        f = {};
        f.rate = 0;  // would be divided by
        QTest::newRow("rate 0") << f;
        f = {};
        f.channels = 0;
        QTest::newRow("no channels") << f;
        f = {};
        f.channels = 300;
        f.frames = 10;
        QTest::newRow("300 channels") << f;
        f = {};
        f.bits = 12;
        QTest::newRow("12 bits per sample") << f;
        f = {};
        f.tag = 0x55;  // MPEG layer 3
        QTest::newRow("compressed format") << f;
        f = {};
        f.dataLength = 100'000'000;
        QTest::newRow("data length beyond the file") << f;
        f = {};
        f.frames = 0;
        QTest::newRow("header without samples") << f;
        f = {};
        f.hasData = false;
        QTest::newRow("no data chunk") << f;
        f = {};
        f.fmtLength = 14;
        QTest::newRow("fmt chunk of 14 bytes") << f;
        // A block align of 0 would be divided by; such a file can come in as a parent's own sound.
        f = {};
        f.align = 0;
        QTest::newRow("block align 0") << f;
        f = {};
        f.tag = 0x11;  // IMA ADPCM
        f.bits = 4;
        f.align = 0;
        QTest::newRow("IMA ADPCM with block align 0") << f;
        f = {};
        f.extensible = true;
        f.fmtLength = 24;
        QTest::newRow("extensible fmt chunk cut short") << f;
        f = {};
        f.ahead = QByteArray("LIST") + le32(0x7fff'0000);
        QTest::newRow("chunk running past the end") << f;
        f = {};
        f.rate = 8000;
        f.bits = 8;
        f.frames = 8000 * int(tamblo::kLongestSoundMs / 1000 + 1);
        QTest::newRow("longer than the longest sound") << f;
        // A big-endian file: its tag alone tells it, whatever its fields say.
        f = {};
        f.riff = "RIFX";
        QTest::newRow("big-endian RIFX") << f;
        f = {};
        f.form = "AVI ";
        QTest::newRow("a RIFF file that is no WAVE") << f;
        // The fmt chunk says it holds the data chunk and a few bytes more than the file has.
        f = {};
        f.fmtSaid = 16 + 8 + 6615 * 2 + 3;
        QTest::newRow("fmt chunk running past the end") << f;
        f = {};
        f.fmtLength = 12;
        f.fmtSaid = 16;
        f.hasData = false;
        QTest::newRow("file ending inside the fmt chunk") << f;
        f = {};
        f.dataFirst = true;
        QTest::newRow("data chunk ahead of the fmt chunk") << f;
        f = {};
        f.ahead = QByteArray("LIST") + le32(3) + "odd";  // its pad byte missing: what follows is misread
        QTest::newRow("odd-length chunk ahead without its pad byte") << f;
    }
    void implausibleWavPlaysTheChime() {
        QFETCH(WavFields, fields);
        const Guarded exact(wav(fields));
        QVERIFY(!tamblo::decodeWav(exact.view()));
        TestPlatform p;
        const QString path = "c:/qarvix/wv/bad.wav";
        p.writeFile(path, wav(fields));
        const qint64 chime = SoundDevice::defaultChime()->durationMs();
        const qint64 before = p.clock.nowMs();

        QVERIFY(p.sound.PlaySound(path, SoundDevice::FileName));
        QCOMPARE(p.output.defaults, QStringList{path});
        QCOMPARE(p.output.lastLengthMs, chime);
        QCOMPARE(p.clock.nowMs() - before, chime);
        QVERIFY(!p.sound.isPlaying());
    }

    // An extensible fmt chunk that ends before its extension, as the last
    // bytes of a file: the header check reads nothing past the file's own bytes
    // (the sanitizer build sees any byte read beyond them).
    void aShortExtensionIsNotReadPastTheFile() {
        WavFields f;
        f.extensible = true;
        f.fmtLength = 18;  // the format and the extension's size only
        f.frames = 0;
        const QByteArray bytes = wav(f);
        QCOMPARE(bytes.size(), 12 + 8 + 18 + 8);
        const Guarded exact(bytes);
        QVERIFY(!tamblo::decodeWav(exact.view()));
    }

    // A file cut anywhere in its header or its few samples is read up to its
    // last byte and no further; it plays once it holds half its samples.
    void noCutFileIsReadPastItsEnd_data() {
        QTest::addColumn<WavFields>("fields");
        WavFields f;
        f.frames = 4;
        QTest::newRow("16-bit mono") << f;
        f.ahead = chunk("LIST", "odd");
        QTest::newRow("odd-length chunk ahead") << f;
        f = {};
        f.frames = 4;
        f.extensible = true;
        f.fmtLength = 40;
        QTest::newRow("extensible") << f;
    }
    void noCutFileIsReadPastItsEnd() {
        QFETCH(WavFields, fields);
        const QByteArray bytes = wav(fields);
        for (qsizetype length = 0; length <= bytes.size(); ++length) {
            const Guarded cut(bytes.left(length));
            const bool decoded = tamblo::decodeWav(cut.view()) != nullptr;
            QCOMPARE(decoded, length >= bytes.size() - 4);  // 8 bytes of samples
        }
    }

    // Well-formed files of other shapes play as recorded.
    void wellFormedWavPlaysAsRecorded_data() {
        QTest::addColumn<WavFields>("fields");
        QTest::newRow("16-bit mono") << WavFields{};
        WavFields f;
        f.ahead = chunk("LIST", "odd");
        QTest::newRow("odd-length chunk ahead") << f;
        f = {};
        f.rate = 48000;
        f.channels = 2;
        f.bits = 24;
        f.frames = 14400;
        QTest::newRow("24-bit stereo at 48 kHz") << f;
        f = {};
        f.bits = 32;
        QTest::newRow("32-bit") << f;
        f = {};
        f.tag = 3;  // IEEE float, as sound editors export
        f.bits = 32;
        f.channels = 2;
        QTest::newRow("32-bit float stereo") << f;
        f = {};
        f.rate = 8000;
        f.bits = 8;
        f.frames = 2400;
        QTest::newRow("8-bit at 8 kHz") << f;
        f = {};
        f.dataLength = 6615 * 2 * 3 / 2;  // the file holds two thirds of it
        QTest::newRow("cut short") << f;
        f = {};
        f.extensible = true;
        f.fmtLength = 40;
        QTest::newRow("extensible 16-bit mono") << f;
        f = {};
        f.fmtTail = QByteArray(2, '\0');
        QTest::newRow("fmt chunk of 18 bytes") << f;
        f = {};
        f.fmtTail = QByteArray(1, '\0');
        QTest::newRow("odd-length fmt chunk, padded") << f;
        f = {};
        f.rate = 8000;
        f.bits = 8;
        f.frames = 2401;
        QTest::newRow("odd-length data chunk, padded") << f;
    }
    void wellFormedWavPlaysAsRecorded() {
        QFETCH(WavFields, fields);
        TestPlatform p;
        p.writeFile("c:/qarvix/wv/ok.wav", wav(fields));
        QVERIFY(p.sound.PlaySound("c:/qarvix/wv/ok.wav", SoundDevice::FileName | SoundDevice::Async));
        QCOMPARE(p.output.defaults, QStringList{});
        QVERIFY2(qAbs(p.output.lastLengthMs - 300) <= 2, qPrintable(QString::number(p.output.lastLengthMs)));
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

    // What a screen prepared plays from memory however much else was played
    // since; another sound, pushed out by the others, is read again. (The file
    // is spoiled behind the device's back, its size and time kept, to tell.)
    void preparedSoundsStayDecoded_data() {
        QTest::addColumn<bool>("prepared");
        QTest::newRow("prepared") << true;
        QTest::newRow("only played before") << false;
    }
    void preparedSoundsStayDecoded() {
        QFETCH(bool, prepared);
        TestPlatform p;
        const QString path = "c:/qarvix/wv/A.wav";
        p.writeWav(path, 300);
        if (prepared) p.sound.prepare({path});
        QVERIFY(p.sound.PlaySound(path, SoundDevice::FileName | SoundDevice::Async));
        for (int i = 0; i < 40; ++i) {
            const QString other = QString("c:/qarvix/wv/o%1.wav").arg(i);
            p.writeWav(other, 1000);
            p.clock.advance(2000);
            QVERIFY(p.sound.PlaySound(other, SoundDevice::FileName | SoundDevice::Async));
        }
        p.spoil(path);
        p.clock.advance(2000);
        p.output.defaults.clear();
        QVERIFY(p.sound.PlaySound(path, SoundDevice::FileName | SoundDevice::Async));
        QCOMPARE(p.output.defaults.isEmpty(), prepared);
    }

    void decodesOtherRatesToTheOutputFormat() {
        TestPlatform p;
        p.writeFile("c:/qarvix/wv/lo.wav", tamblo::test::makeWav(500, 11025));
        auto clip = tamblo::decodeWavFile(p.host("c:/qarvix/wv/lo.wav"));
        QVERIFY(clip);
        QVERIFY(qAbs(clip->durationMs() - 500) <= 2);
    }
};

QTEST_GUILESS_MAIN(TestSoundDevice)
#include "tst_sounddevice.moc"
