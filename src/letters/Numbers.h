#pragma once
// The numbers screen (frmABCnum): any digit typed is spoken and shown big; and
// its automatic form (frmABCnumA), which says 0 to 9 by itself, each digit for
// two ticks, and then goes back.

#include "alphabet/AutoTick.h"
#include "common/WordFiles.h"

namespace tamblo {

// The spoken number 0..30 as these screens name it: "c:/qarvix/wv/L7.wav", or
// "L7e.wav" when `lang` is "E".
QString numberSound(int number, char lang);

class frmABCnum final : public Screen {
public:
    frmABCnum();

protected:
    void loadStep() override;
    void keyPress(int code) override;

private:
    void keySteps(int code);
    void wrongKey();
    void showHelp();
    void againClick();
    void leaveToMenu();

    // Position in the wrong-key voices. It runs on across visits and counts
    // every key, so a run of right digits leaves it past the last voice.
    qint16 ErrorIndex = 0;
    // The record read at the last key; the Again button speaks in its language.
    RecordBuffer buffer_;
};

class frmABCnumA final : public AutoTwinScreen {
public:
    frmABCnumA();

protected:
    void loadStep() override;
    void timelineEntry(int step, char lang) override;
};

}  // namespace tamblo
