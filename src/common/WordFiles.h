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

// Record n of the file under `number`. A record past the end of the file reads
// as a free one: the FreeSlotMarker and zero bytes.
WordRecord GetRecord(int number, int record);
void PutRecord(int number, int record, const WordRecord& r);

// Reads record 1 of wd.ddt into the buffer; the setting is then buffer.lang.
char ReadLanguage(RecordBuffer& buffer);
// Shows Aon or Eon for the language in force; neither for any other value.
void ShowLanguageMarks(Screen& screen, RecordBuffer& buffer);
// Writes `lang` into every record of wd.ddt and then of wc.ddt (extending each
// to 999), shows its mark and confirms by voice once any playing sound ends.
void LanguageToggle(Screen& screen, RecordBuffer& buffer, char lang, qint16& soundOk);

// The database that the choice file's record selects: "wd.ddt", "wd2.ddt" or
// "wd5.ddt" for "1", "2", "5" padded with blanks; nothing for any other value.
std::optional<QString> DatabaseForChoice(const WordRecord& choice);

// Writes record 1 of datab.ddt under number 2: `value` ("1", "2" or "5") into
// the buffer's Word, its other fields as they stand; any further records stay.
// The file is replaced whole, so a write that fails leaves the old one.
void WriteDatabaseChoice(RecordBuffer& buffer, const QString& value);

// Makes wd2.ddt, datab.ddt, wd3.ddt, wd4.ddt and wd5.ddt; a failing step is
// skipped. wd2.ddt, whose presence marks the set-up as done, appears last.
void FirstRunSetup();

}  // namespace tamblo
