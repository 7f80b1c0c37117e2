// The spelling screen's load and unload, its table of words, and the steps
// that typing, the word search, the finished word and the options share.

#include "frmSpell.h"

#include "SpellNames.h"
#include "common/SoundHelpers.h"
#include "common/SoundNames.h"
#include "platform/FileTable.h"
#include "platform/MediaPlayer.h"
#include "platform/Platform.h"

namespace tamblo {

using namespace spell;

namespace {

constexpr int kTimer1Ticks = 15;

struct Database {
    const char* file;
    qint16 number;
    const char* title;
};
constexpr Database kDatabases[] = {{"wd.ddt", 1, "    SPELLING - Database 1"},
                                   {"wd2.ddt", 2, "    SPELLING - Database 2"},
                                   {"wd5.ddt", 5, "    SPELLING - MY Database"}};

QString blanksTrimmed(const QString& s) {
    qsizetype from = 0, to = s.size();
    while (from < to && s.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && s.at(to - 1) == QLatin1Char(' ')) --to;
    return s.mid(from, to - from);
}

}  // namespace

WordEntry EntryOf(const WordRecord& r) {
    WordEntry e;
    e.Text = blanksTrimmed(r.wordField());
    e.Length = qint16(e.Text.size());
    for (int k = 0; k < 12 && k < e.Text.size(); ++k) {
        e.Letters[k] = e.Text.at(k);
        e.Codes[k] = qint16(e.Text.at(k).unicode());
    }
    return e;
}

namespace {

FileTable& files() { return *sys().files; }

}  // namespace

QString StarsRow(int left) {
    if (left <= 0) return kBlanks3;
    return QStringLiteral(" ") + QStringLiteral("* ").repeated(left) +
           (left <= 6 ? QStringLiteral("  ") : QStringLiteral(" "));
}

frmSpell::frmSpell() : Screen(QStringLiteral("frmSpell")) {
    uses({"Label1", "Image1", "Label10", "Help", "Levelname", "Label8"});
    onTick("Timer1", [this] { timer1Tick(); });
    connectWordSearch();
    connectFinishedWord();
    connectOptionsAndCommands();
    connectAutoSpelling();
    connectWordList();
}

QString frmSpell::databaseFile() const {
    for (const Database& d : kDatabases)
        if (d.number == CurrentDatabase) return QLatin1String(d.file);
    return {};
}

frmSpell::~frmSpell() = default;

// ---- load and unload ------------------------------------------------------

void frmSpell::loadStep() {
    FriendsOff = 1;
    files().close(1);
    files().openRandom(1, WordFilePath("datab.ddt"), WordRecord::kSize);
    Record = DatabaseChoiceInForce(GetRecord(1, 1));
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
    WordTable.fill(WordEntry{});
    WordCounter = 0;
    // With no word in the table the screen keeps entry 0, which has none;
    // Timer1 then goes back to the main menu instead of searching for ever.
    if (file) {
        // One pass both counts the words and fills the table; the count
        // stops at the first word that starts with the free marker's "1".
        files().openRandom(1, WordFilePath(file), WordRecord::kSize);
        std::optional<WordRecord> first;
        for (qint16 r = 1; r <= kDatabaseRecords; ++r) {
            Record = GetRecord(1, r);
            WordTable[r] = EntryOf(Record);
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
    if (WordCounter < 21) WordCounter = 1;

    for (const OptionMark& m : kMarks) label(QLatin1String(m.twin)).hide();
    showOptionMarks();
    LevelHit = 1;

    label(QStringLiteral("Label1")).setCaption(QStringLiteral("  ") + StarsRow(current().Length));
    Picture& image = picture(QStringLiteral("Image1"));
    image.clear();
    if (CurrentIndex != 0 && image.load(kMedia + current().Text + QStringLiteral(".jpg")))
        WordCounter = counted(WordCounter);
    hideWordList();
}

void frmSpell::unloadStep() {
    dropPlayer();
    finishing_ = false;
    SoundOk = CutSound(kFileName) ? -1 : 0;
    Screen::unloadStep();
}

// ---- the steps the others share ---------------------------------------------

void frmSpell::SayWord() {
    if (!hasWord()) return;
    const char lang = spokenLanguage();
    if (!IsLanguage(lang)) return;
    RetryPlayCue(kMedia + current().Text + (lang == kLangInt ? QStringLiteral("1.wav") : QStringLiteral(".wav")),
                 SoundOk);
}

char frmSpell::spokenLanguage() const {
    if (IsLanguage(Record.lang)) return Record.lang;
    // A record made from nothing (MY database and database 2 as the first
    // start makes them) holds no language; its word must still be heard.
    RecordBuffer setting;
    return ReadLanguage(setting);
}

bool frmSpell::ShowWord() {
    TypedText = kBlanks3;
    LetterPos = 1;
    label(QStringLiteral("Label1")).setCaption(QStringLiteral("  ") + StarsRow(current().Length));
    if (!picture(QStringLiteral("Image1")).load(kMedia + current().Text + QStringLiteral(".jpg"))) return false;
    WordCounter = counted(WordCounter);
    hideWordList();
    label(QStringLiteral("Help")).hide();
    SayWord();
    return true;
}

void frmSpell::LeaveToMainMenu() {
    ListFilled = 0;
    VideoOff = 0;
    LowerCase = 0;
    CutSound(kFileName);
    SwitchScreen(QStringLiteral("frmMain"));
}

QString InCase(const QString& text, bool lower) { return lower ? text.toLower() : text.toUpper(); }

// The next letter takes the case in force both ways: a letter made small once
// must not stay small in a word shown in upper case.
void frmSpell::MatchCase() {
    QString& letter = WordTable[CurrentIndex].Letters[LetterPos - 1];
    letter = InCase(letter, LowerCase == 1);
}

bool frmSpell::LevelMatch(const WordEntry& e) const {
    if (e.Text == kFreeWord) return false;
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
    if (CurrentIndex == 0) {
        LeaveToMainMenu();
        return;
    }
    ReadLanguage(Record);
    SayWord();
    // Once the word is on its way, so starting the player holds up neither.
    preparePlayer();
}

}  // namespace tamblo
