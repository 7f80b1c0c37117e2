#pragma once
// frmSpell, the spelling game: the picture of a word is shown and the word is
// said, one star stands for each letter, and the child types the word letter by
// letter. A right letter replaces its star and is spoken, a wrong key is
// answered by the next wrong-key voice. A finished word is praised, its own
// video plays, and the next word of the chosen level follows. The spelling
// database menu shows the screen and then starts its Timer1, which says the
// first word.
//
// One class, its member functions kept by behaviour in this folder:
//   frmSpell.cpp            load and unload, the word table and the steps all the others share
//   Typing.cpp              the key table, the letter step and the wrong-key voice
//   WordSearch.cpp          Next, Previous, the level buttons and the end of the table
//   FinishedWord.cpp        the finished word: praise, its video, the next word; the Noword notice
//   OptionsAndCommands.cpp  the option marks, say again, show the word
//   AutoSpelling.cpp        automatic spelling, its covers, and hints
//   WordList.cpp            the word list and its buttons

#include "common/Screen.h"
#include "common/WordFiles.h"
#include "platform/MediaPlayer.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tamblo {

struct WordEntry {
    QString Text;  // the stored word without its blanks; "1" for a free record
    qint16 Length = 0;
    std::array<QString, 12> Letters;  // "" beyond the end of the word
    std::array<qint16, 12> Codes{};   // the letters' codes as loaded
};

// The row of stars for `left` letters still to type, 0 to 12.
QString StarsRow(int left);
// A record as the word table holds it.
WordEntry EntryOf(const WordRecord& r);
// `text` in lower or upper case (words and the letter row hold A to Z, stars and blanks).
QString InCase(const QString& text, bool lower);

class frmSpell final : public Screen {
public:
    frmSpell();
    ~frmSpell() override;

    // The state a test may read; it lives as long as the program.
    qint16 level() const { return Level; }
    qint16 currentIndex() const { return CurrentIndex; }
    qint16 wordCounter() const { return WordCounter; }
    qint16 praiseIndex() const { return PraiseIndex; }
    qint16 autoState() const { return AutoState; }
    qint16 videoOff() const { return VideoOff; }
    qint16 friendsOff() const { return FriendsOff; }
    qint16 lowerCase() const { return LowerCase; }
    qint16 savedIndex() const { return SavedIndex; }
    qint16 listFilled() const { return ListFilled; }
    // The mix draws its numbers from r, uniform in [0, 1); by default a
    // generator seeded from the clock.
    void setRandom(std::function<double()> r) { random_ = std::move(r); }

protected:
    void loadStep() override;
    void unloadStep() override;
    void keyPress(int code) override;

private:
    // ---- the screen's state: its own variables, kept across an unload ----
    qint16 CurrentDatabase = 0;
    std::array<WordEntry, kDatabaseRecords + 1> WordTable;  // entries 1 to 999; 0 stands for no word
    qint16 CurrentIndex = 0;
    qint16 SavedIndex = 0;
    qint16 Level = 0;
    qint16 LevelHit = 0;
    qint16 LetterPos = 1;
    QString TypedText;
    qint16 WordDone = 0;
    qint16 CueStarted = 0;
    qint16 WordCounter = 0;
    qint16 LowerCase = 0;
    qint16 FriendsOff = 0;
    qint16 VideoOff = 0;
    qint16 AutoState = 0;
    qint16 AutoOneWord = 0;
    qint16 HintStep = 0;
    qint16 ListFilled = 0;
    qint16 PraiseIndex = 0;
    qint16 ErrorIndex = 1;
    RecordBuffer Record;
    qint16 SoundOk = 0;

    QString title_;
    qint16 timer1Count_ = 0;
    // From Timer2's first tick to its end: its later ticks only watch the
    // word's video, ticking often until the watch says the wait is over.
    bool finishing_ = false;
    std::unique_ptr<MediaPlayer> player_;
    std::optional<VideoWatch> watch_;
    std::function<double()> random_;

    // ---- frmSpell.cpp: the steps the others share ----
    void SayWord();
    // The language Record's word is said in: its own, or the language in force
    // when the record holds neither.
    char spokenLanguage() const;
    // False when the word's picture could not be loaded: the rest of the step is skipped.
    bool ShowWord();
    void LeaveToMainMenu();
    void MatchCase();
    bool LevelMatch(const WordEntry& e) const;
    void timer1Tick();
    const WordEntry& current() const { return WordTable[CurrentIndex]; }
    // A word is current; entry 0 stands for none (a table without words).
    bool hasWord() const { return CurrentIndex >= 1 && CurrentIndex <= kDatabaseRecords; }

    // ---- Typing.cpp ----
    enum class Outcome { Goes, Ends };
    void handleKey(int code);
    Outcome letterStep(int code);
    void wrongKeyVoice(int code);
    // The letter at LetterPos in its star's place.
    void showTypedLetter();
    // The letter's sound in the record's language (spokenLanguage), the last
    // letter finishing the word first; false when that is neither language.
    bool sayTypedLetter();
    void finishWord();

    // ---- WordSearch.cpp ----
    void connectWordSearch();
    // False when the search left for the main menu.
    bool FindNextWord(bool plusKey);
    bool FindPreviousWord();
    void levelButton(qint16 value);
    void showLevelRow(qint16 lit);
    // A search that went round the whole table without a word of its level.
    enum class Lap { Goes, Left };
    Lap lapDone(int& wraps);
    void showNoword();

    // ---- FinishedWord.cpp ----
    void connectFinishedWord();
    // The player, and the media libraries behind it, made while video is on
    // and the screen shown, so the first video comes as soon as a later one.
    void preparePlayer();
    void dropPlayer();
    void timer2Tick();
    void afterVideo();
    void endTimer2();
    void timer3Tick();
    void nowordFocus();
    void showCommands(bool on);
    void greyTwins();
    void hideTwins();
    // The level row greyed, the level in force green.
    void showLevelTwins();
    void hideLevelTwins();

    // ---- OptionsAndCommands.cpp ----
    void connectOptionsAndCommands();
    void setVideoOff(qint16 off);
    void setFriendsOff(qint16 off);
    enum class Confirm { Yes, No };
    // The case in force, its mark, and the word on screen in it.
    void setLowerCase(qint16 lower, Confirm confirm = Confirm::Yes);
    void showOptionMarks();
    void sayAgain();
    void showTheWord();

    // ---- AutoSpelling.cpp ----
    enum class AutoStart { AllWordsClick, AllWordsKey, OneWord };
    enum class AutoEnd { Worda, AutoOffClick, QuoteKey };
    void connectAutoSpelling();
    void startAutoSpelling(AutoStart how);
    void endAutoSpelling(AutoEnd how);
    void worda();
    void showAutoCovers(bool on);
    void hint();
    void coverClick();
    void timer4Tick();
    void typeNextLetter();

    // The current database's file name, "wd.ddt", "wd2.ddt" or "wd5.ddt".
    QString databaseFile() const;

    // ---- WordList.cpp ----
    void connectWordList();
    // Hides the list, its buttons, the delete question and WordNo.
    void hideWordList();
    void showListButtons(bool on);
    void Label8a();
    void openList();
    void fillList();
    void reopenList();
    void listKey(int code);
    void listDoubleClick();
    void mixWords();
    void sortAlphabetically();
    void sortByLength();
    // Steps the sorts begin with: the word on screen starts again from its first letter.
    void startSort();
    // The table read again, in the file's order now; the word on screen stays
    // current at its new entry, and none is current when the file lost it.
    void reloadTable(const WordFile& db);
    // After a mix or a sort: the table follows the rewritten file at once, so
    // what a delete, "+" or the list acts on is the word shown.
    void afterReorder();
    // In the second after a level button the entry in force is only where the
    // search for the level's first word starts, not the word shown.
    bool levelPending();
    void addMyData();
    void askClearMyData();
    void clearMyData();
    void askDelete(const QString& caption);
    void deleteWord();
    // The search and rebuilds of a deletion; false when it left the screen.
    bool removeWord(const QString& word);
    void showNextAfterDelete();
};

}  // namespace tamblo
