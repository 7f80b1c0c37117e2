// The copy step of a word's media: which file each choice copies, the names
// they get, and what a full disk or a source that is the target leaves.

#include "TestPlatform.h"
#include "words/create/WordMedia.h"

#include <QDir>
#include <QTest>

#include <cerrno>

using namespace tamblo;
using tamblo::test::TestPlatform;

namespace {
const QString kAv = QStringLiteral("c:\\qarvix\\av\\");
const QString kWd = QStringLiteral("c:\\qarvix\\wd\\");

// Every template and sample, each with bytes of its own.
void writeTemplates(TestPlatform& p) {
    for (const char* name : {"word.jpg", "name.jpg", "sample.jpg", "pop.wav", "harp.wav", "sample.wav", "WellDone.avi",
                             "VeryGood.avi", "NoVideo.avi", "sample.avi"})
        p.writeFile(kWd + name, QByteArray("template ") + name);
}

QStringList avFiles(const TestPlatform& p) {
    return QDir(p.dir.path() + QStringLiteral("/qarvix/av")).entryList(QDir::Files, QDir::Name);
}
}  // namespace

class TestWordMedia : public QObject {
    Q_OBJECT
private slots:
    // Each choice copies its own source under the word's names; the
    // international sound only when the word is installed.
    void choicesAndNames_data() {
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("sound");
        QTest::addColumn<int>("video");
        QTest::addColumn<bool>("install");
        QTest::addColumn<QStringList>("expected");  // file=source
        QTest::newRow("templates 1") << 1 << 1 << 1 << true
                                     << QStringList{"CAT.avi=WellDone.avi", "CAT.jpg=word.jpg", "CAT.wav=pop.wav",
                                                    "CAT1.wav=pop.wav"};
        QTest::newRow("templates 2") << 2 << 2 << 2 << true
                                     << QStringList{"CAT.avi=VeryGood.avi", "CAT.jpg=name.jpg", "CAT.wav=harp.wav",
                                                    "CAT1.wav=harp.wav"};
        QTest::newRow("samples, no video")
            << 12 << 12 << 3 << true
            << QStringList{"CAT.avi=NoVideo.avi", "CAT.jpg=sample.jpg", "CAT.wav=sample.wav", "CAT1.wav=sample.wav"};
        QTest::newRow("samples, replace")
            << 12 << 12 << 12 << false << QStringList{"CAT.avi=sample.avi", "CAT.jpg=sample.jpg", "CAT.wav=sample.wav"};
        QTest::newRow("nothing chosen") << 0 << 0 << 0 << true << QStringList{};
        QTest::newRow("sound only") << 0 << 2 << 0 << true << QStringList{"CAT.wav=harp.wav", "CAT1.wav=harp.wav"};
        QTest::newRow("picture only: no sound files") << 1 << 0 << 0 << true << QStringList{"CAT.jpg=word.jpg"};
        QTest::newRow("no picture template 3") << 3 << 0 << 0 << true << QStringList{};
    }
    void choicesAndNames() {
        QFETCH(int, picture);
        QFETCH(int, sound);
        QFETCH(int, video);
        QFETCH(bool, install);
        QFETCH(QStringList, expected);
        TestPlatform p;
        writeTemplates(p);
        QDir().mkpath(p.dir.path() + QStringLiteral("/qarvix/av"));
        MediaChoices c;
        c.picture.choice = qint16(picture);
        c.sound.choice = qint16(sound);
        c.video.choice = qint16(video);
        CopyWordMedia(QStringLiteral("CAT"), c, install ? MediaCopy::Install : MediaCopy::Replace);
        QStringList made;
        for (const QString& f : avFiles(p)) {
            const QByteArray bytes = p.readFile(kAv + f);
            made << f + "=" + QString::fromLatin1(bytes.mid(9));
        }
        QCOMPARE(made, expected);
    }

    // The user's own files are copied byte for byte whatever their type: a GIF
    // or BMP becomes the word's .jpg, an MPG its .avi.
    void ownFilesByteForByte_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("video");
        QTest::newRow("gif, mpg") << "pet.gif"
                                  << "clip.mpg";
        QTest::newRow("bmp, avi") << "pet.BMP"
                                  << "clip.avi";
    }
    void ownFilesByteForByte() {
        QFETCH(QString, picture);
        QFETCH(QString, video);
        TestPlatform p;
        const QString home = QStringLiteral("c:\\My Files\\");
        QByteArray pic("GIF89a\0\x01\x02", 9), vid(70000, '\0'), wav = tamblo::test::makeWav(100);
        for (int i = 0; i < vid.size(); ++i) vid[i] = char(i * 7);
        QDir().mkpath(p.dir.path() + QStringLiteral("/qarvix/av"));
        p.writeFile(home + picture, pic);
        p.writeFile(home + video, vid);
        p.writeFile(home + "me.wav", wav);
        MediaChoices c{{11, home + picture}, {11, home + "me.wav"}, {11, home + video}};
        CopyWordMedia(QStringLiteral("PET"), c, MediaCopy::Install);
        QCOMPARE(avFiles(p), (QStringList{"PET.avi", "PET.jpg", "PET.wav", "PET1.wav"}));
        QCOMPARE(p.readFile(kAv + "PET.jpg"), pic);
        QCOMPARE(p.readFile(kAv + "PET.avi"), vid);
        QCOMPARE(p.readFile(kAv + "PET.wav"), wav);
        QCOMPARE(p.readFile(kAv + "PET1.wav"), wav);
        QCOMPARE(p.readFile(home + video), vid);  // the source stays
    }

    // Replacing a word's media with a file that is already the word's own
    // (chosen from the av folder, in any letter case) leaves it as it is.
    void aSourceThatIsTheTargetStaysIntact() {
        TestPlatform p;
        const QByteArray pic("the old picture"), wav = tamblo::test::makeWav(50);
        p.writeFile(kAv + "CAT.jpg", pic);
        p.writeFile(kAv + "CAT.wav", wav);
        p.writeFile(kAv + "CAT1.wav", "international");
        MediaChoices c{{11, QStringLiteral("c:/qarvix/AV/cat.JPG")}, {11, kAv + "CAT.wav"}, {}};
        CopyWordMedia(QStringLiteral("CAT"), c, MediaCopy::Replace);
        QCOMPARE(p.readFile(kAv + "CAT.jpg"), pic);
        QCOMPARE(p.readFile(kAv + "CAT.wav"), wav);
        QCOMPARE(p.readFile(kAv + "CAT1.wav"), QByteArray("international"));
        QCOMPARE(avFiles(p), (QStringList{"CAT.jpg", "CAT.wav", "CAT1.wav"}));
    }

    // A full disk at the second copy: the first copy is done, the second is not
    // begun on the old file, nothing half-written is left, and the media that
    // Replace was replacing are still there.
    void aFullDiskStopsTheCopyingAndLosesNothing_data() {
        QTest::addColumn<int>("failingStep");  // of the sound's copy: open, write, fsync, close, rename
        QTest::newRow("create") << 1;
        QTest::newRow("write") << 2;
        QTest::newRow("flush") << 3;
        QTest::newRow("close") << 4;
        QTest::newRow("rename") << 5;
    }
    void aFullDiskStopsTheCopyingAndLosesNothing() {
        QFETCH(int, failingStep);
        TestPlatform p;
        writeTemplates(p);
        p.writeFile(kAv + "CAT.jpg", "old picture");
        p.writeFile(kAv + "CAT.wav", "old sound");
        p.writeFile(kAv + "CAT1.wav", "old international");
        p.writeFile(kAv + "CAT.avi", "old video");
        p.disk.failFrom(5 + failingStep, ENOSPC);  // the picture's copy takes five steps
        try {
            CopyWordMedia(QStringLiteral("CAT"), MediaChoices{{1, {}}, {2, {}}, {2, {}}}, MediaCopy::Replace);
            QFAIL("the copy went on");
        } catch (const FileError& e) {
            QCOMPARE(e.cause(), FileError::Cause::DiskFull);
        }
        QCOMPARE(p.readFile(kAv + "CAT.jpg"), QByteArray("template word.jpg"));
        QCOMPARE(p.readFile(kAv + "CAT.wav"), QByteArray("old sound"));
        QCOMPARE(p.readFile(kAv + "CAT1.wav"), QByteArray("old international"));
        QCOMPARE(p.readFile(kAv + "CAT.avi"), QByteArray("old video"));
        QCOMPARE(avFiles(p), (QStringList{"CAT.avi", "CAT.jpg", "CAT.wav", "CAT1.wav"}));
    }

    // A chosen file that goes before its copy, or is written to while it is
    // copied, fails the copy with the file named as the parent chose it; its
    // target stays as it was, and a new word keeps none of the files copied.
    void aSourceChangedDuringTheCopyLeavesItsTarget_data() {
        QTest::addColumn<bool>("removed");  // while the picture is copied; else written to during its own copy
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("why");
        QTest::newRow("removed, a new word") << true << false << "it is missing.";
        QTest::newRow("written to, a new word") << false << false << "it has changed since it was shown.";
        QTest::newRow("written to, Replace") << false << true << "it has changed since it was shown.";
    }
    void aSourceChangedDuringTheCopyLeavesItsTarget() {
        QFETCH(bool, removed);
        QFETCH(bool, replace);
        QFETCH(QString, why);
        TestPlatform p;
        writeTemplates(p);
        QDir().mkpath(p.dir.path() + QStringLiteral("/qarvix/av"));
        if (replace) p.writeFile(kAv + "CAT.wav", "old sound");
        const QString host = p.outside.path() + QStringLiteral("/home/me.wav");
        const QString chosen = QStringLiteral("h:\\me.wav");
        QFile wav(host);
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.write(tamblo::test::makeWav(100));
        wav.close();
        bool changed = false;
        p.disk.beforeWrite = [&] {
            if (changed || !p.disk.calls.last().startsWith(removed ? "write CAT.jpg" : "write CAT.wav")) return;
            changed = true;
            if (removed) {
                QVERIFY(wav.remove());
                return;
            }
            QVERIFY(wav.open(QIODevice::ReadWrite));
            wav.seek(60);
            wav.write("a new take");
            wav.close();
        };
        const MediaChoices c{{1, {}, IdentityOf(kWd + "word.jpg")}, {11, chosen, IdentityOf(chosen)}, {}};
        QVERIFY(c.sound.seen);
        try {
            CopyWordMedia(QStringLiteral("CAT"), c, replace ? MediaCopy::Replace : MediaCopy::Install);
            QFAIL("the copy went on");
        } catch (const FileError& e) {
            QCOMPARE(e.message(), "Could not read " + chosen + ": " + why);
        }
        QVERIFY(changed);
        QCOMPARE(avFiles(p), replace ? QStringList{"CAT.wav"} : QStringList{});
        if (replace) QCOMPARE(p.readFile(kAv + "CAT.wav"), QByteArray("old sound"));
    }

    // A word that is not plain letters never becomes a file name.
    void onlyPlainWordsNameFiles_data() {
        QTest::addColumn<QString>("word");
        QTest::newRow("up a folder") << "../X";
        QTest::newRow("a folder") << "AV\\CAT";
        QTest::newRow("lower case") << "cat";
        QTest::newRow("one letter") << "A";
        QTest::newRow("13 letters") << "ABCDEFGHIJKLM";
        QTest::newRow("accented") << QString::fromUtf8("CAFÉ");
    }
    void onlyPlainWordsNameFiles() {
        QFETCH(QString, word);
        TestPlatform p;
        writeTemplates(p);
        QVERIFY_THROWS_EXCEPTION(RunTimeError,
                                 CopyWordMedia(word, MediaChoices{{1, {}}, {1, {}}, {1, {}}}, MediaCopy::Install));
        QCOMPARE(p.disk.steps(), 0);
    }
};

QTEST_GUILESS_MAIN(TestWordMedia)
#include "tst_wordmedia.moc"
