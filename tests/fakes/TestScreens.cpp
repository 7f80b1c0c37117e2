/*
 * Defines two screens over the test layout: each constructor claims its controls by name and binds
 * click and tick handlers. The counters, key log and hooks on each screen let a test see what
 * happened and add behaviour without subclassing. Key presses on FirstScreen drive visible
 * changes, a pause and language toggles.
 */
#include "TestScreens.h"

#include <QFile>

namespace tamblo::test {

LayoutTable testLayout() { return LayoutTable::fromFile(QStringLiteral(TAMBLO_TEST_DATA "/test-layout.json")); }

FirstScreen::FirstScreen() : Screen(QStringLiteral("frmFirst")) {
    uses({"Aon", "Eon", "Count", "Tile"});
    onClick("Go", [this] {
        SwitchScreen(QStringLiteral("frmSecond"));
        // The hook runs only after SwitchScreen has returned, so a test can inspect the runtime
        // once frmFirst has been switched away.
        if (afterSwitch) afterSwitch();
    });
    onClick("Stay", [this] { OpenScreen(QStringLiteral("frmSecond")); });
    onTick("Timer1", [this] {
        ++ticks;
        if (tickStep) tickStep();
    });
}

void FirstScreen::loadStep() { ++loads; }

void FirstScreen::keyPress(int code) {
    keys << QString::number(code);
    // A single 't' changes two labels and starts Timer1, so one key press gives several visible
    // effects and starts ticks.
    if (code == 't') {
        label(QStringLiteral("Tile")).setBackColor(Qt::black);
        label(QStringLiteral("Count")).setCaption(QStringLiteral("1"));
        timer(QStringLiteral("Timer1")).setEnabled(true);
    }
    if (code == 'p') PauseSeconds(3);
    // 'a' and 'e' pass the letters 'A' and 'E' to LanguageToggle, together with this screen's
    // buffer and SoundOk.
    if (code == 'a') LanguageToggle(*this, buffer, 'A', SoundOk);
    if (code == 'e') LanguageToggle(*this, buffer, 'E', SoundOk);
}

SecondScreen::SecondScreen() : Screen(QStringLiteral("frmSecond")) {
    uses({"Aon", "Eon"});
    onClick("Back", [this] { SwitchScreen(QStringLiteral("frmFirst")); });
    onTick("Timer1", [this] { ++ticks; });
}

void SecondScreen::loadStep() { ShowLanguageMarks(*this, buffer); }

}  // namespace tamblo::test
