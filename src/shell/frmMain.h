#pragma once
// The main menu: the screen the program starts with. Its load step checks the
// screen, hands over to the other build when the screen belongs to it, and
// makes the word files on the first run.

#include "common/BuildChoice.h"
#include "common/Screen.h"

namespace tamblo {

class frmMain final : public Screen {
public:
    explicit frmMain(Build build);

protected:
    void loadStep() override;
    void unloadStep() override {}  // the main menu has none
    void keyPress(int code) override;

private:
    void open(const char* target);
    void quit();
    void wrongresClick();
    void unloadIfLoaded(const char* screen);

    Build build_;
};

}  // namespace tamblo
