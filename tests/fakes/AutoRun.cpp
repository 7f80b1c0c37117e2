#include "AutoRun.h"

namespace tamblo::test {

void AutoRun::startTiming() {
    opened = p.clock.nowMs();
    heardAt.clear();
    p.output.onPlay = [this](const QString&) { heardAt << p.clock.nowMs() - opened; };
}

int AutoRun::interval() { return s->timer("Timer1").interval(); }

void AutoRun::tick() { p.clock.advance(interval()); }

QString AutoRun::marks() {
    QString m;
    for (const char* level : {"speednormal", "speedslow1", "speedslow2", "speedslow3"}) {
        const bool plain = shows(level);
        const bool lit = shows(qPrintable(QString(level) + "on"));
        m += plain == lit ? '?' : lit ? '*' : '-';
    }
    return m;
}

qint64 AutoRun::runToReturn() {
    for (int i = 0; i < 4000 && s->isLoaded(); ++i) p.clock.advance(100);
    return p.clock.nowMs() - opened;
}

}  // namespace tamblo::test
