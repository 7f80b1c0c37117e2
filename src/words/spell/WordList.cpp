// The word list of the spelling screen: the list of the database's words, its
// buttons and questions, filling it and choosing a word from it.

#include "frmSpell.h"

#include "SpellNames.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"

namespace tamblo {

using namespace spell;

namespace {

// The buttons shown and hidden together with the list by showListButtons; Label9 starts the
// alphabetical sort.
const char* const kListButtons[] = {"Mixwords", "Label9", "Lengthword", "AddMyData", "ClearMyData"};
// The three labels of the delete question, hidden again by hideWordList and by a WordNo click.
const char* const kDeletePrompt[] = {"Wordel", "Wordelyes", "Wordelno"};

}  // namespace

void frmSpell::connectWordList() {
    uses({"List1", "Label9", "Mixwords", "Lengthword", "AddMyData", "ClearMyData", "Wordel", "Wordelyes", "Wordelno",
          "WordNo", "MYdel", "MYdelyes", "MYdelno", "Noroom", "datafull", "Label7"});
    onClick("Label8", [this] { Label8a(); });
    onFocus("List1", [this] { fillList(); });
    onListKey("List1", [this](int code) { listKey(code); });
    onDoubleClick("List1", [this] { listDoubleClick(); });
    onClick("Mixwords", [this] { mixWords(); });
    onClick("Label9", [this] { sortAlphabetically(); });
    onClick("Lengthword", [this] { sortByLength(); });
    onClick("AddMyData", [this] { addMyData(); });
    onClick("ClearMyData", [this] { askClearMyData(); });
    onClick("MYdelyes", [this] { clearMyData(); });
    // Answering no to emptying MY database brings the title back and removes the question; nothing
    // is emptied.
    onClick("MYdelno", [this] {
        label(QStringLiteral("Label10")).show();
        for (const char* c : kClearMyPrompt) label(QLatin1String(c)).hide();
    });
    onClick("Label7", [this] { askDelete(QStringLiteral("         DELETE THIS WORD?")); });
    onClick("Wordelno", [this] {
        hideWordList();
        label(QStringLiteral("Help")).hide();
    });
    onClick("WordNo", [this] {
        label(QStringLiteral("Help")).hide();
        for (const char* c : kDeletePrompt) label(QLatin1String(c)).hide();
    });
    onClick("Wordelyes", [this] { deleteWord(); });
    onClick("Noroom", [this] {
        label(QStringLiteral("Noroom")).hide();
        LeaveToMainMenu();
    });
    // Leaving resets ListFilled, so the list is rebuilt from the file when the screen opens it
    // again.
    onClick("datafull", [this] {
        ListFilled = 0;
        SwitchScreen(QStringLiteral("frmMain"));
    });
}

void frmSpell::hideWordList() {
    list(QStringLiteral("List1")).hide();
    showListButtons(false);
    for (const char* c : kDeletePrompt) label(QLatin1String(c)).hide();
    label(QStringLiteral("WordNo")).hide();
}

void frmSpell::showListButtons(bool on) {
    for (const char* c : kListButtons) label(QLatin1String(c)).setVisible(on);
}

// ---- opening, filling and choosing ------------------------------------------

void frmSpell::Label8a() {
    // Opening the list puts the level back to ALL, with the ALL button lit.
    Level = 0;
    showLevelRow(0);
    openList();
}

void frmSpell::openList() {
    SavedIndex = CurrentIndex;
    ListBox& box = list(QStringLiteral("List1"));
    // ListFilled 1 means the box already holds the table's words; otherwise it is emptied here and
    // filled by fillList when it takes focus.
    if (ListFilled != 1) box.clear();
    box.show();
    showListButtons(true);
}

void frmSpell::reopenList() {
    ListBox& box = list(QStringLiteral("List1"));
    box.hide();
    box.show();
}

void frmSpell::fillList() {
    // Already filled: the file is not read again.
    if (ListFilled == 1) return;
    sys().files->close(1);
    const WordFile db = WordFile::read(databasePath(databaseFile()));
    CurrentIndex = SavedIndex;
    // A file changed since the table was read keeps the word on screen current.
    reloadTable(db);
    SavedIndex = CurrentIndex;
    ListBox& box = list(QStringLiteral("List1"));
    box.clear();
    QStringList items;
    // Entries go in from 1 up to the one before the first free entry. For example, words in
    // records 1 to 3 and "1" in record 4 give three items. A table with no free entry lists all
    // 999 and shows datafull.
    for (int i = 1;; ++i) {
        items << WordTable[i].Text;
        if (i == kDatabaseRecords) {
            label(QStringLiteral("datafull")).show();
            break;
        }
        if (WordTable[i + 1].Text == kFreeWord) break;
    }
    box.addItems(items);
    ListFilled = 1;
    // The buffer holds the shown word's own record, not the last free one, so
    // saying the word and spelling it speak in that word's language.
    if (hasWord()) Record = db.get(CurrentIndex);
}

// The loop leaves Record holding record 999, so callers that need the shown word's record read it
// again.
void frmSpell::reloadTable(const WordFile& db) {
    const QString shown = hasWord() ? current().Text : QString();
    for (int r = 1; r <= kDatabaseRecords; ++r) {
        Record = db.get(r);
        WordTable[r] = EntryOf(Record);
    }
    // When the entry in force no longer holds the shown word, the first entry with that text
    // becomes current. For example, CAT at 5 that sorts to 2 makes CurrentIndex 2. When no entry
    // has it, CurrentIndex stays 0 and no word is current.
    if (!hasWord() || current().Text == shown) return;
    CurrentIndex = 0;
    for (qint16 r = 1; r <= kDatabaseRecords && CurrentIndex == 0; ++r)
        if (WordTable[r].Text == shown) CurrentIndex = r;
}

void frmSpell::listKey(int code) {
    // Only Enter chooses a word; other keys leave the list as it is.
    if (code != kEnter) return;
    const int item = list(QStringLiteral("List1")).highlighted();
    // List items count from 0 and records from 1. With nothing highlighted (-1), record 1 is
    // taken.
    CurrentIndex = qint16(item >= 0 ? item + 1 : 1);
    sys().files->close(1);
    // Said in the language of its own record.
    Record = WordFile::read(databasePath(databaseFile())).get(CurrentIndex);
    ShowWord();
}

void frmSpell::listDoubleClick() {
    for (const char* c : kClearMyPrompt) label(QLatin1String(c)).hide();
    const int item = list(QStringLiteral("List1")).highlighted();
    CurrentIndex = qint16(item >= 0 ? item + 1 : 1);
    // Unlike CurrentIndex, SavedIndex becomes 0 when nothing is highlighted.
    SavedIndex = qint16(item + 1);
    // Record is not read from the file here, unlike in listKey.
    ReadLanguage(Record);
    ShowWord();
}

}  // namespace tamblo
