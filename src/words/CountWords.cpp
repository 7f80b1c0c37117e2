/*
 * Counts a word database's words by reading records up from 1 until the first free one, and builds
 * the line that reports the count.
 */
#include "CountWords.h"

#include "platform/FileTable.h"
#include "platform/Platform.h"

namespace tamblo {

int CountWords(const QString& path, RecordBuffer& buffer) {
    FileTable& f = *sys().files;
    f.close(1);
    f.openRandom(1, path, WordRecord::kSize);
    int n = 1;
    for (;;) {
        // Record 1000 lies past the end of a whole database and reads as free.
        buffer = GetRecord(1, n);
        // The bound ends the loop past the last record even when that read does not come back
        // free.
        if (n > kDatabaseRecords || buffer.isFree()) break;
        ++n;
    }
    return n;
}

QString CountLine(int n, const QString& head) {
    // n is the first free record; for example, n = 1000 gives 999 words, which is above 997 and so
    // reads FULL.
    const int words = n - 1;
    if (words > kMostWordsWithRoom)
        return head + QStringLiteral(" has ") + QString::number(words) + QStringLiteral(" words and is FULL.");
    return head + QStringLiteral(" has ") + QString::number(words) + QStringLiteral(" words. ") +
           QStringLiteral(" Can add ") + QString::number(kDatabaseRecords - n) + QStringLiteral(" more.");
}

}  // namespace tamblo
