#pragma once
// The flash-word menu: the child picks upper or lower case, then automatic or
// manual play, and one of the four players opens. It keeps its state in its
// controls, so every arrival asks for the case again.

#include "common/Screen.h"

namespace tamblo {

class frmWords final : public Screen {
public:
    frmWords();

protected:
    void keyPress(int code) override;

private:
    void chooseCase(const QString& caseCode);
    void openPlayer(bool automatic);
    void leave();
};

}  // namespace tamblo
