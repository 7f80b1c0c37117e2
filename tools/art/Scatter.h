#pragma once
// Things strewn over a picture where they hide nothing: random spots that keep
// clear of the keys and controls, and the twinkles drawn on some of them.

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRandomGenerator>
#include <QRect>
#include <QRectF>

namespace tamblo::art {

struct Spot {
    QPointF centre;
    double radius;
};

// Up to `count` random spots inside `area` that keep `air` pixels off every
// keepClear rectangle; radii are unit * (base + a random share of spread).
QList<Spot> scatter(QRandomGenerator& rng, int count, const QRect& area, double unit, double base, double spread,
                    const QList<QRectF>& keepClear, double air);

// A four-pointed twinkle.
void drawSparkle(QPainter& p, const QPointF& c, double r, const QColor& colour);

}  // namespace tamblo::art
