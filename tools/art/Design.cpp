/*
 * Paints the creation screen's idle preview: a sky gradient, a sun and two overlapping hills, a
 * purple note, a film strip along the foot, and the letters ABC with drop shadows centred across
 * the middle. Every size and offset is a multiple of u, one hundredth of the shorter side, so the
 * drawing scales with the picture.
 */
#include "Design.h"

#include "Ink.h"

#include <QFontMetricsF>
#include <QLinearGradient>

#include <algorithm>

namespace tamblo::art {

void drawDesign(QPainter& p, const QSize& size) {
    const QRectF all(QPointF(0, 0), size);
    // u is 1% of the shorter side; for example, 640×480 gives u = 4.8.
    const double u = std::min(size.width(), size.height()) / 100.0;
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor("#B3E5FC"));
    sky.setColorAt(1, QColor("#FFF8E1"));
    p.fillRect(all, sky);
    // The picture: a sun over a green hill.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#FFCA28"));
    p.drawEllipse(QPointF(size.width() * 0.2, size.height() * 0.24), 11 * u, 11 * u);
    p.setBrush(QColor("#66BB6A"));
    // Two large ellipses that run partly off the left, right and bottom edges overlap to look like
    // hills.
    p.drawEllipse(QRectF(-size.width() * 0.2, size.height() * 0.55, size.width() * 0.9, size.height() * 0.7));
    p.setBrush(QColor("#43A047"));
    p.drawEllipse(QRectF(size.width() * 0.4, size.height() * 0.62, size.width() * 0.9, size.height() * 0.7));
    // The sound: a note.
    const QPointF note(size.width() * 0.8, size.height() * 0.34);
    p.setBrush(QColor("#8E24AA"));
    p.drawEllipse(note, 6 * u, 4.5 * u);
    p.setPen(QPen(QColor("#8E24AA"), 1.6 * u, Qt::SolidLine, Qt::RoundCap));
    // The note's stem rises 22u from the head's right side, and a short flag slants down from its
    // top.
    p.drawLine(note + QPointF(5.4 * u, 0), note + QPointF(5.4 * u, -22 * u));
    p.drawLine(note + QPointF(5.4 * u, -22 * u), note + QPointF(12 * u, -16 * u));
    // The video: a strip of film along the foot.
    const QRectF strip(0, size.height() - 16 * u, size.width(), 12 * u);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40, 220));
    p.drawRect(strip);
    p.setBrush(QColor("#FFF8E1"));
    // Sprocket holes repeat every 8u across the strip, in a top row and a bottom row.
    for (double x = 2 * u; x < size.width(); x += 8 * u) {
        p.drawRect(QRectF(x, strip.top() + 1.5 * u, 4 * u, 2.5 * u));
        p.drawRect(QRectF(x, strip.bottom() - 4 * u, 4 * u, 2.5 * u));
    }
    // The word's letters, each in its colour.
    const QString letters = QStringLiteral("ABC");
    p.setFont(bold(int(24 * u)));
    const QFontMetricsF m(p.font());
    // The word is centred by its total advance, and each letter then moves x on by its own
    // advance, so the letters butt together as the font spaces them.
    double x = (size.width() - m.horizontalAdvance(letters)) / 2;
    for (int i = 0; i < letters.size(); ++i) {
        const QString c = letters.mid(i, 1);
        const QPointF at(x, size.height() * 0.6);
        p.setPen(QColor(0, 0, 0, 60));
        // The shadow is offset by u right and down at alpha 60.
        p.drawText(at + QPointF(u, u), c);
        // Letters take palette colours 0, 3 and 6, skipping through the eight colours by threes.
        p.setPen(kLetterColours.at(i * 3 % kLetterColours.size()));
        p.drawText(at, c);
        x += m.horizontalAdvance(c);
    }
}

}  // namespace tamblo::art
