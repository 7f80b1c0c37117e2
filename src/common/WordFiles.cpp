#include "WordFiles.h"

#include "Screen.h"
#include "SkipOnError.h"
#include "SoundHelpers.h"
#include "SoundNames.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"

namespace tamblo {

namespace {
FileTable& files() { return *sys().files; }

void setLangThroughFile(RecordBuffer& buffer, char lang) {
    for (int n = 1; n <= kDatabaseRecords; ++n) {
        buffer = GetRecord(2, n);
        buffer.lang = lang;
        PutRecord(2, n, buffer);
    }
}
}  // namespace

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

void LanguageToggle(Screen& screen, RecordBuffer& buffer, char lang, qint16& soundOk) {
    files().close(2);
    files().openRandom(2, WordFilePath("wd.ddt"), WordRecord::kSize);
    setLangThroughFile(buffer, lang);
    files().close(1);
    files().close(2);
    files().openRandom(2, WordFilePath("wc.ddt"), WordRecord::kSize);
    setLangThroughFile(buffer, lang);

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
    FileTable& f = files();
    const Disk& disk = *sys().disk;
    f.close(2);
    buffer.setWord(value);
    // Only record 1 is written, into a copy that then replaces the file.
    const QString choice = WordFilePath("datab.ddt");
    const QString staged = WordFilePath("datab.ddt.new");
    if (disk.exists(choice))
        disk.copyReplace(choice, staged);
    else if (disk.exists(staged))
        disk.remove(staged);
    f.openRandom(2, staged, WordRecord::kSize);
    PutRecord(2, 1, buffer);
    f.close(2);
    disk.renameReplace(staged, choice);
}

void FirstRunSetup() {
    FileTable& f = files();
    const Disk& disk = *sys().disk;
    // Written under a temporary name: wd2.ddt marks a finished set-up, so it
    // must never exist half-written.
    const QString fresh = WordFilePath("wd2.ddt.new");

    skipOnError([&] {
        f.close(2);
        disk.remove(fresh);
    });
    skipOnError([&] { f.openRandom(2, fresh, WordRecord::kSize); });
    for (int n = 1; n <= kDatabaseRecords; ++n) {
        skipOnError([&] { PutRecord(2, n, WordRecord::fresh(n == 1 ? QStringLiteral("CLOCK") : FreeSlotMarker())); });
    }

    skipOnError([&] {
        RecordBuffer made;  // zero bytes
        WriteDatabaseChoice(made, QStringLiteral("1"));
    });

    for (const char* copy : {"wd3.ddt", "wd4.ddt", "wd5.ddt"}) {
        skipOnError([&] { disk.copyReplace(fresh, WordFilePath(copy)); });
    }
    skipOnError([&] { disk.renameReplace(fresh, WordFilePath("wd2.ddt")); });
}

}  // namespace tamblo
