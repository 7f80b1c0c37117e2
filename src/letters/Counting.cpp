#include "Counting.h"

#include "Numbers.h"
#include "common/SoundHelpers.h"

namespace tamblo {

namespace {

constexpr int kEnter = 13;
constexpr int kLast = 30;
// Two ticks with the full grid, then the clearing step.
constexpr int kClearStep = kLast + 3;

QString numberLabel(int n) { return QStringLiteral("Lbl") + QString::number(n); }

}  // namespace

frmABCcount::frmABCcount()
    : AutoTickScreen(QStringLiteral("frmABCcount"), TickFrame{"Label5", LanguageRead::AfterCounter, "frmABC"}) {
    for (int n = 1; n <= kLast; ++n) uses({numberLabel(n).toLatin1().constData()});
    uses({"Label3", "Help"});
    onClick("Label4", [this] { start(); });
    onClick("Label2", [this] { start(); });
    onClick("lblHelp", [this] { helpClick(); });
    onClick("Label1", [this] { leaveToMenu(); });
}

void frmABCcount::keyPress(int code) {
    if (code == '*') {
        if (mayHint()) showHelp();
    } else if (code == kEscKey) {
        leaveToMenu();
    } else if (code == kEnter || code == '-') {
        start();
    }
}

void frmABCcount::start() {
    // A start while counting begins again at 1 with the next tick; a running
    // timer runs on.
    label(QStringLiteral("Label3")).setCaption(QStringLiteral("1"));
    label(QStringLiteral("Label5")).setCaption(QStringLiteral("0"));
    timer(QStringLiteral("Timer1")).setEnabled(true);
}

bool frmABCcount::mayHint() { return label(QStringLiteral("Label3")).caption() == QLatin1String("0"); }

void frmABCcount::showHelp() {
    label(QStringLiteral("Help")).show();
    PlayCue(QStringLiteral("c:/qarvix/wv/Helpnum2.wav"));
}

void frmABCcount::helpClick() {
    if (mayHint())
        showHelp();
    else
        label(QStringLiteral("Help")).hide();
}

void frmABCcount::leaveToMenu() {
    CutSound();
    SwitchScreen(QStringLiteral("frmABC"));
}

void frmABCcount::backToIdle() {
    label(QStringLiteral("Label3")).setCaption(QStringLiteral("0"));
    label(QStringLiteral("Label5")).setCaption(QStringLiteral("0"));
    for (int n = 1; n <= kLast; ++n) label(numberLabel(n)).hide();
}

void frmABCcount::beforeMark() {
    label(QStringLiteral("Help")).hide();
    // The first tick after a start clears what the count before it left.
    if (label(QStringLiteral("Label5")).caption().toInt() <= 0) backToIdle();
}

void frmABCcount::timelineEntry(int step, char lang) {
    if (step >= 1 && step <= kLast) {
        // Shown whether or not the sound started: a refused one is not heard.
        label(numberLabel(step)).show();
        PlayCue(numberSound(step, lang));
    } else if (step == kClearStep) {
        timer(QStringLiteral("Timer1")).setEnabled(false);
        backToIdle();
    }
}

}  // namespace tamblo
