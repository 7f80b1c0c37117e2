#pragma once
// The launcher's one window: it measures the screen and starts the build that
// fits; only on a screen that neither fits does it show, with its notice.

#include "common/Screen.h"

namespace tamblo::launcher {

class frmMain final : public Screen {
public:
    frmMain();

protected:
    void loadStep() override;
    void unloadStep() override {}

private:
    void end();
};

}  // namespace tamblo::launcher
