// The word-creation screen's picture, sound and video stages, driven as a
// parent drives them: clicks on the lists, the templates and the buttons, and
// Esc; what is seen, heard and remembered.

#include "CreateFixture.h"
#include "common/SoundNames.h"
#include "platform/Drives.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace tamblo;
using namespace tamblo::test::create;

namespace {

const QStringList kDesignShown{"stagepicture", "searchjpg", "textjpg",       "Drive1",        "Dir1",
                               "File1",        "Label2",    "samplepicture", "SampleWordPic", "SampleNamePic",
                               "Image1",       "Label3w",   "Label3",        "Read",          "Label1"};
const QString kNamePrompt = QStringLiteral("c:\\qarvix\\wd\\name.wav");

// Through the Image and Sound stages by their templates.
void toVideoStage(CreateDriver& d, bool picture = true) {
    if (picture) d.click("SampleWordPic");
    d.click("Continue");
    d.click("SampleWordSound");
    d.click("Continue2");
}

// A small JPEG, progressive or sequential, whose frame header claims a picture of w x h.
QByteArray jpegClaiming(int w, int h, bool progressive) {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::red);
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(img)) return {};
    QByteArray b = buf.data();
    // Marker segments from the start of image to the progressive frame header.
    for (qsizetype at = 2; at + 9 <= b.size() && uchar(b[at]) == 0xFF;
         at += 2 + (uchar(b[at + 2]) << 8 | uchar(b[at + 3]))) {
        if (uchar(b[at + 1]) != (progressive ? 0xC2 : 0xC0)) continue;
        b[at + 5] = char(h >> 8), b[at + 6] = char(h), b[at + 7] = char(w >> 8), b[at + 8] = char(w);
        return b;
    }
    return {};
}

}  // namespace

Q_DECLARE_METATYPE(tamblo::test::FakeMedia::Mode)

class TestCreate : public QObject {
    Q_OBJECT
private slots:
    void designStateInBothBuilds_data() {
        QTest::addColumn<Build>("build");
        QTest::newRow("1280x1024") << Build::Large;
        QTest::newRow("1024x768") << Build::Small;
    }
    void designStateInBothBuilds() {
        QFETCH(Build, build);
        CreateDriver d(build);
        d.fromMain('c');
        d.key('1');
        QCOMPARE(d.shown(), QString("frmnamespell"));
        d.s = &d.screen();
        QCOMPARE(d.shownOf(d.allControls()), sorted(kDesignShown));
    }

    // The database line: the words counted to the first free record.
    void statusLine_data() {
        QTest::addColumn<QByteArray>("choice");
        QTest::addColumn<int>("words");
        QTest::addColumn<QString>("line");
        for (const char* db : {"1", "2"}) {
            const QString head = QStringLiteral(" DATABASE %1 ").arg(db);
            const QByteArray c(db);
            QTest::addRow("database %s, 0 words", db) << c << 0 << head + " has 0 words.  Can add 998 more.";
            QTest::addRow("database %s, 12 words", db) << c << 12 << head + " has 12 words.  Can add 986 more.";
            QTest::addRow("database %s, 997 words", db) << c << 997 << head + " has 997 words.  Can add 1 more.";
            QTest::addRow("database %s, 998 words", db) << c << 998 << head + " has 998 words and is FULL.";
            QTest::addRow("database %s, 999 words", db) << c << 999 << head + " has 999 words and is FULL.";
        }
        for (int words : {0, 12, 997, 998, 999}) {
            QTest::addRow("database M, %d words", words) << QByteArray("5") << words << QString();
            QTest::addRow("no choice, %d words", words) << QByteArray("x") << words << QString();
        }
    }
    void statusLine() {
        QFETCH(QByteArray, choice);
        QFETCH(int, words);
        QFETCH(QString, line);
        CreateDriver d;
        for (const char* file : {"wd.ddt", "wd2.ddt", "wd5.ddt"}) d.writeWords(file, database(words));
        d.open(choice);
        QCOMPARE(d.caption("Label3w"), line);
        QCOMPARE(d.screen().currentDatabase(), qint16(choice == "1" ? 1 : choice == "2" ? 2 : 0));
    }

    // Free clusters times sectors per cluster, in 512-byte sectors, as megabytes.
    void freeSpace_data() {
        QTest::addColumn<qint64>("sectorsPerCluster");
        QTest::addColumn<qint64>("bytesPerSector");
        QTest::addColumn<qint64>("freeClusters");
        QTest::addColumn<QString>("line");
        QTest::newRow("4096-byte clusters, 192,000 free") << 8LL << 512LL << 192000LL << " 750mb free space for words";
        QTest::newRow("the sector size reported is not used") << 1LL << 4096LL << 6144LL << " 3mb free space for words";
        QTest::newRow("less than a megabyte") << 8LL << 512LL << 255LL << " 0mb free space for words";
        QTest::newRow("just past a signed 32-bit count of sectors")
            << 8LL << 512LL << 268435456LL << " 1048576mb free space for words";
        QTest::newRow("4 TB free") << 8LL << 512LL << 1073741824LL << " 4194304mb free space for words";
    }
    void freeSpace() {
        QFETCH(qint64, sectorsPerCluster);
        QFETCH(qint64, bytesPerSector);
        QFETCH(qint64, freeClusters);
        QFETCH(QString, line);
        CreateDriver d;
        d.p.drives.spaces.insert(QLatin1Char('c'), DiskSpace{sectorsPerCluster, bytesPerSector, freeClusters, 1});
        d.open();
        QCOMPARE(d.caption("Label3"), line);
    }

    void freeSpaceUnknownLeavesTheLineEmpty() {
        CreateDriver d;
        d.p.drives.spaces.clear();
        d.open();
        QCOMPARE(d.caption("Label3"), QString());
    }

    // The picture folder remembered, at load.
    void loadWithRememberedFolder_data() {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("folder");  // what Dir1 then shows
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("buttons");  // Continue and Cancel shown at once
        const QStringList jpgOnly{"a.jpg"}, pictures{"a.jpg", "b.BMP", "c.gif"};
        QTest::newRow("none: the current folder, jpg only") << QString() << "c:\\" << jpgOnly << false;
        QTest::newRow("on the same drive") << "c:\\Pics"
                                           << "c:\\Pics" << pictures << false;
        QTest::newRow("written in another case") << "C:/PICS"
                                                 << "c:\\Pics" << pictures << false;
        QTest::newRow("on another drive: its root") << "h:\\Photos"
                                                    << "h:\\" << QStringList{} << true;
        QTest::newRow("a folder that is gone") << "c:\\Gone"
                                               << "c:\\" << jpgOnly << false;
        QTest::newRow("on a drive that is gone") << "e:\\Photos"
                                                 << "c:\\" << jpgOnly << false;
        // A removable medium's letter may name another medium in a later run.
        QTest::newRow("on the medium it was saved from: its root") << "f:\\Photos|STICK"
                                                                   << "f:\\" << QStringList{} << true;
        QTest::newRow("another medium under its letter") << "f:\\Photos|/media/OTHER"
                                                         << "c:\\" << jpgOnly << false;
        QTest::newRow("on a medium, saved without it") << "f:\\Photos"
                                                       << "c:\\" << jpgOnly << false;
    }
    void loadWithRememberedFolder() {
        QFETCH(QString, remembered);
        QFETCH(QString, folder);
        QFETCH(QStringList, files);
        QFETCH(bool, buttons);
        CreateDriver d;
        for (const char* f : {"a.jpg", "b.BMP", "c.gif", "d.wav", "e.png"}) {
            d.p.writeFile(QStringLiteral("c:/") + f, "x");
            d.p.writeFile(QStringLiteral("c:/Pics/") + f, "x");
        }
        d.writeHome("Photos/f.jpg", "x");
        QTemporaryDir stick;
        QVERIFY(QDir().mkpath(stick.path() + "/Photos"));
        d.p.drives.put(QLatin1Char('f'), stick.path(), "STICK");
        // "folder|medium": the medium saved beside the folder.
        const QStringList saved = remembered.split('|');
        if (!remembered.isEmpty()) d.remember("Startup", saved.at(0));
        if (saved.size() > 1)
            d.p.settings.write(kApp, "Startup", "Medium", saved.at(1) == "STICK" ? stick.path() : saved.at(1));
        d.open();
        QCOMPARE(d.screen().folderShown(0), folder);
        QCOMPARE(d.items("File1"), files);
        const QStringList both{"Continue", "closeagain"};
        QCOMPARE(d.shownOf(both), buttons ? sorted(both) : QStringList{});
        QCOMPARE(d.p.desktop.warnings, QStringList{});
    }

    // Each Continue writes its stage's folder and reads the next stage's.
    void continueRemembersFolders() {
        CreateDriver d;
        for (const char* f : {"Pics/a.jpg", "Sounds/b.wav", "Sounds/c.WAV", "Videos/d.avi", "Videos/e.MPG"})
            d.p.writeFile(QStringLiteral("c:/") + f, "x");
        d.remember("dir2", "c:\\Sounds");
        d.remember("dir3", "c:\\Videos");
        d.open();
        d.doubleClick("Dir1", "  Pics");
        QCOMPARE(d.screen().folderShown(0), QString("c:\\Pics"));
        QCOMPARE(d.items("File1"), QStringList{"a.jpg"});
        d.click("SampleWordPic");
        QCOMPARE(d.setting("Startup"), QString());
        d.click("Continue");
        QCOMPARE(d.setting("Startup"), QString("c:\\Pics"));
        QCOMPARE(d.p.settings.read(kApp, "Startup", "Medium"), QDir::cleanPath(d.p.dir.path()));
        QCOMPARE(d.screen().folderShown(1), QString("c:\\Sounds"));
        QCOMPARE(d.items("File2"), (QStringList{"b.wav", "c.WAV"}));
        d.click("SampleWordSound");
        QCOMPARE(d.setting("dir2"), QString("c:\\Sounds"));
        d.click("Continue2");
        QCOMPARE(d.setting("dir2"), QString("c:\\Sounds"));
        QCOMPARE(d.screen().folderShown(2), QString("c:\\Videos"));
        QCOMPARE(d.items("File3"), (QStringList{"d.avi", "e.MPG"}));
        d.doubleClick("Dir3", "c:\\");
        QCOMPARE(d.setting("dir3"), QString("c:\\Videos"));
        d.click("SampleNoVideo");
        d.p.media.end();
        d.p.clock.advance(100);
        d.click("Continue3");
        QCOMPARE(d.setting("dir3"), QString("c:\\"));
    }

    // Exit, Cancel and Esc leave for the main menu and remember nothing.
    void exitsWriteNothing_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Exit") << "Label1";
        QTest::newRow("Cancel") << "closeagain";
        QTest::newRow("Esc") << "\x1b";
    }
    void exitsWriteNothing() {
        QFETCH(QString, way);
        CreateDriver d;
        d.p.writeFile("c:/Pics/a.jpg", "x");
        d.open();
        d.doubleClick("Dir1", "  Pics");
        d.click("samplepicture");
        QCOMPARE(d.screen().pictureChoice(), qint16(12));
        d.heard();
        d.act(way);
        QCOMPARE(d.shown(), QString("frmMain"));
        QCOMPARE(d.screen().pictureChoice(), qint16(0));
        QVERIFY(!QFile::exists(d.p.settings.file()));
        QVERIFY(d.heard().contains(BlankSound()));
    }

    // The video player (and the media libraries behind it) comes with the
    // first video previewed, serves every later one, and goes whichever way
    // the screen is left.
    void playerOnlyForAPreview_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Exit") << "Label1";
        QTest::newRow("Cancel") << "closeagain";
        QTest::newRow("Esc") << "\x1b";
    }
    void playerOnlyForAPreview() {
        QFETCH(QString, way);
        CreateDriver d;
        d.open();
        toVideoStage(d);
        QCOMPARE(d.p.media.made, 0);
        d.click("SampleWellDoneVideo");
        d.p.media.end();
        d.p.clock.advance(100);
        d.click("videotest");
        QCOMPARE(d.p.media.started.size(), 2);
        QCOMPARE(d.p.media.made, 1);
        QCOMPARE(d.p.media.alive, 1);
        d.act(way);
        QCOMPARE(d.shown(), QString("frmMain"));
        QCOMPARE(d.p.media.alive, 0);
    }

    // Each template and each file of the parent's sets its stage's choice.
    void choices_data() {
        QTest::addColumn<QStringList>("steps");  // clicks, or "File1=name" for a file
        QTest::addColumn<char>("medium");        // 'p', 's' or 'v'
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("heard");
        const QStringList toSound{"Continue"}, toVideo{"Continue", "SampleWordSound", "Continue2"};
        QTest::newRow("sample picture") << QStringList{"samplepicture"} << 'p' << 12 << "c:/qarvix/wd/sample.jpg"
                                        << kNamePrompt;
        QTest::newRow("WORD picture") << QStringList{"SampleWordPic"} << 'p' << 1 << "c:/qarvix/wd/word.jpg"
                                      << kNamePrompt;
        QTest::newRow("NAME picture") << QStringList{"SampleNamePic"} << 'p' << 2 << "c:/qarvix/wd/name.jpg"
                                      << kNamePrompt;
        QTest::newRow("own picture") << QStringList{"File1=cat.jpg"} << 'p' << 11 << "h:\\Own\\cat.jpg" << kNamePrompt;
        // A sequential photo is decoded at an eighth of each side: a phone's 108 megapixels are cheap.
        QTest::newRow("own large photo") << QStringList{"File1=big.jpg"} << 'p' << 11 << "h:\\Own\\big.jpg"
                                         << kNamePrompt;
        QTest::newRow("own GIF picture") << QStringList{"File1=dog.GIF"} << 'p' << 11 << "h:\\Own\\dog.GIF"
                                         << kNamePrompt;
        QTest::newRow("sample sound") << toSound + QStringList{"samplesound"} << 's' << 12
                                      << "c:\\qarvix\\wd\\sample.wav"
                                      << "c:\\qarvix\\wd\\sample.wav";
        QTest::newRow("pop") << toSound + QStringList{"SampleWordSound"} << 's' << 1 << "c:\\qarvix\\wd\\pop.wav"
                             << "c:\\qarvix\\wd\\pop.wav";
        QTest::newRow("harp") << toSound + QStringList{"SampleNameSound"} << 's' << 2 << "c:\\qarvix\\wd\\harp.wav"
                              << "c:\\qarvix\\wd\\harp.wav";
        QTest::newRow("own sound") << toSound + QStringList{"File2=moo.wav"} << 's' << 11 << "h:\\Own\\moo.wav"
                                   << "h:\\Own\\moo.wav";
        QTest::newRow("sample video") << toVideo + QStringList{"samplevideo"} << 'v' << 12
                                      << "c:\\qarvix\\wd\\sample.avi" << QString();
        QTest::newRow("Well Done") << toVideo + QStringList{"SampleWellDoneVideo"} << 'v' << 1
                                   << "c:\\qarvix\\wd\\WellDone.avi" << QString();
        QTest::newRow("Very Good") << toVideo + QStringList{"SampleVeryGoodVideo"} << 'v' << 2
                                   << "c:\\qarvix\\wd\\VeryGood.avi" << QString();
        QTest::newRow("No Video") << toVideo + QStringList{"SampleNoVideo"} << 'v' << 3 << "c:\\qarvix\\wd\\NoVideo.avi"
                                  << QString();
        QTest::newRow("own video") << toVideo + QStringList{"File3=run.mpg"} << 'v' << 11 << "h:\\Own\\run.mpg"
                                   << QString();
    }
    void choices() {
        QFETCH(QStringList, steps);
        QFETCH(char, medium);
        QFETCH(int, choice);
        QFETCH(QString, file);
        QFETCH(QString, heard);
        CreateDriver d;
        d.writeHomePicture("Own/cat.jpg");
        d.writeHomeGif("Own/dog.GIF");
        d.writeHome("Own/big.jpg", jpegClaiming(12000, 9000, false));
        d.writeHome("Own/moo.wav", makeWav(60));
        d.writeHome("Own/run.mpg", QByteArray("\0\0\x01\xba video", 10));
        for (const char* section : {"Startup", "dir2", "dir3"}) d.remember(section, "h:\\Own");
        d.open();
        d.doubleClick("Dir1", "  Own");  // the root of H at load, as another drive's folder
        for (const QString& step : steps) {
            if (step.startsWith("File"))
                d.pick(qPrintable(step.left(5)), step.mid(6));
            else
                d.click(qPrintable(step));
        }
        frmnamespell& f = d.screen();
        const QString next = medium == 'p' ? "Continue" : medium == 's' ? "Continue2" : "Continue3";
        if (medium == 'v') {
            QCOMPARE(d.p.media.started, QStringList{file});
            QVERIFY(!d.shows(qPrintable(next)));  // not before the video has ended
            QCOMPARE(f.videoChoice(), qint16(0));
            d.p.media.end();
            d.p.clock.advance(100);
        }
        const qint16 got = medium == 'p' ? f.pictureChoice() : medium == 's' ? f.soundChoice() : f.videoChoice();
        const QString chosen = medium == 'p'   ? (choice == 11 ? f.pictureFile() : f.previewPicture())
                               : medium == 's' ? f.soundFile()
                                               : f.videoFile();
        QCOMPARE(got, qint16(choice));
        QCOMPARE(chosen, file);
        QVERIFY(d.shows(qPrintable(next)));
        if (medium == 'p') {
            QCOMPARE(f.previewPicture(), file);
            QVERIFY(!d.s->picture("Image1").isEmpty());
        }
        if (!heard.isEmpty()) QCOMPARE(d.heard().last(), heard);
        QCOMPARE(d.p.output.defaults, QStringList{});
    }

    // A pick that cannot be previewed changes no choice: the picture chosen
    // before (or the design picture) shows again, and the parent is told.
    void refusedPictureKeepsThePrevious_data() {
        QTest::addColumn<QString>("before");  // a control clicked, or a file picked, first
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<qint16>("choice");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("padTo");  // the file's size with zeros after its bytes; 0: none
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        QBuffer cut;
        cut.open(QIODevice::WriteOnly);
        photo.save(&cut, "JPG");
        const qint64 pastTheBound = (qint64(QImageReader::allocationLimit()) << 20) + 1;
        const struct {
            const char* kind;
            QByteArray bytes;
            qint64 padTo;
        } bad[] = {{"0 bytes", {}, 0},
                   {"text", "a note\n", 0},
                   // Would be decoded keeping every coefficient of 81 megapixels.
                   {"progressive JPEG claiming 9000x9000", jpegClaiming(9000, 9000, true), 0},
                   // Scaled, still 56 million pixels and seconds of decoding.
                   {"sequential JPEG claiming 60000x60000", jpegClaiming(60000, 60000, false), 0},
                   // A download not yet complete: cut short, then zeros.
                   {"JPEG cut short and padded with zeros", cut.data().chopped(40), pastTheBound}};
        for (const auto& [kind, bytes, padTo] : bad) {
            QTest::addRow("nothing before, %s", kind) << QString() << bytes << qint16(0) << QString() << padTo;
            QTest::addRow("a template before, %s", kind)
                << "SampleNamePic" << bytes << qint16(2) << "c:/qarvix/wd/name.jpg" << padTo;
            QTest::addRow("own picture before, %s", kind)
                << "File1=sun.jpg" << bytes << qint16(11) << "h:\\Own\\sun.jpg" << padTo;
        }
    }
    void refusedPictureKeepsThePrevious() {
        QFETCH(QString, before);
        QFETCH(QByteArray, bad);
        QFETCH(qint16, choice);
        QFETCH(QString, shown);
        QFETCH(qint64, padTo);
        CreateDriver d;
        d.writeHomePicture("Own/sun.jpg");
        d.writeHome("Own/zero.jpg", bad);
        if (padTo > 0) QVERIFY(QFile::resize(d.home("Own/zero.jpg"), padTo));  // sparse: takes no disk
        d.remember("Startup", "h:\\Own");
        d.open();
        d.doubleClick("Dir1", "  Own");
        if (before.startsWith("File1="))
            d.pick("File1", before.mid(6));
        else if (!before.isEmpty())
            d.click(qPrintable(before));
        d.heard();
        d.pick("File1", "zero.jpg");
        frmnamespell& f = d.screen();
        QCOMPARE(f.pictureChoice(), choice);
        QCOMPARE(f.previewPicture(), shown);
        if (choice == 11) QCOMPARE(f.pictureFile(), shown);
        QCOMPARE(d.s->picture("Image1").source(), shown);
        QVERIFY(d.s->picture("Image1").isVisible());
        QCOMPARE(d.p.desktop.warnings, QStringList{"This picture cannot be shown: h:\\Own\\zero.jpg\nNothing has "
                                                   "changed: please choose another file or a template."});
        QCOMPARE(d.heard(), QStringList{});
    }

    // A sound that cannot be decoded, or a video the player refuses, is not
    // chosen: the choice before stays, nothing plays, and the parent is told.
    void refusedSoundOrVideoKeepsThePrevious_data() {
        QTest::addColumn<char>("medium");
        QTest::addColumn<QByteArray>("bad");
        for (const auto& [kind, bytes] : {std::pair{"0 bytes", QByteArray()}, {"text", QByteArray("a note\n")}}) {
            QTest::addRow("sound, %s", kind) << 's' << bytes;
            QTest::addRow("video, %s", kind) << 'v' << bytes;
        }
    }
    void refusedSoundOrVideoKeepsThePrevious() {
        QFETCH(char, medium);
        QFETCH(QByteArray, bad);
        CreateDriver d;
        d.writeHome(medium == 's' ? "Own/bad.wav" : "Own/bad.avi", bad);
        d.remember("dir2", "h:\\Own");
        d.remember("dir3", "h:\\Own");
        d.open();
        d.click("samplepicture");
        d.click("Continue");
        d.click("SampleNameSound");
        if (medium == 'v') {
            d.click("Continue2");
            d.click("SampleWellDoneVideo");
            d.p.media.end();
            d.p.clock.advance(100);
        }
        d.heard();
        const QStringList started = d.p.media.started;
        const qint64 before = d.p.clock.nowMs();
        d.pick(medium == 's' ? "File2" : "File3", medium == 's' ? "bad.wav" : "bad.avi");
        d.p.clock.advance(100);
        frmnamespell& f = d.screen();
        QCOMPARE(f.soundChoice(), qint16(2));
        QCOMPARE(f.soundFile(), QString("c:\\qarvix\\wd\\harp.wav"));
        QCOMPARE(f.videoChoice(), qint16(medium == 'v' ? 1 : 0));
        QCOMPARE(f.videoFile(), QString(medium == 'v' ? "c:\\qarvix\\wd\\WellDone.avi" : ""));
        QVERIFY(!f.previewWaiting());
        const QString what = medium == 's' ? "This sound cannot be played: h:\\Own\\bad.wav"
                                           : "This video cannot be played: h:\\Own\\bad.avi";
        QCOMPARE(d.p.desktop.warnings,
                 QStringList{what + "\nNothing has changed: please choose another file or a template."});
        QCOMPARE(d.heard(), QStringList{});
        QCOMPARE(d.p.output.defaults, QStringList{});
        QVERIFY(d.p.clock.nowMs() - before < 1000);
        if (medium == 'v') QCOMPARE(d.p.media.started, started + QStringList{"h:\\Own\\bad.avi"});
        // Play Video plays what is chosen.
        if (medium == 'v') {
            d.click("videotest");
            QCOMPARE(d.p.media.started.last(), QString("c:\\qarvix\\wd\\WellDone.avi"));
        }
    }

    // Only regular files that match the stage's patterns, in any case; no
    // hidden files, folders, devices or links to nowhere.
    void fileListShowsRegularFilesOnly() {
        CreateDriver d;
        for (const char* f : {"a.jpg", "B.JPG", "c.Gif", "d.bmp", ".hidden.jpg", "e.jpeg", "f.jpg.txt", "g.wav"})
            d.writeHome(QStringLiteral("Own/") + f, "x");
        QDir().mkpath(d.home("Own/folder.jpg"));
        QCOMPARE(::mkfifo(qPrintable(d.home("Own/pipe.jpg")), 0600), 0);
        QVERIFY(QFile::link(d.home("Own/nowhere"), d.home("Own/dangling.jpg")));
        QVERIFY(QFile::link(d.home("Own/a.jpg"), d.home("Own/link.jpg")));
        d.remember("Startup", "h:\\Own");
        d.open();
        d.doubleClick("Dir1", "  Own");
        QCOMPARE(d.items("File1"), (QStringList{"a.jpg", "B.JPG", "c.Gif", "d.bmp", "link.jpg"}));
        QVERIFY(d.items("Dir1").contains("    folder.jpg"));
    }

    void unavailableDrive_data() {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QStringList>("hidden");  // lists hidden besides the stage's own
        QTest::newRow("Image") << 0 << QStringList{};
        QTest::newRow("Sound: the picture lists go too") << 1 << QStringList{"Dir1", "File1"};
        QTest::newRow("Video: the sound lists go too") << 2 << QStringList{"Dir2", "File2"};
    }
    void unavailableDrive() {
        QFETCH(int, stage);
        QFETCH(QStringList, hidden);
        CreateDriver d;
        QTemporaryDir stick;
        d.p.drives.put(QLatin1Char('e'), stick.path(), "STICK");
        d.open();
        d.click("samplepicture");
        if (stage >= 1) d.click("Continue");
        if (stage >= 2) {
            d.click("SampleWordSound");
            d.click("Continue2");
        }
        const QString n = QString::number(stage + 1);
        const QString driveList = "Drive" + n, dir = "Dir" + n, file = "File" + n,
                      next = stage == 0 ? "Continue" : "Continue" + n;
        // The stick is pulled out after the list was filled.
        QVERIFY(QDir(stick.path()).removeRecursively());
        d.pick(qPrintable(driveList), "e: [STICK]");
        QCOMPARE(d.p.desktop.warnings,
                 QStringList{"Device e: [STICK] unavailable!\nPlease check is there disk in this drive?"});
        const QStringList gone = sorted(QStringList{dir, file, "closeagain", next} + hidden);
        QCOMPARE(d.shownOf(gone), QStringList{});
        QVERIFY(d.listShown(qPrintable(driveList)));
        QCOMPARE(d.shown(), QString("frmnamespell"));
        // Another drive can be chosen.
        d.pick(qPrintable(driveList), "h: [home]");
        QCOMPARE(d.screen().folderShown(stage), QString("h:\\"));
        QCOMPARE(d.shownOf(sorted({dir, file, "closeagain", next})), sorted({dir, file, "closeagain", next}));
        QCOMPARE(d.p.desktop.warnings.size(), 1);
    }

    // A medium pulled out keeps its letter: its files are not read under it
    // from another medium, and picking it again gives the box. Put back, it
    // is there again under the same letter.
    void mediumPulledOut_data() {
        QTest::addColumn<bool>("second");  // another medium stays in, with files of the same names
        QTest::newRow("one medium") << false;
        QTest::newRow("two media, the first pulled out") << true;
    }
    void mediumPulledOut() {
        QFETCH(bool, second);
        CreateDriver d;
        QTemporaryDir dir;
        const QString media = dir.path() + "/media", mounts = dir.path() + "/mounts";
        for (const auto& [stick, colour] : {std::pair{"STICK1", Qt::blue}, {"STICK2", Qt::red}}) {
            QVERIFY(QDir().mkpath(media + "/" + stick + "/photos"));
            QImage img(32, 24, QImage::Format_RGB32);
            img.fill(colour);
            QVERIFY(img.save(media + "/" + stick + "/photos/pet.jpg", "JPG"));
        }
        auto mount = [&](const QStringList& sticks) {
            QFile f(mounts);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (const QString& n : sticks) f.write(("/dev/sdx " + media + "/" + n + " vfat rw 0 0\n").toUtf8());
        };
        SystemDrives drives(d.p.drive, mounts, {media});
        sys().drives = &drives;
        d.p.drive.setOtherDrives([&drives](QChar letter) { return drives.rootOf(letter); });
        mount(second ? QStringList{"STICK1", "STICK2"} : QStringList{"STICK1"});
        d.open();
        d.pick("Drive1", "d: [STICK1]");
        d.doubleClick("Dir1", "  photos");
        d.pick("File1", "pet.jpg");
        QCOMPARE(d.screen().pictureFile(), QString("d:\\photos\\pet.jpg"));

        mount(second ? QStringList{"STICK2"} : QStringList{});
        // The list still shows the file: picked again, nothing of STICK2 is shown.
        d.pick("File1", "pet.jpg");
        QCOMPARE(d.p.desktop.warnings.size(), 1);
        QVERIFY(d.p.desktop.warnings.last().startsWith("This picture cannot be shown: d:\\photos\\pet.jpg"));
        QCOMPARE(d.screen().pictureFile(), QString("d:\\photos\\pet.jpg"));
        QCOMPARE(sys().drive->toHost("d:\\photos\\pet.jpg"), std::nullopt);
        // Its drive picked again: the box, and the lists go.
        d.pick("Drive1", "c: [drive C]");
        d.pick("Drive1", "d: [STICK1]");
        QCOMPARE(d.p.desktop.warnings.last(),
                 QString("Device d: [STICK1] unavailable!\nPlease check is there disk in this drive?"));
        QCOMPARE(d.shownOf({"Dir1", "File1"}), QStringList{});
        if (second) {
            d.pick("Drive1", "e: [STICK2]");
            QCOMPARE(d.screen().folderShown(0), QString("e:\\"));
        }
        // Put back: the same letter, its own files.
        mount(second ? QStringList{"STICK2", "STICK1"} : QStringList{"STICK1"});
        d.pick("Drive1", "c: [drive C]");
        d.pick("Drive1", "d: [STICK1]");
        QCOMPARE(d.screen().folderShown(0), QString("d:\\"));
        d.doubleClick("Dir1", "  photos");
        d.pick("File1", "pet.jpg");
        QCOMPARE(d.s->picture("Image1").source(), QString("d:\\photos\\pet.jpg"));
        QCOMPARE(d.p.desktop.warnings.size(), 2);
        sys().drives = &d.p.drives;
    }

    // A drive that can be read but not its folder: the lists go, without a box.
    void unreadableDriveHidesWithoutABox() {
        CreateDriver d;
        QTemporaryDir locked;
        d.p.drives.put(QLatin1Char('f'), locked.path() + "/file", "ODD");
        d.open();
        QFile f(locked.path() + "/file");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        d.pick("Drive1", "f: [ODD]");
        QCOMPARE(d.shownOf({"Dir1", "File1", "Continue", "closeagain"}), QStringList{});
        QCOMPARE(d.p.desktop.warnings, QStringList{});
    }

    // A preview player that never ends: the parent leaves in the middle of
    // the wait, and nothing of the unloaded screen is touched afterwards.
    void previewNeverEndsLeftWithEsc_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Esc") << "\x1b";
        QTest::newRow("Exit") << "Label1";
        QTest::newRow("Cancel") << "closeagain";
    }
    void previewNeverEndsLeftWithEsc() {
        QFETCH(QString, way);
        CreateDriver d;
        d.p.media.mode = FakeMedia::Mode::NeverEnds;
        d.open();
        toVideoStage(d);
        d.click("samplevideo");
        QVERIFY(d.screen().previewWaiting());
        QVERIFY(d.p.media.playing);
        d.p.clock.advance(1000);
        d.act(way);
        QCOMPARE(d.shown(), QString("frmMain"));
        QVERIFY(!d.screen().previewWaiting());
        QVERIFY(!d.p.media.playing);
        d.flushDeletes();
        d.p.clock.advance(60000);
        // The rest of the click never ran.
        QCOMPARE(d.screen().videoChoice(), qint16(0));
        // The screen opens again as at first.
        d.open();
        QCOMPARE(d.shownOf(d.allControls()), sorted(kDesignShown));
    }

    // Without the parent, the wait still ends: at the video's end, on a
    // failure, when the video stands still, or when it runs over its length.
    // A player that stood still or ran over is ended as stuck. A video the
    // player refuses, or one that gave no moving picture all the wait long,
    // is not chosen.
    void previewWaitEnds_data() {
        QTest::addColumn<FakeMedia::Mode>("mode");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("pictures");   // different ones shown by the video
        QTest::addColumn<qint64>("endsBy");  // ms after the click
        QTest::addColumn<bool>("stuck");     // the player is ended as stuck
        QTest::addColumn<bool>("chosen");
        using M = FakeMedia::Mode;
        QTest::newRow("fails") << M::Errors << 0LL << 25 << 600LL << false << false;
        QTest::newRow("stands still") << M::Stalls << 0LL << 25 << 2700LL << true << true;
        QTest::newRow("never ends, length known") << M::NeverEnds << 4000LL << 25 << 7700LL << true << true;
        QTest::newRow("never ends, length unknown") << M::NeverEnds << 0LL << 25 << 15700LL << true << true;
        QTest::newRow("no picture, stands still") << M::Stalls << 0LL << 0 << 2700LL << true << false;
        QTest::newRow("no picture, never ends") << M::NeverEnds << 4000LL << 0 << 7700LL << true << false;
        QTest::newRow("one picture, stands still") << M::Stalls << 4000LL << 1 << 2700LL << true << true;
    }
    void previewWaitEnds() {
        QFETCH(FakeMedia::Mode, mode);
        QFETCH(qint64, length);
        QFETCH(int, pictures);
        QFETCH(qint64, endsBy);
        QFETCH(bool, stuck);
        QFETCH(bool, chosen);
        CreateDriver d;
        d.p.media.mode = mode;
        d.p.media.durationMs = length;
        d.p.media.pictures = pictures;
        d.open();
        toVideoStage(d);
        const qint64 start = d.p.clock.nowMs();
        d.click("SampleVeryGoodVideo");
        while (d.screen().previewWaiting() && d.p.clock.nowMs() - start < 60000) d.p.clock.advance(50);
        QVERIFY(d.p.clock.nowMs() - start <= endsBy);
        QVERIFY(d.p.clock.nowMs() - start >= endsBy - 800);
        QCOMPARE(d.screen().videoChoice(), qint16(chosen ? 2 : 0));
        QCOMPARE(d.shows("Continue3"), chosen);
        QCOMPARE(d.p.desktop.warnings,
                 chosen ? QStringList{}
                        : QStringList{"This video cannot be played: c:\\qarvix\\wd\\VeryGood.avi\nNothing has "
                                      "changed: please choose another file or a template."});
        // Let go of, so no still of it stays.
        QVERIFY(d.p.media.closes > 0);
        QCOMPARE(d.p.media.abandoned, stuck ? 1 : 0);
    }

    // A file the player opens and plays to its end without a moving picture
    // (a sound or a still picture renamed .avi): refused as the other bad
    // files are, and the choice before stays. A short clip of a known length
    // that showed one frame is a video.
    void noMovingPictureIsNoVideo_data() {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("a sound") << 0 << 684LL << false;
        QTest::newRow("a still picture") << 1 << 0LL << false;
        QTest::newRow("a short clip") << 1 << 300LL << true;
    }
    void noMovingPictureIsNoVideo() {
        QFETCH(int, pictures);
        QFETCH(qint64, length);
        QFETCH(bool, chosen);
        CreateDriver d;
        d.writeHome("Own/song.avi", "RIFF sound");
        d.remember("dir3", "h:\\Own");
        d.open();
        toVideoStage(d);
        d.click("SampleWellDoneVideo");
        d.p.media.end();
        d.p.clock.advance(100);
        QCOMPARE(d.screen().videoChoice(), qint16(1));
        d.p.media.pictures = pictures;
        d.p.media.durationMs = length;
        d.pick("File3", "song.avi");
        QVERIFY(d.screen().previewWaiting());
        d.p.clock.advance(1000);
        d.p.media.end();
        d.p.clock.advance(100);
        QVERIFY(!d.screen().previewWaiting());
        // A refused file is let go of: no still of it stays over the preview.
        QCOMPARE(d.p.media.url.isEmpty(), !chosen);
        QCOMPARE(d.screen().videoChoice(), qint16(chosen ? 11 : 1));
        QCOMPARE(d.screen().videoFile(), QString(chosen ? "h:\\Own\\song.avi" : "c:\\qarvix\\wd\\WellDone.avi"));
        QCOMPARE(d.p.desktop.warnings,
                 chosen ? QStringList{}
                        : QStringList{"This video cannot be played: h:\\Own\\song.avi\nNothing has changed: please "
                                      "choose another file or a template."});
    }

    // Stop Play ends the wait; the rest of the click runs, and the picture
    // shows again. Stopped before its first frame, the file is still chosen:
    // the parent stopped it, not the player.
    void stopPlayEndsTheWait_data() {
        QTest::addColumn<int>("pictures");
        QTest::newRow("pictures shown") << 25;
        QTest::newRow("stopped before a frame") << 0;
    }
    void stopPlayEndsTheWait() {
        QFETCH(int, pictures);
        CreateDriver d;
        d.p.media.pictures = pictures;
        d.writeHome("Own/run.avi", "RIFF video");
        d.remember("dir3", "h:\\Own");
        d.open();
        d.click("SampleNamePic");
        toVideoStage(d, false);
        d.pick("File3", "run.avi");
        QVERIFY(d.screen().previewWaiting());
        QVERIFY(d.shows("videostop"));
        d.click("videostop");
        QVERIFY(!d.p.media.visible);
        d.p.clock.advance(100);
        QVERIFY(!d.screen().previewWaiting());
        QCOMPARE(d.screen().videoChoice(), qint16(11));
        QCOMPARE(d.screen().videoFile(), QString("h:\\Own\\run.avi"));
        QCOMPARE(d.s->picture("Image1").source(), QString("c:/qarvix/wd/name.jpg"));
        QVERIFY(d.s->picture("Image1").isVisible());
    }

    // A second video started during the wait takes its place: only its own choice is made.
    void secondPreviewTakesThePlace() {
        CreateDriver d;
        d.open();
        toVideoStage(d);
        d.click("samplevideo");
        d.click("SampleNoVideo");
        d.p.media.end();
        d.p.clock.advance(100);
        QCOMPARE(d.screen().videoChoice(), qint16(3));
        QCOMPARE(d.screen().videoFile(), QString("c:\\qarvix\\wd\\NoVideo.avi"));
    }

    // Continue to the Spell stage while the preview still plays: the video is
    // chosen, and the end of its wait leaves the Spell stage alone.
    void continueDuringThePreview() {
        CreateDriver d;
        d.writeHome("Own/run.avi", "RIFF video");
        d.remember("dir3", "h:\\Own");
        d.open();
        toVideoStage(d);
        d.click("SampleNoVideo");
        d.p.media.end();
        d.p.clock.advance(100);
        d.pick("File3", "run.avi");
        QVERIFY(d.screen().previewWaiting());
        d.click("Continue3");
        QCOMPARE(d.screen().videoChoice(), qint16(11));
        QCOMPARE(d.screen().videoFile(), QString("h:\\Own\\run.avi"));
        d.p.media.end();
        d.p.clock.advance(20000);
        QVERIFY(d.shows("Command1"));
        QVERIFY(d.s->textBox("Text1").isVisibleTo(d.s->window()));
        QVERIFY(!d.shows("Continue3"));
    }

    // Without a database to take the word, the Spell stage is refused.
    void noTargetDatabaseIsRefused_data() {
        QTest::addColumn<QByteArray>("choice");
        QTest::addColumn<bool>("refused");
        QTest::newRow("database 1") << QByteArray("1") << false;
        QTest::newRow("database 2") << QByteArray("2") << false;
        QTest::newRow("database M") << QByteArray("5") << true;
        QTest::newRow("unreadable") << QByteArray("?") << true;
    }
    void noTargetDatabaseIsRefused() {
        QFETCH(QByteArray, choice);
        QFETCH(bool, refused);
        CreateDriver d;
        // An earlier visit chose database 1; this one cannot read a choice.
        d.open("1");
        d.click("Label1");
        d.open(choice);
        toVideoStage(d);
        d.click("SampleNoVideo");
        d.p.media.end();
        d.p.clock.advance(100);
        d.click("Continue3");
        QCOMPARE(d.p.desktop.warnings.size(), refused ? 1 : 0);
        QCOMPARE(d.shown(), QString(refused ? "frmMain" : "frmnamespell"));
        if (!refused) QVERIFY(d.shows("Command1"));
    }

    void helpOpensTheText() {
        CreateDriver d;
        d.open();
        d.click("Read");
        QCOMPARE(d.p.desktop.opened, QStringList{"c:/qarvix/wd/create.txt"});
        QCOMPARE(d.shown(), QString("frmnamespell"));
    }

    // Leaving with Cancel keeps the sound and video chosen; the picture is forgotten.
    void choicesOutliveAVisit() {
        CreateDriver d;
        d.open();
        d.click("SampleWordPic");
        d.click("Continue");
        d.click("SampleNameSound");
        d.click("closeagain");
        d.open();
        QCOMPARE(d.screen().pictureChoice(), qint16(0));
        QCOMPARE(d.screen().soundChoice(), qint16(2));
        QCOMPARE(d.screen().soundFile(), QString("c:\\qarvix\\wd\\harp.wav"));
        QCOMPARE(d.shownOf(d.allControls()), sorted(kDesignShown));
    }

    void continueToTheSpellStage() {
        CreateDriver d;
        d.open();
        d.click("SampleNamePic");
        d.click("Continue");
        d.click("SampleNameSound");
        d.click("Continue2");
        d.click("SampleWellDoneVideo");
        d.p.media.end();
        d.p.clock.advance(100);
        d.click("Continue3");
        QCOMPARE(d.shownOf(d.allControls()), sorted({"stagespell", "entername", "Text1", "Command1", "Reset", "Label3w",
                                                     "Read", "Label1", "closeagain"}));
        QVERIFY(d.p.media.visible);
    }
};

QTEST_MAIN(TestCreate)
#include "tst_create.moc"
