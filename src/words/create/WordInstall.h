#pragma once
// Putting a new word into database 1 or 2: is it there already, is there room,
// and the rebuild that puts it first.

#include "common/WordFiles.h"

namespace tamblo {

// The database (1: wd.ddt, 2: wd2.ddt) whose records 1 to 998 hold the word,
// compared in all 12 characters of Word; 0 when neither does. A file that
// cannot be read ends it with FileError.
int DatabaseHolding(const QString& word);

// Whether `database` (1 or 2) can take one more word: its record 998 is free,
// so that record 999 stays free after it.
bool HasRoom(int database);

// Rebuilds `database` (1 or 2) through the scratch file with `word` in record 1
// and its words after it in their order; the file is replaced whole, so a
// failure (FileError) leaves it as it was.
void PutWordFirst(int database, const QString& word, RecordBuffer& buffer);

// "wd.ddt" for 1, "wd2.ddt" for 2.
QString DatabaseFileOf(int database);

}  // namespace tamblo
