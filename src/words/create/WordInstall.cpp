/*
 * Reads database 1 or 2 whole, searches its records, checks for room, and rebuilds it with a new
 * word first. Each function reads the file again through readDatabase, so no state is kept between
 * calls. DatabaseHolding looks in database 1 before database 2.
 */
#include "WordInstall.h"

#include "common/WordRebuild.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"

namespace tamblo {

namespace {
// The last record a word may take; 999 stays free.
constexpr int kLastWordRecord = kDatabaseRecords - 1;

WordFile readDatabase(int database) {
    sys().files->close(1);
    return WordFile::read(WordFilePath(database == 1 ? "wd.ddt" : "wd2.ddt"));
}
}  // namespace

QString DatabaseFileOf(int database) { return database == 1 ? QStringLiteral("wd.ddt") : QStringLiteral("wd2.ddt"); }

int DatabaseHolding(const QString& word) {
    WordRecord wanted;
    wanted.setWord(word);
    for (const int database : {1, 2}) {
        const WordFile db = readDatabase(database);
        for (int r = 1; r <= kLastWordRecord; ++r)
            if (db.get(r).word == wanted.word) return database;
    }
    return 0;
}

// Only record 998 is looked at: PutWordFirst writes the words packed from record 1, so a free 998
// means there is room.
bool HasRoom(int database) { return readDatabase(database).get(kLastWordRecord).isFree(); }

// Records 1 to kDatabaseRecords are read and free ones are dropped, so the rebuilt file is packed.
// Example: words in records 1, 2 and 5 give the list word, r1, r2, r5.
void PutWordFirst(int database, const QString& word, RecordBuffer& buffer) {
    const WordFile db = readDatabase(database);
    std::vector<WordRecord> words{WordRecord::fresh(word)};
    for (int r = 1; r <= kDatabaseRecords; ++r)
        if (const WordRecord rec = db.get(r); !rec.isFree()) words.push_back(rec);
    RebuildViaScratch(DatabaseFileOf(database), words, RecordSource::Scratch, buffer);
}

}  // namespace tamblo
