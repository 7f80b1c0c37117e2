/*
 * Holds the eight-colour palette that every painting indexes modulo its size, and bold Liberation
 * Sans at a given pixel size. fitted starts at heightShare of the box height and steps down until
 * the text fits.
 */
#include "Ink.h"

#include <QFontMetricsF>

#include <algorithm>

namespace tamblo::art {

const QList<QColor> kLetterColours{QColor("#E53935"), QColor("#FB8C00"), QColor("#FDD835"), QColor("#43A047"),
                                   QColor("#1E88E5"), QColor("#8E24AA"), QColor("#EC407A"), QColor("#00ACC1")};

QFont bold(int px) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(px);
    f.setBold(true);
    return f;
}

QFont fitted(const QString& text, const QSizeF& box, double heightShare) {
    // Never goes below 8 px: if even 8 px is too big, it is returned anyway. Text must fit within
    // 90% of the width and the full height.
    int px = std::max(8, int(box.height() * heightShare));
    for (; px > 8; --px) {
        const QFontMetricsF m(bold(px));
        if (m.horizontalAdvance(text) <= box.width() * 0.9 && m.height() <= box.height()) break;
    }
    return bold(px);
}

}  // namespace tamblo::art
