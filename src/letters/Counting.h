#pragma once
// The counting screen (frmABCcount): once started with Enter, "-" or its Start
// or Again button, it shows and says one more number of its 10 by 3 grid at
// every tick, 1 to 30, keeps the full grid for two more ticks and then clears
// it and stops.

#include "alphabet/AutoTick.h"

namespace tamblo {

class frmABCcount final : public AutoTickScreen {
public:
    frmABCcount();

protected:
    void keyPress(int code) override;
    void beforeMark() override;
    void timelineEntry(int step, char lang) override;

private:
    void start();
    // The hint, only while no start waits for its first tick.
    bool mayHint();
    void showHelp();
    void helpClick();
    void leaveToMenu();
    // Counters at "0" and the grid hidden.
    void backToIdle();
};

}  // namespace tamblo
