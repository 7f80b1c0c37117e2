/*
 * Runs the spelling game. Loading reads the chosen database from the choice file, copies each
 * record of its word file into WordTable, and picks the first word that fits the level; its
 * picture is shown with one star per letter while Timer1 says it. Each key goes through handleKey:
 * letterStep shows a right letter in Label1 and speaks it, and wrongKeyVoice plays an error voice
 * for a wrong one. The last letter starts Timer2, which may praise and play the word's video with
 * the option marks greyed, and then Timer3, which finds the next word of the level and says it.
 * CurrentIndex, LetterPos, TypedText, Level and LevelHit are shared by all these steps, and the
 * level buttons and option keys change them between words.
 */
#include "frmSpell.h"

#include "common/SoundHelpers.h"
#include "common/SoundNames.h"
#include "platform/Clock.h"
#include "platform/FileTable.h"
#include "platform/MediaPlayer.h"
#include "platform/Platform.h"
#include "platform/RunTimeError.h"

#include <limits>

namespace tamblo {

namespace {

constexpr int kEsc = 27;
constexpr int kEnter = 13;
constexpr unsigned kFileName = 0x20000;
// Timer1 turns itself off on its fifteenth tick; only its first tick speaks.
constexpr int kTimer1Ticks = 15;
constexpr int kTimerSecond = 1000;
// How often Timer2 looks whether the word's video has ended.
constexpr int kVideoPoll = 50;
// The praise and error voices are cycled through 1 to these counts by nextOf.
constexpr int kPraiseVoices = 19;
constexpr int kErrorVoices = 13;
// A record whose word starts with this is not counted, and a word that is exactly this never
// matches a level.
const QString kFreeWord = QStringLiteral("1");
// TypedText starts as these blanks, which set the typed letters off from the left edge of Label1.
const QString kBlanks3 = QStringLiteral("   ");
const QString kMedia = QStringLiteral("c:/qarvix/av/");
const QString kWave = QStringLiteral("c:/qarvix/wv/");

// Keys that belong to a command, so they never draw a wrong-key voice.
const QString kCommandKeys = QStringLiteral("-:\"!}{^+()#$*,/]");

// Maps the word file the choice names to the database number and the title shown in Label10.
struct Database {
    const char* file;
    qint16 number;
    const char* title;
};
constexpr Database kDatabases[] = {{"wd.ddt", 1, "    SPELLING - Database 1"},
                                   {"wd2.ddt", 2, "    SPELLING - Database 2"},
                                   {"wd5.ddt", 5, "    SPELLING - MY Database"}};

// Level 0 takes every length, 3 takes words of up to three letters, 10 takes ten or more, and the
// rest take that exact length.
struct LevelButton {
    qint16 value;
    const char* name;
};
constexpr LevelButton kLevels[] = {{0, "Levelall"}, {3, "Level3"}, {4, "Level4"}, {5, "Level5"},  {6, "Level6"},
                                   {7, "Level7"},   {8, "Level8"}, {9, "Level9"}, {10, "Level10"}};

// The twin is the greyed copy shown in place of the mark while a finished word's video plays.
struct OptionMark {
    const char* mark;
    const char* twin;
};
// The six marks in pairs: the first of each pair names the state 0.
constexpr OptionMark kMarks[] = {{"Videon", "videondummy"},       {"Videoff", "videoffdummy"},
                                 {"Kidoff", "Kidoffdummy"},       {"kidon", "Kidondummy"},
                                 {"Uppercase", "uppercasedummy"}, {"Lowercase", "lowercasedummy"}};

// A level with no button falls back to the ALL button.
QString levelName(qint16 value) {
    for (const LevelButton& b : kLevels)
        if (b.value == value) return QLatin1String(b.name);
    return QStringLiteral("Levelall");
}

// Counters stop at the top instead of turning negative.
qint16 counted(qint16 v) { return v < std::numeric_limits<qint16>::max() ? qint16(v + 1) : v; }
// Cycles 1 to last: nextOf(5, 13) is 6, nextOf(13, 13) is 1, and 0 or a negative also gives 1.
qint16 nextOf(qint16 v, int last) { return v >= last || v < 1 ? qint16(1) : qint16(v + 1); }

// Only spaces are trimmed, so "  cat   " gives "cat" while any other kind of blank stays.
QString blanksTrimmed(const QString& s) {
    qsizetype from = 0, to = s.size();
    while (from < to && s.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && s.at(to - 1) == QLatin1Char(' ')) --to;
    return s.mid(from, to - from);
}

// Letters and Codes hold at most the first 12 letters, while Length counts them all; Codes are the
// UTF-16 values the keys are compared with.
WordEntry entryOf(const WordRecord& r) {
    WordEntry e;
    e.Text = blanksTrimmed(r.wordField());
    e.Length = qint16(e.Text.size());
    for (int k = 0; k < 12 && k < e.Text.size(); ++k) {
        e.Letters[k] = e.Text.at(k);
        e.Codes[k] = qint16(e.Text.at(k).unicode());
    }
    return e;
}

FileTable& files() { return *sys().files; }

}  // namespace

// A blank, a star and blank for each letter left, then two blanks up to six letters or one above:
// 3 gives " * * *   ", and 0 or less gives three blanks.
QString StarsRow(int left) {
    if (left <= 0) return kBlanks3;
    return QStringLiteral(" ") + QStringLiteral("* ").repeated(left) +
           (left <= 6 ? QStringLiteral("  ") : QStringLiteral(" "));
}

frmSpell::frmSpell() : Screen(QStringLiteral("frmSpell")) {
    uses({"Label1", "Image1", "Label10", "Help", "Levelname", "HideQuit", "Hidechooseword", "Label7", "Label8"});
    // Each level button takes its click and the lit, greyed and lit-greyed copies named from it.
    for (const LevelButton& b : kLevels) {
        const QByteArray name(b.name);
        onClick(name.constData(), [this, v = b.value] { levelButton(v); });
        uses({QByteArray(name + "on").constData(), QByteArray(name + "dummy").constData(),
              QByteArray(name + "ondummy").constData()});
    }
    for (const OptionMark& m : kMarks) uses({m.twin});
    onClick("Videon", [this] { setVideoOff(1); });
    onClick("Videoff", [this] { setVideoOff(0); });
    onClick("kidon", [this] { setFriendsOff(1); });
    onClick("Kidoff", [this] { setFriendsOff(0); });
    onClick("Uppercase", [this] { setLowerCase(1); });
    onClick("Lowercase", [this] { setLowerCase(0); });
    onClick("Label2", [this] { showTheWord(); });
    onClick("Label3", [this] { sayAgain(); });
    onClick("Label4", [this] { LeaveToMainMenu(); });
    // FindPreviousWord may already have left the screen; a shown word hides the list and Help
    // itself.
    onClick("Label5", [this] {
        if (!FindPreviousWord() || ShowWord()) return;
        // A word whose picture failed still takes the last word's answer away.
        hideWordList();
        label(QStringLiteral("Help")).hide();
    });
    onClick("Label6", [this] {
        if (FindNextWord(false)) ShowWord();
    });
    onClick("Noword", [this] { nowordFocus(); });
    onTick("Timer1", [this] { timer1Tick(); });
    onTick("Timer2", [this] { timer2Tick(); });
    onTick("Timer3", [this] { timer3Tick(); });
}

frmSpell::~frmSpell() = default;

// ---- load and unload ------------------------------------------------------

void frmSpell::loadStep() {
    // Praise is switched off again at every load, and the choice file is read afresh.
    FriendsOff = 1;
    files().close(1);
    files().openRandom(1, WordFilePath("datab.ddt"), WordRecord::kSize);
    Record = GetRecord(1, 1);
    // A choice naming no listed file keeps the CurrentDatabase and title from the last load.
    if (const std::optional<QString> file = DatabaseForChoice(Record)) {
        for (const Database& d : kDatabases) {
            if (*file != QLatin1String(d.file)) continue;
            CurrentDatabase = d.number;
            title_ = QLatin1String(d.title);
        }
    }
    Label& title = label(QStringLiteral("Label10"));
    title.setCaption(title_);
    title.show();
    Level = 0;
    TypedText = kBlanks3;
    timer1Count_ = 0;
    CurrentIndex = 0;
    LetterPos = 1;
    ErrorIndex = 1;
    WordDone = 0;

    const char* file = nullptr;
    for (const Database& d : kDatabases)
        if (d.number == CurrentDatabase) file = d.file;
    files().close(1);
    // Entry 0 stays empty and record r goes to entry r, so index 0 always means no word.
    WordTable.fill(WordEntry{});
    WordCounter = 0;
    // With no word in the table the screen keeps entry 0, which has none;
    // Timer1 then goes back to the main menu instead of searching for ever.
    if (file) {
        // One pass both counts the words and fills the table; the count
        // stops at the first word that starts with the free marker's "1".
        files().openRandom(1, WordFilePath(file), WordRecord::kSize);
        std::optional<WordRecord> first;
        // The first record that fits the level becomes the shown word, but the loop still reads
        // the whole file.
        for (qint16 r = 1; r <= kDatabaseRecords; ++r) {
            Record = GetRecord(1, r);
            WordTable[r] = entryOf(Record);
            if (!Record.wordField().startsWith(kFreeWord)) ++WordCounter;
            if (!first && LevelMatch(WordTable[r])) {
                CurrentIndex = r;
                first = Record;
            }
        }
        files().closeAll();
        // The buffer keeps the shown word's own record, not the last free one,
        // so saying the word again before Timer1 speaks in that word's language.
        if (first) Record = *first;
    }
    // With fewer than 21 words the count drops to 1; later tests of 20 or below treat such a
    // database as too small to wrap around. For example, 15 words give 1 and 30 give 30.
    if (WordCounter < 21) WordCounter = 1;

    for (const OptionMark& m : kMarks) label(QLatin1String(m.twin)).hide();
    showOptionMarks();
    LevelHit = 1;

    // The player is made once, over Image1's area, and is dropped only at unload.
    if (!player_ && sys().media) {
        const Picture& image = picture(QStringLiteral("Image1"));
        player_ = sys().media->create(window(), image.geometry());
    }

    label(QStringLiteral("Label1")).setCaption(QStringLiteral("  ") + StarsRow(current().Length));
    Picture& image = picture(QStringLiteral("Image1"));
    image.clear();
    if (CurrentIndex != 0 && image.load(kMedia + current().Text + QStringLiteral(".jpg")))
        WordCounter = counted(WordCounter);
    hideWordList();
}

void frmSpell::unloadStep() {
    if (player_) player_->close();
    // The video watch is dropped before the player it was made from.
    watch_.reset();
    player_.reset();
    // Clearing finishing_ lets the next Timer2 tick start a finished word afresh.
    finishing_ = false;
    SoundOk = CutSound(kFileName) ? -1 : 0;
    Screen::unloadStep();
}

// The word list, its buttons and the delete prompt come with the word list's
// own change; until then there is nothing of them to hide.
void frmSpell::hideWordList() {}

// ---- the steps the other parts of the screen share ----------------------------

void frmSpell::SayWord() {
    // A US word plays "<word>.wav" and an international one "<word>1.wav"; any other language
    // stays silent.
    const QString& text = current().Text;
    if (Record.lang == kLangUS)
        RetryPlayCue(kMedia + text + QStringLiteral(".wav"), SoundOk);
    else if (Record.lang == kLangInt)
        RetryPlayCue(kMedia + text + QStringLiteral("1.wav"), SoundOk);
}

bool frmSpell::ShowWord() {
    TypedText = kBlanks3;
    LetterPos = 1;
    label(QStringLiteral("Label1")).setCaption(QStringLiteral("  ") + StarsRow(current().Length));
    // A picture that cannot be loaded leaves the star row showing but the word unsaid and
    // uncounted.
    if (!picture(QStringLiteral("Image1")).load(kMedia + current().Text + QStringLiteral(".jpg"))) return false;
    WordCounter = counted(WordCounter);
    hideWordList();
    label(QStringLiteral("Help")).hide();
    SayWord();
    return true;
}

void frmSpell::showNoword() { label(QStringLiteral("Noword")).show(); }

// The caller's wraps counts laps of the table within one search; the first lap goes on.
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

// The + key steps before it tests, so reaching the last record already wraps to 1; the other
// search tests first, so it can reach the last record itself.
bool frmSpell::FindNextWord(bool plusKey) {
    int wraps = 0;
    const auto endOfTable = [&] {
        // A small database (20 words or fewer) with a level that has found a word does not wrap:
        // the screen goes back to the main menu.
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

// Going below index 2 wraps to the end, and the step down then lands one before the last record.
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

void frmSpell::LeaveToMainMenu() {
    // FriendsOff is not reset here; every load sets it anew.
    ListFilled = 0;
    VideoOff = 0;
    LowerCase = 0;
    CutSound(kFileName);
    SwitchScreen(QStringLiteral("frmMain"));
}

void frmSpell::MatchCase() {
    if (LowerCase != 1) return;
    // The letter is lowered in WordTable itself, so it stays lower until the next load; Codes keep
    // the capital, so both keys still match.
    QString& letter = WordTable[CurrentIndex].Letters[LetterPos - 1];
    if (letter.size() == 1 && letter.at(0) >= QLatin1Char('A') && letter.at(0) <= QLatin1Char('Z'))
        letter = letter.toLower();
}

bool frmSpell::LevelMatch(const WordEntry& e) const {
    if (e.Text == kFreeWord) return false;
    // For example, Level 3 takes "at", Level 10 takes a twelve-letter word, and Level 5 takes only
    // five letters.
    return Level == 0 || (Level == 3 && e.Length <= 3) || (Level == 10 && e.Length >= 10) || e.Length == Level;
}

// ---- Timer1: the first word said ----------------------------------------------

void frmSpell::timer1Tick() {
    const bool first = timer1Count_ == 0;
    if (++timer1Count_ >= kTimer1Ticks) {
        timer(QStringLiteral("Timer1")).setEnabled(false);
        timer1Count_ = 0;
    }
    if (!first) return;
    // Index 0 means loading found no word of the level.
    if (CurrentIndex == 0) {
        LeaveToMainMenu();
        return;
    }
    ReadLanguage(Record);
    SayWord();
}

// ---- keys ---------------------------------------------------------------------

void frmSpell::keyPress(int code) {
    // A key whose step failed (a word file that cannot be read) is tried once more.
    try {
        handleKey(code);
    } catch (const RunTimeError&) {
        // A retry only happens if the screen is still loaded; a second failure is not caught.
        if (isLoaded()) handleKey(code);
    }
}

void frmSpell::handleKey(int code) {
    if (code == kEsc) return LeaveToMainMenu();
    // "(", ":" and the double quote belong to automatic spelling, a later change.
    if (code == '^') setFriendsOff(1);
    if (code == '{') setVideoOff(1);
    if (code == '}') setVideoOff(0);
    if (code == '!') setFriendsOff(0);
    if (code == '#') setLowerCase(1);
    if (code == '$') setLowerCase(0);
    // Option keys come first, then the letter test; a key pressed after the word is done ends
    // here.
    if (letterStep(code) == Outcome::Ends) return;
    // A right letter sets CueStarted, so this call clears it and voices nothing.
    wrongKeyVoice(code);
    // "]" asks to delete the word, with the word list's change.
    if (code == '+') {
        if (!FindNextWord(true) || !ShowWord()) return;
    }
    if (code == '-') {
        if (!FindPreviousWord() || !ShowWord()) return;
    }
    if (code == kEnter) sayAgain();
    // While the word is already shown in Help, another * does nothing.
    if (code == '*' && !label(QStringLiteral("Help")).isVisibleTo(window())) showTheWord();
    // "," (a hint) and "/" (the word list) come with their own changes.
}

frmSpell::Outcome frmSpell::letterStep(int code) {
    const qint16 p = LetterPos;
    MatchCase();
    const WordEntry& e = current();
    // LetterPos is 1-based; a key matches its letter's code or that code plus 32, so an upper-case
    // letter such as C (67) takes the key c (99) too.
    if (p > e.Length || (code != e.Codes[p - 1] && code != e.Codes[p - 1] + 32)) return Outcome::Goes;
    const qint16 length = e.Length;
    Label& row = label(QStringLiteral("Label1"));
    row.setCaption(TypedText + e.Letters[p - 1] + StarsRow(length - p));
    // The last letter stays out, so the same key again shows the same row.
    TypedText = row.caption().left(p == length ? p + 2 : p + 3);
    if (WordDone == 1) {
        CutSound(kFileName);
        return Outcome::Ends;
    }
    ReadLanguage(Record);
    if (Record.lang == kLangUS || Record.lang == kLangInt) {
        // An international word's letters play "<letter>e.wav"; US ones play "<letter>.wav".
        const QString sound = kWave + e.Letters[p - 1] + (Record.lang == kLangInt ? "e.wav" : ".wav");
        if (p == length) {
            WordDone = 1;
            PraiseIndex = nextOf(PraiseIndex, kPraiseVoices);
            timer(QStringLiteral("Timer2")).setEnabled(true);
        }
        RetryPlayCue(sound, SoundOk);
        CueStarted = 1;
    }
    // LetterPos stays on the last letter once the word is finished.
    if (p < length) LetterPos = qint16(p + 1);
    return Outcome::Goes;
}

void frmSpell::wrongKeyVoice(int code) {
    if (CueStarted == 1) {
        CueStarted = 0;
        return;
    }
    // The code < 128 test keeps large codes away from the command-key lookup.
    if (code == kEnter || code == kEsc || (code < 128 && kCommandKeys.contains(QChar(code)))) return;
    const qint16 expected = current().Codes[LetterPos - 1];
    if (code == expected || code == expected + 32) return;
    // The error voice plays to its end before the next voice is chosen.
    SoundOk = PlayCueSync(ErrorSound(ErrorIndex)) ? -1 : 0;
    ErrorIndex = nextOf(ErrorIndex, kErrorVoices);
}

// ---- levels -----------------------------------------------------------------------

void frmSpell::levelButton(qint16 value) {
    // LevelHit 0 marks a level that has not yet found a word; Timer3 then searches from index 1.
    LevelHit = 0;
    Level = value;
    CurrentIndex = 1;
    showLevelRow(value);
    timer(QStringLiteral("Timer3")).setEnabled(true);
}

void frmSpell::showLevelRow(qint16 lit) {
    for (const LevelButton& b : kLevels) {
        const QString name = QLatin1String(b.name);
        // Only the chosen button's lit copy shows. The ALL button hides under its lit copy only
        // when ALL is chosen; numbered buttons always show.
        label(name + QStringLiteral("on")).setVisible(b.value == lit);
        // A numbered button stays under its lit twin; ALL hides itself.
        label(name).setVisible(b.value != 0 || lit != 0);
    }
}

// ---- options and commands ---------------------------------------------------------

void frmSpell::showOptionMarks() {
    // Each pair shows exactly one of its two marks, chosen by the option's value.
    label(QStringLiteral("Videon")).setVisible(VideoOff == 0);
    label(QStringLiteral("Videoff")).setVisible(VideoOff == 1);
    label(QStringLiteral("Kidoff")).setVisible(FriendsOff == 1);
    label(QStringLiteral("kidon")).setVisible(FriendsOff == 0);
    label(QStringLiteral("Uppercase")).setVisible(LowerCase == 0);
    label(QStringLiteral("Lowercase")).setVisible(LowerCase == 1);
}

void frmSpell::setVideoOff(qint16 off) {
    VideoOff = off;
    label(QStringLiteral("Videon")).setVisible(off == 0);
    label(QStringLiteral("Videoff")).setVisible(off == 1);
    RetryPlayCue(kWave + (off ? "videoff.wav" : "videon.wav"), SoundOk);
}

void frmSpell::setFriendsOff(qint16 off) {
    FriendsOff = off;
    label(QStringLiteral("Kidoff")).setVisible(off == 1);
    label(QStringLiteral("kidon")).setVisible(off == 0);
    RetryPlayCue(kWave + (off ? "friendsoff.wav" : "friendson.wav"), SoundOk);
}

void frmSpell::setLowerCase(qint16 lower) {
    LowerCase = lower;
    label(QStringLiteral("Uppercase")).setVisible(lower == 0);
    label(QStringLiteral("Lowercase")).setVisible(lower == 1);
    RetryPlayCue(kWave + (lower ? "loweron.wav" : "upperon.wav"), SoundOk);
}

void frmSpell::sayAgain() {
    hideWordList();
    SayWord();
}

void frmSpell::showTheWord() {
    hideWordList();
    Label& help = label(QStringLiteral("Help"));
    help.setCaption(kBlanks3 + current().Text + kBlanks3);
    help.show();
    RetryPlayCue(kWave + QStringLiteral("twang4.wav"), SoundOk);
}

// ---- a finished word ----------------------------------------------------------------

void frmSpell::showCommands(bool on) {
    // The six command labels hide while a finished word plays, and HideQuit covers their place.
    for (const char* n : {"Label2", "Label3", "Label4", "Label5", "Label6", "Label7"})
        label(QLatin1String(n)).setVisible(on);
    label(QStringLiteral("HideQuit")).setVisible(!on);
}

void frmSpell::greyTwins() {
    label(QStringLiteral("Hidechooseword")).show();
    for (const OptionMark& m : kMarks) label(QLatin1String(m.mark)).hide();
    // Only the greyed twins of the current states and level show, so the options look frozen
    // during the video.
    label(QLatin1String(LowerCase == 1 ? "lowercasedummy" : "uppercasedummy")).show();
    label(QLatin1String(VideoOff == 1 ? "videoffdummy" : "videondummy")).show();
    label(QLatin1String(FriendsOff == 1 ? "Kidoffdummy" : "Kidondummy")).show();
    for (const LevelButton& b : kLevels) label(QLatin1String(b.name) + QStringLiteral("dummy")).show();
    label(levelName(Level) + QStringLiteral("dummy")).hide();
    label(levelName(Level) + QStringLiteral("ondummy")).show();
}

void frmSpell::hideTwins() {
    // Every twin goes, and the live marks come back from the options' current values.
    for (const OptionMark& m : kMarks) label(QLatin1String(m.twin)).hide();
    for (const LevelButton& b : kLevels) {
        label(QLatin1String(b.name) + QStringLiteral("dummy")).hide();
        label(QLatin1String(b.name) + QStringLiteral("ondummy")).hide();
    }
    showOptionMarks();
    label(QStringLiteral("Hidechooseword")).hide();
}

void frmSpell::timer2Tick() {
    // A finishing step never starts while one runs, even when the load step ran
    // again in between (the Noword notice during a video).
    if (finishing_) {
        // Events run between these looks; leaving the screen stops the timer,
        // so nothing here runs on a screen that is gone.
        if (watch_ && watch_->look() == VideoWatch::End::NotYet) return;
        return afterVideo();
    }
    // On the first tick the finish is set up; the direct call at the end then polls at once, and
    // with no player there is no watch, so afterVideo runs straight away.
    finishing_ = true;
    // automatic spelling of one word ends here, with its own change
    LevelHit = 1;
    showCommands(false);
    hideWordList();
    label(QStringLiteral("Help")).hide();
    Picture& image = picture(QStringLiteral("Image1"));
    // A word without a picture goes on to the next word without praise or video.
    if (!image.load(kMedia + current().Text + QStringLiteral(".jpg"))) return endTimer2();
    if (VideoOff == 1) return endTimer2();
    // Praise plays only with friends on; with friends off the word is said again, but only once a
    // video has ended before (AutoState 4).
    if (FriendsOff == 0) SoundOk = PlayCue(PraiseSound(PraiseIndex)) ? -1 : 0;
    if (FriendsOff == 1 && AutoState == 4) SayWord();
    greyTwins();
    AutoState = 3;
    if (player_) {
        player_->setUrl(kMedia + current().Text + QStringLiteral(".avi"));
        player_->setVisible(true);
        player_->play();
        watch_.emplace(*player_, *sys().clock);
    }
    image.hide();
    // While the video plays, Timer2 looks every 50 ms instead of each second.
    timer(QStringLiteral("Timer2")).setInterval(kVideoPoll);
    timer2Tick();
}

void frmSpell::afterVideo() {
    watch_.reset();
    // The one-second interval is put back so that the next finished word's first tick comes after
    // a second.
    timer(QStringLiteral("Timer2")).setInterval(kTimerSecond);
    AutoState = 4;
    hideTwins();
    endTimer2();
}

void frmSpell::endTimer2() {
    finishing_ = false;
    // Timer3 takes over to move on to the next word, and Timer2 stops until the next last letter.
    timer(QStringLiteral("Timer3")).setEnabled(true);
    timer(QStringLiteral("Timer2")).setEnabled(false);
}

void frmSpell::timer3Tick() {
    timer(QStringLiteral("Timer3")).setEnabled(false);
    if (player_) {
        player_->setVisible(false);
        player_->setUrl(QString());
    }
    hideWordList();
    label(QStringLiteral("Help")).hide();
    Picture& image = picture(QStringLiteral("Image1"));
    image.show();
    TypedText = kBlanks3;
    label(QStringLiteral("Label1")).setCaption(QString());
    LetterPos = 1;

    int wraps = 0;
    for (;;) {
        bool wrapped = false;
        // Every end test takes 999 or more, so no search reads past the table.
        if (CurrentIndex >= kDatabaseRecords && WordCounter <= 20 && LevelHit == 0) {
            CurrentIndex = 0;
            Level = 0;
            showNoword();
            wrapped = true;
        }
        if (CurrentIndex >= kDatabaseRecords && WordCounter <= 20) return LeaveToMainMenu();
        // A large database wraps around, except with a level that found words and friends off,
        // which goes back to the main menu; a level with no word gives way to ALL.
        if (CurrentIndex >= kDatabaseRecords && WordCounter > 20) {
            if (LevelHit == 1 && FriendsOff == 1) return LeaveToMainMenu();
            if (LevelHit == 0) {
                Level = 0;
                showNoword();
            }
            CurrentIndex = 0;
            wrapped = true;
        }
        if (wrapped && lapDone(wraps) == Lap::Left) return;
        // The step comes before the test, so a search that wrapped to 0 starts at record 1.
        ++CurrentIndex;
        if (LevelMatch(current())) break;
    }
    label(QStringLiteral("Label1")).setCaption(QStringLiteral("  ") + StarsRow(current().Length));
    if (image.load(kMedia + current().Text + QStringLiteral(".jpg"))) {
        WordCounter = counted(WordCounter);
        SayWord();
    }
    hideWordList();
    showCommands(true);
    // Clearing WordDone lets letterStep take keys for the new word.
    WordDone = 0;
}

void frmSpell::nowordFocus() {
    CutSound(kFileName);
    // The twang plays through its retry, and the screen then pauses three seconds before going on.
    RetryPlay([] { return PlayNow(QStringLiteral("c:/qarvix/wv/twang2.wav")); });
    PauseSeconds(3);
    LevelHit = 1;
    Level = 0;
    CurrentIndex = 1;
    showLevelRow(0);
    label(QStringLiteral("Noword")).hide();
    // The word is said before loadStep runs, and loadStep rebuilds the table, resets praise to off
    // and picks the first ALL word again.
    SayWord();
    loadStep();
}

}  // namespace tamblo
