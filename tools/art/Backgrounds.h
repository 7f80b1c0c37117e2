#pragma once
// The grounds the screens' pictures are painted on: the sky with its sun and
// hills, coloured bubbles, the alphabet screens' blue board and the help
// screen's paper.

#include <QList>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

namespace tamblo::art {

void drawSky(QPainter& p, const QSize& size);

// Faint coloured bubbles over the upper part of the picture, off the keys and controls.
void drawBubbles(QPainter& p, const QSize& size, const QString& seedName, const QList<QRectF>& keepClear);

// The alphabet screens' ground: a calm blue, deep at the top and lighter
// below, with a few faint twinkles where the letter tiles leave it bare.
void drawBoard(QPainter& p, const QSize& size, const QString& seedName, const QList<QRectF>& keepClear);

// The help screen's paper: white, so its white text labels melt into it, with
// the alphabet frieze round the edge of what the window shows, wherever no
// control lies.
void drawPaper(QPainter& p, const QSize& size, const QRectF& area, const QList<QRectF>& controls);

}  // namespace tamblo::art
