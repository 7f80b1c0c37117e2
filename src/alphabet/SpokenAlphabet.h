#pragma once
// The spoken alphabet in lower case (frmABCabcL) and upper case (frmABCabcu):
// each letter says its name, and two ticks after Z the award screen comes.

#include "AlphabetScreen.h"

namespace tamblo {

class SpokenAlphabetScreen : public AlphabetScreen {
protected:
    // The upper-case screen says Z as the language buttons' confirmation, and
    // says a letter again in the US recording whatever the setting.
    SpokenAlphabetScreen(const AlphabetBoard& board, bool upperCase);

    QString letterSound(QChar letter, char lang) const override;
    void againKey(char lang) override;
    void againClick() override;
    void closingTick() override;

private:
    const bool upperCase_;
};

class frmABCabcL final : public SpokenAlphabetScreen {
public:
    frmABCabcL();
};

class frmABCabcu final : public SpokenAlphabetScreen {
public:
    frmABCabcu();
};

}  // namespace tamblo
