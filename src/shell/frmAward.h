#pragma once
// The reward after the whole alphabet: half a second after it shows, its
// sound, six seconds of it, then back to the "ABC 123" menu.

#include "common/Screen.h"

namespace tamblo {

class frmAward final : public Screen {
public:
    frmAward();

private:
    void tick();
};

}  // namespace tamblo
