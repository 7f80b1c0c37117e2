// The automatic alphabet screens' rows in both builds' tables: the board they
// share with their manual screens, the speed row and the closing lines, all
// where a child sees them and wide enough for their words.

#include "BuildTables.h"
#include "LayoutChecks.h"
#include "common/Layout.h"
#include "common/Maker.h"

#include <QTest>

using namespace tamblo;

// Registering Build as a metatype lets it sit in a QTest data column and come back out through
// QFETCH; addColumn<Build> needs it.
Q_DECLARE_METATYPE(tamblo::Build)

namespace {

using test::fits;
using test::place;

// Pairs a control's name with the exact caption it must carry. Both pointers are string literals,
// so the table owns nothing.
struct Caption {
    const char* name;
    const char* caption;
};
// These are the four closing lines. Label8 and Label9 are checked further down to sit exactly on
// Label6 and Label7, as the two wordings of line one and line two.
const Caption kLines[] = {{"Label6", "NOW YOU KNOW YOUR ABC"},
                          {"Label7", "WONT YOU COME AND SING WITH ME"},
                          {"Label8", "NOW YOU KNOW YOUR ABC's"},
                          {"Label9", "NEXT TIME WON'T YOU SING WITH ME"}};

}  // namespace

class TestAutoLayout : public QObject {
    Q_OBJECT
private slots:
    // There are twelve rows, six screens in each build. Screens with closing lines have timer
    // intervals of 700 and 900; the two without have 500. The picture follows the case letter: L
    // gives abclower and U gives abcupper.
    void screens_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("closing");
        for (Build b : {Build::Large, Build::Small}) {
            // The size only names the row; the build itself travels in the first column.
            const char* size = b == Build::Large ? "1280x1024" : "1024x768";
            QTest::addRow("%s frmABCabcLA", size) << b << "frmABCabcLA"
                                                  << "abclower" << 500 << false;
            QTest::addRow("%s frmABCabcUA", size) << b << "frmABCabcUA"
                                                  << "abcupper" << 500 << false;
            QTest::addRow("%s frmABCabcmLA", size) << b << "frmABCabcmLA"
                                                   << "abclower" << 700 << true;
            QTest::addRow("%s frmABCabcmUA", size) << b << "frmABCabcmUA"
                                                   << "abcupper" << 700 << true;
            QTest::addRow("%s frmABCabcsLA", size) << b << "frmABCabcsLA"
                                                   << "abclower" << 900 << true;
            QTest::addRow("%s frmABCabcsUA", size) << b << "frmABCabcsUA"
                                                   << "abcupper" << 900 << true;
        }
    }
    void screens() {
        QFETCH(Build, build);
        QFETCH(QString, screen);
        QFETCH(QString, picture);
        QFETCH(int, interval);
        QFETCH(bool, closing);
        const LayoutTable t = test::buildTable(build);
        const ScreenSpec& s = *t.screen(screen);
        const bool large = build == Build::Large;
        QCOMPARE(s.caption, QStringLiteral("ABC Tamblo -  ") + kMakerAddress);
        QCOMPARE(s.picture, picture);

        // The tiles of the manual screen of the same case.
        const ScreenSpec& manual = *t.screen(picture == "abclower" ? "frmABCabcL" : "frmABCabcu");
        // This loop builds LblA to LblZ. Each automatic tile must copy its manual tile's place and
        // caption, so moving a manual tile means moving these tiles too.
        for (char c = 'A'; c <= 'Z'; ++c) {
            const QString tile = QStringLiteral("Lbl") + c;
            QCOMPARE(place(*s.control(tile)), place(*manual.control(tile)));
            QCOMPARE(s.control(tile)->caption, manual.control(tile)->caption);
        }
        QCOMPARE(s.control("Bob")->caption, QString("0"));
        QVERIFY(!s.control("Bob")->visible);
        QCOMPARE(s.control("Timer1")->interval, interval);
        QVERIFY(s.control("Timer1")->enabled);
        // Exit is the one hot spot, where the manual screens have theirs.
        QCOMPARE(place(*s.control("Label1")), place(*manual.control("Label1")));
        // Any control of kind hotspot other than Label1 fails here.
        for (const ControlSpec& c : s.controls)
            if (c.kind == QLatin1String("hotspot")) QCOMPARE(c.name, QString("Label1"));
        for (const char* gone : {"lblHelp", "LblAgain", "Label3", "Label4", "Help", "Err"}) QVERIFY(!s.control(gone));

        test::checkSpeedRow(t, s, large);
        // checkSpeedRow reports through QTest, so it is stopped here once it has failed, before
        // speednormal is looked up.
        if (QTest::currentTestFailed()) return;
        const ControlSpec& normal = *s.control("speednormal");

        // Closing lines, international and US of a line in one place, under
        // the tiles; the speed row under them, inside the window.
        int bottom = s.control("LblZ")->top + s.control("LblZ")->height;
        if (closing) {
            for (const Caption& l : kLines) {
                const ControlSpec& c = *s.control(l.name);
                QCOMPARE(c.caption, QString(l.caption));
                QCOMPARE(c.font->face, QString("Arial"));
                QCOMPARE(c.font->points, large ? 26.25 : 20.25);
                QVERIFY(c.font->bold);
                QCOMPARE(c.align, Qt::AlignHCenter);
                QCOMPARE(c.back, parseColour("&H8000000E&"));
                QVERIFY(!c.visible);
                QVERIFY2(fits(t, s, c), l.name);
            }
            QCOMPARE(place(*s.control("Label8")), place(*s.control("Label6")));
            QCOMPARE(place(*s.control("Label9")), place(*s.control("Label7")));
            const ControlSpec& line1 = *s.control("Label6");
            const ControlSpec& line2 = *s.control("Label7");
            if (large) {
                // Only the large build pins exact rectangles: both lines share left 4440 and width
                // 10575, with tops 11280 and 12000, 720 apart.
                QCOMPARE(place(line1), QRect(4440, 11280, 10575, 735));
                QCOMPARE(place(line2), QRect(4440, 12000, 10575, 735));
            }
            QVERIFY(line1.top >= bottom);
            QVERIFY(line2.top > line1.top);
            bottom = line2.top + line2.height;
        } else {
            for (const Caption& l : kLines) QVERIFY(!s.control(l.name));
        }
        QVERIFY(normal.top >= bottom);
        // QRect::bottom() and right() are the last pixel inside the rectangle, so the strict <
        // keeps speedslow3 wholly within the window's inner size.
        const QSize inner = t.innerPixels(s);
        const QRect last = t.pixels(*s.control("speedslow3"));
        QVERIFY(last.bottom() < inner.height() && last.right() < inner.width());
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is defined in
// this .cpp.
QTEST_MAIN(TestAutoLayout)
#include "tst_autolayout.moc"
