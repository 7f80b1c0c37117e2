/*
 * Checks the layout table: colour text turned into colours, tables read from one JSON file or from
 * a folder of them, screen and control lookup, twip to pixel rounding, where a centred window
 * starts, and the std::runtime_error thrown for malformed tables. Each _data slot fills QTest rows
 * that the slot of the same name fetches and checks one at a time.
 */
#include "common/Layout.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tamblo;

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void colours_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        // The digits read as blue, green, red from the left, so the low byte is red: 00FFFF80
        // gives red 0x80 = 128 with green and blue at 255, and 00000FFF gives red 255 and green
        // 0x0F = 15.
        QTest::newRow("red") << "&H000000FF&" << QColor(255, 0, 0);
        QTest::newRow("4095 is red-orange") << "&H00000FFF&" << QColor(255, 15, 0);
        QTest::newRow("yellow") << "&H0000FFFF&" << QColor(255, 255, 0);
        QTest::newRow("light blue") << "&H00FFFF80&" << QColor(128, 255, 255);
        // With 80 in the top byte the rest is read as a system colour index, not as red, green and
        // blue.
        QTest::newRow("button face") << "&H8000000F&" << QColor(240, 240, 240);
    }
    void colours() {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(parseColour(text), colour);
    }

    void groupsOverridesAndNames() {
        const auto t = LayoutTable::fromFile(TAMBLO_TEST_DATA "/test-layout.json");
        const ScreenSpec* s = t.screen("frmSecond");
        QVERIFY(s);
        QVERIFY(s->control("Aon"));  // the table's "MarkA", by the code's name
        QVERIFY(!s->control("MarkA"));
        QCOMPARE(t.screen("frmFirst")->control("Eon")->top, 1200);
        // The inner size is the outer one less 6 pixels across and 29 down.
        QCOMPARE(t.outerPixels(*s), QSize(640, 480));
        QCOMPARE(t.innerPixels(*s), QSize(634, 451));
        QCOMPARE(t.pixels(*t.screen("frmFirst")->control("Tile")), QRect(20, 300, 100, 100));
        // A point size becomes a pixel size, 12 points giving 16, and the family asked for is
        // mapped to another one, here Liberation Sans.
        QCOMPARE(t.font(FontSpec{"Arial", 12, true}).pixelSize(), 16);
        QCOMPARE(t.font(FontSpec{"Arial", 12, true}).family(), QString("Liberation Sans"));
    }

    // Places and sizes round to the nearest pixel: truncating would move an
    // edge by one wherever a remainder is past half a pixel.
    void twipsToPixelsRounds_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        // At 15 twips a pixel: 7/15 = 0.47 rounds to 0, 8/15 = 0.53 to 1, 22/15 = 1.47 to 1 and
        // 23/15 = 1.53 to 2.
        QTest::newRow("7") << 7 << 0;
        QTest::newRow("8") << 8 << 1;
        QTest::newRow("22") << 22 << 1;
        QTest::newRow("23") << 23 << 2;
    }
    void twipsToPixelsRounds() {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        // A default screen size and one screen are enough for a table to load; the row "no size"
        // shows that a table without a size is refused.
        const auto t =
            LayoutTable::fromJson(R"({"twipsPerPixel":15,"screenDefaults":{"size":[150,150]},"screens":{"a":{}}})");
        QCOMPARE(t.toPixels(twips), pixels);
    }

    // A centred window that is larger than the screen starts at the screen's
    // top left edge instead of beyond it, so its title and its top left part
    // (where the notices of a wrong screen lie) show.
    void centredWindowsStartOnTheScreen_data() {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("start");
        const QSize large(1274, 992), small(1018, 743);
        // Centring halves the room left over: (1280 - 1274) / 2 = 3 and (1024 - 992) / 2 = 16. On
        // 1920x1080, (1080 - 743) / 2 = 168.5 becomes 168.
        QTest::newRow("large build, 1280x1024") << large << QRect(0, 0, 1280, 1024) << QPoint(3, 16);
        QTest::newRow("small build, 1024x768") << small << QRect(0, 0, 1024, 768) << QPoint(3, 12);
        QTest::newRow("small build, 1920x1080") << small << QRect(0, 0, 1920, 1080) << QPoint(451, 168);
        // The window is larger than the screen both ways, so it starts at the screen's corner on
        // both axes.
        QTest::newRow("large build, 800x600") << large << QRect(0, 0, 800, 600) << QPoint(0, 0);
        QTest::newRow("small build, 800x600") << small << QRect(0, 0, 800, 600) << QPoint(0, 0);
        // Each axis is treated on its own: 326 / 2 = 163 across, while the height, too large,
        // starts at 0.
        QTest::newRow("wider screen, too low") << large << QRect(0, 0, 1600, 900) << QPoint(163, 0);
        // The start is counted from the screen's own corner, so a second screen at x 1920 starts
        // there, not at 0.
        QTest::newRow("second screen, too small") << large << QRect(1920, 0, 800, 600) << QPoint(1920, 0);
    }
    void centredWindowsStartOnTheScreen() {
        QFETCH(QSize, outer);
        QFETCH(QRect, screen);
        QFETCH(QPoint, start);
        QCOMPARE(centredStart(outer, screen), start);
    }

    void malformedTablesAreRefused_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not json") << QByteArray("{");
        // Each row breaks one rule and nothing else, so the throw can only come from that rule.
        QTest::newRow("no size") << QByteArray(R"({"screens":{"a":{}}})");
        QTest::newRow("unknown kind") << QByteArray(
            R"({"screenDefaults":{"size":[10,10]},"screens":{"a":{"controls":[{"name":"x","kind":"wheel"}]}}})");
        QTest::newRow("hot spot with caption") << QByteArray(
            R"({"screenDefaults":{"size":[10,10]},"screens":{"a":{"controls":[{"name":"x","kind":"hotspot","caption":"Hi"}]}}})");
        QTest::newRow("name twice") << QByteArray(
            R"({"screenDefaults":{"size":[10,10]},"screens":{"a":{"controls":[{"name":"x","kind":"label"},{"name":"x","kind":"label"}]}}})");
        QTest::newRow("bad colour") << QByteArray(
            R"({"screenDefaults":{"size":[10,10]},"screens":{"a":{"controls":[{"name":"x","kind":"label","back":"blue"}]}}})");
    }
    void malformedTablesAreRefused() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, LayoutTable::fromJson(json));
    }

    // A table split over a folder reads as one; a name given by two files is refused.
    void folderTables_data() {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("ok");
        // Screen b sets no size and takes a.json's defaults of 150 twips, which is why b measures
        // 10 by 10 pixels below.
        QTest::newRow("another screen") << QByteArray(R"({"screens":{"b":{}},"groups":{"g":[]}})") << true;
        QTest::newRow("a screen twice") << QByteArray(R"({"screens":{"a":{}}})") << false;
        // Screen defaults count as a name too, so two files that both give them are refused.
        QTest::newRow("defaults twice") << QByteArray(R"({"screenDefaults":{"size":[10,10]}})") << false;
        QTest::newRow("not json") << QByteArray("{") << false;
    }
    void folderTables() {
        QFETCH(QByteArray, second);
        QFETCH(bool, ok);
        QTemporaryDir dir;
        auto write = [&](const char* name, const QByteArray& text) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        write("a.json", R"({"screenDefaults":{"size":[150,150]},"screens":{"a":{"caption":"A"}}})");
        write("b.json", second);
        // Files that are not .json are passed over; read as a table, this one would make every row
        // fail.
        write("notes.txt", "not a table");
        if (!ok) {
            // One bad file makes the whole folder fail to load.
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, LayoutTable::fromFile(dir.path()));
            return;
        }
        const auto t = LayoutTable::fromFile(dir.path());
        QCOMPARE(t.screenNames().size(), 2);
        QCOMPARE(t.screen("a")->caption, QString("A"));
        QCOMPARE(t.outerPixels(*t.screen("b")), QSize(10, 10));
    }
};

QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
