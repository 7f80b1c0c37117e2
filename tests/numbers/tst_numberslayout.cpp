// The numbers and counting screens' rows in both builds' tables: the places
// the larger build gives, fonts and colours by build, the hot spots over the
// painted keys, the speed row, and nothing out of the window or over another.

#include "BuildTables.h"
#include "LayoutChecks.h"
#include "common/Maker.h"

#include <QTest>

using namespace tamblo;
using tamblo::test::fits;
using tamblo::test::place;

// Registers Build as a metatype so that addBuilds can put it in a data column and QFETCH can read
// it back in numbers and counting.
Q_DECLARE_METATYPE(tamblo::Build)

namespace {

// The painted keys' hot spots: Help, Again, Exit, then Auto or Start.
struct Bar {
    // The four hot-spot names in the order checkBar walks them; the order matters, because each
    // spot must lie to the right of the one before it.
    const char* spots[4];
};
constexpr Bar kNumbersBar{{"lblHelp", "LblAgain", "Label1", "Label4"}};
// The counting screen's second spot is named Label2, while on the numbers screen Label2 is the big
// digit, so the two bars cannot share one list.
constexpr Bar kCountingBar{{"lblHelp", "Label2", "Label1", "Label4"}};

// One value per grid column, indexed by column 0 to 9 in counting(), and read through bgr rather
// than as a plain red-green-blue number.
const quint32 kColumnColours[10] = {0x008000, 0xC000C0, 0xFF0000, 0x0000FF, 0xC0E0FF,
                                    0x00FFFF, 0xC000C0, 0x00FF00, 0xC0E0FF, 0x008000};

// The lowest byte is red, the next is green and the third is blue, so 0x123456 gives red 0x56,
// green 0x34 and blue 0x12; the top byte is ignored.
QColor bgr(quint32 v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// The large build pins each spot to an exact rectangle with top 1320. The small build checks only
// top, width and height, leaving left free, so the order test below is the only thing that keeps
// its spots apart there.
void checkBar(const ScreenSpec& s, const Bar& bar, bool large) {
    for (int i = 0; i < 4; ++i) {
        const ControlSpec& c = *s.control(bar.spots[i]);
        QCOMPARE(c.kind, QString("hotspot"));
        QVERIFY(c.transparent);
        if (large) {
            static const int lefts[4] = {3600, 5280, 12000, 13680};
            QCOMPARE(place(c), QRect(lefts[i], 1320, 1455, 1335));
        } else {
            QCOMPARE(QRect(0, c.top, c.width, c.height), QRect(0, 1080, 1095, 855));
        }
        // Each left must clear the previous left plus this spot's width, so the spots neither
        // overlap nor change order: for the large Again spot, 5280 >= 3600 + 1455 = 5055.
        if (i > 0) QVERIFY(c.left >= s.control(bar.spots[i - 1])->left + c.width);
    }
}

// Every control inside the window, and no two shown ones on top of each
// other but a lit speed button over its plain one.
void checkRoom(const LayoutTable& t, const ScreenSpec& s) {
    // A window-sized rectangle at the origin; controls are converted with t.pixels before they are
    // compared with it and with each other.
    const QRect window(QPoint(0, 0), t.innerPixels(s));
    std::vector<const ControlSpec*> shown;
    for (const ControlSpec& c : s.controls) {
        // Timers are left out of both the window check and the overlap check.
        if (c.kind == QLatin1String("timer")) continue;
        QVERIFY2(window.contains(t.pixels(c)), qPrintable(c.name));
        // A hidden control with caption "0" is treated as a counter, as checkCounter describes. It
        // must still fit the window but may overlap other controls. Other hidden controls, such as
        // the Help hint, stay in the overlap check.
        const bool counter = !c.visible && c.caption == QLatin1String("0");
        if (!counter) shown.push_back(&c);
    }
    for (const ControlSpec* a : shown)
        for (const ControlSpec* b : shown) {
            // A control is not compared with itself. A pair such as "speedslow1" and
            // "speedslow1on", where one name is the other plus "on", may overlap.
            if (a == b || b->name == a->name + QLatin1String("on") || a->name == b->name + QLatin1String("on"))
                continue;
            QVERIFY2(!t.pixels(*a).intersects(t.pixels(*b)), qPrintable(a->name + " over " + b->name));
        }
}

// Every hint label is bold Arial, centred and hidden at load; only its caption and size differ by
// screen and build.
void checkHelp(const ControlSpec& help, const char* caption, double points) {
    QCOMPARE(help.caption, QString(caption));
    QCOMPARE(help.font->face, QString("Arial"));
    QCOMPARE(help.font->points, points);
    QVERIFY(help.font->bold);
    QCOMPARE(help.align, Qt::AlignHCenter);
    QVERIFY(!help.visible);
}

// Two rows named after the screen size, so each test whose _data calls this runs once per build.
void addBuilds() {
    QTest::addColumn<Build>("build");
    QTest::newRow("1280x1024") << Build::Large;
    QTest::newRow("1024x768") << Build::Small;
}

void checkCounter(const ControlSpec& c) {
    QCOMPARE(c.caption, QString("0"));
    QVERIFY(!c.visible);
}

}  // namespace

class TestNumbersLayout : public QObject {
    Q_OBJECT
private slots:
    void numbers_data() { addBuilds(); }
    void numbers() {
        QFETCH(Build, build);
        const bool large = build == Build::Large;
        const LayoutTable t = test::buildTable(build);
        const ScreenSpec& s = *t.screen("frmABCnum");
        const ScreenSpec& a = *t.screen("frmABCnumA");
        for (const ScreenSpec* screen : {&s, &a}) {
            QCOMPARE(screen->caption, QStringLiteral("ABC Tamblo -  ") + kMakerAddress);
            QCOMPARE(screen->picture, QString("numbers"));
        }
        const ControlSpec& digit = *s.control("Label2");
        // Only the large build has fixed coordinates. In both builds the automatic form's digit
        // must sit exactly where the manual one does, so the number does not move when the screen
        // changes.
        if (large) QCOMPARE(place(digit), QRect(6240, 4560, 6345, 5295));
        QCOMPARE(place(*a.control("Label2")), place(digit));
        QCOMPARE(digit.caption, QString());
        QCOMPARE(digit.font->face, QString("Arial"));
        QCOMPARE(digit.font->points, 219.75);
        QVERIFY(digit.font->bold);
        QCOMPARE(digit.align, Qt::AlignHCenter);
        QVERIFY(digit.border);
        QCOMPARE(digit.back, parseColour("&H8000000E&"));
        QVERIFY(digit.visible);
        // A copy with caption "8", taken here as the widest digit, shows that the box can hold a
        // digit even though its caption is empty at load.
        ControlSpec widest = digit;
        widest.caption = QStringLiteral("8");
        QVERIFY(fits(t, s, widest));
        checkHelp(*s.control("Help"), "Type in any number", large ? 24 : 20.25);
        checkBar(s, kNumbersBar, large);
        checkRoom(t, s);

        // The automatic form: Exit where the manual screen has it and no other
        // hot spot, the counter, the running timer, the speed row under the keys.
        QCOMPARE(place(*a.control("Label1")), place(*s.control("Label1")));
        for (const ControlSpec& c : a.controls)
            if (c.kind == QLatin1String("hotspot")) QCOMPARE(c.name, QString("Label1"));
        for (const char* gone : {"lblHelp", "LblAgain", "Label4", "Help"}) QVERIFY(!a.control(gone));
        checkCounter(*a.control("Label3"));
        QCOMPARE(a.control("Timer1")->interval, 1000);
        QVERIFY(a.control("Timer1")->enabled);
        test::checkSpeedRow(t, a, large);
        // Stops here if checkSpeedRow failed, since the speed controls read next might be missing.
        if (QTest::currentTestFailed()) return;
        const ControlSpec& speed = *a.control("speednormal");
        if (large) QCOMPARE(speed.top, 3120);
        // Compares against the manual screen's Exit spot, which was shown above to be placed
        // exactly where the automatic form's Exit spot is.
        QVERIFY(speed.top >= s.control("Label1")->top + s.control("Label1")->height);
        checkRoom(t, a);
    }

    void counting_data() { addBuilds(); }
    void counting() {
        QFETCH(Build, build);
        const bool large = build == Build::Large;
        const LayoutTable t = test::buildTable(build);
        const ScreenSpec& s = *t.screen("frmABCcount");
        QCOMPARE(s.caption, QStringLiteral("ABC Tamblo -  ") + kMakerAddress);
        QCOMPARE(s.picture, QString("counting"));
        // The grid: ten columns of one width and colour each, three rows.
        const ControlSpec& first = *s.control("Lbl1");
        for (int n = 1; n <= 30; ++n) {
            const ControlSpec& c = *s.control(QStringLiteral("Lbl%1").arg(n));
            // For example, Lbl24 is row 2, column 3; in the large build its rectangle is left 1680
            // + 1560 * 3 = 6360, top 8760, height 1425, and it is the only cell that is not 1440
            // high.
            const int row = (n - 1) / 10, column = (n - 1) % 10;
            if (large) {
                static const int tops[3] = {4200, 6480, 8760};
                QCOMPARE(place(c), QRect(1680 + 1560 * column, tops[row], 1560, n == 24 ? 1425 : 1440));
            } else {
                // In the small build the grid is checked by its own shape: every cell has Lbl1's
                // size, columns step by one width, and each row shares its first cell's top.
                QCOMPARE(c.left, first.left + first.width * column);
                QCOMPARE(c.top, s.control(QStringLiteral("Lbl%1").arg(row * 10 + 1))->top);
                QCOMPARE(QSize(c.width, c.height), QSize(first.width, first.height));
                // Each row's top must lie strictly below the bottom of the cell above it, so rows
                // never touch.
                if (row > 0) QVERIFY(c.top > s.control(QStringLiteral("Lbl%1").arg(n - 10))->top + c.height);
            }
            QCOMPARE(c.caption, QString::number(n));
            QCOMPARE(c.font->face, QString("Arial"));
            QCOMPARE(c.font->points, large ? 60.0 : 48.0);
            QVERIFY(c.font->bold);
            QCOMPARE(c.align, Qt::AlignHCenter);
            QCOMPARE(c.fore, QColor(Qt::black));
            QCOMPARE(c.back, bgr(kColumnColours[column]));
            QVERIFY(!c.transparent);
            QVERIFY(!c.visible);
            QVERIFY2(fits(t, s, c), qPrintable(c.name));
        }
        checkCounter(*s.control("Label5"));
        checkCounter(*s.control("Label3"));
        // Unlike the automatic numbers form, whose timer is 1000 and running at load, the counting
        // timer is 1500 and starts disabled.
        QCOMPARE(s.control("Timer1")->interval, 1500);
        QVERIFY(!s.control("Timer1")->enabled);
        checkHelp(*s.control("Help"), "Press ENTER to start counting", large ? 26.25 : 20.25);
        checkBar(s, kCountingBar, large);
        test::checkSpeedRow(t, s, large);
        if (QTest::currentTestFailed()) return;
        const ControlSpec& speed = *s.control("speednormal");
        if (large) QCOMPARE(speed.top, 2760);
        QVERIFY(speed.top >= s.control("Label1")->top + s.control("Label1")->height);
        // The speed row must fit between the bottom of the Exit spot and the top of the grid.
        QVERIFY(speed.top + speed.height <= first.top);
        checkRoom(t, s);
    }
};

QTEST_MAIN(TestNumbersLayout)
#include "tst_numberslayout.moc"
