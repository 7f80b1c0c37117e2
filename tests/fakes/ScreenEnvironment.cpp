/*
 * Builds an environment that starts a program on Qt's offscreen platform, with one screen
 * described in a JSON file written into the given temporary folder.
 */
#include "ScreenEnvironment.h"

#include <QFile>

namespace tamblo::test {

QProcessEnvironment screenEnvironment(const QTemporaryDir& dir, const QSize& size, int dpi, const QString& scale) {
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write the screen's description");
    file.write(
        QStringLiteral(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": %3}]})")
            .arg(size.width())
            .arg(size.height())
            .arg(dpi)
            .toUtf8());
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    // An inherited QT_SCALE_FACTOR is removed first, so an empty scale means unscaled rather than
    // the test's own scale.
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (!scale.isEmpty()) env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    return env;
}

}  // namespace tamblo::test
