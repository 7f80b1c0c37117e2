#pragma once
// The four flash-word players: the words of the chosen database one after
// another, each shown big on the stage and spoken, then shown under its
// picture and spoken again. frmWordsA and frmWordsAc run by themselves at the
// speed the child picks; frmWordsM and frmWordsMc move on with Enter or a
// click. The "c" players show the words in small letters, while sounds and
// pictures are always found by the word as stored. The flash-word menu shows
// a player and then starts its Timer1; every player leaves only to frmMain.

#include "alphabet/SpeedSelector.h"
#include "common/Screen.h"
#include "common/WordFiles.h"

namespace tamblo {

// What the four players share: the chosen database, the stage, the mode
// buttons Words Only and Words and Pictures, and the player steps. The
// automatic players put it over the speed buttons, the manual ones over a
// plain screen.
template <class Base>
class FlashPlayer : public Base {
protected:
    FlashPlayer(const char* name, bool lowerCase);

    // The chosen database, Words Only, and the list from its start.
    void loadStep() override;
    virtual void tick() = 0;
    // Phase, RecNo and Tick back to the start of the list.
    void startAgain();

    // The database the choice file names, its line shown, Words Only lit; a
    // choice of none of the three keeps the database of the last visit.
    void chooseDatabase();

    // The next record into Label3, its word without blanks ("1" when free);
    // Phase 3 once record 999 is read. No record lies after 999.
    void ReadNextWord();
    // The word's own voice in the language set; nothing plays for a language
    // that is neither, and SoundOk keeps its value then.
    void PlayWordSound();
    void ShowWordText();
    // The word moves under the stage and its picture shows; a picture that is
    // missing or cannot be read leaves the stage empty.
    void ShowWordPicture();

    // The first word of the list, spoken and, once its sound started, shown.
    // A list without words leaves the stage empty with Phase 3.
    void firstWord();
    // The word after the one in Label3, or Phase 3 at the end of the list.
    // After a refused sound no record is read: the held word comes again.
    void findNextWord();
    void openDatabase();
    void closeDatabase();
    // Esc and the Exit button: the sound cut, back to the main menu.
    void leaveToMenu();
    QString heldWord();

    qint16 CurrentDatabase = 0;  // 1, 2 or 5; 0 until a valid choice was read
    QString DatabaseLetter;
    qint16 RecNo = 0;  // records read in this pass
    qint16 Phase = 0;
    qint16 Tick = 0;
    qint16 Shown = 0;  // words shown on this player since the program started
    bool SoundOk = false;
    qint16 WordsOnly = 1;
    RecordBuffer Record;
    // The first search of this visit found no word at all.
    bool listEmpty_ = false;

private:
    void showMode(bool wordsOnly);

    const bool lowerCase_;
};

// frmWordsA and frmWordsAc: a word every change, each stage three seconds,
// and the speed pause at every change of word.
class AutoFlashPlayer : public FlashPlayer<SpeedSelectorScreen> {
protected:
    AutoFlashPlayer(const char* name, bool lowerCase);

    void loadStep() override;
    void keyPress(int code) override;
    void tick() override;

private:
    void pictureStep();
    void nextWord();
};

// frmWordsM and frmWordsMc: the first word comes by itself, Enter or a click
// on the screen brings the picture and then the next word.
class ManualFlashPlayer : public FlashPlayer<Screen> {
protected:
    ManualFlashPlayer(const char* name, bool lowerCase);

    void loadStep() override;
    void keyPress(int code) override;
    void formClick() override;
    void tick() override;

private:
    // A key press other than Esc, or a click on the screen as Enter.
    void step(bool enter);

    qint16 EndStep = 0;  // presses after the end of the list
};

class frmWordsA final : public AutoFlashPlayer {
public:
    frmWordsA() : AutoFlashPlayer("frmWordsA", false) {}
};

class frmWordsAc final : public AutoFlashPlayer {
public:
    frmWordsAc() : AutoFlashPlayer("frmWordsAc", true) {}
};

class frmWordsM final : public ManualFlashPlayer {
public:
    frmWordsM() : ManualFlashPlayer("frmWordsM", false) {}
};

class frmWordsMc final : public ManualFlashPlayer {
public:
    frmWordsMc() : ManualFlashPlayer("frmWordsMc", true) {}
};

void addFlashPlayers(Runtime& runtime);

}  // namespace tamblo
