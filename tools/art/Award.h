#pragma once
// The award picture: rays, a smiling star, confetti and a ribbon with the words.

#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

namespace tamblo::art {

// The picture a child earns by typing the whole alphabet: rays, a star,
// confetti and the words in big bright letters.
void drawAward(QPainter& p, const QSize& size, const QRectF& area, const QString& text, const QString& seedName);

}  // namespace tamblo::art
