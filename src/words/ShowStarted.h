#pragma once
// The way into a screen that runs by its timer: the screen that opens it shows
// it and then starts its Timer1, which the screen never starts itself.

#include "common/Screen.h"

namespace tamblo {

inline void ShowStarted(Runtime& rt, const char* target) {
    Screen& s = rt.screen(QLatin1String(target));
    rt.show(s);
    s.timer(QStringLiteral("Timer1")).setEnabled(true);
}

}  // namespace tamblo
