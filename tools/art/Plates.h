#pragma once
// What stands out on a picture to be read or looked at: a title in coloured
// letters, a white name plate, and the framed stage a word's picture is shown on.

#include <QPainter>
#include <QRectF>
#include <QString>

namespace tamblo::art {

// A title in big letters, each in its own colour with a white outline.
void drawTitle(QPainter& p, const QRectF& box, const QString& text);

// A white name plate with its words in bold dark blue, in the middle of the
// plate or in `textBox`: a large plate is a sheet that controls lie on, with
// its title above them.
void drawPanel(QPainter& p, const QRectF& r, const QString& text, const QRectF& textBox);

// The black stage that a word's picture is shown on, in a rounded golden
// frame outside it, so a picture that fills the stage hides all the black.
void drawStage(QPainter& p, const QRectF& r);

}  // namespace tamblo::art
