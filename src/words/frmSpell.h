#pragma once
// frmSpell, the spelling game: the picture of a word is shown and the word is
// said, one star stands for each letter, and the child types the word letter by
// letter. A right letter replaces its star and is spoken, a wrong key is
// answered by the next wrong-key voice. A finished word is praised, its own
// video plays, and the next word of the chosen level follows. The spelling
// database menu shows the screen and then starts its Timer1, which says the
// first word.

#include "common/Screen.h"
#include "common/WordFiles.h"
#include "platform/MediaPlayer.h"

#include <array>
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

protected:
    void loadStep() override;
    void unloadStep() override;
    void keyPress(int code) override;

private:
    enum class Outcome { Goes, Ends };

    void handleKey(int code);
    void timer1Tick();
    void timer2Tick();
    void timer3Tick();
    void nowordFocus();

    void SayWord();
    // False when the word's picture could not be loaded: the rest of the step is skipped.
    bool ShowWord();
    // False when the search left for the main menu.
    bool FindNextWord(bool plusKey);
    bool FindPreviousWord();
    void LeaveToMainMenu();
    void MatchCase();
    bool LevelMatch(const WordEntry& e) const;

    Outcome letterStep(int code);
    void wrongKeyVoice(int code);
    void levelButton(qint16 value);
    void showLevelRow(qint16 lit);
    // A search that went round the whole table without a word of its level.
    enum class Lap { Goes, Left };
    Lap lapDone(int& wraps);
    void showNoword();
    void hideWordList();

    // The three option switches and the two commands the keys share with their marks.
    void setVideoOff(qint16 off);
    void setFriendsOff(qint16 off);
    void setLowerCase(qint16 lower);
    void sayAgain();
    void showTheWord();
    void showOptionMarks();
    void greyTwins();
    void hideTwins();

    void afterVideo();
    void endTimer2();
    void showCommands(bool on);
    const WordEntry& current() const { return WordTable[CurrentIndex]; }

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
};

}  // namespace tamblo
