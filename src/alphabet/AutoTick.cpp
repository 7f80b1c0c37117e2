/*
 * Drives the self-running screens from Timer1. Each tick of AutoTickScreen reads the language
 * where the frame says, shows the speed mark, pauses, advances the hidden counter and hands the
 * new count to the subclass's timeline. A std::exception thrown anywhere in a tick resets the
 * counter and switches to the frame's failure screen. AutoTwinScreen sets that failure screen to
 * its manual twin, so a failing tick, Esc, Label1 and the last timeline entry all lead back there.
 */
#include "AutoTick.h"

#include "common/SoundHelpers.h"

#include <exception>

namespace tamblo {

AutoTickScreen::AutoTickScreen(QString name, const TickFrame& frame)
    : SpeedSelectorScreen(std::move(name)), frame_(frame) {
    uses({frame_.counter});
    onTick("Timer1", [this] { AutoTick(); });
}

void AutoTickScreen::AutoTick() {
    try {
        char lang = 0;
        if (frame_.language == LanguageRead::First) lang = ReadLanguage(buffer_);
        beforeMark();
        // Shown at every tick, so the level is lit from the first tick on.
        const int level = SpeedLevel;
        ShowSpeedMark(level);
        if (level != 0) PauseSeconds(SpeedDelay(level));
        Label& counter = label(QLatin1String(frame_.counter));
        // Steps count from 1, because a counter at "0" gives step 1. A caption that is not a
        // number reads as 0, so the run starts over at step 1.
        const int step = counter.caption().toInt() + 1;
        counter.setCaption(QString::number(step));
        if (frame_.language == LanguageRead::AfterCounter) lang = ReadLanguage(buffer_);
        timelineEntry(step, lang);
    } catch (const std::exception&) {
        tickFailed();
    }
}

void AutoTickScreen::tickFailed() {
    if (!isLoaded()) return;  // it failed after the screen was left
    label(QLatin1String(frame_.counter)).setCaption(QStringLiteral("0"));
    SwitchScreen(QLatin1String(frame_.onFailure));
}

AutoTwinScreen::AutoTwinScreen(const char* name, const char* manualTwin, const char* counter, LanguageRead language)
    : AutoTickScreen(QLatin1String(name), TickFrame{counter, language, manualTwin}), manualTwin_(manualTwin) {
    onClick("Label1", [this] { LeaveAutoTwin(); });
}

void AutoTwinScreen::keyPress(int code) {
    if (code == kEscKey) LeaveAutoTwin();
}

void AutoTwinScreen::LeaveAutoTwin() {
    CutSound();
    SwitchScreen(QLatin1String(manualTwin_));
}

void AutoTwinScreen::returnToManual() { SwitchScreen(QLatin1String(manualTwin_)); }

}  // namespace tamblo
