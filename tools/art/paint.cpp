// Draws the screens' background pictures from the "pictures" rows of a layout
// table, so each painted button lies exactly under its hot spot in both
// builds. Any picture can later be swapped for a hand-drawn one of the same size.
//
// usage: tamblo_paint LAYOUT OUTDIR    (LAYOUT: a table file or folder)
// writes OUTDIR/<picture>.jpg, OUTDIR/icon.png, OUTDIR/layout.json (the whole
// table as the program carries it) and OUTDIR/resources.qrc
//
// This file reads the table and writes the files; each kind of painting lives
// beside it: Backgrounds, Keys, Plates, Design, Award (with Ink and Scatter,
// which they share), and ItemPlaces finds where a picture's items lie.

#include "Award.h"
#include "Backgrounds.h"
#include "Design.h"
#include "ItemPlaces.h"
#include "Keys.h"
#include "Plates.h"
#include "common/Layout.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cstdio>
#include <stdexcept>

using namespace tamblo;
using namespace tamblo::art;

namespace {

// The program's icon: a red key with an A.
void paintIcon(const QString& path) {
    // The key is inset 4 px so its face and offset shadow stay inside the 128×128 image.
    QImage icon(128, 128, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // An empty key string means no letter is picked out.
    drawKey(p, QRectF(4, 4, 120, 120), QStringLiteral("A"), QString(), QColor("#E53935"));
    p.end();
    icon.save(path);
}

}  // namespace

int main(int argc, char** argv) {
    // Set before the application is built, so painting needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A wrong argument count exits with 2, and any later failure with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: tamblo_paint LAYOUT OUTDIR\n");
        return 2;
    }
    const QString layoutPath = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    try {
        // The same text is read twice: into `LayoutTable` for its lookups, and as raw JSON for
        // `screens` and `pictures`. A missing section reads as an empty object.
        const QByteArray text = readLayoutText(layoutPath);
        const LayoutTable table = LayoutTable::fromJson(text);
        const QJsonObject root = QJsonDocument::fromJson(text).object();
        const QJsonObject screens = root.value(QLatin1String("screens")).toObject();
        const QJsonObject pictures = root.value(QLatin1String("pictures")).toObject();
        QDir().mkpath(out);
        QFile whole(out + QStringLiteral("/layout.json"));
        // The table is copied byte for byte, and a short write counts as a failure.
        if (!whole.open(QIODevice::WriteOnly) || whole.write(text) != text.size())
            throw std::runtime_error("cannot write layout.json");
        whole.close();

        QString qrc = QStringLiteral("<RCC><qresource prefix=\"/\">\n");
        qrc += QStringLiteral("<file alias=\"layout.json\">%1/layout.json</file>\n").arg(out);
        for (auto it = pictures.begin(); it != pictures.end(); ++it) {
            const QJsonObject pic = it.value().toObject();
            const QJsonArray sz = pic.value(QLatin1String("size")).toArray();
            // `size` is [width, height] in pixels; a missing entry reads as 0.
            const QSize size(sz.at(0).toInt(), sz.at(1).toInt());
            // `QImage` does not clear new pixels, so only what the items paint is defined.
            QImage img(size, QImage::Format_RGB32);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            const QJsonArray items = pic.value(QLatin1String("items")).toArray();
            // Key places are keyed by item index, so `keys[i]` below depends on `i` being the
            // item's position in `items`.
            const QHash<int, QRectF> keys = keyPlaces(table, screens, it.key(), items);
            // `keepClear` gathers every key place, every control an item lies over and every
            // item's twips place; the bubbles and board keep clear of them.
            QList<QRectF> keepClear = keys.values();
            for (const QJsonValue& v : items) {
                const QJsonObject o = v.toObject();
                if (o.contains(QLatin1String("over")))
                    keepClear << controlRect(table, screens, it.key(), o.value(QLatin1String("over")).toString());
                if (o.contains(QLatin1String("place"))) keepClear << twipsRect(table, o.value(QLatin1String("place")));
            }
            // Items are painted in list order, so later ones cover earlier ones.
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
                    // The frame goes around the named control, so a picture filling that control
                    // hides the black.
                    drawStage(p, controlRect(table, screens, it.key(), o.value(QLatin1String("over")).toString()));
                } else if (type == QLatin1String("panel")) {
                    const QRectF plate = twipsRect(table, o.value(QLatin1String("place")));
                    const QJsonValue textPlace = o.value(QLatin1String("textPlace"));
                    // Without `textPlace`, the words are centred on the whole plate.
                    drawPanel(p, plate, o.value(QLatin1String("text")).toString(),
                              textPlace.isUndefined() ? plate : twipsRect(table, textPlace));
                } else if (type == QLatin1String("award")) {
                    // The award and the paper get only the part of the picture a window shows, not
                    // the full size.
                    drawAward(p, size, shownArea(table, screens, it.key(), size),
                              o.value(QLatin1String("text")).toString(), it.key());
                } else if (type == QLatin1String("paper")) {
                    drawPaper(p, size, shownArea(table, screens, it.key(), size), controlsOn(table, screens, it.key()));
                } else if (type == QLatin1String("key")) {
                    drawKey(p, keys[i], o.value(QLatin1String("text")).toString(),
                            o.value(QLatin1String("key")).toString(),
                            QColor(o.value(QLatin1String("colour")).toString()));
                } else {
                    // An unknown type ends the whole run, and pictures already written stay on
                    // disk.
                    throw std::runtime_error(("unknown art item " + type).toStdString());
                }
            }
            p.end();
            const QString file = out + QLatin1Char('/') + it.key() + QStringLiteral(".jpg");
            // Written as JPEG at quality 92.
            if (!img.save(file, "JPG", 92)) throw std::runtime_error(("cannot write " + file).toStdString());
            // Each picture's alias goes under pictures/ and points at the file just written.
            qrc += QStringLiteral("<file alias=\"pictures/%1.jpg\">%2</file>\n").arg(it.key(), file);
        }
        // The icon is painted after all the pictures and listed under the same pictures/ prefix.
        paintIcon(out + QStringLiteral("/icon.png"));
        qrc += QStringLiteral("<file alias=\"pictures/icon.png\">%1/icon.png</file>\n").arg(out);
        qrc += QStringLiteral("</qresource></RCC>\n");
        QFile q(out + QStringLiteral("/resources.qrc"));
        if (!q.open(QIODevice::WriteOnly) || q.write(qrc.toUtf8()) < 0)
            throw std::runtime_error("cannot write resources.qrc");
    } catch (const std::exception& e) {
        // Any exception from reading, parsing or writing ends up here, and files already written
        // are kept.
        std::fprintf(stderr, "tamblo_paint: %s\n", e.what());
        return 1;
    }
    return 0;
}
