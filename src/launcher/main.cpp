#include "frmMain.h"

#include "common/Startup.h"

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/DriveMap.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    using namespace tamblo;
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("ABC Tamblo"));
    app.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    DriveMap drive(DriveMap::defaultRoot());
    SystemClock clock;
    SystemDesktop desktop(drive);
    installPlatform(Platform{&clock, &drive, nullptr, nullptr, nullptr, &desktop});

    return runScreens([](Runtime& runtime) { runtime.add(std::make_unique<launcher::frmMain>()); });
}
