#pragma once
// How full a word database is: its words stand from record 1 up to its first
// free record.

#include "common/WordFiles.h"

namespace tamblo {

// More words than this and a database shows as full.
inline constexpr int kMostWordsWithRoom = 997;

// n, the first record of the database at `path` whose Word is the
// FreeSlotMarker, or 1000 when records 1 to 999 all hold words: the database
// holds n - 1 words and can take 999 - n more. Read under file number 1, which
// stays open on it; the buffer holds the record read last (record n).
int CountWords(const QString& path, RecordBuffer& buffer);

// The count line of a database whose first free record is n:
// head + " has " + (n - 1) + " words. " + " Can add " + (999 - n) + " more.",
// or head + " has " + (n - 1) + " words and is FULL." above 997 words.
QString CountLine(int n, const QString& head = QStringLiteral(" "));

}  // namespace tamblo
