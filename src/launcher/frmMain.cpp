#include "frmMain.h"

#include "common/BuildChoice.h"
#include "platform/Desktop.h"
#include "platform/Platform.h"

#include <QMessageBox>

namespace tamblo::launcher {

frmMain::frmMain() : Screen(QStringLiteral("frmMain")) {
    uses({"wrongres"});
    onClick("wrongres", [this] { end(); });
    onClick("lblQuit", [this] { end(); });
}

void frmMain::loadStep() {
    const QSize size = sys().desktop->screenSize();
    const BuildChoice choice = ChooseBuild(size.width(), size.height(), Build::Launcher);
    if (choice.kind == BuildChoice::Notice) {
        // Nothing lies under the notice that a shrunk window would make
        // harder to use, and so its picture, title and Quit all show.
        showNotice(QStringLiteral("wrongres"), NoticeFit::Scale);
        return;
    }
    if (!sys().desktop->startProgram(choice.program)) {
        QMessageBox::warning(nullptr, QStringLiteral("ABC Tamblo"),
                             QStringLiteral("ABC Tamblo could not be started (%1 is missing or cannot run).\n"
                                            "Please install ABC Tamblo again.")
                                 .arg(choice.program));
    }
    runtime().endProgram();
}

void frmMain::end() {
    runtime().hide(*this);
    runtime().EndOnUnload = 0;
    runtime().unload(*this);
    runtime().endProgram();
}

}  // namespace tamblo::launcher
