#pragma once
// The help screen: what each part of the program does, shortcuts to the menus,
// the language buttons and three documents opened in the desktop's viewer.

#include "common/Screen.h"
#include "common/WordFiles.h"

namespace tamblo {

class frmHelp final : public Screen {
public:
    frmHelp();

protected:
    void loadStep() override;
    void keyPress(int code) override;

private:
    void go(const char* target);
    void openWebPage(const char* address);

    RecordBuffer buffer_;
    qint16 soundOk_ = 0;
};

}  // namespace tamblo
