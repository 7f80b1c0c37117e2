#pragma once
// The word files in c:\qarvix\wd: reading and writing records under the shared
// file numbers, the language setting, and the first-run set-up.

#include "WordRecord.h"

#include <QString>

#include <optional>

namespace tamblo {

class Screen;

// A screen's one record variable: what it read last.
using RecordBuffer = WordRecord;

inline constexpr int kDatabaseRecords = 999;

// Paths as the program writes them.
QString WordFilePath(const char* name);  // "wd.ddt" -> "C:\qarvix\wd\wd.ddt"

// A word file held whole in memory: read at once, changed record by record as
// the numbered files would change it, and saved whole. Every change of a word
// file goes through save(), so a file on disk is always the old one or the new
// one, never a mix, and never partly written.
class WordFile {
public:
    WordFile() = default;
    // The file as it stands, opened for reading only; a missing file holds no
    // records. FileError when it cannot be read.
    static WordFile read(const QString& path);
    // Record n of the file, as get gives it, read without what lies beyond it.
    static WordRecord readRecord(const QString& path, int record);

    // Record n from 1; one past the end reads as a free record (the
    // FreeSlotMarker and zero bytes), as GetRecord does.
    WordRecord get(int record) const;
    // Writes record n; a gap before it is filled with zero bytes, as a write past
    // the end of a numbered file leaves it.
    void put(int record, const WordRecord& r);
    // Whole records held.
    int records() const { return static_cast<int>(bytes_.size() / WordRecord::kSize); }
    const QByteArray& bytes() const { return bytes_; }

    // Replaces the file at `path` with these bytes whole (Disk::replaceWhole):
    // when it fails, FileError says which file and why and the old file stays.
    void save(const QString& path) const;

private:
    QByteArray bytes_;
};

// Whether the file is a whole database: 999 records, every Word written (a word
// file never holds a zero byte in a Word, so one there was never written).
bool IsWholeDatabase(const QString& path);

// Record n of the file under `number`. A record past the end of the file reads
// as a free one: the FreeSlotMarker and zero bytes.
WordRecord GetRecord(int number, int record);
void PutRecord(int number, int record, const WordRecord& r);

// Reads record 1 of wd.ddt into the buffer; the setting is then buffer.lang.
// The record is kept from one call to the next while the file is unchanged, so
// a key press costs no read; a change by any program is seen at the next call.
char ReadLanguage(RecordBuffer& buffer);
// The language setting read afresh from wd.ddt, for a screen that readies its
// sounds at load; kept for the ReadLanguage calls that follow. Uses no numbered
// file and changes no buffer. 0 when it cannot be read.
char LanguageForSounds();
// Shows Aon or Eon for the language in force; neither for any other value.
void ShowLanguageMarks(Screen& screen, RecordBuffer& buffer);
// Writes `lang` into every record of wd.ddt and then of wc.ddt, each extended to
// 999 records and saved whole. The buffer ends holding the last record written.
void WriteLanguage(RecordBuffer& buffer, char lang);
// WriteLanguage, then shows the mark and confirms by voice once any playing
// sound ends. A file that cannot be saved ends it with FileError.
void LanguageToggle(Screen& screen, RecordBuffer& buffer, char lang, qint16& soundOk);

// The database that the choice file's record selects: "wd.ddt", "wd2.ddt" or
// "wd5.ddt" for "1", "2", "5" padded with blanks; nothing for any other value.
std::optional<QString> DatabaseForChoice(const WordRecord& choice);

// Writes record 1 of datab.ddt: `value` ("1", "2" or "5") into the buffer's
// Word, its other fields as they stand; any further records stay. The file is
// saved whole, so a write that fails leaves the old one (FileError), unless
// record 1's Word, the only field read, already holds the value.
void WriteDatabaseChoice(RecordBuffer& buffer, const QString& value);
// Record 1 of datab.ddt as a reader read it, with the Word of the last pick
// when that pick could not be saved and the file has not changed since.
WordRecord DatabaseChoiceInForce(const WordRecord& read);

// Makes datab.ddt, wd3.ddt, wd4.ddt, wd5.ddt and wd2.ddt; a failing step is
// skipped. wd3.ddt to wd5.ddt are made only when they are not whole databases,
// so a parent's words survive. wd2.ddt, whose presence marks the set-up as
// done, appears last: when anything keeps it from being saved, the set-up runs
// again at the next start.
void FirstRunSetup();

}  // namespace tamblo
