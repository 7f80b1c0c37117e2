#include "frmAward.h"

#include "common/InstallTree.h"
#include "common/SoundHelpers.h"

namespace tamblo {

frmAward::frmAward() : Screen(QStringLiteral("frmAward")) {
    onTick("Timer1", [this] { tick(); });
}

void frmAward::tick() {
    try {
        // The screen lives for one tick: should both ways back fail, it must
        // not start the award again half a second later.
        timer(QStringLiteral("Timer1")).setEnabled(false);
        PlayCue(AwardSound());
        PauseSeconds(6);
        SwitchScreen(QStringLiteral("frmABC"));
    } catch (const std::exception&) {
        SwitchScreen(QStringLiteral("frmMain"));
    }
}

}  // namespace tamblo
