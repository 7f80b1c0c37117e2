/*
 * Checks the word files in the qarvix/wd drive folder, each a run of 21-byte records: a 12-byte
 * space-padded word, one language byte and eight spare bytes. Free records are written here with
 * the word "1". The helper functions build such files byte by byte, so results can be compared
 * whole. Tests cover the record codec, first-run set-up, the language toggle on the first screen,
 * the database choice record, and symbolic links. They also check that a disk failing at any step
 * leaves each file with its old or new content and no temporary file. Reading the language from a
 * huge or empty wd.ddt is covered too.
 */
#include "TestPlatform.h"
#include "TestScreens.h"
#include "common/WordFiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>

using namespace tamblo;
using tamblo::test::TestPlatform;

namespace {
// Pads or cuts the word to 12 bytes, so each record is 12 + 1 + 8 = 21 bytes. The spares default
// to eight zeros.
QByteArray record(const QByteArray& word, char lang, const QByteArray& spares = QByteArray(8, '\0')) {
    QByteArray r = word.leftJustified(12, ' ', true);
    r += lang;
    r += spares;
    return r;
}
// Records one and two are CAT and DOG, and the rest up to `records` are free. Both words are
// written even when records is below 2.
QByteArray database(int records, char lang, const QByteArray& spares = QByteArray(8, '\0')) {
    QByteArray out;
    out += record("CAT", lang, spares);
    out += record("DOG", lang, spares);
    for (int n = 3; n <= records; ++n) out += record("1", lang, spares);
    return out;
}
QByteArray withLang(QByteArray file, char lang) {
    // Byte 12 of each 21-byte record is its language. The loop needs all 9 bytes from the language
    // byte to the record's end, so a trailing partial record is left untouched.
    for (qsizetype at = 12; at + 9 <= file.size(); at += 21) file[at] = lang;
    return file;
}
// What the first-run set-up makes of wd2.ddt to wd5.ddt.
QByteArray freshDatabase() {
    // CLOCK plus 998 free records, all with a zero language byte: 999 x 21 = 20979 bytes.
    QByteArray out = record("CLOCK", '\0');
    for (int n = 2; n <= 999; ++n) out += record("1", '\0');
    return out;
}
// MY database as a parent left it: four words and free records after them.
QByteArray myDatabase() {
    QByteArray out = record("MUM", 'A') + record("DAD", 'A') + record("GRANNY", 'A') + record("FIDO", 'A');
    for (int n = 5; n <= 999; ++n) out += record("1", 'A');
    return out;
}
// The word files a step may change, and what each holds before it and after it.
struct Change {
    const char* file;
    QByteArray before;  // empty: missing
    QByteArray after;
};
}  // namespace

class TestWordFiles : public QObject {
    Q_OBJECT

private slots:
    void recordCodec() {
        WordRecord r = WordRecord::fresh("CLOCK");
        // A fresh record is the space-padded word followed by nine zero bytes for the language and
        // spares.
        QCOMPARE(r.encode(), QByteArray("CLOCK       ") + QByteArray(9, '\0'));
        r.setWord("ABCDEFGHIJKLMNOP");  // cut at 12
        QCOMPARE(r.wordField(), QString("ABCDEFGHIJKL"));
        const QByteArray raw = QByteArray("HAT         E") + QByteArray("\x01\x02\x03\x04\xff\xfe\xfd\xfc", 8);
        QCOMPARE(WordRecord::decode(raw).encode(), raw);  // spares carried byte for byte
        QCOMPARE(WordRecord::decode(raw).wordTrimmed(), QString("HAT"));
        QVERIFY(WordRecord::fresh(FreeSlotMarker()).isFree());
    }

    void firstRunSetupMakesTheFiles() {
        TestPlatform p;
        FirstRunSetup();
        QByteArray expected = record("CLOCK", '\0');
        for (int n = 2; n <= 999; ++n) expected += record("1", '\0');
        QCOMPARE(expected.size(), 20979);
        for (const char* name : {"wd2.ddt", "wd3.ddt", "wd4.ddt", "wd5.ddt"})
            QCOMPARE(p.readFile(WordFilePath(name)), expected);
        // datab.ddt gets a single free record with a zero language byte, while set-up creates
        // neither wd.ddt nor wc.ddt.
        QCOMPARE(p.readFile(WordFilePath("datab.ddt")), record("1", '\0'));
        QVERIFY(!p.exists(WordFilePath("wd.ddt")));
        QVERIFY(!p.exists(WordFilePath("wc.ddt")));
        QCOMPARE(p.leftovers(), QStringList());
        QVERIFY(!p.files.isOpen(2));
    }

    void firstRunSetupKeepsFurtherChoiceRecords() {
        TestPlatform p;
        p.writeFile(WordFilePath("datab.ddt"), record("5", 'E') + record("X", 'A'));
        FirstRunSetup();
        // Only datab.ddt's first record is reset; the X record after it survives byte for byte.
        QCOMPARE(p.readFile(WordFilePath("datab.ddt")), record("1", '\0') + record("X", 'A'));
    }

    void firstRunSetupSkipsAFailingStep() {
        TestPlatform p;
        // wd4.ddt cannot be replaced: a folder stands in its name.
        QDir().mkpath(p.host(WordFilePath("wd4.ddt")));
        FirstRunSetup();
        // Although the folder makes the wd4.ddt step fail, wd5.ddt and wd2.ddt are still written
        // in full.
        QCOMPARE(p.readFile(WordFilePath("wd5.ddt")).size(), 20979);
        QCOMPARE(p.readFile(WordFilePath("wd2.ddt")).size(), 20979);
    }

    void languageToggleChangesByte12Only_data() {
        QTest::addColumn<char>("lang");
        QTest::newRow("to US") << 'A';
        QTest::newRow("to international") << 'E';
    }
    void languageToggleChangesByte12Only() {
        QFETCH(char, lang);
        TestPlatform p;
        Runtime rt(test::testLayout());
        // The runtime holds the screen; the returned reference is cast back to FirstScreen to
        // reach its labels and SoundOk.
        auto& s = static_cast<test::FirstScreen&>(rt.add(std::make_unique<test::FirstScreen>()));
        const QByteArray spares("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
        // The files start with the opposite language and nonzero spares, so a toggle that rewrote
        // spares or skipped a record shows up in the byte loop below.
        const QByteArray before = database(999, lang == 'A' ? 'E' : 'A', spares);
        p.writeFile(WordFilePath("wd.ddt"), before);
        p.writeFile(WordFilePath("wc.ddt"), before);
        rt.show(s);
        // Key a selects A and key e selects E.
        QTest::keyClick(s.window(), lang == 'A' ? 'a' : 'e');

        for (const char* name : {"wd.ddt", "wc.ddt"}) {
            const QByteArray after = p.readFile(WordFilePath(name));
            QCOMPARE(after.size(), before.size());
            for (int i = 0; i < after.size(); ++i) {
                // Offset i % 21 == 12 is the language byte of each record.
                if (i % 21 == 12)
                    QCOMPARE(after.at(i), lang);
                else
                    QCOMPARE(after.at(i), before.at(i));
            }
        }
        QCOMPARE(s.label("Aon").isVisibleTo(s.window()), lang == 'A');
        QCOMPARE(s.label("Eon").isVisibleTo(s.window()), lang == 'E');
        // The confirmation sound follows the chosen language: fz.wav for A, fze.wav for E.
        QCOMPARE(p.output.played.last(),
                 lang == 'A' ? QString("c:/qarvix/wv/fz.wav") : QString("c:/qarvix/wv/fze.wav"));
        QCOMPARE(s.SoundOk, qint16(-1));
        // Nothing stays open on a file that was replaced under it.
        QVERIFY(!p.files.isOpen(1));
        QVERIFY(!p.files.isOpen(2));
    }

    void languageToggleMakesWcAndExtendsShortFiles() {
        TestPlatform p;
        Runtime rt(test::testLayout());
        auto& s = static_cast<test::FirstScreen&>(rt.add(std::make_unique<test::FirstScreen>()));
        p.writeFile(WordFilePath("wd.ddt"), database(40, 'A'));
        rt.show(s);
        QTest::keyClick(s.window(), 'e');
        p.files.closeAll();
        const QByteArray wc = p.readFile(WordFilePath("wc.ddt"));
        // A missing wc.ddt is made and the 40-record wd.ddt is extended, both to 999 records, each
        // carrying language E.
        QCOMPARE(wc.size(), 999 * 21);
        const QByteArray wd = p.readFile(WordFilePath("wd.ddt"));
        QCOMPARE(wd.size(), 999 * 21);
        QCOMPARE(wd.mid(0, 21), record("CAT", 'E'));
        QCOMPARE(wd.mid(998 * 21, 21), record("1", 'E'));  // appended: a free record
        QCOMPARE(wc.mid(0, 21), record("1", 'E'));
    }

    // Set-up, the language toggle and a database pick on a disk that fails from
    // its Nth step on (create, write, flush or rename of a file being saved):
    // every word file is the old one or the new one, no temporary file stays,
    // and with the disk mended the same step makes every file new.
    void aFailingDiskLeavesEveryFileOldOrNew_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("error");
        QTest::newRow("set-up, disk full") << "set-up" << ENOSPC;
        QTest::newRow("set-up, read-only") << "set-up" << EACCES;
        QTest::newRow("toggle, disk full") << "toggle" << ENOSPC;
        QTest::newRow("toggle, read-only") << "toggle" << EROFS;
        QTest::newRow("pick, disk full") << "pick" << ENOSPC;
    }
    void aFailingDiskLeavesEveryFileOldOrNew() {
        QFETCH(QString, step);
        QFETCH(int, error);
        const QByteArray spares("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
        const QByteArray broken(20958, '\0');  // what a full disk once made of wd2.ddt
        std::vector<Change> changes;
        if (step == "set-up") {
            // In set-up, datab.ddt resets only its first record. The missing wd3.ddt and wd2.ddt
            // and the 998-record wd4.ddt (20958 bytes) become fresh, and the whole MY database in
            // wd5.ddt stays as it is.
            changes = {{"datab.ddt", record("2", 'E') + record("X", 'A'), record("1", '\0') + record("X", 'A')},
                       {"wd3.ddt", {}, freshDatabase()},
                       {"wd4.ddt", broken, freshDatabase()},
                       {"wd5.ddt", myDatabase(), myDatabase()},
                       {"wd2.ddt", {}, freshDatabase()}};
        } else if (step == "toggle") {
            // The toggle turns every record of wd.ddt to E and grows the 40-record wc.ddt to 999,
            // whose first 40 records keep their spares.
            changes = {{"wd.ddt", database(999, 'A', spares), database(999, 'E', spares)},
                       {"wc.ddt", database(40, 'A', spares), withLang(database(999, 'A', spares), 'E')}};
            // Records 41 to 999 of wc.ddt are free records with zero spares: bytes 840 onward, 959
            // x 21 of them, are replaced.
            changes[1].after.replace(40 * 21, 959 * 21, withLang(database(999, 'A').mid(40 * 21), 'E'));
        } else {
            // Picking database 5 rewrites datab.ddt's first record from 2 to 5 and keeps the
            // second.
            changes = {{"datab.ddt", record("2", 'A') + record("X", 'A'), record("5", 'A') + record("X", 'A')}};
        }
        // True when it went through; a failure names a file in the drive folder.
        auto run = [&](TestPlatform& p) {
            // The buffer starts as a record with an empty word and language A.
            RecordBuffer buffer = WordRecord::decode(record("", 'A'));
            try {
                if (step == "set-up") FirstRunSetup();
                if (step == "toggle") WriteLanguage(buffer, 'E');
                if (step == "pick") WriteDatabaseChoice(buffer, "5");
            } catch (const FileError& e) {
                // A failure must name a path under the drive folder; any other path aborts the
                // whole test run.
                if (!e.path().startsWith(p.drive.root() + "/qarvix/wd/")) qFatal("%s", e.what());
                return false;
            }
            return true;
        };
        // Writes each file's before content; a null before leaves the file absent.
        auto prepare = [&](TestPlatform& p) {
            for (const Change& c : changes)
                if (!c.before.isNull()) p.writeFile(WordFilePath(c.file), c.before);
        };

        int steps = 0;
        {
            TestPlatform p;
            prepare(p);
            QVERIFY(run(p));
            // The clean run counts the disk steps of one whole operation, so the loop below can
            // fail from each of them in turn.
            steps = p.disk.steps();
            for (const Change& c : changes) QCOMPARE(p.readFile(WordFilePath(c.file)), c.after);
        }
        // At four steps per saved file (create, write, flush, rename), set-up saves four of its
        // five files, giving at least 16. The toggle needs at least 8 and the pick at least 4.
        QVERIFY(steps >= 4 * int(changes.size()) - (step == "set-up" ? 4 : 0));  // wd5.ddt is kept
        for (int n = 1; n <= steps; ++n) {
            TestPlatform p;
            prepare(p);
            // From step n on, every disk step fails with the row's errno value.
            p.disk.failFrom(n, error);
            const bool done = run(p);
            QVERIFY2(step == "set-up" || !done, qPrintable(QString("step %1").arg(n)));  // set-up stays silent
            bool allNew = true;
            for (const Change& c : changes) {
                const QByteArray now = p.readFile(WordFilePath(c.file));
                QVERIFY2(now == c.before || now == c.after, qPrintable(QString("%1 at step %2").arg(c.file).arg(n)));
                allNew = allNew && now == c.after;
            }
            // Some file must still hold its old content after a failure.
            QVERIFY(!allNew);
            QCOMPARE(p.leftovers(), QStringList());
            if (step == "set-up") QVERIFY(!p.exists(WordFilePath("wd2.ddt")));  // so it runs again next time
            // After healing, the same call must finish every file from whatever mix of old and new
            // the failure left.
            p.disk.heal();
            QVERIFY(run(p));
            for (const Change& c : changes) QCOMPARE(p.readFile(WordFilePath(c.file)), c.after);
        }
    }

    // Set-up makes only the databases that are missing or broken; whole ones,
    // MY database with its words first of all, stay as they are.
    void setUpKeepsWholeDatabases_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("kept");
        QTest::newRow("MY words") << myDatabase() << true;
        QTest::newRow("fresh") << freshDatabase() << true;
        QTest::newRow("missing") << QByteArray() << false;
        // QByteArray("") is not null, so this row writes a zero-byte file; the missing row writes
        // nothing.
        QTest::newRow("empty") << QByteArray("") << false;
        // Length alone does not make a file whole: 999 records of zeros, or one record whose word
        // is zeroed, are still rebuilt.
        QTest::newRow("998 records of zeros") << QByteArray(998 * 21, '\0') << false;
        QTest::newRow("999 records of zeros") << QByteArray(999 * 21, '\0') << false;
        QTest::newRow("one record cut short") << myDatabase().left(999 * 21 - 1) << false;
        QTest::newRow("a record never written") << myDatabase().replace(500 * 21, 12, QByteArray(12, '\0')) << false;
        // One record beyond 999 also counts as broken.
        QTest::newRow("longer than 999 records") << myDatabase() + record("CAT", 'A') << false;
    }
    void setUpKeepsWholeDatabases() {
        QFETCH(QByteArray, before);
        QFETCH(bool, kept);
        TestPlatform p;
        for (const char* name : {"wd3.ddt", "wd4.ddt", "wd5.ddt"})
            if (!before.isNull()) p.writeFile(WordFilePath(name), before);
        FirstRunSetup();
        for (const char* name : {"wd3.ddt", "wd4.ddt", "wd5.ddt"})
            QCOMPARE(p.readFile(WordFilePath(name)), kept ? before : freshDatabase());
        // wd2.ddt is never written in this test, so it is always made fresh.
        QCOMPARE(p.readFile(WordFilePath("wd2.ddt")), freshDatabase());
    }

    // A write never goes through a link to a place outside the drive folder; a
    // link inside it is replaced itself.
    void linksOutsideAreNotWrittenThrough_data() {
        QTest::addColumn<QString>("link");    // under qarvix/wd
        QTest::addColumn<QString>("target");  // "outside": a file outside the drive folder
        QTest::addColumn<QString>("step");
        QTest::newRow("wd.ddt, toggle") << "wd.ddt"
                                        << "outside"
                                        << "toggle";
        QTest::newRow("wc.ddt, toggle") << "wc.ddt"
                                        << "outside"
                                        << "toggle";
        QTest::newRow("wd5.ddt, set-up") << "wd5.ddt"
                                         << "outside"
                                         << "set-up";
        QTest::newRow("datab.ddt, pick") << "datab.ddt"
                                         << "outside"
                                         << "pick";
        QTest::newRow("dangling wd.ddt, toggle") << "wd.ddt"
                                                 << "missing"
                                                 << "toggle";
        QTest::newRow("wd.ddt to a file inside, toggle") << "wd.ddt"
                                                         << "inside"
                                                         << "toggle";
    }
    void linksOutsideAreNotWrittenThrough() {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(QString, step);
        // Only a link to a file inside the drive folder is accepted.
        const bool refused = target != "inside";
        TestPlatform p;
        QTemporaryDir elsewhere;
        const QByteArray old = record("SECRET", 'A') + record("KEEP", 'A');
        // The outside path lies in a temporary directory and takes the link's file name.
        const QString outside = elsewhere.path() + "/" + link;
        const QString inside = p.host("c:/qarvix/wd/real.ddt");
        QFile::remove(outside);
        // For the missing row, neither real.ddt nor the outside file is written, so the link
        // dangles.
        if (target != "missing") p.writeFile("c:/qarvix/wd/real.ddt", old);
        QFile out(outside);
        if (target == "outside") QVERIFY(out.open(QIODevice::WriteOnly) && out.write(old) == old.size());
        out.close();
        // A plain 999-record wd.ddt is written unless the link occupies that name.
        if (link != "wd.ddt") p.writeFile(WordFilePath("wd.ddt"), database(999, 'A'));
        const QString linkPath = p.host(WordFilePath(qPrintable(link)));
        QVERIFY(QFile::link(target == "inside" ? inside : outside, linkPath));

        bool failed = false;
        try {
            RecordBuffer buffer;
            if (step == "toggle") WriteLanguage(buffer, 'E');
            if (step == "set-up") FirstRunSetup();
            if (step == "pick") WriteDatabaseChoice(buffer, "5");
        } catch (const FileError& e) {
            failed = true;
            // A refused link is reported with cause OutsideDrive.
            QCOMPARE(e.cause(), FileError::Cause::OutsideDrive);
        }
        QCOMPARE(failed, refused && step != "set-up");       // set-up skips a failing step silently
        QCOMPARE(QFileInfo(linkPath).isSymLink(), refused);  // a link inside is replaced itself
        if (target != "missing") {
            QFile check(target == "inside" ? inside : outside);
            QVERIFY(check.open(QIODevice::ReadOnly));
            QCOMPARE(check.readAll(), old);  // never written through
        }
        QVERIFY(!QFile::exists(outside) || target == "outside");  // and never made
        if (target == "inside")
            QCOMPARE(p.readFile(WordFilePath("wd.ddt")), withLang(old, 'E') + database(999, 'E').mid(42));
        QCOMPARE(p.leftovers(), QStringList());
    }

    void toggleWaitsForThePlayingSound() {
        TestPlatform p;
        Runtime rt(test::testLayout());
        auto& s = static_cast<test::FirstScreen&>(rt.add(std::make_unique<test::FirstScreen>()));
        p.writeFile(WordFilePath("wd.ddt"), database(999, 'A'));
        // A 1200 ms A.wav is left playing when e is pressed.
        p.writeWav("c:/qarvix/wv/A.wav", 1200);
        rt.show(s);
        QVERIFY(PlayCue("c:/qarvix/wv/A.wav"));
        const qint64 t0 = p.clock.nowMs();
        QTest::keyClick(s.window(), 'e');
        QVERIFY(s.label("Eon").isVisibleTo(s.window()));
        // The letter and then the confirmation reach the output; A is not cut short.
        QCOMPARE(p.output.played, (QStringList{"c:/qarvix/wv/A.wav", "c:/qarvix/wv/fze.wav"}));
        QVERIFY(p.clock.nowMs() - t0 >= 1200);  // confirmation came after the letter ended
    }

    void showLanguageMarks_data() {
        QTest::addColumn<char>("lang");
        QTest::addColumn<bool>("us");
        QTest::addColumn<bool>("intl");
        QTest::newRow("US") << 'A' << true << false;
        QTest::newRow("international") << 'E' << false << true;
        // Language bytes other than A and E, here zero and blank, show neither mark.
        QTest::newRow("zero byte") << '\0' << false << false;
        QTest::newRow("blank") << ' ' << false << false;
    }
    void showLanguageMarks() {
        QFETCH(char, lang);
        QFETCH(bool, us);
        QFETCH(bool, intl);
        TestPlatform p;
        Runtime rt(test::testLayout());
        rt.add(std::make_unique<test::FirstScreen>());
        auto& second = rt.add(std::make_unique<test::SecondScreen>());
        p.writeFile(WordFilePath("wd.ddt"), database(999, lang));
        rt.show(second);
        // The second screen's table calls its US mark "MarkA"; the code says "Aon".
        QCOMPARE(second.label("Aon").isVisibleTo(second.window()), us);
        QCOMPARE(second.label("Eon").isVisibleTo(second.window()), intl);
        // The label found as Aon must also carry that object name.
        QCOMPARE(second.label("Aon").objectName(), QString("Aon"));
    }

    void databaseChoice_data() {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QString>("database");
        QTest::newRow("1") << QByteArray("1           ") << "wd.ddt";
        QTest::newRow("2") << QByteArray("2           ") << "wd2.ddt";
        QTest::newRow("5") << QByteArray("5           ") << "wd5.ddt";
        // Only 1, 2 and 5 padded with spaces map to a file. M, 3 and a 1 padded with zero bytes
        // give no database, which value_or turns into an empty string.
        QTest::newRow("M") << QByteArray("M           ") << "";
        QTest::newRow("1 with zero bytes") << (QByteArray("1") + QByteArray(11, '\0')) << "";
        QTest::newRow("3") << QByteArray("3           ") << "";
    }
    void databaseChoice() {
        QFETCH(QByteArray, word);
        QFETCH(QString, database);
        // Nine zero bytes follow the word for the language and spares.
        const WordRecord r = WordRecord::decode(word + QByteArray(9, '\0'));
        QCOMPARE(DatabaseForChoice(r).value_or(QString()), database);
    }

    // A screen that readies its sounds reads the language from record 1
    // alone: a damaged wd.ddt of a terabyte (sparse, as a copy tool that sets
    // the size first leaves it) still gives the language, as it did at 999 records.
    void languageOfAHugeWordFile() {
        TestPlatform p;
        p.writeFile(WordFilePath("wd.ddt"), database(999, 'E'));
        // Resizes the file to 2^40 bytes, while the first record keeps language E.
        QVERIFY(QFile::resize(p.host(WordFilePath("wd.ddt")), qint64(1) << 40));
        QCOMPARE(LanguageForSounds(), 'E');
    }

    void readPastTheEndIsAFreeRecord() {
        TestPlatform p;
        // An empty wd.ddt has no record 1, so ReadLanguage must give a zero language and leave the
        // buffer free.
        p.writeFile(WordFilePath("wd.ddt"), QByteArray());
        RecordBuffer b;
        QCOMPARE(ReadLanguage(b), '\0');
        QVERIFY(b.isFree());
    }
};

QTEST_MAIN(TestWordFiles)
#include "tst_wordfiles.moc"
