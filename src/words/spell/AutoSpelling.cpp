// Automatic spelling and hints: Timer4 types the word itself, a letter a
// second, each shown and spoken as if the child had typed it, for every word
// (":ALL") or for one ("( A1"), while covers keep the buttons that would
// disturb it out of reach. A hint is one such letter.

#include "frmSpell.h"

#include "SpellNames.h"
#include "common/SoundHelpers.h"
#include "platform/RunTimeError.h"

#include <array>

namespace tamblo {

using namespace spell;

namespace {

struct Cover {
    const char* cover;
    std::array<const char*, 2> over;  // null where there is none
};
// The covers of automatic spelling and the hot spots each takes the place of.
constexpr Cover kAutoCovers[] = {{"Hidechooseword", {}},
                                 {"HideLabel7", {"Label7"}},
                                 {"HideLast", {"Label6", "Label5"}},
                                 {"HideHelp", {"Label2"}},
                                 {"HideAgain", {"Label3"}}};

}  // namespace

void frmSpell::connectAutoSpelling() {
    uses({"AutoSpell", "AutoSpell1", "AutoOff", "VideoAuto", "VideoWait", "Label2", "Label3", "Label5", "Label6"});
    onTick("Timer4", [this] { timer4Tick(); });
    onClick("AutoSpell", [this] { startAutoSpelling(AutoStart::AllWordsClick); });
    onClick("AutoSpell1", [this] { startAutoSpelling(AutoStart::OneWord); });
    onClick("AutoOff", [this] { endAutoSpelling(AutoEnd::AutoOffClick); });
    onClick("Hint", [this] { hint(); });
    onClick("HideQuit", [this] { coverClick(); });
    for (const Cover& c : kAutoCovers) onClick(c.cover, [this] { coverClick(); });
}

void frmSpell::startAutoSpelling(AutoStart how) {
    if (!hasWord()) return;
    FriendsOff = 1;
    // The key starts without the state that the covers' notice and the
    // finished word's saying go by, and turns upper case on, quietly.
    if (how == AutoStart::AllWordsKey) {
        setLowerCase(0, Confirm::No);
    } else {
        AutoState = 4;
        label(QStringLiteral("VideoAuto")).hide();
    }
    if (how == AutoStart::OneWord) AutoOneWord = 1;
    label(QStringLiteral("kidon")).hide();
    label(QStringLiteral("Kidoff")).show();
    label(QStringLiteral("AutoSpell")).hide();
    label(QStringLiteral("AutoSpell1")).hide();
    label(QStringLiteral("AutoOff")).show();
    timer(QStringLiteral("Timer4")).setEnabled(true);
}

void frmSpell::endAutoSpelling(AutoEnd how) {
    if (how == AutoEnd::QuoteKey) {
        setLowerCase(0, Confirm::No);
    } else {
        AutoState = 0;
        AutoOneWord = 0;
        label(QStringLiteral("VideoAuto")).hide();
    }
    if (how == AutoEnd::AutoOffClick) {
        // The praise voices come back on, and their mark says so.
        FriendsOff = 0;
        label(QStringLiteral("Kidoff")).hide();
        label(QStringLiteral("kidon")).show();
    }
    showAutoCovers(false);
    hideLevelTwins();
    label(QStringLiteral("AutoSpell1")).show();
    label(QStringLiteral("AutoSpell")).show();
    label(QStringLiteral("AutoOff")).hide();
    timer(QStringLiteral("Timer4")).setEnabled(false);
}

void frmSpell::worda() { endAutoSpelling(AutoEnd::Worda); }

void frmSpell::showAutoCovers(bool on) {
    for (const Cover& c : kAutoCovers) {
        label(QLatin1String(c.cover)).setVisible(on);
        for (const char* over : c.over)
            if (over) label(QLatin1String(over)).setVisible(!on);
    }
}

void frmSpell::hint() {
    if (!hasWord()) return;
    if (timer(QStringLiteral("Timer4")).isEnabled() && HintStep != 1) {
        // A hint ends automatic spelling as a finished single word does, so the
        // level row under the twins and "( A1" come back with the other buttons.
        endAutoSpelling(AutoEnd::Worda);
    } else {
        AutoState = 0;
        label(QStringLiteral("VideoAuto")).hide();
        showAutoCovers(false);
        label(QStringLiteral("AutoOff")).hide();
        label(QStringLiteral("AutoSpell")).show();
    }
    HintStep = 1;
    timer(QStringLiteral("Timer4")).setEnabled(true);
}

void frmSpell::coverClick() {
    if (AutoState == 3) {
        label(QStringLiteral("VideoWait")).show();
        label(QStringLiteral("VideoAuto")).hide();
    } else if (AutoState == 4) {
        label(QStringLiteral("VideoAuto")).show();
        label(QStringLiteral("VideoWait")).hide();
    }
}

void frmSpell::timer4Tick() {
    if (!hasWord()) return;
    const bool hinting = HintStep == 1;
    if (!hinting) {
        showAutoCovers(true);
        showLevelTwins();
    }
    // A failing letter is tried once more, unless it was a hint's.
    try {
        typeNextLetter();
    } catch (const RunTimeError&) {
        if (hinting || !isLoaded()) throw;
        typeNextLetter();
    }
}

void frmSpell::typeNextLetter() {
    const qint16 p = LetterPos;
    MatchCase();
    showTypedLetter();
    if (WordDone == 1) {
        CutSound(kFileName);
        return;
    }
    // The language is the one the last read left in the record.
    if (!sayTypedLetter() && p == current().Length && HintStep != 1) {
        // Without a letter sound the last letter would be typed again every
        // second; the word finishes as if its sound had been refused, and
        // automatic spelling stops after it.
        finishWord();
        AutoOneWord = 1;
    }
    if (p < current().Length) LetterPos = qint16(p + 1);
    if (CueStarted == 1)
        CueStarted = 0;
    else
        ErrorIndex = nextOf(ErrorIndex, kErrorVoices);
    if (HintStep == 1) {
        HintStep = 0;
        timer(QStringLiteral("Timer4")).setEnabled(false);
    }
}

}  // namespace tamblo
