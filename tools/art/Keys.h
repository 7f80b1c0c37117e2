#pragma once
// The painted keys that lie under the hot spots: word keys with their key
// letter picked out, and the yellow keys of the alphabet screens' button row.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace tamblo::art {

// A painted key: the word in white with its key letter picked out in yellow
// and underlined.
void drawKey(QPainter& p, const QRectF& r, const QString& text, const QString& key, const QColor& colour);

// A yellow key of the alphabet screens' button row: the keyboard key large on
// top and what it does in a smaller word below, both in dark ink.
void drawBarKey(QPainter& p, const QRectF& r, const QString& glyph, const QString& text);

}  // namespace tamblo::art
