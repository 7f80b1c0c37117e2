#pragma once
// The "ABC 123" menu: the way to the letter and number screens, and the
// language buttons. It stays loaded, hidden, behind the screens it opens.

#include "common/Screen.h"
#include "common/WordFiles.h"

namespace tamblo {

class frmABC final : public Screen {
public:
    frmABC();

protected:
    void loadStep() override;
    void keyPress(int code) override;

private:
    void open(const char* target);

    RecordBuffer buffer_;
    qint16 soundOk_ = 0;
};

}  // namespace tamblo
