#include "frmMain.h"

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/DriveMap.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace tamblo;
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("ABC Tamblo"));
    app.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    DriveMap drive(DriveMap::defaultRoot());
    SystemClock clock;
    SystemDesktop desktop(drive);
    installPlatform(Platform{&clock, &drive, nullptr, nullptr, nullptr, &desktop});

    std::unique_ptr<Runtime> runtime;
    try {
        runtime = std::make_unique<Runtime>(LayoutTable::fromFile(QStringLiteral(":/layout.json")));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ABC Tamblo: %s\n", e.what());
        return 2;
    }
    runtime->add(std::make_unique<launcher::frmMain>());
    if (!runtime->missingControls().isEmpty()) {
        std::fprintf(stderr, "ABC Tamblo: the layout table lacks %s\n", qPrintable(runtime->missingControls().join(", ")));
        return 2;
    }
    runtime->guard([&] { runtime->show(runtime->screen(QStringLiteral("frmMain"))); });
    if (!runtime->ended()) app.exec();
    runtime->endProgram();
    return 0;
}
