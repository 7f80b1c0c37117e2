#include "TestPlatform.h"
#include "platform/RunTimeError.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using tamblo::FileError;
using tamblo::FileTable;
using tamblo::test::TestPlatform;

class TestFileTable : public QObject {
    Q_OBJECT
private slots:
    // A missing file reads as empty and is made by the first write, so a look
    // at it leaves nothing behind.
    void missingFileReadsEmptyUntilWritten() {
        TestPlatform p;
        p.files.openRandom(1, "c:\\qarvix\\wd\\wc.ddt", 21);
        QVERIFY(p.files.isOpen(1));
        QCOMPARE(p.files.recordCount(1), 0);
        QVERIFY(!p.files.get(1, 1).has_value());
        p.files.close(1);
        QVERIFY(!p.exists("c:\\qarvix\\wd\\wc.ddt"));
        p.files.openRandom(1, "c:\\qarvix\\wd\\wc.ddt", 21);
        p.files.put(1, 2, QByteArray(21, 'w'));
        QCOMPARE(p.files.recordCount(1), 2);
        p.files.close(1);
        QCOMPARE(p.readFile("c:\\qarvix\\wd\\wc.ddt"), QByteArray(21, '\0') + QByteArray(21, 'w'));
    }

    void putAndGetRecords() {
        TestPlatform p;
        p.files.openRandom(2, "c:/qarvix/wd/x.ddt", 21);
        const QByteArray a(21, 'a'), c(21, 'c');
        p.files.put(2, 1, a);
        p.files.put(2, 3, c);  // leaves a gap of zero bytes
        QCOMPARE(p.files.recordCount(2), 3);
        QCOMPARE(*p.files.get(2, 1), a);
        QCOMPARE(*p.files.get(2, 2), QByteArray(21, '\0'));
        QCOMPARE(*p.files.get(2, 3), c);
        QVERIFY(!p.files.get(2, 4).has_value());
        p.files.close(2);
        QCOMPARE(p.readFile("c:/qarvix/wd/x.ddt").size(), 63);
    }

    void numbersAreShared() {
        TestPlatform p;
        p.files.close(3);  // closing a number that holds nothing does nothing
        p.files.openRandom(1, "c:/qarvix/wd/a.ddt", 21);
        QVERIFY_THROWS_EXCEPTION(tamblo::RunTimeError, p.files.openRandom(1, "c:/qarvix/wd/b.ddt", 21));
        QVERIFY_THROWS_EXCEPTION(tamblo::RunTimeError, p.files.get(2, 1));
        QVERIFY_THROWS_EXCEPTION(tamblo::RunTimeError, p.files.openRandom(4, "c:/qarvix/wd/b.ddt", 21));
        p.files.close(1);
        p.files.openRandom(1, "c:/qarvix/wd/b.ddt", 21);
    }

    void pathsOutsideTheDriveAreRefused() {
        TestPlatform p;
        QVERIFY_THROWS_EXCEPTION(tamblo::RunTimeError, p.files.openRandom(1, "c:/qarvix/../../x.ddt", 21));
        QVERIFY(!p.files.isOpen(1));
    }

    void textLines() {
        TestPlatform p;
        p.files.openText(3, "c:\\qarvix\\wd\\we.ddt", FileTable::TextMode::Output);
        p.files.writeLine(3, "\"CAT         \"");
        p.files.writeLine(3, "\"DOG         \"");
        p.files.close(3);
        p.files.openText(3, "c:\\qarvix\\wd\\we.ddt", FileTable::TextMode::Input);
        QCOMPARE(p.files.readLine(3), QByteArray("\"CAT         \""));
        QCOMPARE(p.files.readLine(3), QByteArray("\"DOG         \""));
        QVERIFY(p.files.atEnd(3));
        QVERIFY_THROWS_EXCEPTION(tamblo::RunTimeError, p.files.readLine(3));
    }

    void copyReplaceAndRename() {
        TestPlatform p;
        p.writeFile("c:/qarvix/wd/a.ddt", "new");
        p.writeFile("c:/qarvix/wd/b.ddt", "old contents");
        p.disk.copyReplace("c:/qarvix/wd/a.ddt", "c:/qarvix/wd/B.DDT");
        QCOMPARE(p.readFile("c:/qarvix/wd/b.ddt"), QByteArray("new"));
        p.disk.renameReplace("c:/qarvix/wd/a.ddt", "c:/qarvix/wd/b.ddt");
        QVERIFY(!p.exists("c:/qarvix/wd/a.ddt"));
        QVERIFY_THROWS_EXCEPTION(tamblo::RunTimeError, p.disk.copyReplace("c:/qarvix/wd/none", "c:/qarvix/wd/b.ddt"));
        QCOMPARE(p.readFile("c:/qarvix/wd/b.ddt"), QByteArray("new"));  // a failed copy leaves the target whole
    }

    // A replacement keeps the old file's permissions and will not put a file
    // where a folder stands.
    void replaceWholeKeepsTheModeAndRefusesAFolder() {
        TestPlatform p;
        p.writeFile("c:/qarvix/wd/a.ddt", "old");
        const QByteArray a = QFile::encodeName(p.host("c:/qarvix/wd/a.ddt"));
        QCOMPARE(chmod(a.constData(), 0640), 0);
        p.disk.replaceWhole("c:/qarvix/wd/a.ddt", "new bytes");
        QCOMPARE(p.readFile("c:/qarvix/wd/a.ddt"), QByteArray("new bytes"));
        struct stat st {};
        QCOMPARE(stat(a.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0640);

        QDir().mkpath(p.host("c:/qarvix/wd/dir.ddt"));
        try {
            p.disk.replaceWhole("c:/qarvix/wd/dir.ddt", "x");
            QFAIL("a folder was replaced");
        } catch (const FileError& e) {
            QCOMPARE(e.cause(), FileError::Cause::NotAFile);
        }
        QVERIFY(QFileInfo(p.host("c:/qarvix/wd/dir.ddt")).isDir());
        QCOMPARE(QDir(p.drive.root() + "/qarvix/wd").entryList(QDir::Files), QStringList{"a.ddt"});
    }

    // No file step writes or deletes through a symbolic link to a place outside
    // the drive folder: neither a link in place of the file nor a linked folder.
    void changesThroughLinksOutsideAreRefused_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("step");
        for (const char* path : {"c:/qarvix/wd/link.ddt", "c:/qarvix/ext/x.ddt"})
            for (const char* step : {"record", "text", "append", "replace", "copy", "rename", "remove"})
                QTest::addRow("%s %s", path + 10, step) << path << step;
    }
    void changesThroughLinksOutsideAreRefused() {
        QFETCH(QString, path);
        QFETCH(QString, step);
        TestPlatform p;
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.path() + "/x.ddt";
        QFile f(outside);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray(42, 'o')) == 42);
        f.close();
        QVERIFY(QFile::link(outside, p.host("c:/qarvix/wd/link.ddt")));
        QVERIFY(QFile::link(elsewhere.path(), p.drive.root() + "/qarvix/ext"));
        p.writeFile("c:/qarvix/wd/src.ddt", "source");

        bool refused = false;
        try {
            if (step == "record") {
                p.files.openRandom(1, path, 21);  // opened for reading only
                QCOMPARE(p.files.get(1, 2)->size(), 21);
                p.files.put(1, 1, QByteArray(21, 'x'));
            }
            if (step == "text") p.files.openText(3, path, FileTable::TextMode::Output);
            if (step == "append") p.files.openText(3, path, FileTable::TextMode::Append);
            if (step == "replace") p.disk.replaceWhole(path, "x");
            if (step == "copy") p.disk.copyReplace("c:/qarvix/wd/src.ddt", path);
            if (step == "rename") p.disk.renameReplace("c:/qarvix/wd/src.ddt", path);
            if (step == "remove") p.disk.remove(path);
        } catch (const FileError& e) {
            refused = e.cause() == FileError::Cause::OutsideDrive;
        }
        p.files.closeAll();
        QVERIFY(refused);
        QFile check(outside);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray(42, 'o'));
        QCOMPARE(p.readFile("c:/qarvix/wd/src.ddt"), QByteArray("source"));
    }
};

QTEST_GUILESS_MAIN(TestFileTable)
#include "tst_filetable.moc"
