// The word-creation screen's picture, sound and video stages, driven as a
// parent drives them: clicks on the lists, the templates and the buttons, and
// Esc; what is seen, heard and remembered.

#include "CreateFixture.h"
#include "common/SoundNames.h"
#include "platform/Drives.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace tamblo;
using namespace tamblo::test::create;

namespace {

const QStringList kDesignShown{"stagepicture", "searchjpg", "textjpg",       "Drive1",        "Dir1",
                               "File1",        "Label2",    "samplepicture", "SampleWordPic", "SampleNamePic",
                               "Image1",       "Label3w",   "Label3",        "Read",          "Label1"};
const QString kNamePrompt = QStringLiteral("c:\\qarvix\\wd\\name.wav");

}  // namespace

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
        if (!remembered.isEmpty()) d.remember("Startup", remembered);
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
