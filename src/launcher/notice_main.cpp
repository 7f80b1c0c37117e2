// plimko-notice, the launcher's toolkit part: started by `plimko` where the X
// server alone cannot tell the screen, or where no build fits it. It measures
// with the toolkit and starts the build that fits, or shows the notice.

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
    const auto app = OpenDesktop(argc, argv);
    app->setApplicationName(QStringLiteral("ABC Tamblo"));
    app->setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    DriveMap drive(DriveMap::defaultRoot());
    SystemClock clock;
    SystemDesktop desktop(drive);
    installPlatform(Platform{&clock, &drive, nullptr, nullptr, nullptr, &desktop});

    return runScreens([](Runtime& runtime) { runtime.add(std::make_unique<launcher::frmMain>()); });
}
