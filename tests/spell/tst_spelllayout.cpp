// The spelling screen's rows in both builds' tables: the option marks and
// their grey twins, the automatic spelling buttons, the two notices, and the
// covers that lie over exactly the hot spots they take the place of.

#include "BuildTables.h"
#include "LayoutChecks.h"
#include "common/Layout.h"

#include <QFontMetrics>
#include <QTest>
#include <QTextLayout>

using namespace tamblo;
using namespace tamblo::test;

// Registers Build as a metatype so it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(tamblo::Build)

namespace {

// Fills a data table with a single "build" column, one row per build, named by its screen size,
// for the tests that vary by nothing else.
void bothBuilds() {
    QTest::addColumn<Build>("build");
    QTest::newRow("1280x1024") << Build::Large;
    QTest::newRow("1024x768") << Build::Small;
}

// Stops the whole run with qFatal, naming the row, when the screen has no control of that name, so
// callers can take a reference without checking for null.
const ControlSpec& control(const ScreenSpec& s, const QString& name) {
    const ControlSpec* c = s.control(name);
    if (!c) qFatal("no row %s", qPrintable(name));
    return *c;
}

// Finds the position of the named control in the screen's order by a linear scan, and returns -1
// when it is absent; the cover test compares these positions.
int rowIndex(const ScreenSpec& s, const QString& name) {
    for (size_t i = 0; i < s.controls.size(); ++i)
        if (s.controls[i].name == name) return int(i);
    return -1;
}

// The lines a wrapped caption breaks into in its label, blanks at their ends dropped.
QStringList wrappedLines(const LayoutTable& t, const ScreenSpec& s, const ControlSpec& c) {
    // Lays out the caption in the control's own font, or in the screen's font when the control has
    // none.
    QTextLayout layout(c.caption, t.font(c.font.value_or(s.font)));
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    // Two pixels narrower than the control's pixel rectangle, one for each side of its border;
    // word wrapping breaks lines within this width.
    const int width = t.pixels(c).width() - 2;  // inside its border
    QStringList lines;
    layout.beginLayout();
    // createLine gives an invalid line once the text is used up, which ends the loop; each line's
    // text is cut from the caption by its start and length, then trimmed, so padding blanks do not
    // appear in the result.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << c.caption.mid(line.textStart(), line.textLength()).trimmed();
    }
    // Closes the layout opened by beginLayout.
    layout.endLayout();
    return lines;
}

}  // namespace

// Each slot with a _data twin runs once per row of that table.
class TestSpellLayout : public QObject {
    Q_OBJECT
private slots:
    // Of each pair one mark shows at design; both lie at one place with their
    // grey twins, which carry the same caption.
    void optionMarks_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("twin");
        QTest::addColumn<QString>("caption");  // as the 1280x1024 build has it
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("shown");
        // Each entry holds a mark, its grey twin, its caption in the large build, its tooltip and
        // whether it shows at design; the loop turns six entries into twelve rows, one per build.
        const struct {
            const char *mark, *twin, *caption, *tooltip;
            bool shown;
        } marks[] = {{"Videon", "videondummy", " { Video ON", "Video Player is ON", true},
                     {"Videoff", "videoffdummy", " } Video OFF", "Video Player is OFF", false},
                     {"kidon", "Kidondummy", " ^ ON", "Friend encouragement voice is ON", false},
                     {"Kidoff", "Kidoffdummy", " ! OFF", "Friend encouragement voice is OFF", false},
                     {"Uppercase", "uppercasedummy", " #Upper Case", "Upper Case is ON", true},
                     {"Lowercase", "lowercasedummy", " $Lower Case", "Lower Case is ON", false}};
        // Row names join the screen size and the mark, for example "1024x768 kidon".
        for (Build b : {Build::Large, Build::Small})
            for (const auto& m : marks)
                QTest::addRow("%s %s", b == Build::Large ? "1280x1024" : "1024x768", m.mark)
                    << b << m.mark << m.twin << m.caption << m.tooltip << m.shown;
    }
    void optionMarks() {
        QFETCH(Build, build);
        QFETCH(QString, mark);
        QFETCH(QString, twin);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        QFETCH(bool, shown);
        const LayoutTable t = buildTable(build);
        const ScreenSpec& s = *t.screen("frmSpell");
        const ControlSpec& m = control(s, mark);
        const ControlSpec& g = control(s, twin);
        // The smaller build drops the leading blank.
        QCOMPARE(m.caption, build == Build::Large ? caption : caption.mid(1));
        // In each build the twin carries exactly the mark's caption, leading blank or not.
        QCOMPARE(g.caption, m.caption);
        QCOMPARE(m.tooltip, tooltip);
        QCOMPARE(g.tooltip, QString("Currently Not Available."));
        QCOMPARE(m.visible, shown);
        QVERIFY(!g.visible);
        QCOMPARE(m.back, parseColour("&H0080C0FF&"));
        QCOMPARE(g.back, parseColour("&H00C0C0C0&"));
        // The grey twin lies exactly over its mark.
        QCOMPARE(place(g), place(m));
        // The mark and its twin each need a border, an opaque background, a bold 8.25-point MS
        // Sans Serif font and a caption that fits; a failure names the control.
        for (const ControlSpec* c : {&m, &g}) {
            QVERIFY(c->border && !c->transparent);
            QVERIFY(c->font && c->font->face == "MS Sans Serif" && c->font->points == 8.25 && c->font->bold);
            QVERIFY2(fits(t, s, *c), qPrintable(c->name));
        }
        // The pair's other mark lies at the same place.
        const QHash<QString, QString> pairs{{"Videon", "Videoff"},      {"Videoff", "Videon"},
                                            {"kidon", "Kidoff"},        {"Kidoff", "kidon"},
                                            {"Uppercase", "Lowercase"}, {"Lowercase", "Uppercase"}};
        // The pairs map each mark to its partner in both directions, for example "kidon" to
        // "Kidoff"; all six marks are listed, so the lookup never falls back to an empty name.
        QCOMPARE(place(control(s, pairs.value(mark))), place(m));
    }

    // ":ALL" and "( A1" side by side, "Auto On" over both of them; Timer4
    // stopped at design.
    void autoButtons_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QStringList>("captions");  // AutoSpell, AutoSpell1, AutoOff
        QTest::addColumn<QString>("allTooltip");
        // The builds differ in case and blanks, as in "( A1" against "(A1", and in the tooltip's
        // "words" against "Words".
        QTest::newRow("1280x1024") << Build::Large << QStringList{":ALL", "( A1", " \"Auto On"}
                                   << "Automatic Spelling ALL words is OFF";
        QTest::newRow("1024x768") << Build::Small << QStringList{":All", "(A1", "\"Auto On"}
                                  << "Automatic Spelling ALL Words is OFF";
    }
    void autoButtons() {
        QFETCH(Build, build);
        QFETCH(QStringList, captions);
        QFETCH(QString, allTooltip);
        const LayoutTable t = buildTable(build);
        const ScreenSpec& s = *t.screen("frmSpell");
        const ControlSpec& all = control(s, "AutoSpell");
        const ControlSpec& one = control(s, "AutoSpell1");
        const ControlSpec& off = control(s, "AutoOff");
        // The extra parentheses keep the commas inside the braces from splitting the QCOMPARE
        // macro's arguments.
        QCOMPARE((QStringList{all.caption, one.caption, off.caption}), captions);
        QCOMPARE(all.tooltip, allTooltip);
        QCOMPARE(one.tooltip, QString("Automatic Spelling 1 word is OFF"));
        QCOMPARE(off.tooltip, QString("Automatic Spelling is ON"));
        QVERIFY(all.visible && one.visible && !off.visible);
        QCOMPARE(all.back, parseColour("&H0080C0FF&"));
        QCOMPARE(one.back, parseColour("&H0080C0FF&"));
        QCOMPARE(off.back, QColor(128, 255, 128));
        // The two buttons must not overlap, and AutoOff must equal their bounding rectangle: ALL
        // at x 10, width 40, and A1 at x 50, width 40, on the same row, require AutoOff at x 10,
        // width 80.
        QVERIFY(!place(all).intersects(place(one)));
        QCOMPARE(place(off), place(all).united(place(one)));
        for (const ControlSpec* c : {&all, &one, &off}) {
            QVERIFY(c->border && !c->transparent);
            QVERIFY2(fits(t, s, *c), qPrintable(c->name));
        }
        // Timer4 has a one-second interval and starts disabled.
        const ControlSpec& timer = control(s, "Timer4");
        QCOMPARE(timer.interval, 1000);
        QVERIFY(!timer.enabled);
    }

    // The two notices share a place; each breaks into its two lines and fits.
    void notices_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("autoCaption");
        QTest::addColumn<QString>("waitCaption");
        QTest::addColumn<QColor>("autoText");
        // Each caption is two phrases with a run of blanks before each; the counts differ per
        // build (17 and 32 large, 20 and 34 small), and the stop phrase keeps a trailing blank.
        const QString on = "Auto Spelling is ON", stop = "Click on \"Auto On\" to STOP ";
        const QString playing = "Video is Playing", wait = "Please wait for video to end";
        QTest::newRow("1280x1024") << Build::Large << QString(17, ' ') + on + QString(32, ' ') + stop
                                   << QString(21, ' ') + playing + QString(33, ' ') + wait << QColor(Qt::black);
        QTest::newRow("1024x768") << Build::Small << QString(20, ' ') + on + QString(34, ' ') + stop
                                  << QString(23, ' ') + playing + QString(35, ' ') + wait << QColor(0x40, 0x40, 0x40);
    }
    void notices() {
        QFETCH(Build, build);
        QFETCH(QString, autoCaption);
        QFETCH(QString, waitCaption);
        QFETCH(QColor, autoText);
        const LayoutTable t = buildTable(build);
        const ScreenSpec& s = *t.screen("frmSpell");
        const ControlSpec& autoOn = control(s, "VideoAuto");
        const ControlSpec& wait = control(s, "VideoWait");
        QCOMPARE(autoOn.caption, autoCaption);
        QCOMPARE(wait.caption, waitCaption);
        QCOMPARE(autoOn.fore, autoText);
        QCOMPARE(autoOn.back, parseColour("&H000080FF&"));
        QCOMPARE(wait.fore, QColor(0x40, 0x40, 0x40));
        QCOMPARE(wait.back, parseColour("&H000000FF&"));
        // The notices share one place, so either can stand where the other was.
        QCOMPARE(place(wait), place(autoOn));
        // The wrapped lines must be exactly the two phrases; trimming drops the padding and the
        // trailing blank after "STOP".
        QCOMPARE(wrappedLines(t, s, autoOn), (QStringList{"Auto Spelling is ON", "Click on \"Auto On\" to STOP"}));
        QCOMPARE(wrappedLines(t, s, wait), (QStringList{"Video is Playing", "Please wait for video to end"}));
        for (const ControlSpec* c : {&autoOn, &wait}) {
            // Both notices are bordered, word-wrapped and hidden at design.
            QVERIFY(c->border && c->wordWrap && !c->visible);
            const QFontMetrics m(t.font(*c->font));
            // Two line spacings plus two border pixels must fit the height; a line spacing of 16
            // needs at least 34 pixels.
            QVERIFY2(2 * m.lineSpacing() + 2 <= t.pixels(*c).height(), qPrintable(c->name));
        }
    }

    // The end-of-level notice is a locked text box, so a click gives it the
    // focus its step runs on; its words fit. The Delete spot tells what it does.
    void nowordNoticeAndDelete_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("text");
        // The large build's caption starts with two blanks, the small build's with one.
        QTest::newRow("1280x1024") << Build::Large << "  No more words for this Level";
        QTest::newRow("1024x768") << Build::Small << " No more words for this Level";
    }
    void nowordNoticeAndDelete() {
        QFETCH(Build, build);
        QFETCH(QString, text);
        const LayoutTable t = buildTable(build);
        const ScreenSpec& s = *t.screen("frmSpell");
        const ControlSpec& noword = control(s, "Noword");
        // Noword is a locked text box, not a label.
        QCOMPARE(noword.kind, QString("text"));
        QVERIFY(noword.locked && noword.border && !noword.visible);
        QCOMPARE(noword.caption, text);
        QCOMPARE(noword.back, parseColour("&H000000FF&"));
        QCOMPARE(noword.fore, QColor(Qt::black));
        QCOMPARE(noword.font->points, 9.75);
        QVERIFY(noword.font->bold);
        const QFontMetrics m(t.font(*noword.font));
        // The text's advance needs 8 pixels to spare across and the font height 4 pixels down; an
        // advance of 180 needs a box at least 188 wide.
        QVERIFY(m.horizontalAdvance(text) + 8 <= t.pixels(noword).width());
        QVERIFY(m.height() + 4 <= t.pixels(noword).height());
        QCOMPARE(control(s, "Label7").tooltip, QString("Delete current Word"));
    }

    // The word list's buttons stand clear of the letter row, of one another and
    // of every control that shows with them and takes a click, inside the window.
    void listButtonsLeaveTheLetterRowFree_data() { bothBuilds(); }
    void listButtonsLeaveTheLetterRowFree() {
        QFETCH(Build, build);
        const LayoutTable t = buildTable(build);
        const ScreenSpec& s = *t.screen("frmSpell");
        const QStringList buttons{"Mixwords", "Label9", "Lengthword", "AddMyData", "ClearMyData"};
        // The window's inside runs from the origin over the screen's inner pixel size, and each
        // button's pixel rectangle must lie wholly within it.
        const QRect inner(QPoint(0, 0), t.innerPixels(s));
        for (const QString& name : buttons) {
            const ControlSpec& b = control(s, name);
            QVERIFY2(inner.contains(t.pixels(b)), qPrintable(name));
            for (const ControlSpec& o : s.controls) {
                // A control counts as clickable when it is a hot spot or a label that is not
                // transparent.
                const bool clickable = o.kind == "hotspot" || (o.kind == "label" && !o.transparent);
                // Label1 and the other list buttons are kept apart whatever their visibility; any
                // other control only when it shows at design and is clickable.
                const bool apart = o.name == "Label1" || buttons.contains(o.name) || (o.visible && clickable);
                // Skips the button itself and every control not selected above.
                if (o.name == name || !apart) continue;
                QVERIFY2(!place(o).intersects(place(b)), qPrintable(name + " over " + o.name));
            }
        }
    }

    // Each cover lies over exactly the hot spots it takes the place of, above
    // them, and over nothing else that takes a click.
    void covers_data() { bothBuilds(); }
    void covers() {
        QFETCH(Build, build);
        const LayoutTable t = buildTable(build);
        const ScreenSpec& s = *t.screen("frmSpell");
        // Each cover is listed with the hot spots it sits over and its tooltip; HideHelp and
        // HideLast each sit over two.
        const struct {
            const char* cover;
            QStringList over;
            const char* tooltip;
        } covers[] = {
            {"HideQuit", {"Label4"}, "Please Wait for video to End before using this button"},
            {"Hidechooseword", {"Label8"}, "Currently Not Available"},
            {"HideLabel7", {"Label7"}, "Not Available in Auto Mode."},
            {"HideHelp", {"Hint", "Label2"}, "Not Available in Auto Mode."},
            {"HideAgain", {"Label3"}, "Not Available in Auto Mode."},
            {"HideLast", {"Label5", "Label6"}, "Not Available in Auto Mode."},
        };
        for (const auto& c : covers) {
            const ControlSpec& cover = control(s, c.cover);
            // A cover is transparent, hidden at design and has no caption.
            QVERIFY(cover.transparent && !cover.visible && cover.caption.isEmpty());
            QCOMPARE(cover.tooltip, QString(c.tooltip));
            // under starts as a null rectangle, and uniting a null rectangle returns the other
            // one, so after the loop it bounds every covered hot spot.
            QRect under;
            for (const QString& name : c.over) {
                QCOMPARE(control(s, name).kind, QString("hotspot"));
                // Each covered hot spot must come before its cover in the screen's order; a
                // failure names the cover.
                QVERIFY2(rowIndex(s, name) < rowIndex(s, c.cover), c.cover);
                under = under.united(place(control(s, name)));
            }
            // The cover must equal that bounding rectangle exactly; for HideLast, the rectangle
            // spanning both Label5 and Label6.
            QCOMPARE(place(cover), under);
            // No other clickable control, shown or hidden, may touch the cover; only its own hot
            // spots are exempt.
            for (const ControlSpec& other : s.controls) {
                const bool clickable = other.kind == "hotspot" || (other.kind == "label" && !other.transparent);
                if (!clickable || c.over.contains(other.name)) continue;
                QVERIFY2(!place(other).intersects(place(cover)), qPrintable(QString(c.cover) + " over " + other.name));
            }
        }
        // The hint has its own tooltip; the hot spots of the screen lie apart
        // and inside the window.
        QCOMPARE(control(s, "Hint").tooltip, QString("Show me Next letter"));
        // Every control except timers must lie inside the window, and no two hot spots may meet;
        // each pair is checked once in each order.
        const QRect inner(QPoint(0, 0), t.innerPixels(s));
        for (const ControlSpec& a : s.controls) {
            if (a.kind == "timer") continue;
            QVERIFY2(inner.contains(t.pixels(a)), qPrintable(a.name));
            if (a.kind != "hotspot") continue;
            for (const ControlSpec& b : s.controls)
                if (&a != &b && b.kind == "hotspot")
                    QVERIFY2(!place(a).intersects(place(b)), qPrintable(a.name + " and " + b.name));
        }
    }
};

// QTEST_MAIN provides main, which creates the application object the font metrics and text layout
// use and runs each slot; the moc include compiles the class's slots.
QTEST_MAIN(TestSpellLayout)
#include "tst_spelllayout.moc"
