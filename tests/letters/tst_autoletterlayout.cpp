// The automatic letter screens' rows in both builds' tables: the picture,
// letter box and Exit of their manual screens, the hidden step counter, the
// timer and the speed row, all within the window and clear of each other.

#include "BuildTables.h"
#include "LayoutChecks.h"
#include "common/Layout.h"
#include "common/Maker.h"

#include <QTest>

using namespace tamblo;
using test::place;

Q_DECLARE_METATYPE(tamblo::Build)

class TestAutoLetterLayout : public QObject {
    Q_OBJECT
private slots:
    void screens_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("manual");
        QTest::addColumn<bool>("movable");
        QTest::addColumn<QRect>("counter");  // in the large build; empty: the small build's own
        QTest::newRow("1280x1024 frmABCrslcA") << Build::Large << "frmABCrslcA"
                                               << "frmABCrslc" << false << QRect(240, 4440, 855, 735);
        QTest::newRow("1280x1024 frmABCrsucA") << Build::Large << "frmABCrsucA"
                                               << "frmABCrsuc" << true << QRect(120, 2040, 855, 615);
        QTest::newRow("1024x768 frmABCrslcA") << Build::Small << "frmABCrslcA"
                                              << "frmABCrslc" << false << QRect();
        QTest::newRow("1024x768 frmABCrsucA") << Build::Small << "frmABCrsucA"
                                              << "frmABCrsuc" << true << QRect();
    }
    void screens() {
        QFETCH(Build, build);
        QFETCH(QString, screen);
        QFETCH(QString, manual);
        QFETCH(bool, movable);
        QFETCH(QRect, counter);
        const bool large = build == Build::Large;
        const LayoutTable t = test::buildTable(build);
        const ScreenSpec& s = *t.screen(screen);
        const ScreenSpec& m = *t.screen(manual);
        QCOMPARE(s.caption, QStringLiteral("ABC Tamblo -  ") + kMakerAddress);
        QCOMPARE(s.picture, m.picture);
        QCOMPARE(s.movable, movable);

        // The big letter as on the manual screen.
        const ControlSpec& letter = *s.control("Label2");
        const ControlSpec& manualLetter = *m.control("Label2");
        QCOMPARE(place(letter), place(manualLetter));
        QCOMPARE(letter.caption, QString());
        QCOMPARE(letter.font->points, manualLetter.font->points);
        QCOMPARE(letter.back, manualLetter.back);
        QCOMPARE(letter.align, manualLetter.align);
        QVERIFY(letter.border);

        const ControlSpec& count = *s.control("Label3");
        QCOMPARE(count.kind, QString("label"));
        QCOMPARE(count.caption, QString("Label3"));
        QVERIFY(!count.visible);
        if (large) QCOMPARE(place(count), counter);
        QCOMPARE(s.control("Timer1")->interval, 1000);
        QVERIFY(s.control("Timer1")->enabled);

        // Exit is the one hot spot, over the drawn Exit button.
        QCOMPARE(place(*s.control("Label1")), place(*m.control("Label1")));
        for (const ControlSpec& c : s.controls)
            if (c.kind == QLatin1String("hotspot")) QCOMPARE(c.name, QString("Label1"));
        for (const char* gone : {"Help", "lblHelp", "LblAgain", "Label4", "testletters"}) QVERIFY(!s.control(gone));

        test::checkSpeedRow(t, s, large);
        if (QTest::currentTestFailed()) return;
        if (large) {
            const int lefts[] = {6960, 8160, 9360, 10560};
            const char* plain[] = {"speednormal", "speedslow1", "speedslow2", "speedslow3"};
            for (int i = 0; i < 4; ++i) QCOMPARE(place(*s.control(plain[i])), QRect(lefts[i], 3120, 1095, 375));
        }

        // What shows lies within the window and clear of the rest; a lit twin
        // lies over its own label only.
        const QRect window(QPoint(0, 0), t.innerPixels(s));
        for (const ControlSpec& c : s.controls) {
            if (c.kind == QLatin1String("timer")) continue;
            const QRect r = t.pixels(c);
            QVERIFY2(window.contains(r), qPrintable(c.name));
            for (const ControlSpec& o : s.controls) {
                if (&o == &c || o.kind == QLatin1String("timer") || o.name == c.name + "on" || c.name == o.name + "on")
                    continue;
                QVERIFY2(!r.intersects(t.pixels(o)), qPrintable(c.name + " " + o.name));
            }
        }
    }
};

QTEST_MAIN(TestAutoLetterLayout)
#include "tst_autoletterlayout.moc"
