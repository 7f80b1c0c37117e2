// The install tree on disk, as media/build-tree.sh made it: every file the
// program can ask for is there, decodes the way the program decodes it, and
// sounds (or keeps silent) for as long as its screens allow.
//
// The tree's folder comes from TAMBLO_INSTALL_TREE.

#include <SDL.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <cstdlib>

#include "InstallTree.h"
#include "SoundNames.h"

using namespace tamblo;

namespace {

// How long a recording may last, and what it must sound like, by its use.
struct SoundRule {
    double minSeconds;
    double maxSeconds;
    bool silent;
    bool soundsAtOnce;  // starts within a few milliseconds: played the moment a key is pressed
};

// The spoken automatic alphabet says a letter every 1.0 s; the counting screen a
// number every 1.5 s; the automatic piano screens play a note every 1.4 s.
const SoundRule kLetter{0.1, 1.0, false, true};
const SoundRule kNumber{0.1, 1.5, false, true};
const SoundRule kSungLetter{0.2, 1.5, false, true};
const SoundRule kPianoNote{0.2, 1.4, false, true};
// Voices and prompts come before 3-second pauses.
const SoundRule kVoice{0.1, 3.0, false, true};
// Sung closing: song at tick 2, second line at tick 6, back to the menu at tick 12 (1 s ticks;
// the automatic form: 0.9 s ticks, second line 3.6 s after the song, back at 9 s).
const SoundRule kSungSong{3.6, 9.0, false, false};
// Piano closing: song at tick 2, second line at tick 7, back at tick 15; automatic: 0.7 s ticks,
// second line 5.6 s after the song, back 12.6 s after it.
const SoundRule kPianoSong{5.6, 12.6, false, false};
// The award screen waits 6 s after it starts its sound.
const SoundRule kAward{1.0, 6.0, false, false};
const SoundRule kBlank{0.01, 0.2, true, false};
const SoundRule kWord{0.1, 2.0, false, true};
const SoundRule kOther{0.05, 10.0, false, false};

struct Wav {
    SDL_AudioSpec spec{};
    QVector<qint16> samples;  // interleaved
    double seconds = 0;
};

QString wordsFile() { return QStringLiteral(TAMBLO_MEDIA_WORDS); }

// The installed words: the first column of media's word list.
QStringList installedWords() {
    QFile f(wordsFile());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList words;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        words << line.section(QLatin1Char('\t'), 0, 0);
    }
    return words;
}

bool loadWav(const QString& path, Wav& out, QString& why) {
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(QFile::encodeName(path).constData(), &out.spec, &buf, &len)) {
        why = QString::fromUtf8(SDL_GetError());
        return false;
    }
    if (out.spec.format == AUDIO_S16LSB) {
        out.samples.resize(int(len / 2));
        for (int i = 0; i < out.samples.size(); ++i) out.samples[i] = qFromLittleEndian<qint16>(buf + 2 * i);
    }
    SDL_FreeWAV(buf);
    if (out.spec.channels > 0 && out.spec.freq > 0)
        out.seconds = double(out.samples.size()) / out.spec.channels / out.spec.freq;
    return true;
}

quint32 le32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

}  // namespace

class TestInstallTree : public QObject {
    Q_OBJECT

    QString root_;
    QStringList files_;

    QString path(const QString& rel) const { return root_ + QLatin1Char('/') + rel; }

    QStringList filesEndingIn(const char* ext) const {
        QStringList out;
        for (const QString& f : files_)
            if (f.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) out << f;
        return out;
    }

private slots:
    void initTestCase() {
        root_ = qEnvironmentVariable("TAMBLO_INSTALL_TREE");
        QVERIFY2(!root_.isEmpty(), "set TAMBLO_INSTALL_TREE to the folder that media/build-tree.sh made");
        QVERIFY2(QFileInfo(root_).isDir(), qPrintable(root_ + " is no folder: run media/build-tree.sh " + root_));
        const QStringList words = installedWords();
        QVERIFY2(!words.isEmpty(), qPrintable("no words in " + wordsFile()));
        files_ = InstallTreeFiles(words);
        QVERIFY(SDL_Init(0) == 0);
    }

    void cleanupTestCase() { SDL_Quit(); }

    // Spelled as the screens and the install table spell them, in the right folder.
    void everyFileIsThere_data() {
        QTest::addColumn<QString>("file");
        for (const QString& f : files_) QTest::newRow(qPrintable(f)) << f;
    }
    void everyFileIsThere() {
        QFETCH(QString, file);
        const QFileInfo info(path(file));
        QVERIFY2(info.isFile(), qPrintable(file + " is missing"));
        QVERIFY2(info.size() > 0, qPrintable(file + " is empty"));
    }

    void soundsDecodeAndLast_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("minSeconds");
        QTest::addColumn<double>("maxSeconds");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("soundsAtOnce");

        QHash<QString, SoundRule> rules;
        auto rule = [&](const QString& screenPath, const SoundRule& r) {
            rules.insert(InstallRelativePath(screenPath).toLower(), r);
        };
        for (const char lang : {kLangUS, kLangInt}) {
            for (char c = 'A'; c <= 'Z'; ++c) {
                rule(LetterSound(QLatin1Char(c), lang), kLetter);
                rule(SungLetterSound(QLatin1Char(c), lang), kSungLetter);
            }
            for (int n = 0; n <= 30; ++n) rule(NumberSound(n, lang), kNumber);
            rule(UpperZSound(lang), kLetter);
        }
        for (int k = 1; k <= ErrorSoundList().size(); ++k) rule(ErrorSound(k), kVoice);
        for (int k = 1; k <= PraiseSoundList().size(); ++k) rule(PraiseSound(k), kVoice);
        for (const QString& n : JingleSounds()) rule(QLatin1String(kWaveFolder) + n, kVoice);
        for (const QString& n : PianoNoteSounds()) rule(QLatin1String(kWaveFolder) + n, kPianoNote);
        rule(QLatin1String(kSongFolder) + QStringLiteral("abc.wav"), kSungSong);
        rule(QLatin1String(kSongFolder) + QStringLiteral("abc1.wav"), kSungSong);
        rule(QLatin1String(kSongFolder) + QStringLiteral("abcplay.wav"), kPianoSong);
        rule(AwardSound(), kAward);
        rule(BlankSound(), kBlank);
        QStringList words = installedWords();
        words << QLatin1String(kClockWord);
        for (const QString& w : words) {
            rule(WordSound(w, kLangUS), kWord);
            rule(WordSound(w, kLangInt), kWord);
        }

        for (const QString& f : filesEndingIn(".wav")) {
            const SoundRule r = rules.value(f.toLower(), kOther);
            QTest::newRow(qPrintable(f)) << f << r.minSeconds << r.maxSeconds << r.silent << r.soundsAtOnce;
        }
    }
    void soundsDecodeAndLast() {
        QFETCH(QString, file);
        QFETCH(double, minSeconds);
        QFETCH(double, maxSeconds);
        QFETCH(bool, silent);
        QFETCH(bool, soundsAtOnce);

        Wav wav;
        QString why;
        QVERIFY2(loadWav(path(file), wav, why), qPrintable(file + ": " + why));
        // What the sound device opens without conversion: 16-bit PCM at a plain rate.
        QCOMPARE(wav.spec.format, SDL_AudioFormat(AUDIO_S16LSB));
        QVERIFY2(wav.spec.channels == 1 || wav.spec.channels == 2, qPrintable(QString::number(wav.spec.channels)));
        QVERIFY2(wav.spec.freq == 22050 || wav.spec.freq == 44100, qPrintable(QString::number(wav.spec.freq)));
        QVERIFY2(wav.seconds >= minSeconds && wav.seconds <= maxSeconds,
                 qPrintable(QStringLiteral("%1 lasts %2 s, not %3 to %4 s")
                                .arg(file)
                                .arg(wav.seconds)
                                .arg(minSeconds)
                                .arg(maxSeconds)));

        int peak = 0;
        for (qint16 s : wav.samples) peak = std::max(peak, std::abs(int(s)));
        if (silent) {
            QCOMPARE(peak, 0);
            return;
        }
        // Levelled: every sound peaks within 6 dB of full scale.
        QVERIFY2(peak >= 16384, qPrintable(QStringLiteral("%1 peaks at %2").arg(file).arg(peak)));
        if (soundsAtOnce) {
            int first = 0;
            // Audible (40 dB under the peak) within 20 ms: no silence before the sound.
            while (first < wav.samples.size() && std::abs(int(wav.samples[first])) < peak / 100) ++first;
            const double lead = double(first) / wav.spec.channels / wav.spec.freq;
            QVERIFY2(lead <= 0.02, qPrintable(QStringLiteral("%1 starts after %2 s of quiet").arg(file).arg(lead)));
        }
    }

    void pictures_data() {
        QTest::addColumn<QString>("file");
        for (const QString& f : filesEndingIn(".jpg")) QTest::newRow(qPrintable(f)) << f;
    }
    void pictures() {
        QFETCH(QString, file);
        QFile f(path(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY2(bytes.startsWith("\xFF\xD8\xFF"), "not a JPEG");
        QImage img;
        QVERIFY2(img.loadFromData(bytes, "JPEG"), qPrintable(file + " does not decode"));
        // At least the 320x240 the creation screen asks of a picture.
        QVERIFY2(img.width() >= 320 && img.height() >= 240,
                 qPrintable(QStringLiteral("%1x%2").arg(img.width()).arg(img.height())));
    }

    // Videos: an AVI of Motion JPEG, which the GStreamer stack under Qt Multimedia plays,
    // of a few seconds and a real picture size.
    void videos_data() {
        QTest::addColumn<QString>("file");
        for (const QString& f : filesEndingIn(".avi")) QTest::newRow(qPrintable(f)) << f;
    }
    void videos() {
        QFETCH(QString, file);
        QFile f(path(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray avi = f.readAll();
        QVERIFY2(avi.size() > 20000, qPrintable(QStringLiteral("only %1 bytes").arg(avi.size())));
        QVERIFY(avi.startsWith("RIFF") && avi.mid(8, 4) == "AVI ");
        const qsizetype avih = avi.indexOf("avih");
        QVERIFY2(avih > 0, "no main header");
        const double frameSeconds = le32(avi, avih + 8) / 1e6;
        const quint32 frames = le32(avi, avih + 8 + 16);
        const quint32 width = le32(avi, avih + 8 + 32), height = le32(avi, avih + 8 + 36);
        const double seconds = frameSeconds * frames;
        QVERIFY2(seconds >= 0.5 && seconds <= 10.0, qPrintable(QStringLiteral("lasts %1 s").arg(seconds)));
        QVERIFY2(width >= 320 && height >= 240, qPrintable(QStringLiteral("%1x%2").arg(width).arg(height)));
        QVERIFY2(avi.contains("vidsMJPG"), "video is not Motion JPEG");
        QVERIFY2(avi.contains("auds"), "no sound track");
        QVERIFY2(avi.contains("movi"), "no frames");
    }

    // Database 1 as installed: the word list packed from record 1, free records after,
    // US English for the first start.
    void installedWordDatabase() {
        QFile f(path(InstallRelativePath(InstalledWordDatabase())));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray ddt = f.readAll();
        QCOMPARE(ddt.size(), 20979);
        const QStringList words = installedWords();
        QVERIFY(words.size() >= 30 && words.size() <= 998);
        for (int r = 0; r < 999; ++r) {
            const QByteArray rec = ddt.mid(r * 21, 21);
            const QByteArray word = r < words.size() ? words.at(r).toLatin1() : QByteArray("1");
            QCOMPARE(rec.left(12), word.leftJustified(12, ' '));
            QCOMPARE(rec.at(12), 'A');
            QCOMPARE(rec.mid(13), QByteArray(8, '\0'));
        }
        // Words name their media files: upper-case A to Z only, 2 to 12 letters.
        for (const QString& w : words) {
            QVERIFY2(w.size() >= 2 && w.size() <= 12, qPrintable(w));
            for (const QChar c : w) QVERIFY2(c >= QLatin1Char('A') && c <= QLatin1Char('Z'), qPrintable(w));
        }
    }
};

QTEST_MAIN(TestInstallTree)
#include "tst_installtree.moc"
