#pragma once
// The creation screen's preview picture before anything is chosen.

#include <QPainter>
#include <QSize>

namespace tamblo::art {

// The creation screen's preview before anything is chosen: a picture of the
// three things a new word takes, a picture (a sun over a hill), a sound (a
// note) and a video (a film strip), with the letters a word is made of.
void drawDesign(QPainter& p, const QSize& size);

}  // namespace tamblo::art
