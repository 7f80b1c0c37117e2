// The alphabet screens' rows in both builds' tables.

#include "BuildTables.h"
#include "common/Layout.h"
#include "common/Maker.h"

#include <QTest>

using namespace tamblo;

Q_DECLARE_METATYPE(tamblo::Build)

namespace {
QRect place(const ControlSpec& c) { return {c.left, c.top, c.width, c.height}; }
const QStringList kScreens{"frmABCabcL", "frmABCabcu"};
}  // namespace

class TestAlphabetLayout : public QObject {
    Q_OBJECT
private slots:
    void tilePlaces_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QRect>("place");  // left, top, width, height in twips
        QTest::addColumn<QString>("caption");
        const Build L = Build::Large, S = Build::Small;
        QTest::newRow("large a") << L << "frmABCabcL"
                                 << "LblA" << QRect(1920, 3720, 1695, 2055) << "a";
        QTest::newRow("large I") << L << "frmABCabcu"
                                 << "LblI" << QRect(15360, 3720, 1695, 2055) << "I";
        QTest::newRow("large J") << L << "frmABCabcu"
                                 << "LblJ" << QRect(1920, 6120, 1695, 2055) << "J";
        QTest::newRow("large x") << L << "frmABCabcL"
                                 << "LblX" << QRect(10320, 8520, 1695, 2055) << "x";
        QTest::newRow("large X") << L << "frmABCabcu"
                                 << "LblX" << QRect(10320, 8520, 1695, 2055) << "X";
        QTest::newRow("large Z") << L << "frmABCabcu"
                                 << "LblZ" << QRect(13680, 8520, 1695, 2055) << "Z";
        QTest::newRow("small f, narrower") << S << "frmABCabcL"
                                           << "LblF" << QRect(8520, 2520, 1305, 1815) << "f";
        QTest::newRow("small I, narrowest") << S << "frmABCabcu"
                                            << "LblI" << QRect(12600, 2520, 1200, 1815) << "I";
        QTest::newRow("small J") << S << "frmABCabcu"
                                 << "LblJ" << QRect(1320, 4680, 1455, 1815) << "J";
        QTest::newRow("small o") << S << "frmABCabcL"
                                 << "LblO" << QRect(8400, 4680, 1470, 1815) << "o";
        QTest::newRow("small x") << S << "frmABCabcL"
                                 << "LblX" << QRect(8400, 6840, 1470, 1815) << "x";
        QTest::newRow("small X, moved") << S << "frmABCabcu"
                                        << "LblX" << QRect(8520, 6840, 1350, 1815) << "X";
        QTest::newRow("small Z") << S << "frmABCabcu"
                                 << "LblZ" << QRect(11160, 6840, 1470, 1815) << "Z";
    }
    void tilePlaces() {
        QFETCH(Build, build);
        QFETCH(QString, screen);
        QFETCH(QString, tile);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        const LayoutTable t = test::buildTable(build);
        const ControlSpec* c = t.screen(screen)->control(tile);
        QVERIFY(c);
        QCOMPARE(::place(*c), place);
        QCOMPARE(c->caption, caption);
    }

    void board_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<double>("tilePoints");
        QTest::addColumn<double>("helpPoints");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QRect>("label3");
        QTest::newRow("large lower") << Build::Large << "frmABCabcL" << 80.25 << 26.25 << "1"
                                     << QRect(12000, 1320, 1455, 1335);
        QTest::newRow("large upper") << Build::Large << "frmABCabcu" << 80.25 << 26.25 << "2"
                                     << QRect(12000, 1440, 1455, 1215);
        QTest::newRow("small lower") << Build::Small << "frmABCabcL" << 72.0 << 21.75 << "1"
                                     << QRect(9120, 1080, 1095, 855);
        QTest::newRow("small upper") << Build::Small << "frmABCabcu" << 72.0 << 20.25 << "2"
                                     << QRect(9120, 1080, 1095, 855);
    }
    void board() {
        QFETCH(Build, build);
        QFETCH(QString, screen);
        QFETCH(double, tilePoints);
        QFETCH(double, helpPoints);
        QFETCH(QString, err);
        QFETCH(QRect, label3);
        const LayoutTable t = test::buildTable(build);
        const ScreenSpec& s = *t.screen(screen);
        QCOMPARE(s.caption, QStringLiteral("ABC Tamblo -  ") + kMakerAddress);
        QVERIFY(!s.picture.isEmpty());
        for (char c = 'A'; c <= 'Z'; ++c) {
            const ControlSpec& tile = *s.control(QStringLiteral("Lbl") + c);
            QCOMPARE(tile.font->face, QString("Arial"));
            QCOMPARE(tile.font->points, tilePoints);
            QVERIFY(tile.font->bold);
            QCOMPARE(tile.back, QColor(255, 0, 0));
            QCOMPARE(tile.fore, QColor(Qt::white));
            QCOMPARE(tile.align, Qt::AlignHCenter);
            QVERIFY(tile.visible);
        }
        for (const char* hidden : {"Bob", "Err", "Label5"}) QVERIFY(!s.control(hidden)->visible);
        QCOMPARE(s.control("Bob")->caption, QString("0"));
        QCOMPARE(s.control("Label5")->caption, QString("0"));
        QCOMPARE(s.control("Err")->caption, err);
        const ControlSpec& help = *s.control("Help");
        QCOMPARE(help.caption, QString("Type in letters in alphabetical order"));
        QVERIFY(!help.visible);
        QCOMPARE(help.font->points, helpPoints);
        QVERIFY(help.font->bold);
        QCOMPARE(help.back, QColor(Qt::white));
        QCOMPARE(help.align, Qt::AlignHCenter);
        const ControlSpec& timer = *s.control("Timer1");
        QCOMPARE(timer.interval, 1000);
        QVERIFY(!timer.enabled);
        for (const char* spot : {"lblHelp", "LblAgain", "Label3", "Label1", "Label4"}) {
            QCOMPARE(s.control(spot)->kind, QString("hotspot"));
            QVERIFY(s.control(spot)->transparent);
        }
        QCOMPARE(place(*s.control("Label3")), label3);
    }

    // The bar's places, the same on both screens of a build.
    void hotSpots_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("spot");
        QTest::addColumn<QRect>("place");
        QTest::newRow("large Help") << Build::Large << "lblHelp" << QRect(3600, 1320, 1455, 1335);
        QTest::newRow("large Again") << Build::Large << "LblAgain" << QRect(5280, 1320, 1455, 1335);
        QTest::newRow("large Exit") << Build::Large << "Label1" << QRect(13680, 1320, 1455, 1335);
        QTest::newRow("large Auto") << Build::Large << "Label4" << QRect(15360, 1320, 1455, 1335);
        QTest::newRow("small Help") << Build::Small << "lblHelp" << QRect(2400, 1080, 1095, 855);
        QTest::newRow("small Again") << Build::Small << "LblAgain" << QRect(3720, 1080, 1095, 855);
        QTest::newRow("small Exit") << Build::Small << "Label1" << QRect(10440, 1080, 1095, 855);
        QTest::newRow("small Auto") << Build::Small << "Label4" << QRect(11760, 1080, 1095, 855);
    }
    void hotSpots() {
        QFETCH(Build, build);
        QFETCH(QString, spot);
        QFETCH(QRect, place);
        const LayoutTable t = test::buildTable(build);
        for (const QString& screen : kScreens) QCOMPARE(::place(*t.screen(screen)->control(spot)), place);
    }
};

QTEST_MAIN(TestAlphabetLayout)
#include "tst_alphabetlayout.moc"
