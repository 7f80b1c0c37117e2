// Draws the screens' background pictures from the "pictures" rows of a layout
// table, so each painted button lies exactly under its hot spot in both
// builds. Any picture can later be swapped for a hand-drawn one of the same size.
//
// usage: tamblo_paint LAYOUT OUTDIR    (LAYOUT: a table file or folder)
// writes OUTDIR/<picture>.jpg, OUTDIR/icon.png, OUTDIR/layout.json (the whole
// table as the program carries it) and OUTDIR/resources.qrc

#include "common/Layout.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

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

void drawBubbles(QPainter& p, const QSize& size, const QString& seedName, const QList<QRectF>& keepClear) {
    QRandomGenerator rng(qHash(seedName));
    p.setPen(Qt::NoPen);
    int placed = 0;
    for (int i = 0; i < 400 && placed < 22; ++i) {
        const double r = size.width() * (0.012 + rng.bounded(0.03));
        const QPointF c(rng.bounded(size.width()), rng.bounded(int(size.height() * 0.8)));
        const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
        bool clear = true;
        for (const QRectF& k : keepClear)
            if (k.adjusted(-12, -12, 12, 12).intersects(box)) clear = false;
        if (!clear) continue;
        QColor col = kLetterColours.at(placed % kLetterColours.size());
        col.setAlpha(90);
        p.setBrush(col);
        p.drawEllipse(c, r, r);
        ++placed;
    }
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

// A painted key: rounded, glossy, the word in white with its key letter
// picked out in yellow and underlined.
void drawKey(QPainter& p, const QRectF& r, const QString& text, const QString& key, const QColor& colour) {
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

QRectF controlRect(const LayoutTable& table, const QJsonObject& screens, const QString& picture, const QString& name) {
    for (auto it = screens.begin(); it != screens.end(); ++it) {
        if (it.value().toObject().value(QLatin1String("picture")).toString() != picture) continue;
        const ScreenSpec* s = table.screen(it.key());
        if (s && s->control(name)) return table.pixels(*s->control(name));
    }
    throw std::runtime_error(
        ("picture " + picture + ": no control " + name + " on a screen that shows it").toStdString());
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
            QList<QRectF> keepClear;
            const QJsonArray items = pic.value(QLatin1String("items")).toArray();
            for (const QJsonValue& v : items) {
                const QJsonObject o = v.toObject();
                if (o.contains(QLatin1String("over")))
                    keepClear << controlRect(table, screens, it.key(), o.value(QLatin1String("over")).toString());
                if (o.contains(QLatin1String("place"))) keepClear << twipsRect(table, o.value(QLatin1String("place")));
            }
            for (const QJsonValue& v : items) {
                const QJsonObject o = v.toObject();
                const QString type = o.value(QLatin1String("type")).toString();
                if (type == QLatin1String("sky")) {
                    drawSky(p, size);
                } else if (type == QLatin1String("bubbles")) {
                    drawBubbles(p, size, it.key(), keepClear);
                } else if (type == QLatin1String("title")) {
                    drawTitle(p, twipsRect(table, o.value(QLatin1String("place"))),
                              o.value(QLatin1String("text")).toString());
                } else if (type == QLatin1String("key")) {
                    drawKey(p, controlRect(table, screens, it.key(), o.value(QLatin1String("over")).toString()),
                            o.value(QLatin1String("text")).toString(), o.value(QLatin1String("key")).toString(),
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
