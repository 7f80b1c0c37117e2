/*
 * Times a self-running screen on the fake clock: startTiming marks the start, and each sound
 * played is noted in milliseconds from then.
 */
#include "AutoRun.h"

namespace tamblo::test {

void AutoRun::startTiming() {
    opened = p.clock.nowMs();
    heardAt.clear();
    p.output.onPlay = [this](const QString&) { heardAt << p.clock.nowMs() - opened; };
}

int AutoRun::interval() { return s->timer("Timer1").interval(); }

void AutoRun::tick() { p.clock.advance(interval()); }

qint64 AutoRun::runToReturn() { return runUntilLeft() - opened; }

}  // namespace tamblo::test
