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

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "InstallTree.h"
#include "SoundNames.h"

using namespace tamblo;

namespace {

// How loud a recording is: every voice at one loudness, so a child hears no
// letter louder than the one before; music no louder than the voices.
enum class Loudness { Speech, Music, Silent };

// The voices' loudness (EBU R128) and how far one may stray from it; music stays
// under the voices plus that much; no sample peaks over -1 dBFS.
constexpr double kSpeechLufs = -20.0;
constexpr double kLoudnessTolerance = 2.0;
constexpr int kPeakCeiling = 29204;  // -1 dBFS

// How long a recording may last, and what it must sound like, by its use.
struct SoundRule {
    double minSeconds;
    double maxSeconds;
    Loudness loudness;
    bool soundsAtOnce;  // starts within a few milliseconds: played the moment a key is pressed
};

// The spoken automatic alphabet says a letter every 1.0 s; the counting screen a
// number every 1.5 s; the automatic piano screens play a note every 1.4 s.
const SoundRule kLetter{0.1, 1.0, Loudness::Speech, true};
const SoundRule kNumber{0.1, 1.5, Loudness::Speech, true};
const SoundRule kSungLetter{0.2, 1.5, Loudness::Music, true};
const SoundRule kPianoNote{0.2, 1.4, Loudness::Music, true};
// Voices and prompts come before 3-second pauses.
const SoundRule kVoice{0.1, 3.0, Loudness::Speech, true};
const SoundRule kJingle{0.1, 3.0, Loudness::Music, true};
// Sung closing: song at tick 2, second line at tick 6, back to the menu at tick 12 (1 s ticks;
// the automatic form: 0.9 s ticks, second line 3.6 s after the song, back at 9 s).
const SoundRule kSungSong{3.6, 9.0, Loudness::Music, false};
// Piano closing: song at tick 2, second line at tick 7, back at tick 15; automatic: 0.7 s ticks,
// second line 5.6 s after the song, back 12.6 s after it.
const SoundRule kPianoSong{5.6, 12.6, Loudness::Music, false};
// The award screen waits 6 s after it starts its sound.
const SoundRule kAward{1.0, 6.0, Loudness::Music, false};
const SoundRule kBlank{0.01, 0.2, Loudness::Silent, false};
const SoundRule kWord{0.1, 2.0, Loudness::Speech, true};
// The spoken prompts in wv, and everything else.
const SoundRule kPrompt{0.05, 10.0, Loudness::Speech, false};
const SoundRule kOther{0.05, 10.0, Loudness::Music, false};

struct Wav {
    SDL_AudioSpec spec{};
    QVector<qint16> samples;  // interleaved
    double seconds = 0;
};

QString wordsFile() { return QStringLiteral(TAMBLO_MEDIA_DATA "/words.tsv"); }

// The rows of one of media's data tables, each split at its tabs.
QList<QStringList> dataRows(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QList<QStringList> rows;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        rows << line.split(QLatin1Char('\t'));
    }
    return rows;
}

// The installed words: the first column of media's word list.
QStringList installedWords() {
    QStringList words;
    for (const QStringList& row : dataRows(wordsFile())) words << row.value(0);
    return words;
}

// The MIDI key each letter is sung on: its note in the tune, an octave lower (both voices are men's).
QHash<QChar, int> sungKeys() {
    QHash<QString, int> noteKey;
    for (const QStringList& row : dataRows(QStringLiteral(TAMBLO_MEDIA_DATA "/notes.tsv")))
        noteKey.insert(row.value(0), row.value(1).toInt());
    QHash<QChar, int> keys;
    for (const QStringList& row : dataRows(QStringLiteral(TAMBLO_MEDIA_DATA "/letternotes.tsv")))
        if (noteKey.contains(row.value(1))) keys.insert(row.value(0).at(0), noteKey.value(row.value(1)) - 12);
    return keys;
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

// One second-order section (direct form I).
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The K-weighting of ITU-R BS.1770 at any sample rate: a +4 dB shelf above about
// 1.7 kHz (the head), then a high pass at 38 Hz.
Biquad KShelf(double fs) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(M_PI * f0 / fs), vh = std::pow(10.0, gainDb / 20.0),
                 vb = std::pow(vh, 0.4996667741545416), a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}
Biquad KHighPass(double fs) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(M_PI * f0 / fs), a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// A Butterworth low pass (the audio cookbook's).
Biquad LowPass(double fs, double f0) {
    const double w = 2.0 * M_PI * f0 / fs, alpha = std::sin(w) / (2.0 * M_SQRT1_2), a0 = 1.0 + alpha;
    const double c = std::cos(w);
    return {(1.0 - c) / 2.0 / a0, (1.0 - c) / a0, (1.0 - c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
}

// Integrated loudness in LUFS (EBU R128: BS.1770 K-weighting, 400 ms blocks every
// 100 ms, gated at -70 LUFS and 10 LU under the ungated mean). A sound shorter than
// one block is measured as if padded with silence to one block.
double IntegratedLoudness(const Wav& wav) {
    const int channels = wav.spec.channels;
    const double fs = wav.spec.freq;
    const qsizetype frames = wav.samples.size() / channels;
    const qsizetype block = qsizetype(0.4 * fs), hop = qsizetype(0.1 * fs);
    const qsizetype total = std::max(frames, block);
    std::vector<double> power(size_t(total) + 1, 0.0);  // running sum over channels of the weighted power
    for (int c = 0; c < channels; ++c) {
        Biquad shelf = KShelf(fs), highPass = KHighPass(fs);
        double sum = 0;
        for (qsizetype i = 0; i < total; ++i) {
            const double x = i < frames ? wav.samples[i * channels + c] / 32768.0 : 0.0;
            const double y = highPass.step(shelf.step(x));
            sum += y * y;
            power[size_t(i) + 1] += sum;
        }
    }
    std::vector<double> blocks;
    for (qsizetype at = 0; at + block <= total; at += hop)
        blocks.push_back((power[size_t(at + block)] - power[size_t(at)]) / double(block));
    auto lufs = [](double z) { return -0.691 + 10.0 * std::log10(std::max(z, 1e-20)); };
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double z : blocks)
            if (lufs(z) > gate) sum += z, ++n;
        return n ? sum / n : 0.0;
    };
    const double ungated = gatedMean(-70.0);
    if (ungated <= 0) return -70.0;
    return lufs(gatedMean(std::max(-70.0, lufs(ungated) - 10.0)));
}

// Isolated low pulses, the thump a child hears in a fading sound: 20 ms whose sound
// under 700 Hz stands at least 12 dB above the 20 ms either side of it, and within
// 20 dB of the loudest 20 ms of the recording. Their times in seconds.
QVector<double> LowPulses(const Wav& wav) {
    const int channels = wav.spec.channels;
    const double fs = wav.spec.freq;
    const qsizetype frames = wav.samples.size() / channels;
    const qsizetype n = qsizetype(0.02 * fs);
    if (frames < 3 * n) return {};
    Biquad first = LowPass(fs, 700.0), second = LowPass(fs, 700.0);
    std::vector<double> sum(size_t(frames) + 1, 0.0);
    for (qsizetype i = 0; i < frames; ++i) {
        double x = 0;
        for (int c = 0; c < channels; ++c) x += wav.samples[i * channels + c] / 32768.0;
        const double y = second.step(first.step(x / channels));
        sum[size_t(i) + 1] = sum[size_t(i)] + y * y;
    }
    auto energy = [&](qsizetype at) { return sum[size_t(at + n)] - sum[size_t(at)]; };
    double loudest = 0;
    for (qsizetype at = 0; at + n <= frames; at += n / 4) loudest = std::max(loudest, energy(at));
    QVector<double> found;
    for (qsizetype at = n; at + 2 * n <= frames;) {
        const double around = (energy(at - n) + energy(at + n)) / 2.0;
        if (energy(at) > loudest * 0.01 && energy(at) >= around * std::pow(10.0, 1.2)) {
            found << double(at) / fs;
            at += 2 * n;
        } else {
            at += n / 4;
        }
    }
    return found;
}

// The energy of each whole 10 ms of a recording, its channels summed.
std::vector<double> TenMsEnergy(const Wav& wav) {
    const int channels = wav.spec.channels;
    const qsizetype frame = wav.spec.freq / 100, frames = wav.samples.size() / channels / frame;
    std::vector<double> energy(size_t(frames), 0.0);
    for (qsizetype i = 0; i < frames * frame * channels; ++i)
        energy[size_t(i / channels / frame)] += double(wav.samples[i]) * wav.samples[i];
    return energy;
}

// The pitch of the 40 ms of mono `x` around `centre` in Hz (normalised autocorrelation over
// 60 to 400 Hz), or 0 where it is not clearly voiced.
double PitchAt(const std::vector<double>& x, qsizetype centre, double fs) {
    const qsizetype n = qsizetype(0.04 * fs), from = centre - n / 2;
    if (from < 0 || from + n > qsizetype(x.size())) return 0;
    const qsizetype lo = qsizetype(fs / 400.0), hi = qsizetype(fs / 60.0);
    double mean = 0;
    for (qsizetype i = 0; i < n; ++i) mean += x[size_t(from + i)] / n;
    auto ac = [&](qsizetype lag) {
        double sum = 0;
        for (qsizetype i = 0; i + lag < n; ++i)
            sum += (x[size_t(from + i)] - mean) * (x[size_t(from + i + lag)] - mean);
        // Corrected for the shorter overlap at longer lags.
        return sum / std::max(1.0 - double(lag) / n, 0.5);
    };
    const double zero = ac(0);
    if (zero <= 0) return 0;
    std::vector<double> r(size_t(hi + 2), 0.0);
    qsizetype best = lo;
    for (qsizetype lag = lo - 1; lag <= hi + 1; ++lag) {
        r[size_t(lag)] = ac(lag) / zero;
        if (lag >= lo && lag <= hi && r[size_t(lag)] > r[size_t(best)]) best = lag;
    }
    if (r[size_t(best)] < 0.5) return 0;
    // The shortest lag nearly as strong is the period: a multiple of it reads an octave or two low.
    for (int div : {4, 3, 2}) {
        const qsizetype sub = qsizetype(std::lround(double(best) / div));
        if (sub - 1 < lo) continue;
        const qsizetype peak =
            std::max({sub - 1, sub, sub + 1}, [&](qsizetype a, qsizetype b) { return r[size_t(a)] < r[size_t(b)]; });
        if (r[size_t(peak)] > 0.85 * r[size_t(best)]) {
            best = peak;
            break;
        }
    }
    const double a = r[size_t(best - 1)], b = r[size_t(best)], c = r[size_t(best + 1)];
    const double bend = a - 2 * b + c, shift = bend != 0 ? 0.5 * (a - c) / bend : 0.0;
    return fs / (double(best) + shift);
}

// How long a recording sings `key` (MIDI) on its vowel: its 10 ms within 30 dB of its loudest 10 ms
// whose pitch lies within 50 cents of the note, counting only those within 12 dB of the loudest of
// them. A quiet murmur into the vowel is on the note too, but it is not the vowel a child hears held.
double SecondsOnNote(const Wav& wav, int key) {
    // Mono at half the rate, low-passed first: a sung note lies far below the new Nyquist, and
    // the autocorrelation takes a quarter of the time.
    const int channels = wav.spec.channels;
    const double fs = wav.spec.freq / 2.0;
    const qsizetype frame = wav.spec.freq / 200;
    Biquad first = LowPass(wav.spec.freq, 0.4 * fs), second = LowPass(wav.spec.freq, 0.4 * fs);
    std::vector<double> x(size_t(wav.samples.size() / channels / 2), 0.0);
    for (qsizetype i = 0; i < qsizetype(x.size()) * 2; ++i) {
        double mono = 0;
        for (int c = 0; c < channels; ++c) mono += wav.samples[i * channels + c] / 32768.0;
        const double y = second.step(first.step(mono / channels));
        if (i % 2 == 0) x[size_t(i / 2)] = y;
    }
    const std::vector<double> energy = TenMsEnergy(wav);
    const double loudest = *std::max_element(energy.begin(), energy.end());
    const double note = 440.0 * std::pow(2.0, (key - 69) / 12.0);
    double loudestSung = 0;
    std::vector<size_t> onNote;
    for (size_t k = 0; k < energy.size(); ++k) {
        if (energy[k] < loudest * 1e-3) continue;
        const double f = PitchAt(x, qsizetype(k) * frame + frame / 2, fs);
        if (f <= 0 || std::abs(1200.0 * std::log2(f / note)) > 50.0) continue;
        onNote.push_back(k);
        loudestSung = std::max(loudestSung, energy[k]);
    }
    const double vowel = loudestSung * std::pow(10.0, -12.0 / 10.0);
    return double(std::count_if(onNote.begin(), onNote.end(), [&](size_t k) { return energy[k] >= vowel; })) / 100.0;
}

// Whether the margin around a picture is all background: the background is what the
// corners show, lighter or darker from top to bottom. The first point that is not, or (-1, -1).
QPoint FirstPointInMargin(const QImage& img, int margin) {
    auto mean = [&](int x0, int y0) {
        int r = 0, g = 0, b = 0;
        for (int y = y0; y < y0 + 4; ++y)
            for (int x = x0; x < x0 + 4; ++x) {
                const QRgb p = img.pixel(x, y);
                r += qRed(p), g += qGreen(p), b += qBlue(p);
            }
        return std::array<double, 3>{r / 16.0, g / 16.0, b / 16.0};
    };
    const int w = img.width(), h = img.height();
    const auto tl = mean(0, 0), tr = mean(w - 4, 0), bl = mean(0, h - 4), br = mean(w - 4, h - 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x >= margin && x < w - margin && y >= margin && y < h - margin) continue;
            const double t = double(y) / (h - 1);
            const QRgb p = img.pixel(x, y);
            const int got[3] = {qRed(p), qGreen(p), qBlue(p)};
            for (int c = 0; c < 3; ++c) {
                const double want = ((tl[c] + tr[c]) / 2) * (1 - t) + ((bl[c] + br[c]) / 2) * t;
                if (std::abs(got[c] - want) > 24) return {x, y};
            }
        }
    return {-1, -1};
}

}  // namespace

class TestInstallTree : public QObject {
    Q_OBJECT

    QString root_;
    QStringList files_;

    QString path(const QString& rel) const { return root_ + QLatin1Char('/') + rel; }

    // The install table's spelling of a file the screens name in any case.
    QString listed(const QString& rel) const {
        for (const QString& f : files_)
            if (f.compare(rel, Qt::CaseInsensitive) == 0) return f;
        return rel;
    }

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
        QTest::addColumn<int>("loudness");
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
        for (const QString& n : JingleSounds()) rule(QLatin1String(kWaveFolder) + n, kJingle);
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
            const SoundRule r =
                rules.value(f.toLower(), f.startsWith(QLatin1String("wv/"), Qt::CaseInsensitive) ? kPrompt : kOther);
            QTest::newRow(qPrintable(f)) << f << r.minSeconds << r.maxSeconds << int(r.loudness) << r.soundsAtOnce;
        }
    }
    void soundsDecodeAndLast() {
        QFETCH(QString, file);
        QFETCH(double, minSeconds);
        QFETCH(double, maxSeconds);
        QFETCH(int, loudness);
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
        if (Loudness(loudness) == Loudness::Silent) {
            QCOMPARE(peak, 0);
            return;
        }
        // No thump: a single low pulse stands out of a fading sound.
        const QVector<double> pulses = LowPulses(wav);
        QVERIFY2(pulses.isEmpty(), qPrintable(QStringLiteral("%1 has a pulse at %2 s").arg(file).arg(pulses.value(0))));
        QVERIFY2(peak <= kPeakCeiling,
                 qPrintable(QStringLiteral("%1 peaks at %2 dBFS").arg(file).arg(20 * std::log10(peak / 32768.0))));
        const double lufs = IntegratedLoudness(wav);
        if (Loudness(loudness) == Loudness::Speech)
            QVERIFY2(
                std::abs(lufs - kSpeechLufs) <= kLoudnessTolerance,
                qPrintable(QStringLiteral("%1 speaks at %2 LUFS, not %3 LUFS").arg(file).arg(lufs).arg(kSpeechLufs)));
        else
            QVERIFY2(lufs <= kSpeechLufs + kLoudnessTolerance,
                     qPrintable(QStringLiteral("%1 plays at %2 LUFS, louder than the voices").arg(file).arg(lufs)));
        if (soundsAtOnce) {
            int first = 0;
            // Sounding (50 dB under the peak: a quiet consonant's start counts) within 20 ms:
            // no silence before the sound.
            while (first < wav.samples.size() && std::abs(int(wav.samples[first])) < peak / 316) ++first;
            const double lead = double(first) / wav.spec.channels / wav.spec.freq;
            QVERIFY2(lead <= 0.02, qPrintable(QStringLiteral("%1 starts after %2 s of quiet").arg(file).arg(lead)));
            // Heard (its first 10 ms within 30 dB of its loudest 10 ms) within 80 ms of the key: a
            // voice's own hiss or a lone click before it is not what a child hears.
            const std::vector<double> energy = TenMsEnergy(wav);
            const double loudest = *std::max_element(energy.begin(), energy.end());
            const auto heard =
                std::find_if(energy.begin(), energy.end(), [&](double e) { return e >= loudest * 1e-3; });
            const double heardAt = double(heard - energy.begin()) / 100.0;
            QVERIFY2(heardAt <= 0.08, qPrintable(QStringLiteral("%1 is heard only %2 s in").arg(file).arg(heardAt)));
        }
    }

    // A spoken letter is said slowly and whole: its name sounds (within 40 dB of its
    // loudest 10 ms) for at least 0.4 s, so a child hears every part of it.
    void spokenLettersSaidWhole_data() {
        QTest::addColumn<QString>("file");
        for (const char lang : {kLangUS, kLangInt}) {
            for (char c = 'A'; c <= 'Z'; ++c) {
                const QString f = listed(InstallRelativePath(LetterSound(QLatin1Char(c), lang)));
                QTest::newRow(qPrintable(f)) << f;
            }
            const QString z = listed(InstallRelativePath(UpperZSound(lang)));
            QTest::newRow(qPrintable(z)) << z;
        }
    }
    void spokenLettersSaidWhole() {
        QFETCH(QString, file);
        Wav wav;
        QString why;
        QVERIFY2(loadWav(path(file), wav, why), qPrintable(file + ": " + why));
        const std::vector<double> energy = TenMsEnergy(wav);
        const qsizetype frames = qsizetype(energy.size());
        const double loudest = *std::max_element(energy.begin(), energy.end());
        qsizetype first = -1, last = -1;
        for (qsizetype k = 0; k < frames; ++k)
            if (energy[size_t(k)] >= loudest * 1e-4) {
                if (first < 0) first = k;
                last = k;
            }
        const double seconds = double(last - first + 1) / 100.0;
        QVERIFY2(seconds >= 0.4, qPrintable(QStringLiteral("%1 sounds for only %2 s").arg(file).arg(seconds)));
    }

    // A sung letter is sung: it holds its note (within 50 cents) on its vowel for at least 0.3 s, in both voices.
    void sungLettersHoldTheirNote_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("key");
        const QHash<QChar, int> keys = sungKeys();
        QCOMPARE(keys.size(), 26);
        for (const char lang : {kLangUS, kLangInt})
            for (char c = 'A'; c <= 'Z'; ++c) {
                const QString f = listed(InstallRelativePath(SungLetterSound(QLatin1Char(c), lang)));
                QTest::newRow(qPrintable(f)) << f << keys.value(QLatin1Char(c));
            }
    }
    void sungLettersHoldTheirNote() {
        QFETCH(QString, file);
        QFETCH(int, key);
        Wav wav;
        QString why;
        QVERIFY2(loadWav(path(file), wav, why), qPrintable(file + ": " + why));
        const double seconds = SecondsOnNote(wav, key);
        QVERIFY2(seconds >= 0.3, qPrintable(QStringLiteral("%1 holds its note for only %2 s").arg(file).arg(seconds)));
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

    // A word's picture shows its whole object: nothing but background in a margin
    // of a fiftieth of the picture's height round the edge.
    void wordPicturesClearOfTheEdge_data() {
        QTest::addColumn<QString>("file");
        for (const QString& f : filesEndingIn(".jpg"))
            if (f.startsWith(QLatin1String("av/"), Qt::CaseInsensitive) ||
                f.compare(QLatin1String("wd/word.jpg"), Qt::CaseInsensitive) == 0 ||
                f.compare(QLatin1String("wd/name.jpg"), Qt::CaseInsensitive) == 0)
                QTest::newRow(qPrintable(f)) << f;
    }
    void wordPicturesClearOfTheEdge() {
        QFETCH(QString, file);
        QImage img;
        QVERIFY2(img.load(path(file)), qPrintable(file + " does not decode"));
        const QPoint p = FirstPointInMargin(img, std::max(4, img.height() / 50));
        QVERIFY2(
            p.x() < 0,
            qPrintable(QStringLiteral("%1: the object reaches the edge at %2,%3").arg(file).arg(p.x()).arg(p.y())));
    }

    // The pictures' artwork is not ours: its licence goes with them.
    void picturesCarryTheirLicence() {
        QFile f(path(QStringLiteral("av/pictures-licence.txt")));
        QVERIFY2(f.open(QIODevice::ReadOnly), "no licence beside the pictures");
        const QByteArray text = f.readAll();
        QVERIFY(text.contains("Noto Emoji"));
        QVERIFY(text.contains("Apache License"));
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
        // The sound lasts as long as the pictures (PCM: length in blocks of scale bytes, rate bytes a second).
        qsizetype auds = avi.indexOf("strh");
        while (auds >= 0 && avi.mid(auds + 8, 4) != "auds") auds = avi.indexOf("strh", auds + 4);
        QVERIFY2(auds > 0, "no sound stream header");
        const quint32 scale = le32(avi, auds + 8 + 20), rate = le32(avi, auds + 8 + 24),
                      length = le32(avi, auds + 8 + 32);
        QVERIFY(rate > 0);
        const double soundSeconds = double(length) * scale / rate;
        QVERIFY2(std::abs(soundSeconds - seconds) <= 0.1,
                 qPrintable(QStringLiteral("sound lasts %1 s of the clip's %2 s").arg(soundSeconds).arg(seconds)));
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
