#pragma once
// Programs started on screens of other sizes and scales than the test's own.

#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace tamblo::test {

// The environment that starts a program on one offscreen screen of `size`
// device pixels, at the desktop's `dpi` (96 is unscaled) and scaled by `scale`
// (QT_SCALE_FACTOR; empty: none). The screen's description is written into `dir`.
QProcessEnvironment screenEnvironment(const QTemporaryDir& dir, const QSize& size, int dpi = 96,
                                      const QString& scale = {});

}  // namespace tamblo::test
