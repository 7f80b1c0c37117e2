/*
 * Paints the keys that lie under hot spots. Both kinds share one rounded face: a drop shadow, a
 * vertical gradient inside a darker outline, and a translucent gloss over the upper part.
 * `drawKey` then writes a word letter by letter, so one letter can be coloured and underlined.
 * `drawBarKey` draws a glyph as a path, scaled by its inked bounds, above a smaller caption. Each
 * function sets the painter's pen, brush and font and leaves them as set.
 */
#include "Keys.h"

#include "Ink.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>

namespace tamblo::art {

namespace {

// The rounded, glossy face every painted key shares.
void drawKeyFace(QPainter& p, const QRectF& r, const QColor& colour) {
    // The corner radius is 30% of the shorter side: a 120×60 key gets 18 px corners.
    const double radius = std::min(r.height(), r.width()) * 0.3;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // The shadow is the same shape shifted 3 right and 4 down. It is drawn first so the face hides
    // all but its lower right edge.
    p.drawRoundedRect(r.translated(3, 4), radius, radius);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, colour.lighter(130));
    fill.setColorAt(1, colour.darker(110));
    p.setBrush(fill);
    p.setPen(QPen(colour.darker(150), 2));
    // Inset by 1 px so the 2 px outline stays within `r`.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    // The gloss covers the top 42% of the face, inset 4 px at each side, with smaller corners.
    p.drawRoundedRect(QRectF(r.left() + 4, r.top() + 3, r.width() - 8, r.height() * 0.42), radius * 0.7, radius * 0.7);
}

}  // namespace

void drawKey(QPainter& p, const QRectF& r, const QString& text, const QString& key, const QColor& colour) {
    drawKeyFace(p, r, colour);
    const QFont f = fitted(text, r.size(), 0.68);
    const QFontMetricsF m(f);
    p.setFont(f);
    // Starts where the whole word would be centred, then advances by each letter's own width.
    double x = r.left() + (r.width() - m.horizontalAdvance(text)) / 2;
    // Puts the middle of the ascent-to-descent span at `r`'s centre. For a key 60 high with ascent
    // 30 and descent 8, the baseline is top + 41.
    const double base = r.top() + (r.height() + m.ascent() - m.descent()) / 2;
    // Only the first case-insensitive match is picked out, and only at its first letter. An empty
    // or absent key gives -1, so no letter is hot.
    const int at = key.isEmpty() ? -1 : text.indexOf(key, 0, Qt::CaseInsensitive);
    for (int i = 0; i < text.size(); ++i) {
        const QString s(text.at(i));
        const bool hot = i == at;
        p.setPen(QColor(0, 0, 0, 90));
        // A dark copy 2 px down and right is drawn under each letter as its shadow.
        p.drawText(QPointF(x + 2, base + 2), s);
        p.setPen(hot ? QColor("#FFEB3B") : Qt::white);
        p.drawText(QPointF(x, base), s);
        if (hot) {
            const double w = m.horizontalAdvance(s);
            // The underline starts a little below the baseline, spans the letter's width, and is
            // pixel size / 12 thick, but never under 2 px.
            p.fillRect(QRectF(x, base + m.descent() * 0.35, w, std::max(2.0, f.pixelSize() / 12.0)), QColor("#FFEB3B"));
        }
        x += m.horizontalAdvance(s);
    }
}

void drawBarKey(QPainter& p, const QRectF& r, const QString& glyph, const QString& text) {
    drawKeyFace(p, r, QColor("#FFD23F"));
    const QColor ink("#1B2A4A");
    // The glyph sits in the band from 7% to 57% of the height, and the caption in the band from
    // 60% to 92%.
    const QRectF top(r.left(), r.top() + r.height() * 0.07, r.width(), r.height() * 0.5);
    const QRectF bottom(r.left(), r.top() + r.height() * 0.6, r.width(), r.height() * 0.32);
    // The glyph is centred and sized by its own ink: "*" and "-" sit far from
    // the middle of a font's line and would look lost at a letter's size. A
    // hyphen is drawn as the keypad's minus, as wide as its plus.
    const QString shown = glyph == QLatin1String("-") ? QStringLiteral("\u2212") : glyph;
    QPainterPath g;
    // The glyph is built as a path at the origin, so its inked bounds can be measured before it is
    // placed.
    g.addText(0, 0, fitted(shown, top.size(), 1.0), shown);
    const QRectF inked = g.boundingRect();
    // The ink is fitted into 68% of the band's width and 85% of its height, and never scaled past
    // 1.7. For a 100×40 band and 20×10 ink, the limits are 3.4 and 3.4, so the scale is 1.7.
    const double scale = std::min({1.7, top.width() * 0.68 / inked.width(), top.height() * 0.85 / inked.height()});
    QTransform t;
    t.translate(top.center().x(), top.center().y());
    t.scale(scale, scale);
    // The transforms apply in reverse order: the ink's centre moves to the origin, is scaled, and
    // then moves to the band's centre.
    t.translate(-inked.center().x(), -inked.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(t.map(g));
    p.setFont(fitted(text, bottom.size(), 1.0));
    p.setPen(ink);
    p.drawText(bottom, Qt::AlignCenter, text);
}

}  // namespace tamblo::art
