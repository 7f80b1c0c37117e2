// The flash-word players' rows in both builds' tables: the stage and its
// picture box, the word labels, the mode and speed buttons with the captions,
// fonts, tooltips and start states that differ between the builds, and the
// Exit hot spots over the keys painted for them.

#include "BuildTables.h"
#include "common/Layout.h"
#include "common/Maker.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tamblo;

// Registers Build so it can be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(tamblo::Build)

namespace {

// The control's rectangle in the table's own units, before any conversion to pixels, so it can be
// compared with literal table values.
QRect place(const ControlSpec& c) { return {c.left, c.top, c.width, c.height}; }

// The self-running players: only these have a speed row and an Exit tooltip.
const QStringList kAuto{"frmWordsA", "frmWordsAc"};
const QStringList kPlayers{"frmWordsA", "frmWordsAc", "frmWordsM", "frmWordsMc"};
// Twelve blanks, the caption, then one trailing blank; both builds and both the plain and the lit
// button must carry exactly this text.
const QString kBoth = QString(12, ' ') + "Words and Pictures ";

// The control uses its own font if it has one and the screen's font otherwise. The caption fits if
// its width plus 2 pixels fits the control's pixel width and the line height plus 2 fits its
// height.
bool fits(const LayoutTable& t, const ScreenSpec& s, const ControlSpec& c) {
    const QFontMetrics m(t.font(c.font.value_or(s.font)));
    const QRect px = t.pixels(c);
    return m.horizontalAdvance(c.caption) + 2 <= px.width() && m.height() + 2 <= px.height();
}

// If the control has no font, the failure names the control and returns from this helper only,
// leaving the rest of the test to run.
void checkFont(const ControlSpec& c, const char* face, double points) {
    QVERIFY2(c.font, qPrintable(c.name));
    QCOMPARE(c.font->face, QString(face));
    QCOMPARE(c.font->points, points);
    QVERIFY(c.font->bold);
}

// These names also select the layout file that pictures() reads, and they prefix the data row
// names.
QString sizeName(Build b) { return b == Build::Large ? "1280x1024" : "1024x768"; }

// A row for each of `screens` in each build.
void screensOfBothBuilds(const QStringList& screens) {
    // Large rows come first, each named like "1280x1024 frmWordsA".
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("screen");
    for (Build b : {Build::Large, Build::Small})
        for (const QString& s : screens) QTest::addRow("%s %s", qPrintable(sizeName(b)), qPrintable(s)) << b << s;
}

}  // namespace

class TestFlashLayout : public QObject {
    Q_OBJECT
private slots:
    void players_data() { screensOfBothBuilds(kPlayers); }
    void players() {
        QFETCH(Build, build);
        QFETCH(QString, screen);
        const LayoutTable t = test::buildTable(build);
        const ScreenSpec& s = *t.screen(screen);
        const bool large = build == Build::Large;
        const bool isAuto = kAuto.contains(screen);
        // Two blanks after the dash, then the maker address.
        QCOMPARE(s.caption, QStringLiteral("ABC Tamblo -  ") + kMakerAddress);
        QCOMPARE(s.picture, isAuto ? QString("wordsauto") : QString("wordsmanual"));
        // The timer starts disabled at 100 ms. A player only begins running once something enables
        // it.
        QCOMPARE(s.control("Timer1")->interval, 100);
        QVERIFY(!s.control("Timer1")->enabled);

        // The stage: a stretched picture box; the word big in its middle and
        // under it, hidden until a word comes.
        const ControlSpec& image = *s.control("Image1");
        QCOMPARE(image.kind, QString("picture"));
        QVERIFY(image.stretch);
        QVERIFY(!image.visible);
        // Exact table values are pinned for 1280x1024 only. For 1024x768 the checks below are
        // relative to whatever stage the table gives.
        if (large) QCOMPARE(place(image), QRect(4560, 2880, 10095, 8250));
        const QRect stage = place(image);
        for (const char* name : {"Label4", "Label2"}) {
            const ControlSpec& word = *s.control(name);
            checkFont(word, "Arial", large ? 60 : 48);
            QCOMPARE(word.align, Qt::AlignHCenter);
            QVERIFY(word.autoSize);
            QVERIFY(!word.visible);
            QCOMPARE(word.back, parseColour("&H8000000E&"));
            // This compares doubled centres, so halves never get rounded. For the large stage,
            // 2*4560+10095 = 19215, so a word 2015 wide must sit at left 8600.
            QCOMPARE(2 * word.left + word.width, 2 * stage.left() + stage.width());
            // A word of eight letters and its blanks fits the stage.
            const QFontMetrics m(t.font(*word.font));
            // Three blanks on each side of an eight-letter word, as the players pad it, must still
            // be narrower than the stage in pixels.
            QVERIFY(m.horizontalAdvance("   ELEPHANT   ") < t.pixels(image).width());
            QVERIFY(t.pixels(word).height() >= m.height());
        }
        QVERIFY(stage.contains(place(*s.control("Label4"))));
        // QRect::bottom() is top+height-1, so Label2 may start on the stage's last row but never
        // above it.
        QVERIFY(s.control("Label2")->top >= stage.bottom());

        // The word's holder: hidden and tiny in 1280x1024, shown without a
        // background in the screen's font in 1024x768.
        const ControlSpec& holder = *s.control("Label3");
        QCOMPARE(holder.visible, !large);
        QCOMPARE(QSize(holder.width, holder.height), large ? QSize(15, 15) : QSize(735, 255));
        QCOMPARE(holder.transparent, !large);
        // With no font of its own, the holder uses the screen's font.
        QVERIFY(!holder.font);

        const ControlSpec& line = *s.control("Label6");
        checkFont(line, "Arial", 12);
        QCOMPARE(line.fore, QColor(0xE0, 0xE0, 0xE0));
        QCOMPARE(line.back, QColor(Qt::black));
        // A copy of Label6 carrying the "M" line, so fits() measures that caption in Label6's font
        // and box.
        ControlSpec longest = line;
        longest.caption = "   DATABASE  M";
        QVERIFY(fits(t, s, longest));

        // The mode buttons: Words Only lit at design, each lit twin over its plain label.
        const ControlSpec& text = *s.control("ShowText");
        const ControlSpec& textLit = *s.control("ShowTextGreen");
        const ControlSpec& both = *s.control("ShowBoth");
        const ControlSpec& bothLit = *s.control("ShowBothGreen");
        // Only the plain Words Only button in 1280x1024 has 18 leading blanks. Its lit twin keeps
        // 16 in both builds.
        QCOMPARE(text.caption, QString(large ? 18 : 16, ' ') + "Words Only");
        QCOMPARE(textLit.caption, QString(16, ' ') + "Words Only");
        QCOMPARE(both.caption, kBoth);
        QCOMPARE(bothLit.caption, kBoth);
        // Each lit twin shares its plain button's rectangle, so swapping visibility changes the
        // look without moving anything.
        QCOMPARE(place(textLit), place(text));
        QCOMPARE(place(bothLit), place(both));
        // At design time Words Only is lit and Words and Pictures is plain.
        QVERIFY(!text.visible && textLit.visible && both.visible && !bothLit.visible);
        for (const ControlSpec* c : {&text, &textLit, &both, &bothLit}) {
            // 1280x1024 gives these buttons Arial 12 bold. 1024x768 leaves them on the screen's
            // font.
            if (large)
                checkFont(*c, "Arial", 12);
            else
                QVERIFY(!c->font);
            QVERIFY(c->border);
            QVERIFY2(fits(t, s, *c), qPrintable(c->name));
        }
        QCOMPARE(textLit.back, QColor(128, 255, 128));
        QCOMPARE(bothLit.back, QColor(128, 255, 128));

        // Exit: a hot spot with its tooltip on the automatic players only.
        const ControlSpec& exit = *s.control("Label5");
        QCOMPARE(exit.kind, QString("hotspot"));
        // Only the automatic players carry this tooltip; the manual players' hot spot has an empty
        // one.
        QCOMPARE(exit.tooltip, isAuto ? QString("Return to Menu") : QString());

        // The speed row exists on the automatic players and on no manual one.
        QCOMPARE(s.control("speednormal") != nullptr, isAuto);
        // Every control except timers must lie inside the screen's inner area in pixels. Timers
        // are skipped because their placement is not checked.
        const QRect inner(QPoint(0, 0), t.innerPixels(s));
        for (const ControlSpec& c : s.controls)
            if (c.kind != QLatin1String("timer")) QVERIFY2(inner.contains(t.pixels(c)), qPrintable(c.name));
    }

    // Tooltips of the mode buttons, which the builds word differently.
    void modeTooltips_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("tips");  // ShowText, ShowTextGreen, ShowBoth, ShowBothGreen
        // The "B" variants differ only by one trailing blank; the rows below pin which control
        // carries which.
        const QString only = "Rotates Words only.", onlyB = "Rotates Words only. ";
        const QString both = "Rotates Words and Pictures.", bothB = "Rotates Words and Pictures. ";
        const Build L = Build::Large, S = Build::Small;
        QTest::newRow("large A") << L << "frmWordsA" << QStringList{only, onlyB, bothB, bothB};
        QTest::newRow("large Ac") << L << "frmWordsAc"
                                  << QStringList{"Rotates Words only. Click to change to Words and Pictures.", onlyB,
                                                 bothB, bothB};
        QTest::newRow("large M") << L << "frmWordsM" << QStringList{only, onlyB, bothB, bothB};
        QTest::newRow("large Mc") << L << "frmWordsMc" << QStringList{only, onlyB, bothB, bothB};
        QTest::newRow("small A") << S << "frmWordsA" << QStringList{onlyB, onlyB, bothB, bothB};
        // The differences between builds are single controls: here only the lit Words and Pictures
        // tip lacks the trailing blank.
        QTest::newRow("small Ac") << S << "frmWordsAc" << QStringList{onlyB, onlyB, bothB, both};
        QTest::newRow("small M") << S << "frmWordsM" << QStringList{onlyB, onlyB, both, bothB};
        QTest::newRow("small Mc") << S << "frmWordsMc" << QStringList{onlyB, onlyB, bothB, bothB};
    }
    void modeTooltips() {
        QFETCH(Build, build);
        QFETCH(QString, screen);
        QFETCH(QStringList, tips);
        const LayoutTable t = test::buildTable(build);
        const ScreenSpec& s = *t.screen(screen);
        QStringList got;
        // The order matches the order of the tips column.
        for (const char* name : {"ShowText", "ShowTextGreen", "ShowBoth", "ShowBothGreen"})
            got << s.control(name)->tooltip;
        QCOMPARE(got, tips);
    }

    // The speed row of the automatic players: Normal lit from the start and
    // tooltips in 1024x768 only; Arial 12 bold in 1280x1024 only.
    void speedRow_data() { screensOfBothBuilds(kAuto); }
    void speedRow() {
        QFETCH(Build, build);
        QFETCH(QString, screen);
        const LayoutTable t = test::buildTable(build);
        const ScreenSpec& s = *t.screen(screen);
        const bool large = build == Build::Large;
        // For each level: the plain control, its caption, and the tooltips of the plain and lit
        // controls.
        const struct {
            const char* plain;
            const char* caption;
            const char* tip;
            const char* litTip;
        } levels[] = {{"speednormal", "  Normal ", "Normal Rotation ", "Normal Rotation"},
                      {"speedslow1", "  Slow 1", "Slower rotation 1", "Slower rotation 1"},
                      {"speedslow2", "  Slow 2", "Slower rotation 2", "Slower rotation 2"},
                      {"speedslow3", "  Slow 3", "Slower rotation 3", "Slower rotation 3"}};
        const ControlSpec& first = *s.control("speednormal");
        for (int i = 0; i < 4; ++i) {
            const ControlSpec& plain = *s.control(levels[i].plain);
            // Each lit twin is named after its plain control with "on" added.
            const ControlSpec& lit = *s.control(QString(levels[i].plain) + "on");
            QCOMPARE(plain.caption, QString(levels[i].caption));
            // Only the lit Normal drops the trailing blank of its plain caption.
            QCOMPARE(lit.caption, i == 0 ? QString("  Normal") : plain.caption);
            QCOMPARE(place(lit), place(plain));
            QCOMPARE(plain.top, first.top);
            // The buttons run left to right without overlapping. first.width is used for every
            // button, so this assumes they all share Normal's width.
            if (i > 0) QVERIFY(plain.left >= s.control(levels[i - 1].plain)->left + first.width);
            // Only 1024x768 starts with Normal lit; 1280x1024 starts with every level plain.
            const bool normalLit = !large && i == 0;
            QCOMPARE(plain.visible, !normalLit);
            QCOMPARE(lit.visible, normalLit);
            QCOMPARE(plain.tooltip, large ? QString() : QString(levels[i].tip));
            QCOMPARE(lit.tooltip, large ? QString() : QString(levels[i].litTip));
            QCOMPARE(lit.back, QColor(128, 255, 128));
            for (const ControlSpec* c : {&plain, &lit}) {
                if (large)
                    checkFont(*c, "Arial", 12);
                else
                    QVERIFY(!c->font);
                QVERIFY(c->border);
                QVERIFY2(fits(t, s, *c), qPrintable(c->name));
            }
        }
        const ControlSpec& under = *s.control("Label2");
        // The whole speed row sits at or below the bottom edge of the word under the picture.
        QVERIFY(first.top >= under.top + under.height);
    }

    // One picture for each kind of player, with the stage under Image1 and
    // the Exit key under Label5; the manual players' Exit spots differ but
    // both lie on that key, and the Enter key has no spot.
    void pictures_data() {
        QTest::addColumn<Build>("build");
        QTest::newRow("1280x1024") << Build::Large;
        QTest::newRow("1024x768") << Build::Small;
    }
    void pictures() {
        QFETCH(Build, build);
        const LayoutTable t = test::buildTable(build);
        // Reads the build's raw layout text, not the parsed table, because picture items are
        // checked as stored.
        const QJsonObject pictures =
            QJsonDocument::fromJson(readLayoutText(QStringLiteral(TAMBLO_LAYOUTS "/") + sizeName(build)))
                .object()
                .value("pictures")
                .toObject();
        for (const char* name : {"wordsauto", "wordsmanual"}) {
            QStringList items;
            for (const QJsonValue& v : pictures.value(name).toObject().value("items").toArray()) {
                const QJsonObject o = v.toObject();
                // Over and glyph are joined with no separator, so "barkey:Label5Esc" only matches
                // when the two fields together spell that text.
                items << o.value("type").toString() + ":" + o.value("over").toString() + o.value("glyph").toString();
            }
            QVERIFY2(items.contains("stage:Image1"), name);
            QVERIFY2(items.contains("barkey:Label5Esc"), name);
            // Only the manual picture paints an Enter key; the automatic one must not.
            QCOMPARE(items.contains("barkey:Enter"), QString(name) == "wordsmanual");
        }
        const QRect key = place(*t.screen("frmWordsM")->control("Label5"));
        const QRect other = place(*t.screen("frmWordsMc")->control("Label5"));
        QVERIFY(other != key);
        // frmWordsMc's Exit spot is a different rectangle lying wholly inside frmWordsM's, so both
        // fall on the same painted key.
        QVERIFY(key.contains(other));
        QCOMPARE(place(*t.screen("frmWordsAc")->control("Label5")), place(*t.screen("frmWordsA")->control("Label5")));
        // All four players put the stage in the same place as frmWordsA.
        for (const QString& s : kPlayers)
            QCOMPARE(place(*t.screen(s)->control("Image1")), place(*t.screen("frmWordsA")->control("Image1")));
    }
};

// Supplies main() for this test binary. The .moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestFlashLayout)
#include "tst_flashlayout.moc"
