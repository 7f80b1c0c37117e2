/*
 * Places the help screen's frieze and lists where screens' controls lie. friezeLetters lays out
 * four runs round a ring inset from the area: the top and bottom rows from corner to corner, then
 * the two columns without their corners. Each letter is centred on its spot, tilted left or right
 * in turn, and dropped if its padded box touches a control. controlRects supplies such controls in
 * pixels.
 */
#include "Frieze.h"

#include <QFont>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace tamblo::art {

namespace {
// Room kept between a letter and a control, in pixels, so a label's border
// never runs along a letter's edge.
constexpr double kAir = 3;
}  // namespace

QList<FriezeLetter> friezeLetters(const QRectF& area, const QList<QRectF>& controls) {
    // The letter size starts at 2.8% of the shorter side, then is capped at 0.55 of the spacing so
    // neighbours don't touch. For example, 1000×800 gives 22.4, a ring 955.2 wide, a step of 38.2
    // and a capped size of 21.
    double px = std::min(area.width(), area.height()) * 0.028;
    const QRectF ring = area.adjusted(px, px, -px, -px);
    const double step = ring.width() / 25;
    px = std::min(px, step * 0.55);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(int(px));
    f.setBold(true);
    // Columns use the row spacing, and at least 2 steps, so that they have an interior letter.
    const int down = std::max(2, int(std::round(ring.height() / step)));
    struct Run {
        QPointF from, to;
        int steps;
        bool ends;  // rows take the corners, columns leave them to the rows
    };
    const Run runs[] = {{ring.topLeft(), ring.topRight(), 25, true},
                        {ring.bottomLeft(), ring.bottomRight(), 25, true},
                        {ring.topLeft(), ring.bottomLeft(), down, false},
                        {ring.topRight(), ring.bottomRight(), down, false}};
    QList<FriezeLetter> letters;
    // n counts every slot, dropped ones included, so a letter's tilt and colour don't shift when a
    // control removes a neighbour.
    int n = 0;
    for (const Run& run : runs) {
        const int k = run.steps;
        // Rows take i = 0 to 25, so 26 letters A to Z including both corners. Columns take i = 1
        // to down-1, so their letters start at B under the corner A.
        for (int i = run.ends ? 0 : 1; i <= (run.ends ? k : k - 1); ++i, ++n) {
            QPainterPath letter;
            letter.addText(0, 0, f, QString(QChar(u'A' + i % 26)));
            QTransform t;
            t.translate(run.from.x() + (run.to.x() - run.from.x()) * i / k,
                        run.from.y() + (run.to.y() - run.from.y()) * i / k);
            t.rotate(n % 2 ? 10 : -10);
            // QTransform applies the last step first: the letter's centre moves to the origin, is
            // tilted 10° one way or the other, then is moved to its spot on the run.
            t.translate(-letter.boundingRect().center().x(), -letter.boundingRect().center().y());
            const QPainterPath placed = t.map(letter);
            const QRectF box = placed.boundingRect().adjusted(-kAir, -kAir, kAir, kAir);
            const bool covered =
                std::any_of(controls.begin(), controls.end(), [&box](const QRectF& c) { return c.intersects(box); });
            // A letter is kept only if its box, padded by kAir, misses every control rectangle.
            if (!covered) letters.push_back({placed, n});
        }
    }
    return letters;
}

QList<QRectF> controlRects(const LayoutTable& table, const ScreenSpec& screen) {
    QList<QRectF> rects;
    for (const ControlSpec& c : screen.controls) {
        const QRect r = table.pixels(c);
        // Timers and controls with an empty pixel box take no room.
        if (c.kind != QLatin1String("timer") && !r.isEmpty()) rects << QRectF(r);
    }
    return rects;
}

}  // namespace tamblo::art
