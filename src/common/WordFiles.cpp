#include "WordFiles.h"

#include "Screen.h"
#include "SkipOnError.h"
#include "SoundHelpers.h"
#include "SoundNames.h"
#include "platform/DriveMap.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"

#include <QFile>

#include <sys/stat.h>
#include <ctime>

#include <algorithm>

namespace tamblo {

namespace {
FileTable& files() { return *sys().files; }

qint64 offsetOf(int record) { return static_cast<qint64>(record - 1) * WordRecord::kSize; }
}  // namespace

WordFile WordFile::read(const QString& path) {
    WordFile f;
    f.bytes_ = sys().disk->readAll(path);
    return f;
}

WordRecord WordFile::readRecord(const QString& path, int record) {
    WordFile f;
    if (record >= 1) f.bytes_ = sys().disk->readAll(path, offsetOf(record) + WordRecord::kSize);
    return f.get(record);
}

WordRecord WordFile::get(int record) const {
    const qint64 at = offsetOf(record);
    if (record < 1 || at + WordRecord::kSize > bytes_.size()) return WordRecord::fresh(FreeSlotMarker());
    return WordRecord::decode(bytes_.mid(at, WordRecord::kSize));
}

void WordFile::put(int record, const WordRecord& r) {
    if (record < 1) return;
    const qint64 at = offsetOf(record);
    if (bytes_.size() < at) bytes_.resize(at, '\0');
    bytes_.replace(at, std::min<qint64>(WordRecord::kSize, bytes_.size() - at), r.encode());
}

void WordFile::save(const QString& path) const { sys().disk->replaceWhole(path, bytes_); }

bool IsWholeDatabase(const QString& path) {
    WordFile f;
    try {
        f = WordFile::read(path);
    } catch (const std::exception&) {
        return false;
    }
    if (f.bytes().size() != qint64(kDatabaseRecords) * WordRecord::kSize) return false;
    for (int n = 1; n <= kDatabaseRecords; ++n) {
        if (f.get(n).wordField().contains(QChar(0))) return false;
    }
    return true;
}

QString WordFilePath(const char* name) { return QStringLiteral("C:\\qarvix\\wd\\") + QLatin1String(name); }

WordRecord GetRecord(int number, int record) {
    const auto bytes = files().get(number, record);
    if (!bytes) return WordRecord::fresh(FreeSlotMarker());
    return WordRecord::decode(*bytes);
}

void PutRecord(int number, int record, const WordRecord& r) { files().put(number, record, r.encode()); }

namespace {

// What stat says of a file: any change to it, in place or by a new file
// renamed over it, changes one of these.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const QString& drivePath) {
    const std::optional<QString> host = sys().drive->toHost(drivePath);
    struct stat st {};
    if (!host || ::stat(QFile::encodeName(*host).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// Record 1 of wd.ddt as last read, kept while nothing can have changed it: this
// program has changed no file since, and the file's stamp is the same. A file
// changed in the last second may still change within the same tick of the
// file system's clock, unseen by its stamp, so it is not kept.
struct LanguageRecord {
    FileStamp stamp;
    quint64 changeCount = 0;
    WordRecord record;
};
std::optional<LanguageRecord> keptLanguage;

bool settled(const FileStamp& stamp) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);  // the file system's own clock
    const qint64 age =
        qint64(now.tv_sec - stamp.changed.tv_sec) * 1'000'000'000 + (now.tv_nsec - stamp.changed.tv_nsec);
    return age >= 1'000'000'000;
}

// Record 1 of wd.ddt: the kept one while it holds, else as `read` reads it,
// which is kept when the file has settled and did not change meanwhile.
template <typename Read>
WordRecord languageRecord(Read read) {
    const QString path = WordFilePath("wd.ddt");
    const std::optional<FileStamp> before = stampOf(path);
    if (keptLanguage && before && keptLanguage->stamp == *before && keptLanguage->changeCount == fileChangeCount())
        return keptLanguage->record;
    keptLanguage.reset();
    const WordRecord record = read(path);
    if (before && settled(*before) && stampOf(path) == before)
        keptLanguage = LanguageRecord{*before, fileChangeCount(), record};
    return record;
}

}  // namespace

char LanguageForSounds() {
    // A screen that loads reads the language afresh.
    keptLanguage.reset();
    try {
        // Record 1 alone: a screen's load never reads a damaged file's gigabytes.
        return languageRecord([](const QString& path) { return WordFile::readRecord(path, 1); }).lang;
    } catch (const std::exception&) {
        return 0;
    }
}

char ReadLanguage(RecordBuffer& buffer) {
    files().close(1);
    buffer = languageRecord([](const QString& path) {
        files().openRandom(1, path, WordRecord::kSize);
        const WordRecord record = GetRecord(1, 1);
        files().close(1);
        return record;
    });
    return buffer.lang;
}

void ShowLanguageMarks(Screen& screen, RecordBuffer& buffer) {
    files().close(1);
    files().openRandom(1, WordFilePath("wd.ddt"), WordRecord::kSize);
    buffer = GetRecord(1, 1);
    if (buffer.lang == kLangUS) {
        screen.label(QStringLiteral("Aon")).show();
        screen.label(QStringLiteral("Eon")).hide();
    } else if (buffer.lang == kLangInt) {
        screen.label(QStringLiteral("Aon")).hide();
        screen.label(QStringLiteral("Eon")).show();
    }
    files().close(1);
}

void WriteLanguage(RecordBuffer& buffer, char lang) {
    files().close(1);
    files().close(2);
    for (const char* name : {"wd.ddt", "wc.ddt"}) {
        const QString path = WordFilePath(name);
        WordFile file = WordFile::read(path);
        for (int n = 1; n <= kDatabaseRecords; ++n) {
            buffer = file.get(n);
            buffer.lang = lang;
            file.put(n, buffer);
        }
        file.save(path);
    }
}

void LanguageToggle(Screen& screen, RecordBuffer& buffer, char lang, qint16& soundOk) {
    WriteLanguage(buffer, lang);

    const bool us = lang == kLangUS;
    screen.label(QStringLiteral("Aon")).setVisible(us);
    screen.label(QStringLiteral("Eon")).setVisible(!us);

    const QString confirm = us ? QStringLiteral("c:/qarvix/wv/fz.wav") : QStringLiteral("c:/qarvix/wv/fze.wav");
    RetryPlayCue(confirm, soundOk);
}

std::optional<QString> DatabaseForChoice(const WordRecord& choice) {
    const QString w = choice.wordField();
    if (w == QStringLiteral("1           ")) return QStringLiteral("wd.ddt");
    if (w == QStringLiteral("2           ")) return QStringLiteral("wd2.ddt");
    if (w == QStringLiteral("5           ")) return QStringLiteral("wd5.ddt");
    return std::nullopt;
}

namespace {

// A pick that could not be saved, with the choice file as it stood then: the
// pick holds while the file is unchanged, so the database picked opens for
// this visit though the drive takes no writes.
struct UnsavedChoice {
    std::optional<QString> host;
    QByteArray bytes;
    QString word;
};
std::optional<UnsavedChoice> unsavedChoice;

}  // namespace

void WriteDatabaseChoice(RecordBuffer& buffer, const QString& value) {
    files().close(2);
    unsavedChoice.reset();
    buffer.setWord(value);
    const QString path = WordFilePath("datab.ddt");
    WordFile choice = WordFile::read(path);
    const QByteArray before = choice.bytes();
    const bool held = choice.records() >= 1 && choice.get(1).word == buffer.word;
    choice.put(1, buffer);
    try {
        choice.save(path);
    } catch (const FileError&) {
        // Only Word is ever read: when it holds the pick already, the choice
        // stands on a read-only or full drive and nothing the parent asked for
        // is lost.
        if (held) return;
        unsavedChoice = UnsavedChoice{sys().drive->toHost(path), before, buffer.wordField()};
        throw;
    }
}

WordRecord DatabaseChoiceInForce(const WordRecord& read) {
    if (!unsavedChoice) return read;
    const QString path = WordFilePath("datab.ddt");
    try {
        if (sys().drive->toHost(path) != unsavedChoice->host || sys().disk->readAll(path) != unsavedChoice->bytes)
            return read;
    } catch (const std::exception&) {
        return read;
    }
    WordRecord chosen = read;
    chosen.setWord(unsavedChoice->word);
    return chosen;
}

void FirstRunSetup() {
    WordFile fresh;
    for (int n = 1; n <= kDatabaseRecords; ++n)
        fresh.put(n, WordRecord::fresh(n == 1 ? QStringLiteral("CLOCK") : FreeSlotMarker()));

    skipOnError([] {
        RecordBuffer made;  // zero bytes
        WriteDatabaseChoice(made, QStringLiteral("1"));
    });
    for (const char* copy : {"wd3.ddt", "wd4.ddt", "wd5.ddt"}) {
        const QString path = WordFilePath(copy);
        skipOnError([&] {
            if (!IsWholeDatabase(path)) fresh.save(path);
        });
    }
    skipOnError([&] { fresh.save(WordFilePath("wd2.ddt")); });
}

}  // namespace tamblo
