/*
 * Builds every platform service the screens rely on, installs them together, then hands control to
 * the screen runtime with the main program's screens. The services are locals of runMainProgram,
 * so they exist only while runScreens runs.
 */
#include "Program.h"

#include "Screens.h"
#include "common/Startup.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/DriveMap.h"
#include "platform/Drives.h"
#include "platform/FileTable.h"
#include "platform/MediaPlayer.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/SoundDevice.h"

#include <QApplication>
#include <QIcon>

namespace tamblo {

int runMainProgram(int argc, char** argv, Build build) {
    const auto app = OpenDesktop(argc, argv);
    app->setApplicationName(QStringLiteral("ABC Tamblo"));
    app->setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));

    DriveMap drive(DriveMap::defaultRoot());
    SystemDrives drives(drive);
    // A parent's own files on the other drives are read through the same map.
    drive.setOtherDrives([&drives](QChar letter) { return drives.rootOf(letter); });
    SettingsStore settings(SettingsStore::defaultFile());
    SystemClock clock;
    auto output = makeSystemOutput();
    SoundDevice sound(clock, drive, *output);
    FileTable files(drive);
    Disk disk(drive);
    SystemDesktop desktop(drive);
    const auto media = makeSystemMedia();
    // Platform receives raw pointers to these locals and to what output and media point to, so all
    // of them must stay alive through runScreens.
    installPlatform(Platform{&clock, &drive, &sound, &files, &disk, &desktop, media.get(), &drives, &settings});

    return runScreens([build](Runtime& runtime) { addMainScreens(runtime, build); });
}

}  // namespace tamblo
