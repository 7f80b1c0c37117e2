#include "WordRebuild.h"

#include "platform/FileTable.h"
#include "platform/Platform.h"

namespace tamblo {

void RebuildViaScratch(const QString& file, const std::vector<WordRecord>& words, RecordSource source,
                       RecordBuffer& buffer) {
    FileTable& numbered = *sys().files;
    numbered.close(1);
    numbered.close(2);
    const QString scratchPath = WordFilePath("wc.ddt");
    const WordFile old = WordFile::read(scratchPath);
    // A word takes the language in force, not what wc.ddt's record holds: after
    // a deletion wc.ddt holds that database's own records (database 2's first
    // word may have none), and a short or missing wc.ddt holds none at all.
    const char lang = WordFile::read(WordFilePath("wd.ddt")).get(1).lang;

    WordFile scratch;
    for (int n = 1; n <= kDatabaseRecords; ++n) {
        WordRecord r = n <= old.records() ? old.get(n) : WordRecord::fresh(QString());
        r.lang = lang;
        const int k = n - 1;
        if (k < int(words.size()) && source == RecordSource::Source) {
            r = words[k];
        } else if (k < int(words.size())) {
            r.word = words[k].word;
        } else {
            r.setWord(FreeSlotMarker());
        }
        scratch.put(n, r);
        buffer = r;
    }
    scratch.save(scratchPath);
    scratch.save(QStringLiteral("C:\\qarvix\\wd\\") + file);
}

WordFile FreshDatabase() {
    WordFile fresh;
    for (int n = 1; n <= kDatabaseRecords; ++n)
        fresh.put(n, WordRecord::fresh(n == 1 ? QStringLiteral("CLOCK") : FreeSlotMarker()));
    return fresh;
}

void EmptyMyDatabase() {
    FileTable& numbered = *sys().files;
    numbered.close(1);
    numbered.close(2);
    const QString first = WordFilePath("wd4.ddt");
    if (!IsWholeDatabase(first)) FreshDatabase().save(first);
    sys().disk->copyReplace(first, WordFilePath("wd5.ddt"));
}

}  // namespace tamblo
