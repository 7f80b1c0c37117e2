// Counting a database's words up to its first free record, and the line a
// menu shows for the count.

#include "WordsFixture.h"
#include "platform/FileTable.h"
#include "words/CountWords.h"

using namespace tamblo;
using namespace tamblo::test::words;

namespace {
const QByteArray kMissing = "(missing)";
}  // namespace

class TestCountWords : public QObject {
    Q_OBJECT
private slots:
    void countAndLine_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("firstFree");
        QTest::addColumn<QString>("line");
        QTest::newRow("missing file") << kMissing << 1 << "  has 0 words.  Can add 998 more.";
        QTest::newRow("empty file") << QByteArray() << 1 << "  has 0 words.  Can add 998 more.";
        QTest::newRow("record 1 free: the words after it do not count")
            << freeRec() + rec("CAT") + rec("DOG") << 1 << "  has 0 words.  Can add 998 more.";
        QTest::newRow("fresh: CLOCK only")
            << rec("CLOCK") + QByteArray(freeRec()).repeated(998) << 2 << "  has 1 words.  Can add 997 more.";
        QTest::newRow("free record in the middle") << database(5).left(5 * 21) + freeRec() + database(3).left(3 * 21)
                                                   << 6 << "  has 5 words.  Can add 993 more.";
        QTest::newRow("997 words") << database(997) << 998 << "  has 997 words.  Can add 1 more.";
        QTest::newRow("998 words: full") << database(998) << 999 << "  has 998 words and is FULL.";
        QTest::newRow("999 words: no free record") << database(999) << 1000 << "  has 999 words and is FULL.";
        QTest::newRow("short file: the records past its end read as free")
            << database(10, 10) << 11 << "  has 10 words.  Can add 988 more.";
        // Only "1" and eleven blanks marks a free record.
        QTest::newRow("\"1\" with zero bytes is a word")
            << QByteArray("1").leftJustified(12, '\0') + QByteArray(9, '\0') + freeRec() << 2
            << "  has 1 words.  Can add 997 more.";
        QTest::newRow("a blank Word is a word") << rec("") + freeRec() << 2 << "  has 1 words.  Can add 997 more.";
    }
    void countAndLine() {
        QFETCH(QByteArray, file);
        QFETCH(int, firstFree);
        QFETCH(QString, line);
        test::TestPlatform p;
        if (file != kMissing) p.writeFile(WordFilePath("wd2.ddt"), file);
        RecordBuffer buffer;
        QCOMPARE(CountWords(WordFilePath("wd2.ddt"), buffer), firstFree);
        QCOMPARE(CountLine(firstFree), line);
        // The file stays open under number 1; the count stopped on a free
        // record, or on record 1000 past the end of a whole database.
        QVERIFY(p.files.isOpen(1));
        QVERIFY(buffer.isFree());
    }

    // The count stops at its own first free record, so the buffer's other
    // fields are that record's.
    void bufferHoldsTheFreeRecordFound() {
        test::TestPlatform p;
        p.writeFile(WordFilePath("wd5.ddt"), rec("SUN", "Aaaaabbbb") + freeRec("Zccccdddd") + freeRec("Yeeeeffff"));
        RecordBuffer buffer;
        QCOMPARE(CountWords(WordFilePath("wd5.ddt"), buffer), 2);
        QCOMPARE(buffer.encode(), freeRec("Zccccdddd"));
    }

    void lineWithAHead() {
        QCOMPARE(CountLine(13, " DATABASE 1 "), QString(" DATABASE 1  has 12 words.  Can add 986 more."));
        QCOMPARE(CountLine(999, " DATABASE 2 "), QString(" DATABASE 2  has 998 words and is FULL."));
    }
};

QTEST_MAIN(TestCountWords)
#include "tst_countwords.moc"
