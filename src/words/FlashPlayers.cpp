/*
 * Flash-card players for a word database. Each word is played as sound, then shown as text, then
 * as a picture; AutoFlashPlayer moves on with Timer1's ticks, ManualFlashPlayer with Enter or
 * clicks. FlashPlayer keeps the shared state. Phase is 0 before the first word, 1 with the text
 * shown, 2 with the picture, 3 once the list is done, and 4 and 5 in the manual ending. Each read
 * opens the chosen database under file number 1 and closes it again afterwards.
 */
#include "FlashPlayers.h"

#include "common/SoundHelpers.h"
#include "common/SoundNames.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"
#include "platform/SoundDevice.h"

#include <limits>

namespace tamblo {

namespace {

// Key codes that keyPress compares against.
constexpr int kEsc = 27;
constexpr int kEnter = 13;
// A stage lasts 30 ticks of 100 ms.
constexpr int kStageTicks = 30;
// What a free record's word reads once its blanks are gone.
const QString kFreeWord = QStringLiteral("1");
const QString kMedia = QStringLiteral("c:/qarvix/av/");

// The pause at a change of word, per speed level, in seconds.
constexpr double kWordDelay[kSpeedLevels] = {0, 1, 3, 6};

// The counters are 16-bit; they stop at the top instead of wrapping round,
// so a player left waiting for hours never takes a first-word step again.
qint16 counted(qint16 v) { return v < std::numeric_limits<qint16>::max() ? qint16(v + 1) : v; }

// Only space characters are trimmed, not tabs; a field of nothing but blanks becomes empty.
QString blanksTrimmed(const QString& s) {
    qsizetype from = 0, to = s.size();
    while (from < to && s.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && s.at(to - 1) == QLatin1Char(' ')) --to;
    return s.mid(from, to - from);
}

// Ties each database file to the number kept in CurrentDatabase and the letter shown on Label6.
struct Database {
    const char* file;
    qint16 number;
    const char* letter;
};
constexpr Database kDatabases[] = {{"wd.ddt", 1, "1"}, {"wd2.ddt", 2, "2"}, {"wd5.ddt", 5, "M"}};

// Null for any number not in the table, which firstWord takes to mean that no valid choice was
// read.
const char* databaseFile(qint16 number) {
    for (const Database& d : kDatabases)
        if (d.number == number) return d.file;
    return nullptr;
}

FileTable& files() { return *sys().files; }

}  // namespace

// ---- FlashPlayer --------------------------------------------------------

template <class Base>
FlashPlayer<Base>::FlashPlayer(const char* name, bool lowerCase) : Base(QLatin1String(name)), lowerCase_(lowerCase) {
    this->uses({"Label2", "Label3", "Label4", "Label6", "Image1", "ShowTextGreen", "ShowBothGreen"});
    // A lit mode button takes no click: its mode is chosen already.
    this->onClick("ShowText", [this] {
        // 1 keeps the word as text only; 0 adds the picture stage.
        WordsOnly = 1;
        showMode(true);
    });
    this->onClick("ShowBoth", [this] {
        WordsOnly = 0;
        showMode(false);
    });
    this->onClick("Label5", [this] { leaveToMenu(); });
    // Timer1 is what drives the automatic stages and the manual player's first word.
    this->onTick("Timer1", [this] { tick(); });
}

template <class Base>
void FlashPlayer<Base>::loadStep() {
    // showMode(true) in chooseDatabase matches the WordsOnly = 1 set afterwards.
    chooseDatabase();
    startAgain();
    WordsOnly = 1;
    listEmpty_ = false;
}

template <class Base>
void FlashPlayer<Base>::startAgain() {
    Phase = 0;
    RecNo = 0;
    Tick = 0;
}

template <class Base>
void FlashPlayer<Base>::chooseDatabase() {
    // Number 1 is closed first because the database menu may leave its last count open there.
    files().close(1);
    files().openRandom(1, WordFilePath("datab.ddt"), WordRecord::kSize);
    Record = DatabaseChoiceInForce(GetRecord(1, 1));
    files().close(1);
    // With no match, CurrentDatabase and DatabaseLetter keep their earlier values, and firstWord
    // checks whether that number names a file.
    if (const std::optional<QString> file = DatabaseForChoice(Record)) {
        for (const Database& d : kDatabases) {
            if (*file != QLatin1String(d.file)) continue;
            CurrentDatabase = d.number;
            DatabaseLetter = QLatin1String(d.letter);
        }
    }
    Label& line = this->label(QStringLiteral("Label6"));
    line.setCaption(QStringLiteral("   DATABASE  ") + DatabaseLetter);
    line.show();
    showMode(true);
}

template <class Base>
void FlashPlayer<Base>::showMode(bool wordsOnly) {
    // In text-only mode the green ShowText and the ShowBoth button are visible; otherwise it is
    // the reverse.
    this->label(QStringLiteral("ShowTextGreen")).setVisible(wordsOnly);
    this->label(QStringLiteral("ShowBoth")).setVisible(wordsOnly);
    this->label(QStringLiteral("ShowText")).setVisible(!wordsOnly);
    this->label(QStringLiteral("ShowBothGreen")).setVisible(!wordsOnly);
}

template <class Base>
QString FlashPlayer<Base>::heldWord() {
    // The current word lives only in Label3's caption, and every later step reads it back from
    // there.
    return this->label(QStringLiteral("Label3")).caption();
}

template <class Base>
void FlashPlayer<Base>::openDatabase() {
    files().close(1);
    files().openRandom(1, WordFilePath(databaseFile(CurrentDatabase)), WordRecord::kSize);
}

template <class Base>
void FlashPlayer<Base>::closeDatabase() {
    files().close(1);
}

template <class Base>
void FlashPlayer<Base>::ReadNextWord() {
    // RecNo counts the records read so far; past the last one nothing is read and the list is
    // done.
    if (RecNo >= kDatabaseRecords) {
        Phase = 3;
        return;
    }
    // RecNo 0 reads record 1.
    Record = GetRecord(1, RecNo + 1);
    this->label(QStringLiteral("Label3")).setCaption(blanksTrimmed(Record.wordField()));
    ++RecNo;
    // Reading the last record also ends the list, so a word found there is shown with Phase
    // already 3.
    if (RecNo == kDatabaseRecords) Phase = 3;
}

template <class Base>
void FlashPlayer<Base>::findNextWord() {
    // When the last sound failed and a real word is held, no new record is read, so that same word
    // is played again. Example: SoundOk 0 with CAT held means no read, the loop exits, and CAT
    // plays once more.
    do {
        // With no word held (the list ran out before) there is nothing to try
        // again, and the search moves on to its end.
        if (SoundOk || heldWord() == kFreeWord) ReadNextWord();
    } while (heldWord() == kFreeWord && Phase != 3);
}

template <class Base>
void FlashPlayer<Base>::firstWord() {
    if (!databaseFile(CurrentDatabase)) {
        // No valid choice was ever read: there is no list to play.
        Phase = 3;
        listEmpty_ = true;
        return;
    }
    // The file is opened only for the search, so number 1 is free again between ticks.
    openDatabase();
    do ReadNextWord();
    while (heldWord() == kFreeWord && Phase != 3);
    closeDatabase();
    // The search stopped at Phase 3 still holding a free record, so the database has no words.
    if (heldWord() == kFreeWord) {
        listEmpty_ = true;  // the search reached record 999 without a word
        return;
    }
    PlayWordSound();
    if (SoundOk) ShowWordText();
}

template <class Base>
void FlashPlayer<Base>::PlayWordSound() {
    // Any language other than these two plays nothing and leaves SoundOk as it was.
    const char lang = ReadLanguage(Record);
    if (lang != kLangUS && lang != kLangInt) return;
    // Example: CAT in the international language plays c:/qarvix/av/CAT1.wav, and in US English
    // CAT.wav.
    SoundOk = PlayCue(kMedia + heldWord() + (lang == kLangInt ? QStringLiteral("1.wav") : QStringLiteral(".wav")));
}

template <class Base>
void FlashPlayer<Base>::ShowWordText() {
    this->label(QStringLiteral("Label2")).hide();
    this->picture(QStringLiteral("Image1")).hide();
    const QString word = heldWord();
    Label& big = this->label(QStringLiteral("Label4"));
    big.setCaption(QStringLiteral("   ") + (lowerCase_ ? word.toLower() : word) + QStringLiteral("   "));
    big.show();
    Phase = 1;
    // Shown counts the words shown and stops at the 16-bit top; startAgain does not reset it.
    Shown = counted(Shown);
}

template <class Base>
void FlashPlayer<Base>::ShowWordPicture() {
    Label& big = this->label(QStringLiteral("Label4"));
    Label& under = this->label(QStringLiteral("Label2"));
    // The word's text moves under the picture, which is loaded from the word's name with .jpg.
    under.setCaption(big.caption());
    under.show();
    big.hide();
    Picture& image = this->picture(QStringLiteral("Image1"));
    image.load(kMedia + heldWord() + QStringLiteral(".jpg"));
    image.show();
    Phase = 2;
}

template <class Base>
void FlashPlayer<Base>::leaveToMenu() {
    // The playing sound is cut before the menu shows.
    SoundOk = CutSound(SoundDevice::FileName);
    this->SwitchScreen(QStringLiteral("frmMain"));
}

// The definitions above serve only these two bases.
template class FlashPlayer<SpeedSelectorScreen>;
template class FlashPlayer<Screen>;

// ---- AutoFlashPlayer ----------------------------------------------------

AutoFlashPlayer::AutoFlashPlayer(const char* name, bool lowerCase) : FlashPlayer(name, lowerCase) {}

// SpeedLevel 0 means no pause between words.
void AutoFlashPlayer::loadStep() {
    FlashPlayer::loadStep();
    // The speed buttons keep the state the table gives them.
    SpeedLevel = 0;
}

void AutoFlashPlayer::keyPress(int code) {
    if (code == kEsc) leaveToMenu();
}

// The checks run in order within one tick. pictureStep resets Tick to 0, so the Phase 2 check
// cannot fire on the same tick as the move to the picture.
void AutoFlashPlayer::tick() {
    Tick = counted(Tick);
    if (Tick == 1 && Phase == 0) firstWord();
    if (Tick == kStageTicks && Phase == 1) pictureStep();
    if (Tick == kStageTicks && Phase == 2) nextWord();
    // With more than 10 words shown, the end of the list starts over from record 1. Otherwise it
    // stays at Phase 3 and leaves once Tick equals 30.
    if (Phase == 3 && Shown > 10 && !listEmpty_) startAgain();
    // An empty list has nothing to start again: it goes back after one stage.
    if (Tick == kStageTicks && Phase == 3 && (Shown <= 20 || listEmpty_)) leaveToMenu();
}

void AutoFlashPlayer::pictureStep() {
    PlayWordSound();
    if (WordsOnly == 1) {
        // The word stays as text, however the play went.
        Phase = 2;
        Tick = 0;
    } else if (SoundOk) {
        ShowWordPicture();
        Tick = 0;
    }
}

void AutoFlashPlayer::nextWord() {
    openDatabase();
    findNextWord();
    // SpeedLevel indexes kWordDelay; for example, level 2 waits 3 s before the next word plays.
    const int level = SpeedLevel;
    ShowSpeedMark(level);
    if (kWordDelay[level] > 0) PauseSeconds(kWordDelay[level]);
    if (Phase != 3) {
        PlayWordSound();
        if (SoundOk) {
            ShowWordText();
            Tick = 0;
        }
    }
    closeDatabase();
}

// ---- ManualFlashPlayer --------------------------------------------------

ManualFlashPlayer::ManualFlashPlayer(const char* name, bool lowerCase) : FlashPlayer(name, lowerCase) {}

void ManualFlashPlayer::loadStep() {
    FlashPlayer::loadStep();
    // EndStep tracks the manual ending: 1 once Phase 4 is reached, 2 at Phase 5.
    EndStep = 0;
}

void ManualFlashPlayer::keyPress(int code) {
    if (code == kEsc) {
        leaveToMenu();
        return;
    }
    // Any other key steps without Enter: it can only advance EndStep, or set Phase 2 in text-only
    // mode.
    step(code == kEnter);
}

// A click on the form counts as Enter.
void ManualFlashPlayer::formClick() { step(true); }

void ManualFlashPlayer::tick() {
    // In text-only mode, the tick after the list's end clears the line under the stage and leaves.
    if (WordsOnly == 1 && Phase == 4) {
        label(QStringLiteral("Label2")).setCaption(QString());
        EndStep = 0;
        startAgain();
        leaveToMenu();
        return;
    }
    const qint16 before = Tick;
    Tick = counted(Tick);
    // An empty list leaves the stage empty for one stage, then goes back.
    if (listEmpty_ && Tick == kStageTicks) {
        leaveToMenu();
        return;
    }
    // `before` is 0 only on the first tick after startAgain, so firstWord runs once per start.
    if (before == 0) firstWord();
}

void ManualFlashPlayer::step(bool enter) {
    // Text-only mode skips the picture stage, so the next Enter reads on at once.
    if (WordsOnly == 1) {
        Phase = 2;
    } else if (enter && Phase == 1) {
        PlayWordSound();
        if (SoundOk) ShowWordPicture();
    }
    if (enter && Phase == 2) {
        openDatabase();
        findNextWord();
        if (Phase != 3) {
            PlayWordSound();
            if (SoundOk) ShowWordText();
        }
        closeDatabase();
    }
    // A key at Phase 4 arms the first ending step and one at Phase 5 the second; without Enter and
    // a working sound nothing further happens.
    if (Phase == 4 && EndStep == 0) EndStep = 1;
    if (Phase == 5 && EndStep == 1) EndStep = 2;
    if (enter && Phase == 3) {
        // The last word moves under the stage; the picture box keeps what it
        // showed last.
        Label& big = label(QStringLiteral("Label4"));
        Label& under = label(QStringLiteral("Label2"));
        under.setCaption(big.caption());
        under.show();
        big.hide();
        picture(QStringLiteral("Image1")).show();
        Phase = 4;
    }
    if (!enter || !SoundOk) return;
    // With more than 20 words shown the ending takes one more Enter (Phase 5); otherwise the
    // player leaves now.
    if (Phase == 4 && EndStep == 1) {
        if (Shown > 20) {
            Phase = 5;
        } else {
            leaveToMenu();
            return;
        }
    }
    // The second Enter of the ending resets the stages and leaves.
    if (Phase == 5 && EndStep == 2) {
        EndStep = 0;
        startAgain();
        leaveToMenu();
    }
}

// Registers the four flash screens with the runtime.
void addFlashPlayers(Runtime& runtime) {
    runtime.add(std::make_unique<frmWordsA>());
    runtime.add(std::make_unique<frmWordsAc>());
    runtime.add(std::make_unique<frmWordsM>());
    runtime.add(std::make_unique<frmWordsMc>());
}

}  // namespace tamblo
