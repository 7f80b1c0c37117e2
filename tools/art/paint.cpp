// Draws the screens' background pictures from the "pictures" rows of a layout
// table, so each painted button lies exactly under its hot spot in both
// builds. Any picture can later be swapped for a hand-drawn one of the same size.
//
// usage: tamblo_paint LAYOUT OUTDIR    (LAYOUT: a table file or folder)
// writes OUTDIR/<picture>.jpg, OUTDIR/icon.png, OUTDIR/layout.json (the whole
// table as the program carries it) and OUTDIR/resources.qrc

#include "Frieze.h"
#include "KeyRows.h"
#include "common/Layout.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace tamblo;

namespace {

const QList<QColor> kLetterColours{QColor("#E53935"), QColor("#FB8C00"), QColor("#FDD835"), QColor("#43A047"),
                                   QColor("#1E88E5"), QColor("#8E24AA"), QColor("#EC407A"), QColor("#00ACC1")};

QFont bold(int px) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(px);
    f.setBold(true);
    return f;
}

// Largest bold font whose text fits the box.
QFont fitted(const QString& text, const QSizeF& box, double heightShare) {
    int px = std::max(8, int(box.height() * heightShare));
    for (; px > 8; --px) {
        const QFontMetricsF m(bold(px));
        if (m.horizontalAdvance(text) <= box.width() * 0.9 && m.height() <= box.height()) break;
    }
    return bold(px);
}

void drawSky(QPainter& p, const QSize& size) {
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor("#7FD3FF"));
    sky.setColorAt(0.7, QColor("#DFF5FF"));
    sky.setColorAt(1, QColor("#FFF6D5"));
    p.fillRect(QRect(QPoint(0, 0), size), sky);
    // Sun in the top right corner.
    const double r = size.width() * 0.07;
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
    hills.cubicTo(w * 0.25, h * 0.78, w * 0.45, h * 0.92, w * 0.65, h * 0.84);
    hills.cubicTo(w * 0.8, h * 0.79, w * 0.92, h * 0.83, w, h * 0.8);
    hills.lineTo(w, h);
    p.setBrush(QColor("#8BC34A"));
    p.drawPath(hills);
}

struct Spot {
    QPointF centre;
    double radius;
};

// Up to `count` random spots inside `area` that keep `air` pixels off every
// keepClear rectangle; radii are unit * (base + a random share of spread).
QList<Spot> scatter(QRandomGenerator& rng, int count, const QRect& area, double unit, double base, double spread,
                    const QList<QRectF>& keepClear, double air) {
    QList<Spot> spots;
    for (int i = 0; i < count * 20 && spots.size() < count; ++i) {
        const double r = unit * (base + rng.bounded(spread));
        const QPointF c(area.left() + rng.bounded(area.width()), area.top() + rng.bounded(area.height()));
        const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
        bool clear = true;
        for (const QRectF& k : keepClear)
            if (k.adjusted(-air, -air, air, air).intersects(box)) clear = false;
        if (clear) spots << Spot{c, r};
    }
    return spots;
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

// A four-pointed twinkle.
void drawSparkle(QPainter& p, const QPointF& c, double r, const QColor& colour) {
    QPainterPath path;
    path.moveTo(c.x(), c.y() - r);
    path.quadTo(c, QPointF(c.x() + r, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() + r));
    path.quadTo(c, QPointF(c.x() - r, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() - r));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

void drawTitle(QPainter& p, const QRectF& box, const QString& text) {
    // Letters drawn one by one with a little air between them, so their white
    // outlines never run into each other.
    QFont f = fitted(text, box.size(), 0.8);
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
            p.setPen(QPen(Qt::white, std::max(3.0, f.pixelSize() / 14.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(kLetterColours.at(colour++ % kLetterColours.size()));
            p.drawPath(path);
        }
        x += m.horizontalAdvance(s) + gap;
    }
}

// The rounded, glossy face every painted key shares.
void drawKeyFace(QPainter& p, const QRectF& r, const QColor& colour) {
    const double radius = std::min(r.height(), r.width()) * 0.3;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(r.translated(3, 4), radius, radius);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, colour.lighter(130));
    fill.setColorAt(1, colour.darker(110));
    p.setBrush(fill);
    p.setPen(QPen(colour.darker(150), 2));
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRoundedRect(QRectF(r.left() + 4, r.top() + 3, r.width() - 8, r.height() * 0.42), radius * 0.7, radius * 0.7);
}

// A painted key: the word in white with its key letter picked out in yellow
// and underlined.
void drawKey(QPainter& p, const QRectF& r, const QString& text, const QString& key, const QColor& colour) {
    drawKeyFace(p, r, colour);
    const QFont f = fitted(text, r.size(), 0.68);
    const QFontMetricsF m(f);
    p.setFont(f);
    double x = r.left() + (r.width() - m.horizontalAdvance(text)) / 2;
    const double base = r.top() + (r.height() + m.ascent() - m.descent()) / 2;
    const int at = key.isEmpty() ? -1 : text.indexOf(key, 0, Qt::CaseInsensitive);
    for (int i = 0; i < text.size(); ++i) {
        const QString s(text.at(i));
        const bool hot = i == at;
        p.setPen(QColor(0, 0, 0, 90));
        p.drawText(QPointF(x + 2, base + 2), s);
        p.setPen(hot ? QColor("#FFEB3B") : Qt::white);
        p.drawText(QPointF(x, base), s);
        if (hot) {
            const double w = m.horizontalAdvance(s);
            p.fillRect(QRectF(x, base + m.descent() * 0.35, w, std::max(2.0, f.pixelSize() / 12.0)), QColor("#FFEB3B"));
        }
        x += m.horizontalAdvance(s);
    }
}

// A yellow key of the alphabet screens' button row: the keyboard key large on
// top and what it does in a smaller word below, both in dark ink.
void drawBarKey(QPainter& p, const QRectF& r, const QString& glyph, const QString& text) {
    drawKeyFace(p, r, QColor("#FFD23F"));
    const QColor ink("#1B2A4A");
    const QRectF top(r.left(), r.top() + r.height() * 0.07, r.width(), r.height() * 0.5);
    const QRectF bottom(r.left(), r.top() + r.height() * 0.6, r.width(), r.height() * 0.32);
    // The glyph is centred and sized by its own ink: "*" and "-" sit far from
    // the middle of a font's line and would look lost at a letter's size. A
    // hyphen is drawn as the keypad's minus, as wide as its plus.
    const QString shown = glyph == QLatin1String("-") ? QStringLiteral("\u2212") : glyph;
    QPainterPath g;
    g.addText(0, 0, fitted(shown, top.size(), 1.0), shown);
    const QRectF inked = g.boundingRect();
    const double scale = std::min({1.7, top.width() * 0.68 / inked.width(), top.height() * 0.85 / inked.height()});
    QTransform t;
    t.translate(top.center().x(), top.center().y());
    t.scale(scale, scale);
    t.translate(-inked.center().x(), -inked.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(t.map(g));
    p.setFont(fitted(text, bottom.size(), 1.0));
    p.setPen(ink);
    p.drawText(bottom, Qt::AlignCenter, text);
}

// A white name plate with its words in bold dark blue, in the middle of the
// plate or in `textBox`: a large plate is a sheet that controls lie on, with
// its title above them.
void drawPanel(QPainter& p, const QRectF& r, const QString& text, const QRectF& textBox) {
    // A large sheet keeps its corners small, so what lies near them stays on white.
    const double radius = std::min(std::min(r.width(), r.height()) * 0.3, 30.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(r.translated(3, 4), radius, radius);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor("#90CAF9"), 2));
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
    const double pad = textBox.height() * 0.15;
    p.setFont(fitted(text, textBox.adjusted(pad, pad, -pad, -pad).size(), 1.0));
    p.setPen(QColor("#0D47A1"));
    p.drawText(textBox, Qt::AlignCenter, text);
}

// The alphabet screens' ground: a calm blue, deep at the top and lighter
// below, with a few faint twinkles where the letter tiles leave it bare.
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

// The black stage that a word's picture is shown on, in a rounded golden
// frame outside it, so a picture that fills the stage hides all the black.
void drawStage(QPainter& p, const QRectF& r) {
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
    p.fillRect(r, Qt::black);
}

// The creation screen's preview before anything is chosen: a picture of the
// three things a new word takes, a picture (a sun over a hill), a sound (a
// note) and a video (a film strip), with the letters a word is made of.
void drawDesign(QPainter& p, const QSize& size) {
    const QRectF all(QPointF(0, 0), size);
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
    p.drawEllipse(QRectF(-size.width() * 0.2, size.height() * 0.55, size.width() * 0.9, size.height() * 0.7));
    p.setBrush(QColor("#43A047"));
    p.drawEllipse(QRectF(size.width() * 0.4, size.height() * 0.62, size.width() * 0.9, size.height() * 0.7));
    // The sound: a note.
    const QPointF note(size.width() * 0.8, size.height() * 0.34);
    p.setBrush(QColor("#8E24AA"));
    p.drawEllipse(note, 6 * u, 4.5 * u);
    p.setPen(QPen(QColor("#8E24AA"), 1.6 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(note + QPointF(5.4 * u, 0), note + QPointF(5.4 * u, -22 * u));
    p.drawLine(note + QPointF(5.4 * u, -22 * u), note + QPointF(12 * u, -16 * u));
    // The video: a strip of film along the foot.
    const QRectF strip(0, size.height() - 16 * u, size.width(), 12 * u);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40, 220));
    p.drawRect(strip);
    p.setBrush(QColor("#FFF8E1"));
    for (double x = 2 * u; x < size.width(); x += 8 * u) {
        p.drawRect(QRectF(x, strip.top() + 1.5 * u, 4 * u, 2.5 * u));
        p.drawRect(QRectF(x, strip.bottom() - 4 * u, 4 * u, 2.5 * u));
    }
    // The word's letters, each in its colour.
    const QString letters = QStringLiteral("ABC");
    p.setFont(bold(int(24 * u)));
    const QFontMetricsF m(p.font());
    double x = (size.width() - m.horizontalAdvance(letters)) / 2;
    for (int i = 0; i < letters.size(); ++i) {
        const QString c = letters.mid(i, 1);
        const QPointF at(x, size.height() * 0.6);
        p.setPen(QColor(0, 0, 0, 60));
        p.drawText(at + QPointF(u, u), c);
        p.setPen(kLetterColours.at(i * 3 % kLetterColours.size()));
        p.drawText(at, c);
        x += m.horizontalAdvance(c);
    }
}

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
    QRadialGradient glow(c, r * 1.7);
    glow.setColorAt(0, QColor(255, 255, 255, 230));
    glow.setColorAt(0.6, QColor(255, 255, 255, 120));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, r * 1.7, r * 1.7);
    const QPainterPath star = starPath(c, r, r * 0.5);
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
    p.drawEllipse(QPointF(c.x() - r * 0.18, c.y() - r * 0.32), r * 0.1, r * 0.16);
    // The face.
    const QColor brown("#5D3A1A");
    p.setBrush(brown);
    for (const double side : {-1.0, 1.0}) p.drawEllipse(QPointF(c.x() + side * r * 0.16, c.y()), r * 0.055, r * 0.08);
    p.setBrush(QColor(255, 112, 67, 110));
    for (const double side : {-1.0, 1.0})
        p.drawEllipse(QPointF(c.x() + side * r * 0.27, c.y() + r * 0.13), r * 0.07, r * 0.045);
    p.setPen(QPen(brown, r * 0.035, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - r * 0.14, c.y() + r * 0.02, r * 0.28, r * 0.2), 200 * 16, 140 * 16);
}

// A deep blue banner with forked tails outside `band`, so the words' white
// edges stand out from the bright rays.
void drawRibbon(QPainter& p, const QRectF& band) {
    const double tail = band.height() * 0.5;
    const double top = band.top() + band.height() * 0.3, bottom = band.bottom() + band.height() * 0.15;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#283593"));
    for (const double side : {-1.0, 1.0}) {
        const double inner = side < 0 ? band.left() + tail : band.right() - tail;
        const double outer = side < 0 ? band.left() - tail : band.right() + tail;
        QPainterPath end;
        end.moveTo(inner, top);
        end.lineTo(outer, top);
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
    p.setPen(QPen(Qt::white, std::max(2.0, band.height() * 0.03)));
    p.drawRoundedRect(band, band.height() * 0.2, band.height() * 0.2);
}

// The picture a child earns by typing the whole alphabet: rays, a star,
// confetti and the words in big bright letters.
void drawAward(QPainter& p, const QSize& size, const QRectF& area, const QString& text, const QString& seedName) {
    const double w = area.width(), h = area.height();
    const QPointF centre(area.center().x(), area.top() + h * 0.62);
    QRadialGradient ground(centre, std::hypot(w, h) * 0.6);
    ground.setColorAt(0, QColor("#FFFDE7"));
    ground.setColorAt(1, QColor("#FFE0B2"));
    p.fillRect(QRectF(QPointF(0, 0), size), ground);
    const int rays = 28;
    const double reach = std::hypot(size.width(), size.height());
    p.setPen(Qt::NoPen);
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
    const double r = std::min(w, h) * 0.27;
    drawStar(p, centre, r);

    const QRectF band(area.left() + w * 0.09, area.top() + h * 0.05, w * 0.82, h * 0.2);
    const QRectF ribbon = band.adjusted(-band.height() * 0.5, 0, band.height() * 0.5, band.height() * 0.15);
    const QRectF starBox(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    QRandomGenerator rng(qHash(seedName));
    p.setPen(Qt::NoPen);
    const QList<Spot> bits = scatter(rng, 90, area.toRect(), std::min(w, h), 0.007, 0.008, {ribbon, starBox}, 10);
    for (int i = 0; i < bits.size(); ++i) {
        const Spot& s = bits[i];
        p.save();
        p.translate(s.centre);
        p.rotate(rng.bounded(180));
        p.setBrush(kLetterColours.at(i % kLetterColours.size()));
        if (i % 3 == 0)
            p.drawEllipse(QPointF(0, 0), s.radius * 0.7, s.radius * 0.7);
        else
            p.drawRect(QRectF(-s.radius, -s.radius * 0.45, 2 * s.radius, s.radius * 0.9));
        p.restore();
    }
    for (int i = 0; i < 6; ++i) {
        const double a = 2 * M_PI * i / 6;
        drawSparkle(p, QPointF(centre.x() + r * 1.3 * std::cos(a), centre.y() + r * 1.3 * std::sin(a)), r * 0.12,
                    Qt::white);
    }
    drawRibbon(p, band);
    drawTitle(p, band.adjusted(band.height() * 0.2, 0, -band.height() * 0.2, -band.height() * 0.08), text);
}

// The help screen's paper: white, so its white text labels melt into it, with
// the alphabet frieze round the edge of what the window shows, wherever no
// control lies.
void drawPaper(QPainter& p, const QSize& size, const QRectF& area, const QList<QRectF>& controls) {
    p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    p.setPen(Qt::NoPen);
    for (const art::FriezeLetter& letter : art::friezeLetters(area, controls)) {
        // Yellow is too pale on white; a deeper gold stands in for it.
        const QColor c = kLetterColours.at(letter.place % kLetterColours.size());
        p.setBrush(qGray(c.rgb()) > 180 ? QColor("#F9A825") : c);
        p.drawPath(letter.path);
    }
}

std::vector<const ScreenSpec*> screensShowing(const LayoutTable& table, const QJsonObject& screens,
                                              const QString& picture) {
    std::vector<const ScreenSpec*> found;
    for (auto it = screens.begin(); it != screens.end(); ++it) {
        if (it.value().toObject().value(QLatin1String("picture")).toString() != picture) continue;
        if (const ScreenSpec* s = table.screen(it.key())) found.push_back(s);
    }
    return found;
}

QRectF controlRect(const LayoutTable& table, const QJsonObject& screens, const QString& picture, const QString& name) {
    for (const ScreenSpec* s : screensShowing(table, screens, picture))
        if (s->control(name)) return table.pixels(*s->control(name));
    throw std::runtime_error(
        ("picture " + picture + ": no control " + name + " on a screen that shows it").toStdString());
}

// The part of a picture a child actually sees: windows are often smaller than
// their picture, which is drawn unscaled from the top left and cut off.
QRectF shownArea(const LayoutTable& table, const QJsonObject& screens, const QString& picture, const QSize& size) {
    QRectF area(QPointF(0, 0), size);
    for (const ScreenSpec* s : screensShowing(table, screens, picture)) {
        const QSize inner = table.innerPixels(*s);
        if (!inner.isEmpty()) area = area.intersected(QRectF(QPointF(0, 0), inner));
    }
    return area;
}

// Where each painted key over a hot spot is drawn, by its item's index.
QHash<int, QRectF> keyPlaces(const LayoutTable& table, const QJsonObject& screens, const QString& picture,
                             const QJsonArray& items) {
    QList<int> indexes;
    QList<art::KeySpot> keys;
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject o = items.at(i).toObject();
        const QString type = o.value(QLatin1String("type")).toString();
        if ((type != QLatin1String("barkey") && type != QLatin1String("key")) || o.contains(QLatin1String("place")))
            continue;
        indexes << i;
        keys << art::KeySpot{type == QLatin1String("barkey"),
                             controlRect(table, screens, picture, o.value(QLatin1String("over")).toString())};
    }
    QList<QRectF> covers;
    for (const ScreenSpec* s : screensShowing(table, screens, picture))
        for (const ControlSpec& c : s->controls)
            if (c.kind == QLatin1String("label") && !c.transparent) covers << QRectF(table.pixels(c));
    const QList<QRectF> drawn = art::keyPlaces(keys, covers);
    QHash<int, QRectF> places;
    for (qsizetype k = 0; k < indexes.size(); ++k) places.insert(indexes.at(k), drawn.at(k));
    return places;
}

// Every control of every screen that shows the picture.
QList<QRectF> controlsOn(const LayoutTable& table, const QJsonObject& screens, const QString& picture) {
    QList<QRectF> rects;
    for (const ScreenSpec* s : screensShowing(table, screens, picture)) rects << art::controlRects(table, *s);
    return rects;
}

QRectF twipsRect(const LayoutTable& table, const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return QRectF(table.toPixels(a.at(0).toInt()), table.toPixels(a.at(1).toInt()), table.toPixels(a.at(2).toInt()),
                  table.toPixels(a.at(3).toInt()));
}

void paintIcon(const QString& path) {
    QImage icon(128, 128, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    drawKey(p, QRectF(4, 4, 120, 120), QStringLiteral("A"), QString(), QColor("#E53935"));
    p.end();
    icon.save(path);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tamblo_paint LAYOUT OUTDIR\n");
        return 2;
    }
    const QString layoutPath = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    try {
        const QByteArray text = readLayoutText(layoutPath);
        const LayoutTable table = LayoutTable::fromJson(text);
        const QJsonObject root = QJsonDocument::fromJson(text).object();
        const QJsonObject screens = root.value(QLatin1String("screens")).toObject();
        const QJsonObject pictures = root.value(QLatin1String("pictures")).toObject();
        QDir().mkpath(out);
        QFile whole(out + QStringLiteral("/layout.json"));
        if (!whole.open(QIODevice::WriteOnly) || whole.write(text) != text.size())
            throw std::runtime_error("cannot write layout.json");
        whole.close();

        QString qrc = QStringLiteral("<RCC><qresource prefix=\"/\">\n");
        qrc += QStringLiteral("<file alias=\"layout.json\">%1/layout.json</file>\n").arg(out);
        for (auto it = pictures.begin(); it != pictures.end(); ++it) {
            const QJsonObject pic = it.value().toObject();
            const QJsonArray sz = pic.value(QLatin1String("size")).toArray();
            const QSize size(sz.at(0).toInt(), sz.at(1).toInt());
            QImage img(size, QImage::Format_RGB32);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            const QJsonArray items = pic.value(QLatin1String("items")).toArray();
            const QHash<int, QRectF> keys = keyPlaces(table, screens, it.key(), items);
            QList<QRectF> keepClear = keys.values();
            for (const QJsonValue& v : items) {
                const QJsonObject o = v.toObject();
                if (o.contains(QLatin1String("over")))
                    keepClear << controlRect(table, screens, it.key(), o.value(QLatin1String("over")).toString());
                if (o.contains(QLatin1String("place"))) keepClear << twipsRect(table, o.value(QLatin1String("place")));
            }
            for (int i = 0; i < items.size(); ++i) {
                const QJsonObject o = items.at(i).toObject();
                const QString type = o.value(QLatin1String("type")).toString();
                if (type == QLatin1String("sky")) {
                    drawSky(p, size);
                } else if (type == QLatin1String("bubbles")) {
                    drawBubbles(p, size, it.key(), keepClear);
                } else if (type == QLatin1String("title")) {
                    drawTitle(p, twipsRect(table, o.value(QLatin1String("place"))),
                              o.value(QLatin1String("text")).toString());
                } else if (type == QLatin1String("board")) {
                    drawBoard(p, size, it.key(), keepClear);
                } else if (type == QLatin1String("barkey")) {
                    // A key with no hot spot of its own is placed by "place".
                    const QRectF r = o.contains(QLatin1String("place"))
                                         ? twipsRect(table, o.value(QLatin1String("place")))
                                         : keys[i];
                    drawBarKey(p, r, o.value(QLatin1String("glyph")).toString(),
                               o.value(QLatin1String("text")).toString());
                } else if (type == QLatin1String("design")) {
                    drawDesign(p, size);
                } else if (type == QLatin1String("stage")) {
                    drawStage(p, controlRect(table, screens, it.key(), o.value(QLatin1String("over")).toString()));
                } else if (type == QLatin1String("panel")) {
                    const QRectF plate = twipsRect(table, o.value(QLatin1String("place")));
                    const QJsonValue textPlace = o.value(QLatin1String("textPlace"));
                    drawPanel(p, plate, o.value(QLatin1String("text")).toString(),
                              textPlace.isUndefined() ? plate : twipsRect(table, textPlace));
                } else if (type == QLatin1String("award")) {
                    drawAward(p, size, shownArea(table, screens, it.key(), size),
                              o.value(QLatin1String("text")).toString(), it.key());
                } else if (type == QLatin1String("paper")) {
                    drawPaper(p, size, shownArea(table, screens, it.key(), size), controlsOn(table, screens, it.key()));
                } else if (type == QLatin1String("key")) {
                    drawKey(p, keys[i], o.value(QLatin1String("text")).toString(),
                            o.value(QLatin1String("key")).toString(),
                            QColor(o.value(QLatin1String("colour")).toString()));
                } else {
                    throw std::runtime_error(("unknown art item " + type).toStdString());
                }
            }
            p.end();
            const QString file = out + QLatin1Char('/') + it.key() + QStringLiteral(".jpg");
            if (!img.save(file, "JPG", 92)) throw std::runtime_error(("cannot write " + file).toStdString());
            qrc += QStringLiteral("<file alias=\"pictures/%1.jpg\">%2</file>\n").arg(it.key(), file);
        }
        paintIcon(out + QStringLiteral("/icon.png"));
        qrc += QStringLiteral("<file alias=\"pictures/icon.png\">%1/icon.png</file>\n").arg(out);
        qrc += QStringLiteral("</qresource></RCC>\n");
        QFile q(out + QStringLiteral("/resources.qrc"));
        if (!q.open(QIODevice::WriteOnly) || q.write(qrc.toUtf8()) < 0)
            throw std::runtime_error("cannot write resources.qrc");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tamblo_paint: %s\n", e.what());
        return 1;
    }
    return 0;
}
