/*
 * Turns layout-table controls into pixel rectangles for a picture's items. Every helper starts
 * from screensShowing: the screens whose JSON entry names the picture and that the table knows.
 * controlRect takes the first of those that holds the named control. shownArea keeps only what
 * every such window shows. keyPlaces positions the key items that have no fixed place, with opaque
 * labels as obstacles. twipsRect converts a JSON array of four numbers through the table's
 * toPixels.
 */
#include "ItemPlaces.h"

#include "Frieze.h"
#include "KeyRows.h"

#include <stdexcept>
#include <vector>

namespace tamblo::art {

namespace {

std::vector<const ScreenSpec*> screensShowing(const LayoutTable& table, const QJsonObject& screens,
                                              const QString& picture) {
    std::vector<const ScreenSpec*> found;
    for (auto it = screens.begin(); it != screens.end(); ++it) {
        if (it.value().toObject().value(QLatin1String("picture")).toString() != picture) continue;
        // Screens named in the JSON that the table lacks are skipped without error.
        if (const ScreenSpec* s = table.screen(it.key())) found.push_back(s);
    }
    return found;
}

}  // namespace

QRectF controlRect(const LayoutTable& table, const QJsonObject& screens, const QString& picture, const QString& name) {
    for (const ScreenSpec* s : screensShowing(table, screens, picture))
        if (s->control(name)) return table.pixels(*s->control(name));
    // Raises std::runtime_error when no screen showing the picture has that control.
    throw std::runtime_error(
        ("picture " + picture + ": no control " + name + " on a screen that shows it").toStdString());
}

QRectF shownArea(const LayoutTable& table, const QJsonObject& screens, const QString& picture, const QSize& size) {
    QRectF area(QPointF(0, 0), size);
    for (const ScreenSpec* s : screensShowing(table, screens, picture)) {
        const QSize inner = table.innerPixels(*s);
        // Screens with an empty inner size are ignored. For example, a 1280×1024 picture shown by
        // windows 1000×700 and 1200×650 inside gives an area of 1000×650.
        if (!inner.isEmpty()) area = area.intersected(QRectF(QPointF(0, 0), inner));
    }
    return area;
}

QHash<int, QRectF> keyPlaces(const LayoutTable& table, const QJsonObject& screens, const QString& picture,
                             const QJsonArray& items) {
    QList<int> indexes;
    QList<art::KeySpot> keys;
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject o = items.at(i).toObject();
        const QString type = o.value(QLatin1String("type")).toString();
        // Only key and barkey items without an explicit place are laid out here. indexes records
        // each one's position in items.
        if ((type != QLatin1String("barkey") && type != QLatin1String("key")) || o.contains(QLatin1String("place")))
            continue;
        indexes << i;
        // Barkeys are flagged so art::keyPlaces can treat them apart from plain keys.
        keys << art::KeySpot{type == QLatin1String("barkey"),
                             controlRect(table, screens, picture, o.value(QLatin1String("over")).toString())};
    }
    QList<QRectF> covers;
    for (const ScreenSpec* s : screensShowing(table, screens, picture))
        for (const ControlSpec& c : s->controls)
            if (c.kind == QLatin1String("label") && !c.transparent) covers << QRectF(table.pixels(c));
    const QList<QRectF> drawn = art::keyPlaces(keys, covers);
    QHash<int, QRectF> places;
    // Pairs the k-th drawn rectangle with the k-th recorded item index, so the result is keyed by
    // position in items.
    for (qsizetype k = 0; k < indexes.size(); ++k) places.insert(indexes.at(k), drawn.at(k));
    return places;
}

QList<QRectF> controlsOn(const LayoutTable& table, const QJsonObject& screens, const QString& picture) {
    QList<QRectF> rects;
    for (const ScreenSpec* s : screensShowing(table, screens, picture)) rects << art::controlRects(table, *s);
    return rects;
}

QRectF twipsRect(const LayoutTable& table, const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    // The array is read as x, y, width and height; each value passes through toPixels.
    return QRectF(table.toPixels(a.at(0).toInt()), table.toPixels(a.at(1).toInt()), table.toPixels(a.at(2).toInt()),
                  table.toPixels(a.at(3).toInt()));
}

}  // namespace tamblo::art
