#pragma once
// Checks of the layout rows that several screens share, for the layout tests.

#include "common/Layout.h"

#include <QFontMetrics>
#include <QTest>

namespace tamblo::test {

inline QRect place(const ControlSpec& c) { return {c.left, c.top, c.width, c.height}; }

// The caption fits its label in the font the label is drawn in.
inline bool fits(const LayoutTable& t, const ScreenSpec& s, const ControlSpec& c) {
    const QFontMetrics m(t.font(c.font.value_or(s.font)));
    const QRect px = t.pixels(c);
    return m.horizontalAdvance(c.caption) + 2 <= px.width() && m.height() + 2 <= px.height();
}

// The four speed buttons and their lit twins: one size, one row, left to
// right, each twin over its label and hidden, bordered and opaque, in
// "Arial" 12 bold in the large build and the screen's font in the small one,
// each caption within its label. A caller looks at QTest::currentTestFailed().
inline void checkSpeedRow(const LayoutTable& t, const ScreenSpec& s, bool large) {
    struct Speed {
        const char* plain;
        const char* plainCaption;
        const char* lit;
        const char* litCaption;
    };
    static const Speed kSpeeds[] = {{"speednormal", "  Normal ", "speednormalon", "  Normal"},
                                    {"speedslow1", "  Slow 1", "speedslow1on", "  Slow 1"},
                                    {"speedslow2", "  Slow 2", "speedslow2on", "  Slow 2"},
                                    {"speedslow3", "  Slow 3", "speedslow3on", "  Slow 3"}};
    const ControlSpec& normal = *s.control("speednormal");
    for (int i = 0; i < 4; ++i) {
        const ControlSpec& plain = *s.control(kSpeeds[i].plain);
        const ControlSpec& lit = *s.control(kSpeeds[i].lit);
        QCOMPARE(plain.caption, QString(kSpeeds[i].plainCaption));
        QCOMPARE(lit.caption, QString(kSpeeds[i].litCaption));
        QCOMPARE(place(lit), place(plain));
        QCOMPARE(plain.top, normal.top);
        QCOMPARE(QSize(plain.width, plain.height), QSize(normal.width, normal.height));
        if (i > 0) QVERIFY(plain.left >= s.control(kSpeeds[i - 1].plain)->left + normal.width);
        QVERIFY(plain.visible);
        QVERIFY(!lit.visible);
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
            QVERIFY2(fits(t, s, *c), c->name.toLatin1());
        }
    }
}

}  // namespace tamblo::test
