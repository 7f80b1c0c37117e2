// The edits of the spelling screen's word file: mixing and sorting its words,
// copying them to the MY database, emptying that, and deleting a word.

#include "frmSpell.h"

#include "SpellNames.h"
#include "common/SoundHelpers.h"
#include "common/SoundNames.h"
#include "common/WordRebuild.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/DriveMap.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"

#include <QDir>
#include <QRandomGenerator>

#include <algorithm>

namespace tamblo {

using namespace spell;

namespace {
const QString kSortFile = QStringLiteral("C:\\qarvix\\wd\\we.ddt");
const QString kMediaFolder = QStringLiteral("c:\\qarvix\\av");

// Records 1 to 999 that hold a word, in record order; `skip` is left out.
std::vector<WordRecord> wordsOf(const WordFile& db, int skip = 0) {
    std::vector<WordRecord> out;
    for (int r = 1; r <= kDatabaseRecords; ++r) {
        const WordRecord rec = db.get(r);
        if (r != skip && !rec.isFree()) out.push_back(rec);
    }
    return out;
}

// Records 1 up to the first whose Word begins with "1"; all 999 when none does.
std::vector<WordRecord> wordsBeforeFree(const WordFile& db) {
    std::vector<WordRecord> out;
    for (int r = 1; r <= kDatabaseRecords; ++r) {
        const WordRecord rec = db.get(r);
        if (rec.wordField().startsWith(kFreeWord)) break;
        out.push_back(rec);
    }
    return out;
}

// Shell's method over whole lines, letter case ignored.
void shellSort(QList<QByteArray>& lines) {
    const auto before = [](const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    for (qsizetype gap = lines.size() / 2; gap != 0; gap /= 2) {
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (qsizetype j = 0; j + gap < lines.size(); ++j) {
                if (!before(lines[j + gap], lines[j])) continue;
                std::swap(lines[j], lines[j + gap]);
                swapped = true;
            }
        }
    }
}

// A word whose media may be deleted: 1 to 12 letters and nothing else, so it
// can only ever name files of its own.
bool isMediaName(const QString& word) {
    if (word.isEmpty() || word.size() > WordRecord::kWordSize) return false;
    return std::all_of(word.begin(), word.end(),
                       [](QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// The word's media in av: its name followed by a dot and any extension, and
// its international sound; compared literally, letter case ignored.
void deleteMedia(const QString& word) {
    if (!isMediaName(word)) return;
    const std::optional<QString> folder = sys().drive->toHost(kMediaFolder);
    if (!folder) return;
    const QString stem = word + QLatin1Char('.');
    const QString international = word + QStringLiteral("1.wav");
    const QStringList names = QDir(*folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const bool own = name.startsWith(stem, Qt::CaseInsensitive) && name.size() > stem.size();
        if (!own && name.compare(international, Qt::CaseInsensitive) != 0) continue;
        sys().disk->remove(kMediaFolder + QLatin1Char('\\') + name);
    }
}

}  // namespace

// ---- mixing and sorting --------------------------------------------------------

void frmSpell::mixWords() {
    list(QStringLiteral("List1")).clear();
    sys().files->close(1);
    const QString file = databaseFile();
    std::vector<WordRecord> left = wordsBeforeFree(WordFile::read(databasePath(file)));
    if (!random_) {
        auto generator = std::make_shared<QRandomGenerator>(quint32(sys().clock->nowMs()));
        random_ = [generator] { return generator->generateDouble(); };
    }
    // Each draw takes one of the words still left, each as likely as the others.
    std::vector<WordRecord> mixed;
    while (!left.empty()) {
        const double r = std::clamp(random_(), 0.0, 1.0);
        const auto at = std::min(left.size() - 1, size_t(double(left.size()) * r));
        mixed.push_back(left[at]);
        left.erase(left.begin() + qsizetype(at));
    }
    RebuildViaScratch(file, mixed, RecordSource::Scratch, Record);
    afterReorder();
}

void frmSpell::startSort() {
    TypedText = kBlanks3;
    timer1Count_ = 0;
    LetterPos = 1;
    if (hasWord()) label(QStringLiteral("Label1")).setCaption(QStringLiteral("  ") + StarsRow(current().Length));
    list(QStringLiteral("List1")).clear();
    sys().files->closeAll();
}

void frmSpell::afterReorder() {
    ListFilled = 0;
    const WordFile db = WordFile::read(databasePath(databaseFile()));
    reloadTable(db);
    SavedIndex = CurrentIndex;
    if (hasWord()) {
        Record = db.get(CurrentIndex);
    } else {
        // A length sort drops one-letter words: one that was shown goes from the screen too.
        label(QStringLiteral("Label1")).setCaption(QString());
        picture(QStringLiteral("Image1")).clear();
    }
    reopenList();
}

void frmSpell::sortAlphabetically() {
    startSort();
    const QString file = databaseFile();
    const WordFile db = WordFile::read(databasePath(file));
    QList<QByteArray> lines;
    for (const WordRecord& r : wordsOf(db))
        if (!r.wordField().startsWith(kFreeWord)) lines << '"' + QByteArray(r.word.data(), r.word.size()) + '"';
    shellSort(lines);
    QByteArray text;
    for (const QByteArray& line : lines) text += line + "\r\n";
    sys().disk->replaceWhole(kSortFile, text);

    // Read back by position only: a quote, the 12 characters of the word, a
    // quote, CR LF. A word may hold any byte, a line feed too, so the file is
    // never split at one.
    std::vector<WordRecord> sorted;
    const QByteArray back = sys().disk->readAll(kSortFile);
    constexpr qsizetype kLine = WordRecord::kWordSize + 4;
    for (qsizetype at = 0; at + kLine <= back.size(); at += kLine) {
        if (back.at(at) != '"' || back.at(at + WordRecord::kWordSize + 1) != '"') continue;
        WordRecord r;
        std::copy_n(back.constData() + at + 1, WordRecord::kWordSize, r.word.begin());
        sorted.push_back(r);
    }
    RebuildViaScratch(file, sorted, RecordSource::Scratch, Record);
    afterReorder();
}

void frmSpell::sortByLength() {
    startSort();
    const QString file = databaseFile();
    const std::vector<WordRecord> words = wordsBeforeFree(WordFile::read(databasePath(file)));
    // One-letter words match no length and drop out.
    std::vector<WordRecord> sorted;
    for (int length = 2; length <= WordRecord::kWordSize; ++length) {
        for (const WordRecord& r : words) {
            const QString w = r.wordField();
            if (w.at(length - 1) != QLatin1Char(' ') && w.mid(length).trimmed().isEmpty()) sorted.push_back(r);
        }
    }
    RebuildViaScratch(file, sorted, RecordSource::Scratch, Record);
    afterReorder();
}

// ---- MY database -------------------------------------------------------------

void frmSpell::addMyData() {
    if (CurrentDatabase == 5) {
        RetryPlayCue(kWave + QStringLiteral("ono.wav"), SoundOk);
        Label8a();
        return;
    }
    const int item = list(QStringLiteral("List1")).highlighted();
    CurrentIndex = qint16(item >= 0 ? item + 1 : 1);
    SavedIndex = qint16(item + 1);
    sys().files->close(1);
    Record = WordFile::read(databasePath(databaseFile())).get(CurrentIndex);
    const QString word = Record.wordField();
    TypedText = kBlanks3;
    LetterPos = 1;
    label(QStringLiteral("Label1")).setCaption(QStringLiteral("  ") + StarsRow(current().Length));
    // The highlighted word is now current, so its picture goes with its stars:
    // a delete must take the word that is shown.
    Picture& image = picture(QStringLiteral("Image1"));
    if (!image.load(kMedia + current().Text + QStringLiteral(".jpg"))) image.clear();
    hideWordList();
    label(QStringLiteral("Help")).hide();

    const QString myPath = WordFilePath("wd5.ddt");
    WordFile my = WordFile::read(myPath);
    // A short MY database is made whole, its new records free.
    for (int r = my.records() + 1; r <= kDatabaseRecords; ++r) my.put(r, my.get(r));
    for (int r = 1;; ++r) {
        Record = my.get(r);
        if (Record.wordField() == word) {
            RetryPlayCue(kWave + QStringLiteral("oops.wav"), SoundOk);
            break;
        }
        if (Record.isFree()) {
            Record.setWord(word);
            // The free record holds no language when the first start made MY
            // database: the word takes the one in force, so it is heard.
            RecordBuffer setting;
            if (const char lang = ReadLanguage(setting); IsLanguage(lang)) Record.lang = lang;
            my.put(r, Record);
            my.save(myPath);
            Record.setWord(QString());
            RetryPlayCue(kWave + QStringLiteral("twang4.wav"), SoundOk);
            break;
        }
        // Record 999 stays free, so MY database takes 998 words.
        if (r >= kDatabaseRecords - 1) {
            label(QStringLiteral("Noroom")).show();
            return;
        }
    }
    Label8a();
}

void frmSpell::askClearMyData() {
    label(QStringLiteral("Label10")).hide();
    for (const char* c : kClearMyPrompt) label(QLatin1String(c)).show();
    RetryPlayCue(kWave + QStringLiteral("twang6.wav"), SoundOk);
    Label8a();
}

void frmSpell::clearMyData() {
    label(QStringLiteral("Label10")).show();
    EmptyMyDatabase();
    LeaveToMainMenu();
}

// ---- deleting a word -----------------------------------------------------------

bool frmSpell::levelPending() { return LevelHit == 0 && timer(QStringLiteral("Timer3")).isEnabled(); }

void frmSpell::askDelete(const QString& caption) {
    // A delete acts on the word on screen: without one current, nothing is asked.
    if (!hasWord() || levelPending()) return;
    if (current().Text == QLatin1String("CLOCK")) {
        label(QStringLiteral("WordNo")).show();
    } else {
        label(QStringLiteral("WordNo")).hide();
        list(QStringLiteral("List1")).hide();
        showListButtons(false);
        label(QStringLiteral("Help")).hide();
        for (const char* c : {"Wordelyes", "Wordelno", "Wordel"}) label(QLatin1String(c)).show();
        label(QStringLiteral("Wordel")).setCaption(caption);
    }
    RetryPlayCue(kWave + QStringLiteral("twang6.wav"), SoundOk);
}

void frmSpell::deleteWord() {
    // The question asked before a level button: the word it named is leaving
    // the screen, and the entry in force is not it.
    if (!hasWord() || levelPending()) return hideWordList();
    const QString word = current().Text;
    if (word != QLatin1String("CLOCK")) {
        try {
            if (!removeWord(word)) return;
        } catch (const FileError& e) {
            // Told, and the next word is shown all the same.
            sys().desktop->showWarning(e.message());
        } catch (const RunTimeError&) {
        }
    }
    showNextAfterDelete();
}

bool frmSpell::removeWord(const QString& word) {
    const auto matchIn = [&word](const WordFile& db, int last) {
        for (int r = 1; r <= last; ++r) {
            const WordRecord rec = db.get(r);
            if (rec.isFree()) return 0;
            if (rec.wordTrimmed() == word) return r;
        }
        return 0;
    };
    sys().files->close(1);
    // MY database keeps a copy of the word only while database 1 or 2 has it.
    const WordFile my = WordFile::read(WordFilePath("wd5.ddt"));
    if (const int r = matchIn(my, kDatabaseRecords - 1))
        RebuildViaScratch(QStringLiteral("wd5.ddt"), wordsOf(my, r), RecordSource::Scratch, Record);
    if (CurrentDatabase == 5) {
        ListFilled = 0;
        SwitchScreen(QStringLiteral("frmMain"));
        return false;
    }
    SavedIndex = CurrentIndex;
    const QString file = databaseFile();
    const WordFile db = WordFile::read(databasePath(file));
    const int r = matchIn(db, kDatabaseRecords);
    if (r == 0) {
        ListFilled = 0;
        SwitchScreen(QStringLiteral("frmMain"));
        return false;
    }
    RebuildViaScratch(file, wordsOf(db, r), RecordSource::Source, Record);
    // Only once the word is out of its database do its media go.
    deleteMedia(word);
    return true;
}

void frmSpell::showNextAfterDelete() {
    ListFilled = 0;
    CurrentIndex = CurrentDatabase == 5 ? 1 : SavedIndex;
    list(QStringLiteral("List1")).clear();
    hideWordList();
    label(QStringLiteral("Help")).hide();
    sys().files->close(1);
    const WordFile db = WordFile::read(databasePath(databaseFile()));
    for (int tries = 0; tries < kDatabaseRecords; ++tries) {
        Record = db.get(CurrentIndex);
        CurrentIndex = qint16(CurrentIndex >= kDatabaseRecords ? 1 : CurrentIndex + 1);
        if (WordTable[CurrentIndex].Text != kFreeWord) break;
    }
    TypedText = kBlanks3;
    LetterPos = 1;
    label(QStringLiteral("Label1")).setCaption(QStringLiteral("  ") + StarsRow(current().Length));
    picture(QStringLiteral("Image1")).load(kMedia + current().Text + QStringLiteral(".jpg"));
    SayWord();
}

}  // namespace tamblo
