/*
 * Picks random spots by rejection. Each try draws a radius and a centre and keeps the spot only if
 * its bounding square stays `air` px off every `keepClear` rectangle. `drawSparkle` draws a
 * four-pointed star from curves bent toward its centre.
 */
#include "Scatter.h"

#include <QPainterPath>

namespace tamblo::art {

QList<Spot> scatter(QRandomGenerator& rng, int count, const QRect& area, double unit, double base, double spread,
                    const QList<QRectF>& keepClear, double air) {
    QList<Spot> spots;
    // Stops after count × 20 tries, so a crowded area can give fewer than `count` spots.
    for (int i = 0; i < count * 20 && spots.size() < count; ++i) {
        const double r = unit * (base + rng.bounded(spread));
        // Only the centre is drawn inside `area`, so a spot can reach past its edge by r.
        const QPointF c(area.left() + rng.bounded(area.width()), area.top() + rng.bounded(area.height()));
        const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
        bool clear = true;
        for (const QRectF& k : keepClear)
            if (k.adjusted(-air, -air, air, air).intersects(box)) clear = false;
        if (clear) spots << Spot{c, r};
    }
    return spots;
}

void drawSparkle(QPainter& p, const QPointF& c, double r, const QColor& colour) {
    QPainterPath path;
    path.moveTo(c.x(), c.y() - r);
    // Each curve's control point is the centre, which pulls the sides inward into four sharp
    // points.
    path.quadTo(c, QPointF(c.x() + r, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() + r));
    path.quadTo(c, QPointF(c.x() - r, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() - r));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

}  // namespace tamblo::art
