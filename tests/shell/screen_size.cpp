// Prints the screen's size as the programs read it, so a test can read it on
// screens of other sizes and scales than its own.

#include "platform/Desktop.h"
#include "platform/DriveMap.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const tamblo::DriveMap drive(QDir::tempPath());
    tamblo::SystemDesktop desktop(drive);
    const QSize size = desktop.screenSize();
    std::printf("%dx%d\n", size.width(), size.height());
    return 0;
}
