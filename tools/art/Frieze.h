#pragma once
// The help screen's alphabet frieze: coloured letters round the edge of what
// the window shows, the top and bottom rows each reading A to Z and the
// columns carrying on downwards from the A above. A letter is left out
// wherever a control lies, so no label or button ever hides half of one.

#include "common/Layout.h"

#include <QList>
#include <QPainterPath>
#include <QRectF>

namespace tamblo::art {

struct FriezeLetter {
    QPainterPath path;  // placed and turned, ready to fill
    int place;          // its place round the ring, counting the left-out ones: picks its colour
};

// The letters of the frieze round `area`, less those that would touch one of
// `controls`.
QList<FriezeLetter> friezeLetters(const QRectF& area, const QList<QRectF>& controls);

// Where the controls of a screen lie, in pixels: hidden ones too, since they
// show later; timers take no room.
QList<QRectF> controlRects(const LayoutTable& table, const ScreenSpec& screen);

}  // namespace tamblo::art
