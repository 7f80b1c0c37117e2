#include "XScreen.h"
#include "frmMain.h"

#include "common/BuildChoice.h"

#include "common/Startup.h"

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/DriveMap.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

#include <unistd.h>

namespace {

// Where the screen can be measured without the toolkit and a build fits it, the
// build takes this process's place at once. Returns only when that cannot be
// done; the toolkit then measures and starts, or shows the notice, as ever.
void handOverWithoutToolkit(int argc) {
    using namespace tamblo;
    if (argc > 1) return;  // toolkit options: the toolkit's to read
    const auto size = launcher::screenSizeWithoutToolkit();
    if (!size) return;
    const BuildChoice choice = ChooseBuild(size->width(), size->height(), Build::Launcher);
    if (choice.kind != BuildChoice::Start) return;
    const DriveMap drive(DriveMap::defaultRoot());
    const QByteArray program = QFile::encodeName(SystemDesktop::programFor(drive, choice.program));
    if (program.isEmpty()) return;
    char* const args[] = {const_cast<char*>(program.constData()), nullptr};
    ::execv(program.constData(), args);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tamblo;
    handOverWithoutToolkit(argc);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("ABC Tamblo"));
    app.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    DriveMap drive(DriveMap::defaultRoot());
    SystemClock clock;
    SystemDesktop desktop(drive);
    installPlatform(Platform{&clock, &drive, nullptr, nullptr, nullptr, &desktop});

    return runScreens([](Runtime& runtime) { runtime.add(std::make_unique<launcher::frmMain>()); });
}
