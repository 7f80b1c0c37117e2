// The word-creation screen's rows in both builds' tables: every control of its
// five stages, the design state, the list sets laid one over another, the
// captions and colours, and what differs between the builds.

#include "BuildTables.h"
#include "LayoutChecks.h"
#include "common/Layout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tamblo;
using namespace tamblo::test;

Q_DECLARE_METATYPE(tamblo::Build)

namespace {

// Each test dereferences what t.screen returns for this name without a check, so both builds'
// tables must hold a screen of this name.
const QString kScreen = QStringLiteral("frmnamespell");

// Shown at design: the Image stage, the preview and the screen's buttons.
const QStringList kShownAtDesign{"stagepicture", "searchjpg", "textjpg",       "Drive1",        "Dir1",
                                 "File1",        "Label2",    "samplepicture", "SampleWordPic", "SampleNamePic",
                                 "Image1",       "Label3w",   "Label3",        "Read",          "Label1"};

// Captions and colours the two builds share: control, caption, text colour, back colour.
struct Row {
    // Looked up with s.control; if the control is missing, QVERIFY2 fails with this name as its
    // message.
    const char* name;
    // Compared exactly, so leading and trailing spaces are part of what is expected.
    const char* caption;
    const char* fore;  // nullptr: not stated
    // Always given and always compared; only the text colour may be left out.
    const char* back;
};
// Every entry is checked for both builds in controls(). Colours are written as text and go through
// parseColour before comparing, so the parsed values must match, not the spelling.
const Row kRows[] = {
    {"stagepicture", "       Image", "&H000000FF&", "&H00000000&"},
    {"stagesound", "      Sound", "&H000000FF&", "&H00000000&"},
    {"stagevideo", "        Video", "&H000000FF&", "&H00000000&"},
    {"stagespell", "        Spell", "&H000000FF&", "&H00000000&"},
    {"stagecreate", "       Create", "&H000000FF&", "&H00000000&"},
    {"searchjpg", "(1) Add an IMAGE for word.", nullptr, "&H0080C0FF&"},
    {"searchwav", "(2) Add the WAV sound file.", nullptr, "&H0080C0FF&"},
    {"searchavi", "(3) Add a short VIDEO clip.", nullptr, "&H0080C0FF&"},
    {"textwav", "(2) Add your own WAV sound file for word or Click Template", "&H0000FFFF&", "&H000040C0&"},
    {"SampleWordPic", " Sample picture for a WORD ", nullptr, "&H00E0E0E0&"},
    {"SampleNamePic", " Sample picture for a NAME  ", nullptr, "&H00E0E0E0&"},
    {"SampleWordSound", "           No Sound pop", nullptr, "&H00E0E0E0&"},
    {"SampleNameSound", "             Harp Sound", nullptr, "&H00E0E0E0&"},
    {"samplevideo", "   Sample Video - street.avi", nullptr, "&H00E0E0E0&"},
    {"SampleWellDoneVideo", "   Sample Well Done Video ", nullptr, "&H00E0E0E0&"},
    {"SampleVeryGoodVideo", "   Sample Very Good Video ", nullptr, "&H00E0E0E0&"},
    {"SampleNoVideo", "              No Video", nullptr, "&H00E0E0E0&"},
    {"Continue", "  Continue", nullptr, "&H0080FF80&"},
    {"Continue2", "  Continue", nullptr, "&H0080FF80&"},
    {"Continue3", "  Continue", nullptr, "&H0080FF80&"},
    {"soundtest", "  Play Sound ", nullptr, "&H00FFC0FF&"},
    {"videotest", " Play Video", nullptr, "&H00FFC0FF&"},
    {"imagetest", " View picture", nullptr, "&H00FFC0FF&"},
    {"videostop", "   Stop Play", nullptr, "&H0080C0FF&"},
    {"Label3w", "", "&H00000000&", "&H0080FFFF&"},
    {"Label3", "", nullptr, "&H0080C0FF&"},
    {"Read", "   Help", nullptr, "&H0080FF80&"},
    {"Label1", "  Exit", nullptr, "&H0000FFFF&"},
    {"closeagain", "      Cancel", nullptr, "&H000000FF&"},
    {"hideplayer", "", nullptr, "&H00000000&"},
    {"entername", "      Type in WORD to spell ", nullptr, "&H000080FF&"},
    {"Command1", " Create  ", nullptr, "&H00E0E0E0&"},
    {"Reset", "Retype", nullptr, "&H00E0E0E0&"},
    {"Wordel", "To Create, click YES and wait to complete", "&H00FFFFFF&", "&H000040C0&"},
    {"Wordelyes", "YES", "&H0000FFFF&", "&H00000000&"},
    {"Wordelno", "NO", "&H0000FFFF&", "&H00000000&"},
    {"badname", "      BAD WORD or LENGTH           Only 2 to 12 letters allowed.             click here to try again",
     nullptr, "&H000000FF&"},
    {"Wordretype", "  Retype", nullptr, "&H00E0E0E0&"},
    {"wordexit", "    Exit", nullptr, "&H000000FF&"},
};

// Adds a single "build" column with one row per build, named by screen size; both controls_data
// and stagesLieOverOneAnother_data use it, so those tests run once for each build.
void addBuildRows() {
    QTest::addColumn<Build>("build");
    QTest::newRow("1280x1024") << Build::Large;
    QTest::newRow("1024x768") << Build::Small;
}

QString fontOf(const ScreenSpec& s, const char* name) {
    const FontSpec f = s.control(name)->font.value_or(s.font);
    return QStringLiteral("%1 %2%3").arg(f.face).arg(f.points).arg(f.bold ? " bold" : "");
}

}  // namespace

// Checks the word-creation screen in each build's layout table; every test builds its own table
// with buildTable and reads the screen from it.
class TestCreateLayout : public QObject {
    Q_OBJECT
private slots:
    void controls_data() { addBuildRows(); }
    // For one build, checks the kinds and fonts of some controls, the design picture's size, the
    // exact set of controls shown at design, every kRows caption and colour, and four tooltips.
    void controls() {
        QFETCH(Build, build);
        const LayoutTable t = buildTable(build);
        const ScreenSpec& s = *t.screen(kScreen);
        // The screen's own background picture must be set.
        QVERIFY(!s.picture.isEmpty());
        QCOMPARE(fontOf(s, "Label3w"), QString("Arial 11.25 bold"));
        QCOMPARE(s.control("Text1")->kind, QString("text"));
        QCOMPARE(fontOf(s, "Text1"), QString("MS Sans Serif 12 bold"));
        QCOMPARE(s.control("Image1")->kind, QString("picture"));
        for (const char* l : {"Drive1", "Dir1", "File1", "Drive2", "Dir2", "File2", "Drive3", "Dir3", "File3"})
            QCOMPARE(s.control(l)->kind, QString("list"));
        // Image1 stretches its picture to the box.
        QVERIFY(s.control("Image1")->stretch);
        QCOMPARE(s.control("Command1")->kind, QString("button"));
        QCOMPARE(s.control("Reset")->kind, QString("button"));
        // Image1's design picture is one the table paints, at the box's size.
        const QString designPicture = s.control("Image1")->picture;
        QVERIFY(!designPicture.isEmpty());
        // Reads the build's layout text from the folder named by its screen size under
        // TAMBLO_LAYOUTS and takes its "pictures" object. If the text fails to parse, this object
        // is empty, the size array below is empty, both numbers read as 0, and the comparison
        // fails.
        const QJsonObject pictures =
            QJsonDocument::fromJson(
                readLayoutText(QStringLiteral(TAMBLO_LAYOUTS) + (build == Build::Large ? "/1280x1024" : "/1024x768")))
                .object()
                .value("pictures")
                .toObject();
        // The size array holds the width, then the height. They must equal the pixel size the
        // table works out for Image1, so the painted design picture fills the box exactly.
        const QJsonArray size = pictures.value(designPicture).toObject().value("size").toArray();
        QCOMPARE(QSize(size.at(0).toInt(), size.at(1).toInt()), t.pixels(*s.control("Image1")).size());
        // Both lists are sorted before they are compared, so the order of the table does not
        // matter. One extra visible control, or one missing, still fails.
        QStringList shown;
        for (const ControlSpec& c : s.controls)
            if (c.visible) shown << c.name;
        shown.sort();
        QStringList design = kShownAtDesign;
        design.sort();
        QCOMPARE(shown, design);
        for (const Row& r : kRows) {
            const ControlSpec* c = s.control(r.name);
            QVERIFY2(c, r.name);
            QCOMPARE(c->caption, QString(r.caption));
            // Rows with no stated text colour check only the back colour.
            if (r.fore) QCOMPARE(c->fore, parseColour(r.fore));
            QCOMPARE(c->back, parseColour(r.back));
        }
        // Tooltips are compared exactly, including case and punctuation.
        QCOMPARE(s.control("searchjpg")->tooltip, QString("Search for a jpg, bmp or gif image suitable for your Word"));
        QCOMPARE(s.control("Continue3")->tooltip,
                 QString("Choose a different Video for your word or click Continue for next Stage"));
        QCOMPARE(s.control("wordinstall")->tooltip, QString("Replaces old video and sound with this new one"));
        QCOMPARE(s.control("Wordretype")->tooltip, QString("Clear and retype a new word"));
    }

    // The three list sets at one place, each later one over the one before;
    // the templates, stage labels and Continue buttons likewise.
    void stagesLieOverOneAnother_data() { addBuildRows(); }
    // Every member of a set must sit at the place of the set's first member and come later in
    // s.controls than the member before it. Later means drawn over the earlier one.
    void stagesLieOverOneAnother() {
        QFETCH(Build, build);
        const LayoutTable t = buildTable(build);
        const ScreenSpec& s = *t.screen(kScreen);
        const QList<QStringList> sets{{"Drive1", "Drive2", "Drive3"},
                                      {"Dir1", "Dir2", "Dir3"},
                                      {"File1", "File2", "File3"},
                                      {"stagepicture", "stagesound", "stagevideo", "stagespell", "stagecreate"},
                                      {"Continue", "Continue2", "Continue3"},
                                      {"samplepicture", "samplesound", "samplevideo"},
                                      {"Image1", "hideplayer"}};
        for (const QStringList& set : sets) {
            // Starts at -1, so a first member at index 0 passes. For example, indices 4, 9, 12
            // pass; 4, 9, 7 fails at the third member.
            int order = -1;
            for (const QString& n : set) {
                const ControlSpec* c = s.control(n);
                QVERIFY2(c, qPrintable(n));
                QCOMPARE(place(*c), place(*s.control(set.first())));
                // The index comes from pointer subtraction, which holds only because s.control
                // returns a pointer into s.controls itself.
                const int at = int(c - s.controls.data());
                QVERIFY2(at > order, qPrintable(n + " lies under the one before"));
                order = at;
            }
        }
        // Fixed captions fit their labels.
        for (const ControlSpec& c : s.controls)
            if (c.kind == QLatin1String("label") && !c.wordWrap) QVERIFY2(fits(t, s, c), qPrintable(c.name));
    }

    // What differs between the builds besides places and sizes.
    void differences_data() {
        // Each row holds a control name and the value expected in each build. A value starting
        // with "font " marks a font check; any other value is a caption.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("large");
        QTest::addColumn<QString>("small");
        // Row names take the form "<control> caption", so font rows on the same control stay
        // distinct.
        auto caption = [](const char* n, const QString& l, const QString& s) {
            QTest::addRow("%s caption", n) << QString(n) << l << s;
        };
        // The runs of spaces differ between builds; for example, 10 spaces in the large build
        // stand where the small build has 15.
        caption("Noroom",
                "    WORD DATABASE  IS FULL" + QString(10, ' ') + "Delete some words in spelling" + QString(9, ' ') +
                    "area.  Click here to Exit ",
                "       This DATABASE  IS FULL" + QString(15, ' ') + "Delete some words in Spelling" + QString(9, ' ') +
                    "area.  Click here to Exit ");
        caption("textjpg", "(1) Add your own 320x240 Image file or Click Template.",
                "(1) Add your own 480x360 Image file or Click Template.");
        caption("textavi", "(3)  Add your own 320x240 VIDEO clip or Click Template    ",
                "(3)  Add your own 480x360 VIDEO clip or Click Template    ");
        caption("samplepicture", "  Sample Picture - street.jpg", " Sample Picture - street.jpg");
        caption("samplesound", "  Sample Sound - street.wav", " Sample Sound - street.wav");
        caption("Label2", QString(13, ' ') + "Template", QString(15, ' ') + "Template");
        caption("wordinstall", QString(10, ' ') + "Replace ", QString(5, ' ') + "Replace ");
        // In the small build this control's caption is empty.
        caption("wordexists", "    This word already exists. ", "");
        // Prefixes "font " to both expected values so differences() can tell these rows apart from
        // captions.
        auto font = [](const char* n, const char* l, const char* s) {
            QTest::addRow("%s font", n) << QString(n) << QString("font ") + l << QString("font ") + s;
        };
        // The three file lists share the same pair of fonts.
        for (const char* f : {"File1", "File2", "File3"}) font(f, "Arial 11.25", "Arial 8.25");
        font("Label2", "Arial 11.25 bold", "Arial 9.75");
        font("searchjpg", "Arial 11.25 bold", "Arial 9");
        font("searchwav", "Arial 11.25 bold", "Arial 9.75");
        font("searchavi", "Arial 11.25 bold", "Arial 9.75");
        font("wordinstall", "Arial 9 bold", "Arial 9.75 bold");
        font("wordexists", "Arial 12 bold", "Arial 11.25 bold");
    }
    // Not driven by a build column: each row loops over both builds itself and picks the large or
    // small value to expect.
    void differences() {
        QFETCH(QString, control);
        QFETCH(QString, large);
        QFETCH(QString, small);
        for (Build b : {Build::Large, Build::Small}) {
            const LayoutTable t = buildTable(b);
            const ScreenSpec& s = *t.screen(kScreen);
            const QString want = b == Build::Large ? large : small;
            // The expected value's prefix chooses between comparing the formatted font and
            // comparing the caption.
            if (want.startsWith("font "))
                QCOMPARE("font " + fontOf(s, qPrintable(control)), want);
            else
                QCOMPARE(s.control(control)->caption, want);
        }
    }
};

// Creates the application object and runs every private slot. The moc include that follows is
// needed because this Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(TestCreateLayout)
#include "tst_createlayout.moc"
