#pragma once
// The automatic forms of the random-letter screens: the alphabet in order, each
// letter shown big and spoken at every other tick, then back to the manual
// screen. frmABCrslcA shows "a" to "z", frmABCrsucA "A" to "Z".

#include "alphabet/AutoTick.h"

namespace tamblo {

class AutoLetterScreen : public AutoTwinScreen {
protected:
    AutoLetterScreen(const char* name, const char* manualTwin, bool upperCase);

    void loadStep() override;
    void timelineEntry(int step, char lang) override;

private:
    const bool upperCase_;
};

class frmABCrslcA final : public AutoLetterScreen {
public:
    frmABCrslcA();

protected:
    // Esc also empties the manual screen's letter and hint before going back.
    void keyPress(int code) override;
};

class frmABCrsucA final : public AutoLetterScreen {
public:
    frmABCrsucA();
};

}  // namespace tamblo
