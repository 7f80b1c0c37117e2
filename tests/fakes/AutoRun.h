#pragma once
// A self-running screen driven on the fake clock: its timer's ticks, the
// speed buttons' marks, and when each sound was heard.

#include "ScreenDriver.h"

namespace tamblo::test {

struct AutoRun : ScreenDriver {
    using ScreenDriver::ScreenDriver;

    // From now on heardAt notes when each sound starts, counted from now.
    void startTiming();
    // The interval of the shown screen's Timer1.
    int interval();
    // One tick at Normal.
    void tick();
    // Moves time on in small steps until the screen has gone; the time it went, from startTiming.
    qint64 runToReturn();

    qint64 opened = 0;
    QList<qint64> heardAt;  // when each sound of p.output.played started, from startTiming
};

}  // namespace tamblo::test
