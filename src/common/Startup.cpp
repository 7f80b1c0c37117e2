#include "Startup.h"

#include "Screen.h"

#include <QApplication>

#include <cstdio>

namespace tamblo {

int runScreens(const std::function<void(Runtime&)>& addScreens) {
    std::unique_ptr<Runtime> runtime;
    try {
        runtime = std::make_unique<Runtime>(LayoutTable::fromFile(QStringLiteral(":/layout.json")));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ABC Tamblo: %s\n", e.what());
        return 2;
    }
    addScreens(*runtime);
    const QStringList missing = runtime->missingControls();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "ABC Tamblo: the layout table lacks %s\n", qPrintable(missing.join(QStringLiteral(", "))));
        return 2;
    }
    runtime->guard([&] { runtime->show(runtime->screen(QStringLiteral("frmMain"))); });
    // A hidden, loaded screen never keeps the program alive.
    QApplication::setQuitOnLastWindowClosed(true);
    if (!runtime->ended()) QApplication::exec();
    // The last window was closed: end as a close box does, with nothing run after.
    runtime->endProgram();
    return 0;
}

}  // namespace tamblo
