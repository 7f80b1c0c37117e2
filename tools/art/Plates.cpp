/*
 * Paints the standalone decorations of a picture. `drawTitle` lays out the letters one by one,
 * each as a path with a shadow, a white outline and the next colour from `kLetterColours`; spaces
 * take no colour. `drawPanel` draws a white rounded plate and fits its text inside a padded text
 * box. `drawStage` draws a golden frame outside `r` and then fills `r` black. All three leave the
 * painter's pen and brush as they set them.
 */
#include "Plates.h"

#include "Ink.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>

namespace tamblo::art {

void drawTitle(QPainter& p, const QRectF& box, const QString& text) {
    // Letters drawn one by one with a little air between them, so their white
    // outlines never run into each other.
    QFont f = fitted(text, box.size(), 0.8);
    // The whole title's width, counting a gap of 12% of the pixel size between each pair of
    // letters.
    auto widthOf = [&text](const QFont& font) {
        const QFontMetricsF m(font);
        return m.horizontalAdvance(text) + font.pixelSize() * 0.12 * (text.size() - 1);
    };
    while (f.pixelSize() > 8 && widthOf(f) > box.width() * 0.95) f.setPixelSize(f.pixelSize() - 1);
    const QFontMetricsF m(f);
    const double gap = f.pixelSize() * 0.12;
    double x = box.left() + (box.width() - widthOf(f)) / 2;
    const double base = box.top() + (box.height() + m.ascent() - m.descent()) / 2;
    int colour = 0;
    for (const QChar ch : text) {
        const QString s(ch);
        if (ch != QLatin1Char(' ')) {
            QPainterPath path;
            path.addText(x, base, f, s);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 60));
            p.drawPath(path.translated(4, 5));
            // The outline is pixel size / 14 wide, but at least 3 px.
            p.setPen(QPen(Qt::white, std::max(3.0, f.pixelSize() / 14.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // The colour index advances only on drawn letters, so spaces don't use up a colour.
            p.setBrush(kLetterColours.at(colour++ % kLetterColours.size()));
            p.drawPath(path);
        }
        // Spaces still move x by their width plus the gap.
        x += m.horizontalAdvance(s) + gap;
    }
}

void drawPanel(QPainter& p, const QRectF& r, const QString& text, const QRectF& textBox) {
    // A large sheet keeps its corners small, so what lies near them stays on white.
    const double radius = std::min(std::min(r.width(), r.height()) * 0.3, 30.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(r.translated(3, 4), radius, radius);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor("#90CAF9"), 2));
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
    // Padding of 15% of the text box's height on each side only shrinks the area the font is
    // fitted to. The text is still centred in the full `textBox`.
    const double pad = textBox.height() * 0.15;
    p.setFont(fitted(text, textBox.adjusted(pad, pad, -pad, -pad).size(), 1.0));
    p.setPen(QColor("#0D47A1"));
    p.drawText(textBox, Qt::AlignCenter, text);
}

void drawStage(QPainter& p, const QRectF& r) {
    // The frame margin is 2.5% of the shorter side, at least 6 px: a 400×300 stage gets 7.5 px.
    const double m = std::max(6.0, std::min(r.width(), r.height()) * 0.025);
    const QRectF frame = r.adjusted(-m, -m, m, m);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(frame.translated(4, 5), m * 1.5, m * 1.5);
    QLinearGradient gold(frame.topLeft(), frame.bottomRight());
    gold.setColorAt(0, QColor("#FFE082"));
    gold.setColorAt(0.5, QColor("#FFB300"));
    gold.setColorAt(1, QColor("#FF8F00"));
    p.setBrush(gold);
    p.setPen(QPen(QColor("#E65100"), 2));
    p.drawRoundedRect(frame.adjusted(1, 1, -1, -1), m * 1.5, m * 1.5);
    // The black goes on last so it covers the gold inside `r`, leaving only the frame ring.
    p.fillRect(r, Qt::black);
}

}  // namespace tamblo::art
