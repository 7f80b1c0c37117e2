/*
 * Checks that the four speed buttons and their lit twins are laid out alike on a screen. It reads
 * each control by name from the ScreenSpec and compares its caption, place, size, colours, border
 * and font through QTest macros. Two caption tables give the expected text for each plain and lit
 * name, from Normal to Slow 3. place turns a spec into a rectangle, and fits measures a caption
 * against its box in pixels.
 */
#include "LayoutChecks.h"

#include <QFontMetrics>
#include <QTest>

namespace tamblo::test {

namespace {
// A control's name paired with the caption it must carry; the plain Normal caption ends in a blank
// that its lit twin lacks.
struct Caption {
    const char* name;
    const char* caption;
};
// Index i of this table and of kLitSpeeds names the same speed, so the loop pairs each plain
// button with its twin by position.
const Caption kPlainSpeeds[] = {
    {"speednormal", "  Normal "}, {"speedslow1", "  Slow 1"}, {"speedslow2", "  Slow 2"}, {"speedslow3", "  Slow 3"}};
const Caption kLitSpeeds[] = {{"speednormalon", "  Normal"},
                              {"speedslow1on", "  Slow 1"},
                              {"speedslow2on", "  Slow 2"},
                              {"speedslow3on", "  Slow 3"}};
}  // namespace

// The rectangle is in the spec's own units, not pixels, so two controls compare equal only when
// all four numbers match.
QRect place(const ControlSpec& c) { return {c.left, c.top, c.width, c.height}; }

bool fits(const LayoutTable& t, const ScreenSpec& s, const ControlSpec& c) {
    // value_or gives a control without its own font the screen's font, so the metrics are those of
    // the font it is drawn in.
    const QFontMetrics m(t.font(c.font.value_or(s.font)));
    const QRect px = t.pixels(c);
    // The box needs two pixels to spare each way; for example, a caption 58 px wide and 14 px high
    // needs a box of at least 60 by 16.
    return m.horizontalAdvance(c.caption) + 2 <= px.width() && m.height() + 2 <= px.height();
}

void checkSpeedRow(const LayoutTable& t, const ScreenSpec& s, bool large) {
    // Every button's top and size are measured against Normal's; the dereferences take it that the
    // screen has each named control.
    const ControlSpec& normal = *s.control("speednormal");
    for (int i = 0; i < 4; ++i) {
        const ControlSpec& plain = *s.control(kPlainSpeeds[i].name);
        const ControlSpec& lit = *s.control(kLitSpeeds[i].name);
        QCOMPARE(plain.caption, QString(kPlainSpeeds[i].caption));
        QCOMPARE(lit.caption, QString(kLitSpeeds[i].caption));
        QCOMPARE(place(lit), place(plain));
        QCOMPARE(plain.top, normal.top);
        QCOMPARE(QSize(plain.width, plain.height), QSize(normal.width, normal.height));
        // Each button starts no sooner than the previous one's left edge plus the common width, so
        // neighbours keep their order and do not overlap.
        if (i > 0) QVERIFY(plain.left >= s.control(kPlainSpeeds[i - 1].name)->left + normal.width);
        QVERIFY(plain.visible);
        QVERIFY(!lit.visible);
        // Both sides of the comparison go through parseColour, so the check holds whatever colour
        // that string parses to.
        QCOMPARE(plain.back, parseColour("&H8000000F&"));
        QCOMPARE(plain.fore, parseColour("&H80000012&"));
        QCOMPARE(lit.back, QColor(128, 255, 128));
        for (const ControlSpec* c : {&plain, &lit}) {
            QVERIFY(c->border);
            QVERIFY(!c->transparent);
            if (large) {
                QCOMPARE(c->font->face, QString("Arial"));
                QCOMPARE(c->font->points, 12.0);
                QVERIFY(c->font->bold);
            } else {
                QVERIFY(!c->font);  // the screen's font
            }
            // The control's name is the failure message, so a caption that overflows names its
            // control.
            QVERIFY2(fits(t, s, *c), c->name.toLatin1());
        }
    }
}

}  // namespace tamblo::test
