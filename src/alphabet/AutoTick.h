#pragma once
// The self-running letter, number and counting screens: one step per tick of
// Timer1, counted in a hidden label, with the speed mark shown and the chosen
// level's pause at every tick. A screen puts its own timeline into the frame;
// the automatic form of a manual screen (AutoTwinScreen) leaves only to that
// screen.

#include "SpeedSelector.h"
#include "common/WordFiles.h"

namespace tamblo {

// Where in a tick the language setting is read.
enum class LanguageRead { First, AfterCounter };

struct TickFrame {
    const char* counter;  // the hidden label that counts the steps, "0" at load
    LanguageRead language;
    const char* onFailure;  // the screen a failing tick switches to
};

class AutoTickScreen : public SpeedSelectorScreen {
protected:
    AutoTickScreen(QString name, const TickFrame& frame);

    // One tick: language, the screen's steps before the mark, the mark, the
    // pause, the counter + 1, then the timeline's entry for the new count. Any
    // run-time error on the way sets the counter to "0" and switches to the
    // failure screen, cutting no sound.
    void AutoTick();

    // What the screen does before the mark is shown; nothing by default.
    virtual void beforeMark() {}
    // The timeline's entry for `step`, in the language this tick read; a step
    // without an entry does nothing.
    virtual void timelineEntry(int step, char lang) = 0;

    RecordBuffer buffer_;

private:
    void tickFailed();

    const TickFrame frame_;
};

// The automatic form of a manual screen: Esc and the Exit hot spot Label1 cut
// the sound and go back; every other key does nothing.
class AutoTwinScreen : public AutoTickScreen {
protected:
    AutoTwinScreen(const char* name, const char* manualTwin, const char* counter, LanguageRead language);

    void keyPress(int code) override;
    void LeaveAutoTwin();
    // The timeline's last entry: back to the manual screen, letting the sound
    // that plays go on over it.
    void returnToManual();

private:
    const char* const manualTwin_;
};

}  // namespace tamblo
