/*
 * Places painted keys in two passes. First it sorts the key spots into rows: each key joins the
 * first row that has a key of the same kind sharing its top or its bottom. Then, for each row, it
 * takes the most common top-and-height pair and, for bar keys, the most common width. It builds
 * each key's rectangle about the horizontal centre of that key's own spot, and shrinks it to fit
 * any cover lying over most of the spot. The result is indexed like `keys`, so callers match
 * places to keys by position.
 */
#include "KeyRows.h"

#include <QPair>

#include <algorithm>

namespace tamblo::art {

namespace {
// The value met most often, the first of them on a tie.
template <typename T>
T mostCommon(const QList<T>& values) {
    // `values` must not be empty, because `first()` needs an element. Every row here holds at
    // least one index, so that holds. Only a strictly larger count replaces `best`, so the
    // earliest value wins a tie: widths {80, 90, 80, 90} give 80.
    T best = values.first();
    qsizetype bestCount = 0;
    for (const T& v : values) {
        const qsizetype n = values.count(v);
        if (n > bestCount) {
            best = v;
            bestCount = n;
        }
    }
    return best;
}
}  // namespace

QList<QRectF> keyPlaces(const QList<KeySpot>& keys, const QList<QRectF>& covers) {
    QList<QList<qsizetype>> rows;  // indexes into keys
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const KeySpot& key = keys.at(i);
        // A key matches a row when any member, not only the first, shares its kind and its top or
        // bottom. So a row can chain keys whose tops all differ.
        auto sameLine = [&](const QList<qsizetype>& row) {
            return std::any_of(row.begin(), row.end(), [&](qsizetype j) {
                const KeySpot& k = keys.at(j);
                return k.bar == key.bar && (k.spot.top() == key.spot.top() || k.spot.bottom() == key.spot.bottom());
            });
        };
        // Only the first matching row takes the key. Two rows that it would link are never merged.
        const auto row = std::find_if(rows.begin(), rows.end(), sameLine);
        if (row == rows.end())
            rows.push_back({i});
        else
            row->push_back(i);
    }
    // Sized up front so each row can fill its members' slots by their original indexes.
    QList<QRectF> places(keys.size());
    for (const QList<qsizetype>& row : rows) {
        QList<QPair<double, double>> lines;  // top, height
        QList<double> widths;
        for (const qsizetype j : row) {
            lines << qMakePair(keys.at(j).spot.top(), keys.at(j).spot.height());
            widths << keys.at(j).spot.width();
        }
        const QPair<double, double> line = mostCommon(lines);
        const double width = mostCommon(widths);
        for (const qsizetype j : row) {
            const KeySpot& k = keys.at(j);
            // The centre's y is the middle of the row's usual line. A spot drawn 2 px lower than
            // its neighbours is therefore drawn on their line.
            const QPointF centre(k.spot.center().x(), line.first + line.second / 2);
            // Word keys keep their own width, while bar keys take the row's usual width. Bar spots
            // 80, 80 and 76 wide all get 80.
            double halfW = (k.bar ? width : k.spot.width()) / 2, halfH = line.second / 2;
            for (const QRectF& cover : covers) {
                const QRectF over = cover.intersected(k.spot);
                // A cover counts only when it overlaps at least half the spot's area. Slighter
                // overlaps from nearby labels leave the key alone.
                if (over.width() * over.height() < k.spot.width() * k.spot.height() / 2) continue;
                // Each half-extent is clamped to the distance from the centre to the cover's
                // nearer edge. The key shrinks evenly about its centre until it lies inside.
                halfW = std::min({halfW, centre.x() - cover.left(), cover.right() - centre.x()});
                halfH = std::min({halfH, centre.y() - cover.top(), cover.bottom() - centre.y()});
            }
            places[j] = QRectF(centre.x() - halfW, centre.y() - halfH, 2 * halfW, 2 * halfH);
        }
    }
    return places;
}

}  // namespace tamblo::art
