// The word menus' rows in both builds' tables: the places given for the
// flash-word menu, the design values, what fits where, and a painted button
// under every hot spot.

#include "BuildTables.h"
#include "common/Layout.h"
#include "common/Maker.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tamblo;

// Lets Build values go into QTest data columns and come out through QFETCH.
Q_DECLARE_METATYPE(tamblo::Build)

namespace {

// The three word menus. hasMine splits them: the first two carry lblSpellM, Label1t and the
// language rows, and frmSpell1DatBase has none of these.
const QStringList kMenus{"frmWordsDatbase", "frmSpellDatBase", "frmSpell1DatBase"};
// The window-wide checks also cover the flash-word screen frmWords.
const QStringList kScreens = kMenus + QStringList{"frmWords"};
// Two language buttons and their ON marks, which exist only on menus where hasMine holds.
const QStringList kLanguageRows{"American", "English", "Aon", "Eon"};

// Uses the control's stored values, not the pixel box from LayoutTable::pixels, so the comparisons
// below are in the table's own units.
QRect place(const ControlSpec& c) { return {c.left, c.top, c.width, c.height}; }
bool isSpot(const ControlSpec& c) { return c.kind == QLatin1String("hotspot"); }
bool hasMine(const QString& menu) { return menu != "frmSpell1DatBase"; }

// One row per build, each named by its screen size.
void addBuildRows() {
    QTest::addColumn<Build>("build");
    QTest::newRow("1280x1024") << Build::Large;
    QTest::newRow("1024x768") << Build::Small;
}

}  // namespace

class TestWordsLayout : public QObject {
    Q_OBJECT
private slots:
    void flashMenuPlacesInTheLargeBuild() {
        const LayoutTable t = test::buildTable(Build::Large);
        const ScreenSpec& s = *t.screen("frmWords");
        // Label2 spans x 8040 to 15014 and y 7680 to 8774. Label3 starts left of it at 7920, but
        // its centre (9247, 8227) lies inside, as flashMenuDesign requires.
        QCOMPARE(place(*s.control("Label2")), QRect(8040, 7680, 6975, 1095));
        QCOMPARE(place(*s.control("Label3")), QRect(7920, 7800, 2655, 855));
        // Label4's centre (12967, 8227) lies inside Label2 as well.
        QCOMPARE(place(*s.control("Label4")), QRect(11040, 7800, 3855, 855));
    }

    void windows_data() { addBuildRows(); }
    void windows() {
        QFETCH(Build, build);
        const LayoutTable t = test::buildTable(build);
        QStringList pictures;
        for (const QString& name : kScreens) {
            const ScreenSpec& s = *t.screen(name);
            // Two menus open where the desktop puts new windows, in the large build only.
            const bool placedByDesktop =
                build == Build::Large && (name == "frmSpellDatBase" || name == "frmSpell1DatBase");
            // In the small build all four screens are centred; in the large build only
            // frWordsDatbase and frmWords are.
            QCOMPARE(s.centred, !placedByDesktop);
            QVERIFY(s.movable);
            QCOMPARE(s.caption, QStringLiteral("ABC Tamblo -  ") + kMakerAddress);
            // Each screen must name a non-empty picture unused by any earlier screen in the loop,
            // so no two of the four share one.
            QVERIFY(!s.picture.isEmpty() && !pictures.contains(s.picture));
            pictures << s.picture;
        }
    }

    // Bordered light-yellow lines without a caption, wide and tall enough for
    // the longest text they take in their own font.
    void countLines_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<double>("points");
        // The label font is 12.75 pt in the large build and 9.75 pt in the small one.
        QTest::newRow("1280x1024") << Build::Large << 12.75;
        QTest::newRow("1024x768") << Build::Small << 9.75;
    }
    void countLines() {
        QFETCH(Build, build);
        QFETCH(double, points);
        const LayoutTable t = test::buildTable(build);
        // The widest texts these lines show. Each must fit with a 4-pixel margin left in the box.
        const QStringList longest{"  has 997 words.  Can add 1 more.", "  has 999 words and is FULL.",
                                  "  IS FULL - NO ROOM. "};
        for (const QString& menu : kMenus) {
            const ScreenSpec& s = *t.screen(menu);
            // lblSpellM exists exactly on the menus hasMine accepts.
            QCOMPARE(s.control("lblSpellM") != nullptr, hasMine(menu));
            for (const char* name : {"Label3w", "Label1w", "Label1t"}) {
                const ControlSpec* c = s.control(name);
                // On frmSpell1DatBase, Label1t must be absent; nothing more is checked for it.
                if (QByteArray(name) == "Label1t" && !hasMine(menu)) {
                    QVERIFY(!c);
                    continue;
                }
                QVERIFY2(c, qPrintable(menu + " " + name));
                QCOMPARE(c->caption, QString());
                QCOMPARE(c->font->face, QString("Arial"));
                QCOMPARE(c->font->points, points);
                QVERIFY(c->font->bold);
                QCOMPARE(c->back, QColor(0xFF, 0xFF, 0x80));
                QCOMPARE(c->fore, QColor(Qt::black));
                QVERIFY(c->border && !c->transparent && c->visible);
                // Measures with the QFont the table builds from the control's font spec, against
                // the control's box in pixels.
                const QFontMetrics m(t.font(*c->font));
                const QRect box = t.pixels(*c);
                QVERIFY(m.height() <= box.height());
                for (const QString& text : longest)
                    QVERIFY2(m.horizontalAdvance(text) < box.width() - 4, qPrintable(text));
            }
        }
    }

    void languageButtons_data() { addBuildRows(); }
    void languageButtons() {
        QFETCH(Build, build);
        const LayoutTable t = test::buildTable(build);
        for (const QString& menu : kMenus) {
            const ScreenSpec& s = *t.screen(menu);
            // All four language controls exist exactly where hasMine holds; the other menu is
            // skipped after this.
            for (const QString& name : kLanguageRows) QCOMPARE(s.control(name) != nullptr, hasMine(menu));
            if (!hasMine(menu)) continue;
            // Each row is a button, the caption it must show, and the mark control that belongs to
            // it.
            for (const auto& [button, caption, mark] :
                 {std::tuple{"American", "    US   ", "Aon"}, {"English", "    INT  ", "Eon"}}) {
                const ControlSpec& b = *s.control(button);
                const ControlSpec& on = *s.control(mark);
                QCOMPARE(b.caption, QString(caption));
                QCOMPARE(b.back, QColor(Qt::yellow));
                QVERIFY(b.border && b.visible);
                QCOMPARE(on.caption, QString(" ON"));
                QCOMPARE(on.back, QColor(Qt::green));
                // The ON marks start hidden.
                QVERIFY(!on.visible);
                // The mark stands just right of its button.
                QCOMPARE(on.top, b.top);
                // The mark starts at or after the button's right edge, at most 120 table units
                // away. For example, a button at left 1000 and width 900 needs its mark at left
                // 1900 to 2020.
                QVERIFY(on.left >= b.left + b.width && on.left - (b.left + b.width) <= 120);
            }
        }
    }

    void flashMenuDesign_data() { addBuildRows(); }
    void flashMenuDesign() {
        QFETCH(Build, build);
        const LayoutTable t = test::buildTable(build);
        const ScreenSpec& s = *t.screen("frmWords");
        // Label5 holds the chosen case as a hidden "0".
        const ControlSpec& caseChosen = *s.control("Label5");
        QCOMPARE(caseChosen.caption, QString("0"));
        QVERIFY(!caseChosen.visible);
        const ControlSpec& cover = *s.control("Label2");
        QCOMPARE(cover.kind, QString("label"));
        QCOMPARE(cover.caption, QString());
        // The cover is an opaque, borderless white label.
        QVERIFY(cover.visible && !cover.transparent && !cover.border);
        QCOMPARE(cover.back, QColor(Qt::white));
        for (const char* spot : {"LblWord", "LblPage", "LblQuit", "Label3", "Label4"}) {
            const ControlSpec& c = *s.control(spot);
            QVERIFY(isSpot(c));
            // A click on Auto or Manual lands on the cover while it shows.
            if (c.name == "Label3" || c.name == "Label4") QVERIFY(place(cover).contains(place(c).center()));
        }
    }

    // Within the window; hot spots apart; no label over a hot spot but the
    // cover over Auto and Manual.
    void everythingFits_data() { addBuildRows(); }
    void everythingFits() {
        QFETCH(Build, build);
        const LayoutTable t = test::buildTable(build);
        for (const QString& name : kScreens) {
            const ScreenSpec& s = *t.screen(name);
            // The window rectangle is the screen's inner size in pixels, from the origin.
            const QRect window(QPoint(0, 0), t.innerPixels(s));
            for (const ControlSpec& c : s.controls) {
                // Timers and hidden controls are skipped.
                if (c.kind == QLatin1String("timer") || !c.visible) continue;
                QVERIFY2(window.contains(t.pixels(c)), qPrintable(name + " " + c.name));
                for (const ControlSpec& o : s.controls) {
                    // Only pairs in which at least one control is a hot spot are checked; each
                    // pair comes up twice, once from each side.
                    if (&o == &c || !o.visible || !(isSpot(c) || isSpot(o))) continue;
                    // On frmWords, the cover Label2 is allowed to overlap the hot spots Auto and
                    // Manual.
                    const bool cover = name == "frmWords" && (c.name == "Label2" || o.name == "Label2");
                    QVERIFY2(cover || !t.pixels(c).intersects(t.pixels(o)),
                             qPrintable(name + " " + c.name + " " + o.name));
                }
            }
        }
    }

    // Each hot spot has its button painted under it, and nothing is painted
    // over a control the screen lacks.
    void paintedButtonUnderEveryHotSpot_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("1280x1024") << "1280x1024";
        QTest::newRow("1024x768") << "1024x768";
    }
    void paintedButtonUnderEveryHotSpot() {
        QFETCH(QString, folder);
        // The raw layout text is parsed twice: into the table, and as plain JSON for its pictures
        // section, which the table does not give.
        const QByteArray text = readLayoutText(QStringLiteral(TAMBLO_LAYOUTS "/") + folder);
        const LayoutTable t = LayoutTable::fromJson(text);
        const QJsonObject pictures = QJsonDocument::fromJson(text).object().value("pictures").toObject();
        for (const QString& name : kScreens) {
            const ScreenSpec& s = *t.screen(name);
            QStringList spots, painted;
            for (const ControlSpec& c : s.controls)
                if (isSpot(c)) spots << c.name;
            for (const QJsonValue& item : pictures.value(s.picture).toObject().value("items").toArray())
                if (item.toObject().value("type") == "key") painted << item.toObject().value("over").toString();
            spots.sort();
            painted.sort();
            // Both lists are sorted, so order doesn't matter. A missing key, a duplicate, or a key
            // over a control that isn't a hot spot each makes them differ.
            QCOMPARE(painted, spots);
        }
    }
};

QTEST_MAIN(TestWordsLayout)
#include "tst_wordslayout.moc"
