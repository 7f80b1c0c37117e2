#pragma once
// The four speed buttons that the self-running screens carry (Normal, Slow 1,
// Slow 2, Slow 3), each plain label with a lit twin lying over it, and the
// level they choose. The level is the screen's own: it outlives an unload,
// while the labels start again unlit at every load.

#include "common/Screen.h"

namespace tamblo {

inline constexpr int kSpeedLevels = 4;

// The extra wait per tick of a level on the letter, number and counting
// screens: 0, 0.5, 1 or 2 seconds.
double SpeedDelay(int level);

class SpeedSelectorScreen : public Screen {
protected:
    explicit SpeedSelectorScreen(QString name);

    // Lights `level` and shows the plain form of the other three: the plain
    // labels first, Normal to Slow 3, then the lit twins in the same order.
    void ShowSpeedMark(int level);

    // 0 Normal .. 3 Slow 3; only a click on a plain speed label changes it.
    qint16 SpeedLevel = 0;

private:
    void chooseSpeed(int level);
};

}  // namespace tamblo
