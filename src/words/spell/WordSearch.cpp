// Moving between words: Next and Previous with what the end of the table
// does, and the level buttons that keep the game to words of one length.

#include "frmSpell.h"

#include "SpellNames.h"

namespace tamblo {

using namespace spell;

void frmSpell::connectWordSearch() {
    for (const LevelButton& b : kLevels) {
        const QByteArray name(b.name);
        onClick(name.constData(), [this, v = b.value] { levelButton(v); });
        uses({QByteArray(name + "on").constData(), QByteArray(name + "dummy").constData(),
              QByteArray(name + "ondummy").constData()});
    }
    onClick("Label5", [this] {
        if (!FindPreviousWord() || ShowWord()) return;
        // A word whose picture failed still takes the last word's answer away.
        hideWordList();
        label(QStringLiteral("Help")).hide();
    });
    onClick("Label6", [this] {
        if (FindNextWord(false)) ShowWord();
    });
}

void frmSpell::showNoword() { textBox(QStringLiteral("Noword")).show(); }

frmSpell::Lap frmSpell::lapDone(int& wraps) {
    // Past the end twice without a word of the level: the level gives way to
    // ALL, and with no word at all there is nothing left to spell here.
    if (++wraps < 2) return Lap::Goes;
    if (Level == 0) {
        LeaveToMainMenu();
        return Lap::Left;
    }
    Level = 0;
    wraps = 0;
    showNoword();
    return Lap::Goes;
}

bool frmSpell::FindNextWord(bool plusKey) {
    int wraps = 0;
    const auto endOfTable = [&] {
        if (WordCounter <= 20 && LevelHit == 1) {
            LeaveToMainMenu();
            return false;
        }
        if (LevelHit == 0) showNoword();
        return lapDone(wraps) == Lap::Goes;
    };
    for (;;) {
        if (plusKey) {
            ++CurrentIndex;
            if (CurrentIndex >= kDatabaseRecords) {
                if (!endOfTable()) return false;
                CurrentIndex = 1;
            }
        } else {
            if (CurrentIndex >= kDatabaseRecords) {
                if (!endOfTable()) return false;
                CurrentIndex = 0;
            }
            ++CurrentIndex;
        }
        if (LevelMatch(current())) return true;
    }
}

bool frmSpell::FindPreviousWord() {
    int wraps = 0;
    for (;;) {
        if (CurrentIndex < 2) {
            if (WordCounter <= 20 && LevelHit == 1) {
                LeaveToMainMenu();
                return false;
            }
            if (LevelHit == 0) showNoword();
            if (lapDone(wraps) == Lap::Left) return false;
            CurrentIndex = kDatabaseRecords;
        }
        --CurrentIndex;
        if (LevelMatch(current())) {
            LevelHit = 1;
            return true;
        }
    }
}

void frmSpell::levelButton(qint16 value) {
    LevelHit = 0;
    Level = value;
    CurrentIndex = 1;
    showLevelRow(value);
    timer(QStringLiteral("Timer3")).setEnabled(true);
}

void frmSpell::showLevelRow(qint16 lit) {
    for (const LevelButton& b : kLevels) {
        const QString name = QLatin1String(b.name);
        label(name + QStringLiteral("on")).setVisible(b.value == lit);
        // A numbered button stays under its lit twin; ALL hides itself.
        label(name).setVisible(b.value != 0 || lit != 0);
    }
}

}  // namespace tamblo
