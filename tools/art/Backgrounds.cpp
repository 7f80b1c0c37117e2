/*
 * Paints the ground layers for the screens' pictures; each function first fills the whole given
 * size. drawBubbles and drawBoard seed their random generator from a hash of seedName, so a
 * picture comes out the same each time, and they pass keepClear to scatter to keep spots off keys
 * and controls. drawPaper takes the letters and their places from friezeLetters and only colours
 * and fills them.
 */
#include "Backgrounds.h"

#include "Frieze.h"
#include "Ink.h"
#include "Scatter.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

namespace tamblo::art {

void drawSky(QPainter& p, const QSize& size) {
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor("#7FD3FF"));
    sky.setColorAt(0.7, QColor("#DFF5FF"));
    sky.setColorAt(1, QColor("#FFF6D5"));
    p.fillRect(QRect(QPoint(0, 0), size), sky);
    // Sun in the top right corner.
    const double r = size.width() * 0.07;
    // The sun sits at 90% across and 10% down, with a radius of 7% of the width; its glow reaches
    // 2.2 times that.
    const QPointF sun(size.width() * 0.9, size.height() * 0.1);
    QRadialGradient glow(sun, r * 2.2);
    glow.setColorAt(0, QColor(255, 236, 120, 200));
    glow.setColorAt(1, QColor(255, 236, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, r * 2.2, r * 2.2);
    p.setBrush(QColor("#FFD54F"));
    p.drawEllipse(sun, r, r);
    // Rolling green hills along the bottom.
    QPainterPath hills;
    const double h = size.height(), w = size.width();
    hills.moveTo(0, h);
    hills.lineTo(0, h * 0.86);
    // Two cubic curves make the hill line, which starts at 86% of the height on the left and ends
    // at 80% on the right.
    hills.cubicTo(w * 0.25, h * 0.78, w * 0.45, h * 0.92, w * 0.65, h * 0.84);
    hills.cubicTo(w * 0.8, h * 0.79, w * 0.92, h * 0.83, w, h * 0.8);
    hills.lineTo(w, h);
    p.setBrush(QColor("#8BC34A"));
    p.drawPath(hills);
}

void drawBubbles(QPainter& p, const QSize& size, const QString& seedName, const QList<QRectF>& keepClear) {
    QRandomGenerator rng(qHash(seedName));
    p.setPen(Qt::NoPen);
    const QList<Spot> spots =
        scatter(rng, 22, QRect(0, 0, size.width(), int(size.height() * 0.8)), size.width(), 0.012, 0.03, keepClear, 12);
    for (int i = 0; i < spots.size(); ++i) {
        QColor col = kLetterColours.at(i % kLetterColours.size());
        col.setAlpha(90);
        p.setBrush(col);
        p.drawEllipse(spots[i].centre, spots[i].radius, spots[i].radius);
    }
}

void drawBoard(QPainter& p, const QSize& size, const QString& seedName, const QList<QRectF>& keepClear) {
    const QRectF all(QPointF(0, 0), size);
    QLinearGradient blue(0, 0, 0, size.height());
    blue.setColorAt(0, QColor("#0D3B8C"));
    blue.setColorAt(1, QColor("#3C8DDE"));
    p.fillRect(all, blue);
    QRadialGradient light(all.center(), size.width() * 0.6);
    light.setColorAt(0, QColor(255, 255, 255, 40));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(all, light);
    QRandomGenerator rng(qHash(seedName));
    for (const Spot& s :
         scatter(rng, 40, all.toRect().adjusted(12, 12, -12, -12), size.width(), 0.004, 0.006, keepClear, 6))
        drawSparkle(p, s.centre, s.radius, QColor(255, 255, 255, 50 + rng.bounded(60)));
}

void drawPaper(QPainter& p, const QSize& size, const QRectF& area, const QList<QRectF>& controls) {
    p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    p.setPen(Qt::NoPen);
    for (const art::FriezeLetter& letter : art::friezeLetters(area, controls)) {
        // Yellow is too pale on white; a deeper gold stands in for it.
        const QColor c = kLetterColours.at(letter.place % kLetterColours.size());
        // The palette's yellow #FDD835 has a grey value of 203, above 180, so it becomes gold. The
        // orange #FB8C00 (156) and the rest stay as they are.
        p.setBrush(qGray(c.rgb()) > 180 ? QColor("#F9A825") : c);
        p.drawPath(letter.path);
    }
}

}  // namespace tamblo::art
