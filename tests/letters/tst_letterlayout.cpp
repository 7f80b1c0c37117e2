// The random-letter screens' and letter tests' rows in both builds' tables:
// places, design values, and that what they show fits where it is shown.

#include "BuildTables.h"
#include "common/Layout.h"
#include "common/Maker.h"

#include <QFontMetrics>
#include <QTest>

using namespace tamblo;

// Registers Build with Qt's meta-type system, which QTest::addColumn<Build> and QFETCH(Build, ...)
// need in order to compile and to carry the value from a data row to its test.
Q_DECLARE_METATYPE(tamblo::Build)

namespace {
// Packs a control's left, top, width and height into one QRect, so a single QCOMPARE checks all
// four and prints both rectangles when they differ.
QRect place(const ControlSpec& c) { return {c.left, c.top, c.width, c.height}; }
// The two random-letter screens; each place row with tests false is checked on both.
const QStringList kRandom{"frmABCrslc", "frmABCrsuc"};
// The two letter-test screens; each place row with tests true is checked on both, which is how one
// row covers both screens of a kind.
const QStringList kTests{"frmABCrsuctL", "frmABCrsuctU"};
// The background both friends buttons must have on each test screen, given as red, green and blue
// components.
const QColor kFriendsBack(0xFF, 0xC0, 0x80);
}  // namespace

// Every slot rebuilds the layout table for one Build through test::buildTable and then walks the
// screens named in kRandom and kTests.
class TestLetterLayout : public QObject {
    Q_OBJECT
private slots:
    // Places in twips, the same on both screens of a kind.
    void places_data() {
        // Placed first so that each row picks its build before anything else.
        QTest::addColumn<Build>("build");
        // This flag picks kTests or kRandom in places(), so each row is checked on two screens.
        QTest::addColumn<bool>("tests");  // the letter tests, else the random-letter screens
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("place");
        const Build L = Build::Large, S = Build::Small;
        QTest::newRow("large letter") << L << false << "Label2" << QRect(6480, 4440, 5700, 5295);
        QTest::newRow("large hint") << L << false << "Help" << QRect(6120, 10440, 6495, 615);
        QTest::newRow("large Test") << L << false << "testletters" << QRect(2040, 1320, 1335, 1335);
        QTest::newRow("large Help") << L << false << "lblHelp" << QRect(3600, 1320, 1455, 1335);
        QTest::newRow("large Again") << L << false << "LblAgain" << QRect(5280, 1320, 1455, 1335);
        QTest::newRow("large case") << L << false << "Label3" << QRect(12000, 1320, 1455, 1335);
        QTest::newRow("large Exit") << L << false << "Label1" << QRect(13680, 1320, 1455, 1335);
        QTest::newRow("large Auto") << L << false << "Label4" << QRect(15360, 1440, 1455, 1215);
        // Matches the random screens' letter row, so the big letter sits in the same place on all
        // four large screens.
        QTest::newRow("large test letter") << L << true << "Label2" << QRect(6480, 4440, 5700, 5295);
        // Unlike the random screens' hint at 6120 with width 6495, the test hint starts at 6480,
        // the letter's left edge, and is 5775 wide.
        QTest::newRow("large test hint") << L << true << "Help" << QRect(6480, 10440, 5775, 615);
        QTest::newRow("large friends off") << L << true << "Kidoff" << QRect(7560, 3120, 1575, 375);
        QTest::newRow("large friends on") << L << true << "kidon" << QRect(9360, 3120, 1575, 375);
        QTest::newRow("large test Help") << L << true << "lblHelp" << QRect(3600, 1320, 1455, 1335);
        QTest::newRow("large test Again") << L << true << "LblAgain" << QRect(5280, 1320, 1455, 1335);
        QTest::newRow("large test case") << L << true << "Label3" << QRect(12000, 1320, 1455, 1335);
        QTest::newRow("large test Exit") << L << true << "Label1" << QRect(13680, 1320, 1455, 1335);
        QTest::newRow("small Test") << S << false << "testletters" << QRect(1080, 1080, 1095, 855);
        QTest::newRow("small Help") << S << false << "lblHelp" << QRect(2400, 1080, 1095, 855);
        QTest::newRow("small Again") << S << false << "LblAgain" << QRect(3720, 1080, 1095, 855);
        QTest::newRow("small case") << S << false << "Label3" << QRect(9120, 1080, 1095, 855);
        QTest::newRow("small Exit") << S << false << "Label1" << QRect(10440, 1080, 1095, 855);
        QTest::newRow("small Auto") << S << false << "Label4" << QRect(11760, 1080, 1095, 855);
        QTest::newRow("small test Help") << S << true << "lblHelp" << QRect(2400, 1080, 1095, 855);
        QTest::newRow("small test Exit") << S << true << "Label1" << QRect(10440, 1080, 1095, 855);
    }
    // If a control is missing on a screen, QVERIFY2 fails with that screen's name before the
    // pointer is dereferenced.
    void places() {
        QFETCH(Build, build);
        QFETCH(bool, tests);
        QFETCH(QString, control);
        QFETCH(QRect, place);
        const LayoutTable t = test::buildTable(build);
        for (const QString& screen : tests ? kTests : kRandom) {
            const ControlSpec* c = t.screen(screen)->control(control);
            QVERIFY2(c, qPrintable(screen));
            // The leading :: reaches the helper function, because the fetched local variable named
            // place hides it.
            QCOMPARE(::place(*c), place);
        }
    }

    void designValues_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<double>("helpPoints");
        QTest::addColumn<double>("friendsPoints");
        QTest::addColumn<QString>("upperCaption");
        // The only difference between the builds' upper-case captions is the space appended for
        // Small.
        QTest::newRow("1280x1024") << Build::Large << 24.0 << 9.75 << QStringLiteral("ABC Tamblo -  ") + kMakerAddress;
        QTest::newRow("1024x768") << Build::Small << 20.25 << 8.25
                                  << QStringLiteral("ABC Tamblo -  ") + kMakerAddress + QLatin1Char(' ');
    }
    void designValues() {
        QFETCH(Build, build);
        QFETCH(double, helpPoints);
        QFETCH(double, friendsPoints);
        QFETCH(QString, upperCaption);
        const LayoutTable t = test::buildTable(build);
        // Concatenating gives four names: the two random screens first, then the two tests.
        for (const QString& name : kRandom + kTests) {
            const ScreenSpec& s = *t.screen(name);
            const bool isTest = kTests.contains(name);
            // Only frmABCrsuc takes the per-build caption; the other three screens always take the
            // large form.
            QCOMPARE(s.caption, name == "frmABCrsuc" ? upperCaption : QStringLiteral("ABC Tamblo -  ") + kMakerAddress);
            QCOMPARE(s.movable, name == "frmABCrslc");
            QVERIFY(!s.picture.isEmpty());
            const ControlSpec& letter = *s.control("Label2");
            QCOMPARE(letter.caption, QString());
            QCOMPARE(letter.font->face, QString("Arial"));
            // Unlike the hint and friends sizes, the letter's size is not a column, so it must be
            // 219.75 points in both builds.
            QCOMPARE(letter.font->points, 219.75);
            QVERIFY(letter.font->bold);
            QVERIFY(letter.border);
            QCOMPARE(letter.back, QColor(Qt::white));
            QCOMPARE(letter.align, Qt::AlignHCenter);
            QVERIFY(letter.visible);
            const ControlSpec& help = *s.control("Help");
            QCOMPARE(help.caption, isTest ? QString("Type in letter ") : QString("Type in any letter randomly"));
            QCOMPARE(help.font->face, QString("Arial"));
            QCOMPARE(help.font->points, helpPoints);
            QVERIFY(help.font->bold);
            QCOMPARE(help.align, Qt::AlignHCenter);
            QVERIFY(!help.visible);
            for (const char* spot : {"lblHelp", "LblAgain", "Label3", "Label1"}) {
                QCOMPARE(s.control(spot)->kind, QString("hotspot"));
                QVERIFY(s.control(spot)->transparent);
            }
            // Comparing presence with !isTest fails if testletters is missing from a random screen
            // or present on a test screen.
            QCOMPARE(s.control("testletters") != nullptr, !isTest);
            QCOMPARE(s.control("Label4") != nullptr, !isTest);
            // Random screens stop here; the friends buttons and Timer1 exist only on the tests.
            if (!isTest) continue;
            for (const char* name : {"Kidoff", "kidon"}) {
                const ControlSpec& f = *s.control(name);
                QCOMPARE(f.font->face, QString("MS Sans Serif"));
                QCOMPARE(f.font->points, friendsPoints);
                QVERIFY(f.font->bold);
                QCOMPARE(f.back, kFriendsBack);
                QVERIFY(f.border);
                QVERIFY(f.visible);
            }
            QCOMPARE(s.control("Kidoff")->caption, QString(" Friends OFF !"));
            QCOMPARE(s.control("kidon")->caption, QString(" Friends ON ^"));
            QCOMPARE(s.control("Timer1")->interval, 2);
            QVERIFY(!s.control("Timer1")->enabled);
        }
    }

    // Within the window, no two controls over each other, the captions within
    // their labels, and the big letter with its descender within its box.
    void everythingFits_data() {
        QTest::addColumn<Build>("build");
        QTest::newRow("1280x1024") << Build::Large;
        QTest::newRow("1024x768") << Build::Small;
    }
    void everythingFits() {
        QFETCH(Build, build);
        const LayoutTable t = test::buildTable(build);
        for (const QString& name : kRandom + kTests) {
            const ScreenSpec& s = *t.screen(name);
            // The window's rectangle is anchored at 0,0 and has the screen's inner size, so each
            // control's pixel rectangle is checked against the client area.
            const QRect window(QPoint(0, 0), t.innerPixels(s));
            std::vector<const ControlSpec*> shown;
            for (const ControlSpec& c : s.controls)
                if (c.kind != QLatin1String("timer")) shown.push_back(&c);
            // Timers were left out of shown, so they escape the placement, overlap and text
            // checks.
            for (const ControlSpec* c : shown) {
                const QRect r = t.pixels(*c);
                QVERIFY2(window.contains(r), qPrintable(name + " " + c->name));
                for (const ControlSpec* o : shown)
                    QVERIFY2(o == c || !r.intersects(t.pixels(*o)), qPrintable(name + " " + c->name + " " + o->name));
                // The big letter has an empty caption, so it skips this check and is tested
                // separately after the loop.
                if (c->caption.isEmpty()) continue;
                // A control with no font of its own is measured in the screen's font.
                const QFontMetrics m(t.font(c->font.value_or(s.font)));
                // The caption must leave two pixels spare: a label 100 pixels wide allows text up
                // to 98.
                QVERIFY2(m.horizontalAdvance(c->caption) <= r.width() - 2, qPrintable(name + " " + c->name));
                QVERIFY2(m.height() <= r.height(), qPrintable(name + " " + c->name));
            }
            // Shrinking by one pixel on each side makes the box 2 pixels smaller each way, keeping
            // the glyph clear of the border.
            const QRect box = t.pixels(*s.control("Label2")).adjusted(1, 1, -1, -1);
            const QFontMetrics big(t.font(*s.control("Label2")->font));
            // QFontMetrics::height covers ascent plus descent, so descenders such as g must fit as
            // well.
            QVERIFY(big.height() <= box.height());
            // Both cases of W and M are tried, since each screen shows its letters in only one
            // case.
            for (const char* widest : {"W", "M", "m", "w"}) QVERIFY(big.horizontalAdvance(widest) <= box.width());
        }
    }
};

// The class is declared in this .cpp file, so the .moc include after it is needed for Q_OBJECT to
// link; QTEST_MAIN runs every private slot in turn.
QTEST_MAIN(TestLetterLayout)
#include "tst_letterlayout.moc"
