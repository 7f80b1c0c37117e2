#pragma once
// Checks of layout rows that several screens share.

#include "common/Layout.h"

#include <QRect>

namespace tamblo::test {

// A control's place in twips: left, top, width, height.
QRect place(const ControlSpec& c);

// The caption fits its label in the font the label is drawn in.
bool fits(const LayoutTable& t, const ScreenSpec& s, const ControlSpec& c);

// The speed buttons: the four plain labels of one size in one row, left to
// right, each lit twin over its label, captions, colours and fonts as the
// build gives them. Reports through QTest; a caller stops on a failure.
void checkSpeedRow(const LayoutTable& t, const ScreenSpec& s, bool large);

}  // namespace tamblo::test
