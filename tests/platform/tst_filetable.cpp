#include "TestPlatform.h"
#include "platform/RunTimeError.h"

#include <QTest>

using tamblo::FileTable;
using tamblo::test::TestPlatform;

class TestFileTable : public QObject {
    Q_OBJECT
private slots:
    void missingFileIsCreatedEmpty() {
        TestPlatform p;
        p.files.openRandom(1, "c:\\qarvix\\wd\\wc.ddt", 21);
        QVERIFY(p.exists("c:\\qarvix\\wd\\wc.ddt"));
        QCOMPARE(p.files.recordCount(1), 0);
        QVERIFY(!p.files.get(1, 1).has_value());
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
};

QTEST_GUILESS_MAIN(TestFileTable)
#include "tst_filetable.moc"
