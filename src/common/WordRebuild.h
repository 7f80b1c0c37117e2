#pragma once
// Rewriting a whole database: the words in a new order, or one taken out,
// go through the scratch file wc.ddt, and the database is then replaced whole.

#include "WordFiles.h"

#include <vector>

namespace tamblo {

// Where a rebuilt word's Lang, Spare1 and Spare2 come from.
enum class RecordSource {
    Scratch,  // the record of wc.ddt where the word lands
    Source,   // the word's own record as given
};

// Rewrites database `file` ("wd.ddt", "wd2.ddt" or "wd5.ddt") so that it holds
// exactly `words` from record 1 on (at most 999) and free records after them.
// wc.ddt is written first and holds a copy of the new database afterwards.
// With scratch fields every record takes the language in force (Lang of record
// 1 of wd.ddt) and wc.ddt's spare bytes, zero where it holds no record. Each file is saved whole, so a failure
// (FileError) leaves the database as it was. The buffer ends holding the last record written.
void RebuildViaScratch(const QString& file, const std::vector<WordRecord>& words, RecordSource source,
                       RecordBuffer& buffer);

// A database as the first run makes it: "CLOCK" in record 1 and 998 free
// records, 20,979 bytes.
WordFile FreshDatabase();

// Copies wd4.ddt over wd5.ddt whole, which leaves MY database with "CLOCK"
// alone; a wd4.ddt that is missing or not a whole database is made again first.
void EmptyMyDatabase();

}  // namespace tamblo
