#include "Program.h"

#include "Screens.h"
#include "common/Screen.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/DriveMap.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"
#include "platform/SoundDevice.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

namespace tamblo {

int runMainProgram(int argc, char** argv, Build build) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("ABC Tamblo"));
    app.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    // A hidden, loaded screen never keeps the program alive.
    app.setQuitOnLastWindowClosed(true);

    DriveMap drive(DriveMap::defaultRoot());
    SystemClock clock;
    auto output = makeSystemOutput();
    SoundDevice sound(clock, drive, *output);
    FileTable files(drive);
    Disk disk(drive);
    SystemDesktop desktop(drive);
    installPlatform(Platform{&clock, &drive, &sound, &files, &disk, &desktop});

    std::unique_ptr<Runtime> runtime;
    try {
        runtime = std::make_unique<Runtime>(LayoutTable::fromFile(QStringLiteral(":/layout.json")));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ABC Tamblo: %s\n", e.what());
        return 2;
    }
    addMainScreens(*runtime, build);
    const QStringList missing = runtime->missingControls();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "ABC Tamblo: the layout table lacks %s\n", qPrintable(missing.join(QStringLiteral(", "))));
        return 2;
    }

    runtime->guard([&] { runtime->show(runtime->screen(QStringLiteral("frmMain"))); });
    if (!runtime->ended()) app.exec();
    // The last window was closed: end as a close box does, with nothing run after.
    runtime->endProgram();
    return 0;
}

}  // namespace tamblo
