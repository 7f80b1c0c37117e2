#include "WordFiles.h"

#include "Screen.h"
#include "SkipOnError.h"
#include "SoundHelpers.h"
#include "SoundNames.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"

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

char ReadLanguage(RecordBuffer& buffer) {
    files().close(1);
    files().openRandom(1, WordFilePath("wd.ddt"), WordRecord::kSize);
    buffer = GetRecord(1, 1);
    files().close(1);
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

void WriteDatabaseChoice(RecordBuffer& buffer, const QString& value) {
    files().close(2);
    buffer.setWord(value);
    const QString path = WordFilePath("datab.ddt");
    WordFile choice = WordFile::read(path);
    choice.put(1, buffer);
    choice.save(path);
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
