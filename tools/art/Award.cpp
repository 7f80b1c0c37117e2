/*
 * Paints the award picture in layers, each covering the ones before it: a warm radial ground over
 * the whole size, coloured ray wedges spreading from a point 62% of the way down the area, a
 * smiling gold star at that point, seeded confetti kept off the ribbon and star, six sparkles ring
 * the star, and last the ribbon and its title. The random generator is seeded from a hash of
 * seedName, so the same name gives the same confetti. The shared palette, scatter, drawSparkle and
 * drawTitle come from the other art files.
 */
#include "Award.h"

#include "Ink.h"
#include "Plates.h"
#include "Scatter.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace tamblo::art {

namespace {

// Builds ten points, 36° apart, starting straight up (-90°), that alternate between the outer and
// inner radius. For example, i=0 sits at the top on the outer radius and i=1 at -54° on the inner
// radius.
QPainterPath starPath(const QPointF& c, double outer, double inner) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double a = M_PI * i / 5 - M_PI / 2;
        const double r = i % 2 ? inner : outer;
        const QPointF at(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    path.closeSubpath();
    return path;
}

// A big smiling gold star.
void drawStar(QPainter& p, const QPointF& c, double r) {
    // The soft white halo reaches 1.7 times the star's radius and fades to fully transparent at
    // its edge.
    QRadialGradient glow(c, r * 1.7);
    glow.setColorAt(0, QColor(255, 255, 255, 230));
    glow.setColorAt(0.6, QColor(255, 255, 255, 120));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, r * 1.7, r * 1.7);
    const QPainterPath star = starPath(c, r, r * 0.5);
    // The shadow is the same star shifted 3% of r right and 5% of r down. It is drawn before the
    // gold so that only a sliver shows.
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawPath(star.translated(r * 0.03, r * 0.05));
    QLinearGradient gold(c.x(), c.y() - r, c.x(), c.y() + r);
    gold.setColorAt(0, QColor("#FFF176"));
    gold.setColorAt(1, QColor("#FFA000"));
    p.setBrush(gold);
    p.setPen(QPen(QColor("#E65100"), r * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(star);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    // Small white gloss on the upper left of the gold.
    p.drawEllipse(QPointF(c.x() - r * 0.18, c.y() - r * 0.32), r * 0.1, r * 0.16);
    // The face.
    const QColor brown("#5D3A1A");
    p.setBrush(brown);
    // Eyes sit 0.16r either side of the centre.
    for (const double side : {-1.0, 1.0}) p.drawEllipse(QPointF(c.x() + side * r * 0.16, c.y()), r * 0.055, r * 0.08);
    // Half-transparent cheeks, lower and further out than the eyes.
    p.setBrush(QColor(255, 112, 67, 110));
    for (const double side : {-1.0, 1.0})
        p.drawEllipse(QPointF(c.x() + side * r * 0.27, c.y() + r * 0.13), r * 0.07, r * 0.045);
    p.setPen(QPen(brown, r * 0.035, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 200° and sweeping 140° passes through 270° at the bottom, so the arc curves up
    // at both ends like a smile.
    p.drawArc(QRectF(c.x() - r * 0.14, c.y() + r * 0.02, r * 0.28, r * 0.2), 200 * 16, 140 * 16);
}

// A deep blue banner with forked tails outside `band`, so the words' white
// edges stand out from the bright rays.
void drawRibbon(QPainter& p, const QRectF& band) {
    // Each tail reaches half the band's height past the band and starts the same distance inside
    // it, so the rounded band drawn afterwards hides the tail's inner end.
    const double tail = band.height() * 0.5;
    // The tails hang lower than the band, from 30% of its height down to 15% below its bottom
    // edge.
    const double top = band.top() + band.height() * 0.3, bottom = band.bottom() + band.height() * 0.15;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#283593"));
    for (const double side : {-1.0, 1.0}) {
        const double inner = side < 0 ? band.left() + tail : band.right() - tail;
        const double outer = side < 0 ? band.left() - tail : band.right() + tail;
        QPainterPath end;
        end.moveTo(inner, top);
        end.lineTo(outer, top);
        // The fork's notch is pulled back toward the band by 0.4 of a tail. For the left tail,
        // side is -1, so the point moves right of outer.
        end.lineTo(outer - side * tail * 0.4, (top + bottom) / 2);
        end.lineTo(outer, bottom);
        end.lineTo(inner, bottom);
        end.closeSubpath();
        p.drawPath(end);
    }
    QLinearGradient blue(band.topLeft(), band.bottomLeft());
    blue.setColorAt(0, QColor("#5C6BC0"));
    blue.setColorAt(1, QColor("#303F9F"));
    p.setBrush(blue);
    // The outline is at least 2 px wide, however short the band.
    p.setPen(QPen(Qt::white, std::max(2.0, band.height() * 0.03)));
    p.drawRoundedRect(band, band.height() * 0.2, band.height() * 0.2);
}

}  // namespace

void drawAward(QPainter& p, const QSize& size, const QRectF& area, const QString& text, const QString& seedName) {
    const double w = area.width(), h = area.height();
    const QPointF centre(area.center().x(), area.top() + h * 0.62);
    QRadialGradient ground(centre, std::hypot(w, h) * 0.6);
    ground.setColorAt(0, QColor("#FFFDE7"));
    ground.setColorAt(1, QColor("#FFE0B2"));
    // Fills the whole picture size, not just the area, so nothing outside the shown area is left
    // unpainted.
    p.fillRect(QRectF(QPointF(0, 0), size), ground);
    const int rays = 28;
    // Rays reach as far as the picture's diagonal, so every wedge runs past the corners from any
    // centre.
    const double reach = std::hypot(size.width(), size.height());
    p.setPen(Qt::NoPen);
    // Of the 28 ray edges, every other gap is filled, giving 14 wedges of about 12.9° each. Wedge
    // i/2 takes palette colour i/2 mod 8, so the ninth wedge repeats the first colour.
    for (int i = 0; i < rays; i += 2) {
        QPainterPath wedge;
        wedge.moveTo(centre);
        for (const int edge : {i, i + 1}) {
            const double a = 2 * M_PI * edge / rays;
            wedge.lineTo(centre.x() + reach * std::cos(a), centre.y() + reach * std::sin(a));
        }
        wedge.closeSubpath();
        QColor c = kLetterColours.at(i / 2 % kLetterColours.size());
        c.setAlpha(160);
        p.setBrush(c);
        p.drawPath(wedge);
    }
    // The star's radius is 27% of the area's shorter side; for example, an 800×600 area gives r =
    // 162.
    const double r = std::min(w, h) * 0.27;
    drawStar(p, centre, r);

    const QRectF band(area.left() + w * 0.09, area.top() + h * 0.05, w * 0.82, h * 0.2);
    // The confetti keeps clear of the band widened by the tails on each side and lowered by 15%,
    // which is where drawRibbon paints.
    const QRectF ribbon = band.adjusted(-band.height() * 0.5, 0, band.height() * 0.5, band.height() * 0.15);
    const QRectF starBox(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    // The same generator also supplies each piece's rotation after scatter has used it, so
    // changing the order of these calls changes the picture.
    QRandomGenerator rng(qHash(seedName));
    p.setPen(Qt::NoPen);
    const QList<Spot> bits = scatter(rng, 90, area.toRect(), std::min(w, h), 0.007, 0.008, {ribbon, starBox}, 10);
    for (int i = 0; i < bits.size(); ++i) {
        const Spot& s = bits[i];
        p.save();
        p.translate(s.centre);
        p.rotate(rng.bounded(180));
        p.setBrush(kLetterColours.at(i % kLetterColours.size()));
        // Every third piece is a round dot and the rest are strips rotated by up to 179°.
        if (i % 3 == 0)
            p.drawEllipse(QPointF(0, 0), s.radius * 0.7, s.radius * 0.7);
        else
            p.drawRect(QRectF(-s.radius, -s.radius * 0.45, 2 * s.radius, s.radius * 0.9));
        p.restore();
    }
    for (int i = 0; i < 6; ++i) {
        const double a = 2 * M_PI * i / 6;
        // Six sparkles sit at 1.3r from the centre, 60° apart.
        drawSparkle(p, QPointF(centre.x() + r * 1.3 * std::cos(a), centre.y() + r * 1.3 * std::sin(a)), r * 0.12,
                    Qt::white);
    }
    // Ribbon and title come last so no ray, confetti piece or sparkle covers the words.
    drawRibbon(p, band);
    // The title is inset by 20% of the band height at each end and kept 8% above the band's
    // bottom.
    drawTitle(p, band.adjusted(band.height() * 0.2, 0, -band.height() * 0.2, -band.height() * 0.08), text);
}

}  // namespace tamblo::art
