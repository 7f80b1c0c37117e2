// The alphabet screens' rows in both builds' tables.

#include "BuildTables.h"
#include "common/Layout.h"
#include "common/Maker.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tamblo;

// Registers Build with Qt's meta-type system so it can serve as a QTest data column and be read
// back with QFETCH in every data-driven slot below.
Q_DECLARE_METATYPE(tamblo::Build)

namespace {
// Turns a control's twip fields into a QRect in the same left, top, width, height order the data
// rows use, so a failing QCOMPARE prints both whole rectangles.
QRect place(const ControlSpec& c) { return {c.left, c.top, c.width, c.height}; }
// The six manual screens: spoken lower and upper case first, then the four piano and sung screens
// listed again in kClosingScreens.
const QStringList kScreens{"frmABCabcL", "frmABCabcu", "frmABCabcmU", "frmABCabcmL", "frmABCabcsU", "frmABCabcsL"};
// Only these screens carry the closing lines Label6 to Label9, and only they need the hint and
// name-mapping checks.
const QStringList kClosingScreens{"frmABCabcmU", "frmABCabcmL", "frmABCabcsU", "frmABCabcsL"};
}  // namespace

// Each slot builds its own table with test::buildTable, so no state passes between slots or rows.
class TestAlphabetLayout : public QObject {
    Q_OBJECT
private slots:
    // Samples tiles rather than all 52. In the large build the lower and upper x share one place.
    // In the small build X moves right by 120 twips and narrows by 120, from 8400 with width 1470
    // to 8520 with width 1350, so both keep the right edge at 9870.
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
        // X is the sixth tile of the third row (S to Z), at 1920 + 5 × 1680 = 10320, and Z is the
        // eighth, at 13680.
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
    // Checks one tile's place and caption in the table built for the row's build.
    void tilePlaces() {
        QFETCH(Build, build);
        QFETCH(QString, screen);
        QFETCH(QString, tile);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        const LayoutTable t = test::buildTable(build);
        // A missing tile yields null here, and the QVERIFY below stops the row before it is
        // dereferenced.
        const ControlSpec* c = t.screen(screen)->control(tile);
        QVERIFY(c);
        // The global qualifier is needed because the fetched local named place hides the helper
        // function.
        QCOMPARE(::place(*c), place);
        QCOMPARE(c->caption, caption);
    }

    // Err's caption tells the screens apart: 1 and 2 for spoken lower and upper, 3 and 4 for sung,
    // 5 and 7 for piano. In the large build Label3 sits either at 1320 with height 1335 or at 1440
    // with height 1215; both end at 2655.
    void board_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<double>("tilePoints");
        QTest::addColumn<double>("helpPoints");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QRect>("label3");
        // Only the small spoken lower screen uses 21.75-point help; every other small screen uses
        // 20.25.
        QTest::newRow("large lower") << Build::Large << "frmABCabcL" << 80.25 << 26.25 << "1"
                                     << QRect(12000, 1320, 1455, 1335);
        QTest::newRow("large upper") << Build::Large << "frmABCabcu" << 80.25 << 26.25 << "2"
                                     << QRect(12000, 1440, 1455, 1215);
        QTest::newRow("small lower") << Build::Small << "frmABCabcL" << 72.0 << 21.75 << "1"
                                     << QRect(9120, 1080, 1095, 855);
        QTest::newRow("small upper") << Build::Small << "frmABCabcu" << 72.0 << 20.25 << "2"
                                     << QRect(9120, 1080, 1095, 855);
        QTest::newRow("large piano upper")
            << Build::Large << "frmABCabcmU" << 80.25 << 26.25 << "5" << QRect(12000, 1440, 1455, 1215);
        QTest::newRow("large piano lower")
            << Build::Large << "frmABCabcmL" << 80.25 << 26.25 << "7" << QRect(12000, 1320, 1455, 1335);
        QTest::newRow("large sung upper")
            << Build::Large << "frmABCabcsU" << 80.25 << 26.25 << "3" << QRect(12000, 1320, 1455, 1335);
        QTest::newRow("large sung lower")
            << Build::Large << "frmABCabcsL" << 80.25 << 26.25 << "4" << QRect(12000, 1320, 1455, 1335);
        QTest::newRow("small piano upper")
            << Build::Small << "frmABCabcmU" << 72.0 << 20.25 << "5" << QRect(9120, 1080, 1095, 855);
        QTest::newRow("small piano lower")
            << Build::Small << "frmABCabcmL" << 72.0 << 20.25 << "7" << QRect(9120, 1080, 1095, 855);
        QTest::newRow("small sung upper")
            << Build::Small << "frmABCabcsU" << 72.0 << 20.25 << "3" << QRect(9120, 1080, 1095, 855);
        QTest::newRow("small sung lower")
            << Build::Small << "frmABCabcsL" << 72.0 << 20.25 << "4" << QRect(9120, 1080, 1095, 855);
    }
    // Checks the look every manual screen shares, then the row-specific font sizes, Err caption
    // and Label3 place.
    void board() {
        QFETCH(Build, build);
        QFETCH(QString, screen);
        QFETCH(double, tilePoints);
        QFETCH(double, helpPoints);
        QFETCH(QString, err);
        QFETCH(QRect, label3);
        const LayoutTable t = test::buildTable(build);
        const ScreenSpec& s = *t.screen(screen);
        // The expected title holds two spaces after the dash before the maker address, and the
        // comparison is exact.
        QCOMPARE(s.caption, QStringLiteral("ABC Tamblo -  ") + kMakerAddress);
        QVERIFY(!s.picture.isEmpty());
        // Appending a char to the literal gives the tile names LblA to LblZ.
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
        // Bob, Err and Label5 must all start hidden; Bob and Label5 also start at "0".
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
        // The timer starts disabled with a one-second interval.
        const ControlSpec& timer = *s.control("Timer1");
        QCOMPARE(timer.interval, 1000);
        QVERIFY(!timer.enabled);
        // Each of these five controls must be a transparent hotspot; only Label3's place varies by
        // screen, so it is checked here, and the others are checked in hotSpots.
        for (const char* spot : {"lblHelp", "LblAgain", "Label3", "Label1", "Label4"}) {
            QCOMPARE(s.control(spot)->kind, QString("hotspot"));
            QVERIFY(s.control(spot)->transparent);
        }
        QCOMPARE(place(*s.control("Label3")), label3);
    }

    // The bar's places, the same on the six screens of a build but for the
    // wider Help of the small piano lower-case screen.
    void hotSpots_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("spot");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QStringList>("screens");
        // The small piano lower screen is removed from the shared Help row because its Help gets a
        // row of its own below.
        QStringList notPianoLower = kScreens;
        notPianoLower.removeOne("frmABCabcmL");
        QTest::newRow("large Help") << Build::Large << "lblHelp" << QRect(3600, 1320, 1455, 1335) << kScreens;
        QTest::newRow("large Again") << Build::Large << "LblAgain" << QRect(5280, 1320, 1455, 1335) << kScreens;
        QTest::newRow("large Exit") << Build::Large << "Label1" << QRect(13680, 1320, 1455, 1335) << kScreens;
        QTest::newRow("large Auto") << Build::Large << "Label4" << QRect(15360, 1320, 1455, 1335) << kScreens;
        QTest::newRow("small Help") << Build::Small << "lblHelp" << QRect(2400, 1080, 1095, 855) << notPianoLower;
        // This Help starts at 2280 with width 1215, so it ends at 3495, the same right edge as the
        // other small Help at 2400 + 1095; it only reaches 120 twips further left.
        QTest::newRow("small Help, piano lower")
            << Build::Small << "lblHelp" << QRect(2280, 1080, 1215, 855) << QStringList{"frmABCabcmL"};
        QTest::newRow("small Again") << Build::Small << "LblAgain" << QRect(3720, 1080, 1095, 855) << kScreens;
        QTest::newRow("small Exit") << Build::Small << "Label1" << QRect(10440, 1080, 1095, 855) << kScreens;
        QTest::newRow("small Auto") << Build::Small << "Label4" << QRect(11760, 1080, 1095, 855) << kScreens;
    }
    // Compares one hotspot's place on each screen in the row's list. The loop stops at the first
    // mismatch without naming the screen.
    void hotSpots() {
        QFETCH(Build, build);
        QFETCH(QString, spot);
        QFETCH(QRect, place);
        QFETCH(QStringList, screens);
        const LayoutTable t = test::buildTable(build);
        for (const QString& screen : screens) QCOMPARE(::place(*t.screen(screen)->control(spot)), place);
    }

    // The four closing lines: hidden, centred, bold on the highlight-text
    // colour, in the same font on the four screens of a build; line 1 where
    // the hint line lies, line 2 below it, clear of the tiles.
    void closingLines_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<double>("points");
        QTest::addColumn<QList<QRect>>("places");  // Label6 to Label9
        const QRect l1(4440, 11280, 10575, 735), l2(4440, 12000, 10575, 735);
        const QRect s1(2640, 9000, 9840, 615), s2(2640, 9600, 9840, 615);
        QTest::newRow("large piano upper") << Build::Large << "frmABCabcmU" << 26.25 << QList<QRect>{l1, l2, l1, l2};
        QTest::newRow("large piano lower") << Build::Large << "frmABCabcmL" << 26.25 << QList<QRect>{l1, l2, l1, l2};
        QTest::newRow("large sung upper")
            << Build::Large << "frmABCabcsU" << 26.25 << QList<QRect>{l1, l2, QRect(4440, 11160, 10575, 735), l2};
        QTest::newRow("large sung lower") << Build::Large << "frmABCabcsL" << 26.25 << QList<QRect>{l1, l2, l1, l2};
        QTest::newRow("small piano upper") << Build::Small << "frmABCabcmU" << 20.25 << QList<QRect>{s1, s2, s1, s2};
        QTest::newRow("small piano lower") << Build::Small << "frmABCabcmL" << 20.25 << QList<QRect>{s1, s2, s1, s2};
        QTest::newRow("small sung upper")
            << Build::Small << "frmABCabcsU" << 20.25 << QList<QRect>{s1, s2, QRect(2640, 8880, 9840, 615), s2};
        QTest::newRow("small sung lower") << Build::Small << "frmABCabcsL" << 20.25 << QList<QRect>{s1, s2, s1, s2};
    }
    // For each closing line, checks its caption, place and look, and that it lies between the
    // lowest tile bottom and the screen's inner height.
    void closingLines() {
        QFETCH(Build, build);
        QFETCH(QString, screen);
        QFETCH(double, points);
        QFETCH(QList<QRect>, places);
        const LayoutTable t = test::buildTable(build);
        const ScreenSpec& s = *t.screen(screen);
        const QStringList names{"Label6", "Label7", "Label8", "Label9"};
        const QStringList captions{"NOW YOU KNOW YOUR ABC", "WONT YOU COME AND SING WITH ME", "NOW YOU KNOW YOUR ABC's",
                                   "NEXT TIME WON'T YOU SING WITH ME"};
        // tilesEnd becomes the lowest tile bottom, for example 8520 + 2055 = 10575 for the large Z
        // row. Every closing line must start at or below it.
        int tilesEnd = 0;
        for (char c = 'A'; c <= 'Z'; ++c) {
            const ControlSpec& tile = *s.control(QStringLiteral("Lbl") + c);
            tilesEnd = std::max(tilesEnd, tile.top + tile.height);
        }
        for (int i = 0; i < 4; ++i) {
            const ControlSpec* line = s.control(names.at(i));
            QVERIFY2(line, qPrintable(names.at(i)));
            QCOMPARE(line->caption, captions.at(i));
            QCOMPARE(::place(*line), places.at(i));
            QVERIFY(line->top >= tilesEnd);
            // The inner height comes back in pixels; multiplying by 15 converts it to twips at 15
            // twips per pixel before comparing with the line's bottom.
            QVERIFY(line->top + line->height <= t.innerPixels(s).height() * 15);
            QCOMPARE(line->font->face, QString("Arial"));
            QCOMPARE(line->font->points, points);
            QVERIFY(line->font->bold);
            QCOMPARE(line->back, QColor(Qt::white));
            QVERIFY(!line->transparent);
            QCOMPARE(line->align, Qt::AlignHCenter);
            QVERIFY(!line->visible);
        }
    }

    // Line 1 lies where the hint lies, in either language: on the upper-case
    // sung screen the hint stays up through the closing, and no edge of it
    // may show round the line. The hint's words fit its box.
    void hintLiesUnderLineOne_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("top");  // of the hint, in twips
        // One row per closing screen and build; the expected hint tops, 11280 and 9000, equal the
        // tops of l1 and s1.
        for (const QString& screen : kClosingScreens) {
            QTest::newRow(qPrintable("large " + screen)) << Build::Large << screen << 11280;
            QTest::newRow(qPrintable("small " + screen)) << Build::Small << screen << 9000;
        }
    }
    void hintLiesUnderLineOne() {
        QFETCH(Build, build);
        QFETCH(QString, screen);
        QFETCH(int, top);
        const LayoutTable t = test::buildTable(build);
        const ScreenSpec& s = *t.screen(screen);
        const ControlSpec& help = *s.control("Help");
        QCOMPARE(help.top, top);
        for (const char* line1 : {"Label6", "Label8"}) {
            const ControlSpec& line = *s.control(line1);
            QVERIFY2(place(line).contains(place(help)), line1);
            // On the sung upper screen Label8 is raised and larger than the hint, so that screen
            // only requires containment; elsewhere the places must match exactly.
            if (screen != "frmABCabcsU") QCOMPARE(place(help), place(line));
        }
        // Both the caption width and the font height are measured in pixels against the hint box
        // converted from twips. Words wider than the box fail the test.
        const QFontMetrics m(t.font(*help.font));
        const QRect box = t.pixels(help);
        QVERIFY(m.horizontalAdvance(help.caption) <= box.width());
        QVERIFY(m.height() <= box.height());
    }

    // The small build's table calls the US lines LabelUS1 and LabelUS2 on
    // three of the four screens and maps them to the names the code uses.
    void smallBuildNamesTheUsLinesOtherwise() {
        // The screens' rows as the tables write them, before any name is mapped.
        auto rawScreens = [](const char* build) {
            // Reads the layout file straight from the TAMBLO_LAYOUTS directory, so the names
            // appear as written, not as the table maps them.
            const QByteArray text = readLayoutText(QStringLiteral(TAMBLO_LAYOUTS "/") + QLatin1String(build));
            return QJsonDocument::fromJson(text).object().value("screens").toObject();
        };
        // The 1024x768 file belongs to the small build and the 1280x1024 file to the large one.
        const QJsonObject small = rawScreens("1024x768"), large = rawScreens("1280x1024");
        const QJsonObject mapped{{"LabelUS1", "Label8"}, {"LabelUS2", "Label9"}};
        for (const QString& screen : kClosingScreens) {
            // The three closing screens other than sung upper must rename the lines. Sung upper
            // expects an empty object, which an absent names key also gives.
            const bool renamed = screen != "frmABCabcsU";
            QCOMPARE(small.value(screen).toObject().value("names").toObject(), renamed ? mapped : QJsonObject{});
            // The large file must not have a names key on any closing screen.
            QVERIFY(!large.value(screen).toObject().contains("names"));
            // Serializing the controls array and searching its text finds the raw names anywhere
            // in the rows, without depending on how a row is laid out.
            const QByteArray rows = QJsonDocument(small.value(screen).toObject().value("controls").toArray()).toJson();
            QCOMPARE(rows.contains("LabelUS1") && rows.contains("LabelUS2"), renamed);
        }
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestAlphabetLayout)
#include "tst_alphabetlayout.moc"
