#include "TestPlatform.h"
#include "platform/RunTimeError.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using tamblo::Disk;
using tamblo::FileError;
using tamblo::FileTable;
using tamblo::test::FaultyDisk;
using tamblo::test::TestPlatform;

Q_DECLARE_METATYPE(tamblo::test::FaultyDisk::Call)

namespace {
// Bytes that differ from piece to piece, `count` copy pieces long.
QByteArray pieces(double count) {
    QByteArray bytes(qsizetype(count * Disk::kPieceBytes), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7 + i / 4093) & 0xff);
    return bytes;
}
}  // namespace

class TestFileTable : public QObject {
    Q_OBJECT
private slots:
    // A missing file reads as empty and is made by the first write, so a look
    // at it leaves nothing behind.
    void missingFileReadsEmptyUntilWritten() {
        TestPlatform p;
        p.files.openRandom(1, "c:\\qarvix\\wd\\wc.ddt", 21);
        QVERIFY(p.files.isOpen(1));
        QCOMPARE(p.files.recordCount(1), 0);
        QVERIFY(!p.files.get(1, 1).has_value());
        p.files.close(1);
        QVERIFY(!p.exists("c:\\qarvix\\wd\\wc.ddt"));
        p.files.openRandom(1, "c:\\qarvix\\wd\\wc.ddt", 21);
        p.files.put(1, 2, QByteArray(21, 'w'));
        QCOMPARE(p.files.recordCount(1), 2);
        p.files.close(1);
        QCOMPARE(p.readFile("c:\\qarvix\\wd\\wc.ddt"), QByteArray(21, '\0') + QByteArray(21, 'w'));
    }

    void putAndGetRecords() {
        TestPlatform p;
        p.files.openRandom(2, "c:/qarvix/wd/x.ddt", 21);
        const QByteArray a(21, 'a'), c(21, 'c');
        p.files.put(2, 1, a);
        p.files.put(2, 3, c);  // leaves a gap of zero bytes
        QCOMPARE(p.files.recordCount(2), 3);
        QCOMPARE(*p.files.get(2, 1), a);
        QCOMPARE(*p.files.get(2, 2), QByteArray(21, '\0'));
        QCOMPARE(*p.files.get(2, 3), c);
        QVERIFY(!p.files.get(2, 4).has_value());
        p.files.close(2);
        QCOMPARE(p.readFile("c:/qarvix/wd/x.ddt").size(), 63);
    }

    void numbersAreShared() {
        TestPlatform p;
        p.files.close(3);  // closing a number that holds nothing does nothing
        p.files.openRandom(1, "c:/qarvix/wd/a.ddt", 21);
        QVERIFY_THROWS_EXCEPTION(tamblo::RunTimeError, p.files.openRandom(1, "c:/qarvix/wd/b.ddt", 21));
        QVERIFY_THROWS_EXCEPTION(tamblo::RunTimeError, p.files.get(2, 1));
        QVERIFY_THROWS_EXCEPTION(tamblo::RunTimeError, p.files.openRandom(4, "c:/qarvix/wd/b.ddt", 21));
        p.files.close(1);
        p.files.openRandom(1, "c:/qarvix/wd/b.ddt", 21);
    }

    void pathsOutsideTheDriveAreRefused() {
        TestPlatform p;
        QVERIFY_THROWS_EXCEPTION(tamblo::RunTimeError, p.files.openRandom(1, "c:/qarvix/../../x.ddt", 21));
        QVERIFY(!p.files.isOpen(1));
    }

    void textLines() {
        TestPlatform p;
        p.files.openText(3, "c:\\qarvix\\wd\\we.ddt", FileTable::TextMode::Output);
        p.files.writeLine(3, "\"CAT         \"");
        p.files.writeLine(3, "\"DOG         \"");
        p.files.close(3);
        p.files.openText(3, "c:\\qarvix\\wd\\we.ddt", FileTable::TextMode::Input);
        QCOMPARE(p.files.readLine(3), QByteArray("\"CAT         \""));
        QCOMPARE(p.files.readLine(3), QByteArray("\"DOG         \""));
        QVERIFY(p.files.atEnd(3));
        QVERIFY_THROWS_EXCEPTION(tamblo::RunTimeError, p.files.readLine(3));
    }

    void copyReplaceAndRename() {
        TestPlatform p;
        p.writeFile("c:/qarvix/wd/a.ddt", "new");
        p.writeFile("c:/qarvix/wd/b.ddt", "old contents");
        p.disk.copyReplace("c:/qarvix/wd/a.ddt", "c:/qarvix/wd/B.DDT");
        QCOMPARE(p.readFile("c:/qarvix/wd/b.ddt"), QByteArray("new"));
        p.disk.renameReplace("c:/qarvix/wd/a.ddt", "c:/qarvix/wd/b.ddt");
        QVERIFY(!p.exists("c:/qarvix/wd/a.ddt"));
        QVERIFY_THROWS_EXCEPTION(tamblo::RunTimeError, p.disk.copyReplace("c:/qarvix/wd/none", "c:/qarvix/wd/b.ddt"));
        QCOMPARE(p.readFile("c:/qarvix/wd/b.ddt"), QByteArray("new"));  // a failed copy leaves the target whole
    }

    // A FIFO put in a chosen file's place (or a link to one) is refused at
    // once, never waited on for a writer; the target stays as it was.
    void aCopyFromAFifoIsRefusedAtOnce() {
        TestPlatform p;
        p.writeFile("c:/qarvix/wd/b.ddt", "old contents");
        const QString fifo = p.dir.path() + QStringLiteral("/qarvix/wd/fifo.avi");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        QVERIFY(QFile::link(fifo, p.dir.path() + QStringLiteral("/qarvix/wd/link.avi")));
        for (const char* source : {"c:/qarvix/wd/fifo.avi", "c:/qarvix/wd/link.avi"}) {
            QVERIFY_THROWS_EXCEPTION(tamblo::FileError, p.disk.copyReplace(source, "c:/qarvix/wd/b.ddt"));
            QCOMPARE(p.readFile("c:/qarvix/wd/b.ddt"), QByteArray("old contents"));
        }
    }

    // Each call of a save fails in turn, the error coming from the call itself:
    // the parent is told which file, the old file stays byte for byte, and no
    // new file is left beside it. A folder that cannot be flushed after the
    // rename is told too; the new file is then whole in place.
    void aFailingCallIsToldAndLosesNothing_data() {
        QTest::addColumn<FaultyDisk::Call>("call");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("copy");  // a copy of several pieces, else a word file's bytes
        const struct {
            const char* name;
            FaultyDisk::Call call;
            int error;
        } calls[] = {{"open", FaultyDisk::Call::Open, EACCES},     {"write", FaultyDisk::Call::Write, ENOSPC},
                     {"fsync", FaultyDisk::Call::Fsync, EIO},      {"close", FaultyDisk::Call::Close, EIO},
                     {"rename", FaultyDisk::Call::Rename, EACCES}, {"folder sync", FaultyDisk::Call::SyncFolder, EIO}};
        for (const bool copy : {false, true})
            for (const auto& c : calls)
                QTest::addRow("%s %s", copy ? "copy" : "save", c.name) << c.call << c.error << copy;
    }
    void aFailingCallIsToldAndLosesNothing() {
        QFETCH(FaultyDisk::Call, call);
        QFETCH(int, error);
        QFETCH(bool, copy);
        TestPlatform p;
        const QByteArray old(63, 'o');
        const QByteArray fresh = copy ? pieces(2.5) : QByteArray(42, 'n');
        p.writeFile("c:/qarvix/wd/a.ddt", old);
        p.writeFile("c:/qarvix/wd/src.avi", fresh);
        p.disk.failNext(call, error);
        try {
            if (copy)
                p.disk.copyReplace("c:/qarvix/wd/src.avi", "c:/qarvix/wd/a.ddt");
            else
                p.disk.replaceWhole("c:/qarvix/wd/a.ddt", fresh);
            QFAIL("the failure was not seen");
        } catch (const FileError& e) {
            QCOMPARE(e.path(), p.host("c:/qarvix/wd/a.ddt"));
            QCOMPARE(e.cause(), FileError::causeOf(error));
            QVERIFY(e.message().startsWith("Could not save"));
        }
        QCOMPARE(p.readFile("c:/qarvix/wd/a.ddt"), call == FaultyDisk::Call::SyncFolder ? fresh : old);
        QCOMPARE(p.leftovers(), QStringList());
    }

    // The data is on the disk, and the new file closed, before it takes the old
    // file's name; the folder is flushed after, so the name survives too.
    void theDataReachesTheDiskBeforeTheName_data() {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<int>("writes");
        QTest::newRow("a word file") << false << 1;
        QTest::newRow("a copy of two and a half pieces") << true << 3;
    }
    void theDataReachesTheDiskBeforeTheName() {
        QFETCH(bool, copy);
        QFETCH(int, writes);
        TestPlatform p;
        p.writeFile("c:/qarvix/wd/a.ddt", "old");
        p.writeFile("c:/qarvix/wd/src.avi", pieces(2.5));
        QString made;
        p.disk.afterOpen = [&](const QString& path) { made = QFileInfo(path).fileName(); };
        if (copy)
            p.disk.copyReplace("c:/qarvix/wd/src.avi", "c:/qarvix/wd/a.ddt");
        else
            p.disk.replaceWhole("c:/qarvix/wd/a.ddt", QByteArray(21, 'w'));
        QVERIFY2(Disk::isNewFileName(made), qPrintable(made));
        QVERIFY(made.startsWith(".a.ddt."));
        QStringList expected{"open a.ddt.new"};
        for (int i = 0; i < writes; ++i) expected << "write a.ddt.new";
        expected << "fsync a.ddt.new"
                 << "close a.ddt.new"
                 << "rename a.ddt.new a.ddt"
                 << "syncfolder wd";
        QCOMPARE(p.disk.calls, expected);
    }

    // A copy goes through memory a piece at a time whatever its size, arrives
    // byte for byte, and lets the window paint after each piece. A target that
    // holds the bytes already is not saved again (a read-only install), one of
    // the same size that differs only in its last piece is.
    void aLargeCopyGoesInPieces() {
        TestPlatform p;
        const QByteArray source = pieces(2.5);
        p.writeFile("c:/qarvix/av/src.avi", source);
        p.writeFile("c:/qarvix/av/CAT.avi", "old video");
        int paints = 0;
        p.disk.copyReplace("c:/qarvix/av/src.avi", "c:/qarvix/av/CAT.avi", [&] { ++paints; });
        QCOMPARE(p.readFile("c:/qarvix/av/CAT.avi"), source);
        QCOMPARE(paints, 3);
        QCOMPARE(p.disk.calls.filter(QRegularExpression("^write ")).size(), 3);

        p.disk.calls.clear();
        p.disk.copyReplace("c:/qarvix/av/src.avi", "c:/qarvix/av/CAT.avi");
        QCOMPARE(p.disk.calls, QStringList());
        QByteArray changed = source;
        changed[changed.size() - 1] = char(~changed.back());
        p.writeFile("c:/qarvix/av/CAT.avi", changed);
        p.disk.copyReplace("c:/qarvix/av/src.avi", "c:/qarvix/av/CAT.avi");
        QCOMPARE(p.readFile("c:/qarvix/av/CAT.avi"), source);
    }

    // A copy that fails midway, with pieces already written, leaves the old
    // file as it was and no new file: a disk that fills up, a source that is
    // cut short (a stick pulled out, a file truncated while it is copied).
    void aCopyFailingMidwayLosesNothing_data() {
        QTest::addColumn<bool>("full");
        QTest::newRow("disk full at the second piece") << true;
        QTest::newRow("source cut short") << false;
    }
    void aCopyFailingMidwayLosesNothing() {
        QFETCH(bool, full);
        TestPlatform p;
        p.writeFile("c:/qarvix/av/src.avi", pieces(2.5));
        p.writeFile("c:/qarvix/av/CAT.avi", "old video");
        if (full)
            p.disk.failFrom(3, ENOSPC);  // open, the first piece, then the second
        else
            p.disk.beforeWrite = [&] { QFile::resize(p.host("c:/qarvix/av/src.avi"), Disk::kPieceBytes + 10); };
        try {
            p.disk.copyReplace("c:/qarvix/av/src.avi", "c:/qarvix/av/CAT.avi");
            QFAIL("the copy went on");
        } catch (const FileError& e) {
            QCOMPARE(e.cause(), full ? FileError::Cause::DiskFull : FileError::Cause::Other);
            QCOMPARE(e.action(), full ? FileError::Action::Save : FileError::Action::Read);
        }
        QVERIFY(!p.disk.calls.filter(QRegularExpression("^write ")).isEmpty());
        QCOMPARE(p.readFile("c:/qarvix/av/CAT.avi"), QByteArray("old video"));
        QCOMPARE(QDir(p.drive.root() + "/qarvix/av").entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"CAT.avi", "src.avi"}));
    }

    // A source that is not, at the end of its copy, what it was at the start
    // (a clip still downloading, one cut short, one rewritten) installs
    // nothing, and the parent is told which file and what to do.
    void aSourceThatChangesWhileCopiedIsRefused_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("atWrite");  // the write before which it changes; 0 while compared
        QTest::newRow("grows at the first piece") << "grow" << 1;
        QTest::newRow("grows once its last piece is read") << "grow" << 3;
        QTest::newRow("cut short at the first piece") << "shrink" << 1;
        QTest::newRow("rewritten at the same size") << "rewrite" << 2;
        QTest::newRow("grows while compared with a target of its size") << "grow" << 0;
    }
    void aSourceThatChangesWhileCopiedIsRefused() {
        QFETCH(QString, change);
        QFETCH(int, atWrite);
        TestPlatform p;
        const QString source = "h:/clips/cat.avi", target = "c:/qarvix/av/CAT.avi";
        const QByteArray bytes = pieces(2.5);
        p.writeFile(source, bytes);
        // Written an hour ago, so a rewrite shows in its time.
        QFile file(p.host(source));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        QByteArray old = atWrite == 0 ? bytes : QByteArray("old video");
        if (atWrite == 0) old[old.size() - 1] = 'x';
        p.writeFile(target, old);

        auto act = [&] {
            if (change == "grow") file.write(QByteArray(100, 'g'));
            if (change == "shrink") QVERIFY(file.resize(Disk::kPieceBytes + 10));
            if (change == "rewrite") file.write(QByteArray(100, 'r'));
            QVERIFY(file.flush());
        };
        QVERIFY(file.seek(change == "grow" ? bytes.size() : 0));
        int writes = 0;
        p.disk.beforeWrite = [&] {
            if (++writes == atWrite) act();
        };
        int compared = 0;
        try {
            p.disk.copyReplace(source, target, [&] {
                if (atWrite == 0 && ++compared == 1) act();
            });
            QFAIL("the changed source was installed");
        } catch (const FileError& e) {
            QCOMPARE(e.action(), FileError::Action::Read);
            QCOMPARE(e.message(), "Could not read " + p.host(source) +
                                      ": it changed while it was copied. Try again when it is complete.");
        }
        QCOMPARE(p.readFile(target), old);
        QCOMPARE(p.leftovers(), QStringList());
    }

    // The clean-up at start knows the writer's new files by their name alone
    // and removes those only: a parent's files of like names stay, and so do a
    // link, a folder and a save under way that bear the writer's name.
    void theCleanUpTakesOnlyTheWritersLeftovers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");  // file, link, folder, or a file another save holds
        QTest::addColumn<bool>("removed");
        const struct {
            const char* name;
            bool removed;
        } names[] = {{".CAT.avi.tamblo-k3x9q2za.tmp", true},
                     {".wd.ddt.tamblo-00000000.tmp", true},
                     {"..hidden.jpg.tamblo-zzzzzzzz.tmp", true},
                     {"holiday.new-video", false},
                     {"notes.new-2024", false},
                     {"wd.ddt.new-1x3k9z", false},
                     {"CAT.avi.tamblo-k3x9q2za.tmp", false},
                     {".CAT.avi.tamblo-k3x9q2z.tmp", false},
                     {".CAT.avi.tamblo-k3x9q2zab.tmp", false},
                     {".CAT.avi.tamblo-K3X9Q2ZA.tmp", false},
                     {".CAT.avi.tamblo-k3x9q2za.TMP", false},
                     {".CAT.avi.tamblo-k3x9q2za.tmp.jpg", false},
                     {".CAT.avi.tamblo-k3x9-2za.tmp", false},
                     {".tamblo-k3x9q2za.tmp", false},
                     {".CAT.avi.tamblo-k3x9q2za", false}};
        for (const auto& n : names) QTest::addRow("%s", n.name) << QString(n.name) << "file" << n.removed;
        for (const char* kind : {"link", "folder", "busy"})
            QTest::addRow("%s named as the writer's", kind) << ".CAT.avi.tamblo-k3x9q2za.tmp" << kind << false;
    }
    void theCleanUpTakesOnlyTheWritersLeftovers() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        TestPlatform p;
        p.writeFile("c:/qarvix/av/CAT.avi", "video");
        const QString path = p.host("c:/qarvix/av/CAT.avi").replace("CAT.avi", name);
        QFile busy(path);
        if (kind == "file" || kind == "busy") p.writeFile("c:/qarvix/av/" + name, "bytes");
        if (kind == "link") QVERIFY(QFile::link(p.host("c:/qarvix/av/CAT.avi"), path));
        if (kind == "folder") QVERIFY(QDir().mkpath(path));
        if (kind == "busy") {
            QVERIFY(busy.open(QIODevice::ReadWrite));
            QCOMPARE(::flock(busy.handle(), LOCK_EX), 0);
        }
        QCOMPARE(p.disk.removeLeftNewFiles("c:\\qarvix\\av"), removed ? 1 : 0);
        QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !removed);
        QCOMPARE(p.readFile("c:/qarvix/av/CAT.avi"), QByteArray("video"));
    }

    // A second program starting while a save runs leaves its new file alone,
    // from the moment the save made it to its rename: a clean-up that comes
    // in before the save could lock it takes it, and the save goes on under a
    // new name. The save ends whole in every case.
    void aSaveSurvivesAnotherProgramsCleanUp_data() {
        QTest::addColumn<QString>("when");
        QTest::addColumn<int>("opens");
        QTest::newRow("just after the new file is made") << "made" << 2;
        QTest::newRow("holding the new file's lock when the save takes it") << "held" << 2;
        QTest::newRow("midway through the writes") << "write" << 1;
        QTest::newRow("just before the rename") << "rename" << 1;
    }
    void aSaveSurvivesAnotherProgramsCleanUp() {
        QFETCH(QString, when);
        QFETCH(int, opens);
        TestPlatform p;
        p.writeFile("c:/qarvix/av/src.avi", pieces(2.5));
        p.writeFile("c:/qarvix/av/CAT.avi", "old video");
        int removed = 0;
        auto cleanUp = [&] { removed += p.disk.removeLeftNewFiles("c:\\qarvix\\av"); };
        int held = -1;  // another clean-up's descriptor, locked
        QByteArray heldPath;
        p.disk.afterOpen = [&](const QString& path) {
            if (p.disk.calls.size() > 1) return;  // the first new file only
            if (when == "made") cleanUp();
            if (when == "held") {
                heldPath = QFile::encodeName(path);
                held = ::open(heldPath.constData(), O_RDONLY | O_CLOEXEC);
                QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
            }
        };
        p.disk.beforeWrite = [&] {
            if (when == "write") cleanUp();
        };
        p.disk.beforeRename = [&] {
            if (when == "rename") cleanUp();
        };
        try {
            p.disk.copyReplace("c:/qarvix/av/src.avi", "c:/qarvix/av/CAT.avi");
        } catch (const FileError& e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(p.readFile("c:/qarvix/av/CAT.avi"), pieces(2.5));
        QCOMPARE(p.disk.calls.filter(QRegularExpression("^open ")).size(), opens);
        QCOMPARE(removed, when == "made" ? 1 : 0);
        if (held >= 0) {
            // That clean-up removes what it holds, as it does.
            QCOMPARE(p.leftovers().size(), 1);
            QCOMPARE(::unlink(heldPath.constData()), 0);
            ::close(held);
        }
        QCOMPARE(p.leftovers(), QStringList());
    }

    // A new file removed (or replaced) under the writer by something that does
    // not know its lock: the save fails saying so, names the file, keeps the
    // old one, and puts nobody else's file in its place.
    void aNewFileRemovedUnderTheWriterIsToldAsSuch_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("cause");
        const QString removed = "it was removed while it was being written. Nothing is lost; try again.";
        QTest::newRow("removed midway") << "removed midway" << removed;
        QTest::newRow("removed before the rename") << "removed before the rename" << removed;
        QTest::newRow("replaced by another file midway") << "replaced midway" << removed;
        QTest::newRow("its folder removed midway") << "folder removed midway"
                                                   << "its folder is missing.";
    }
    void aNewFileRemovedUnderTheWriterIsToldAsSuch() {
        QFETCH(QString, what);
        QFETCH(QString, cause);
        TestPlatform p;
        const QString target = "c:/qarvix/av/CAT.avi";
        p.writeFile(target, "old video");
        QString temp;
        p.disk.afterOpen = [&](const QString& path) { temp = path; };
        auto act = [&] {
            if (what.startsWith("folder")) {
                QVERIFY(QDir(QFileInfo(temp).path()).removeRecursively());
                return;
            }
            QVERIFY(QFile::remove(temp));
            if (what.startsWith("replaced")) p.writeFile("c:/qarvix/av/" + QFileInfo(temp).fileName(), "theirs");
        };
        p.disk.beforeWrite = [&] {
            if (what.endsWith("midway") && p.disk.calls.filter(QRegularExpression("^write ")).size() == 2) act();
        };
        p.disk.beforeRename = [&] {
            if (what.endsWith("rename")) act();
        };
        p.writeFile("h:/src.avi", pieces(2.5));
        try {
            p.disk.copyReplace("h:/src.avi", target);
            QFAIL("the save went on");
        } catch (const FileError& e) {
            QCOMPARE(e.message(), "Could not save " + p.host(target) + ": " + cause);
        }
        const bool folder = what.startsWith("folder");
        QCOMPARE(p.readFile(target), folder ? QByteArray() : QByteArray("old video"));
        QCOMPARE(p.exists("c:/qarvix/av/" + QFileInfo(temp).fileName()), what.startsWith("replaced"));
        if (what.startsWith("replaced")) QCOMPARE(p.readFile("c:/qarvix/av/" + QFileInfo(temp).fileName()), "theirs");
    }

    // A replacement keeps the old file's permissions and will not put a file
    // where a folder stands.
    void replaceWholeKeepsTheModeAndRefusesAFolder() {
        TestPlatform p;
        p.writeFile("c:/qarvix/wd/a.ddt", "old");
        const QByteArray a = QFile::encodeName(p.host("c:/qarvix/wd/a.ddt"));
        QCOMPARE(chmod(a.constData(), 0640), 0);
        p.disk.replaceWhole("c:/qarvix/wd/a.ddt", "new bytes");
        QCOMPARE(p.readFile("c:/qarvix/wd/a.ddt"), QByteArray("new bytes"));
        struct stat st {};
        QCOMPARE(stat(a.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0640);

        QDir().mkpath(p.host("c:/qarvix/wd/dir.ddt"));
        try {
            p.disk.replaceWhole("c:/qarvix/wd/dir.ddt", "x");
            QFAIL("a folder was replaced");
        } catch (const FileError& e) {
            QCOMPARE(e.cause(), FileError::Cause::NotAFile);
        }
        QVERIFY(QFileInfo(p.host("c:/qarvix/wd/dir.ddt")).isDir());
        QCOMPARE(QDir(p.drive.root() + "/qarvix/wd").entryList(QDir::Files | QDir::Hidden), QStringList{"a.ddt"});
    }

    // No file step writes or deletes through a symbolic link to a place outside
    // the drive folder: neither a link in place of the file nor a linked folder.
    void changesThroughLinksOutsideAreRefused_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("step");
        for (const char* path : {"c:/qarvix/wd/link.ddt", "c:/qarvix/ext/x.ddt"})
            for (const char* step : {"record", "text", "append", "replace", "copy", "rename", "remove"})
                QTest::addRow("%s %s", path + 10, step) << path << step;
    }
    void changesThroughLinksOutsideAreRefused() {
        QFETCH(QString, path);
        QFETCH(QString, step);
        TestPlatform p;
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.path() + "/x.ddt";
        QFile f(outside);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray(42, 'o')) == 42);
        f.close();
        QVERIFY(QFile::link(outside, p.host("c:/qarvix/wd/link.ddt")));
        QVERIFY(QFile::link(elsewhere.path(), p.drive.root() + "/qarvix/ext"));
        p.writeFile("c:/qarvix/wd/src.ddt", "source");

        bool refused = false;
        try {
            if (step == "record") {
                p.files.openRandom(1, path, 21);  // opened for reading only
                QCOMPARE(p.files.get(1, 2)->size(), 21);
                p.files.put(1, 1, QByteArray(21, 'x'));
            }
            if (step == "text") p.files.openText(3, path, FileTable::TextMode::Output);
            if (step == "append") p.files.openText(3, path, FileTable::TextMode::Append);
            if (step == "replace") p.disk.replaceWhole(path, "x");
            if (step == "copy") p.disk.copyReplace("c:/qarvix/wd/src.ddt", path);
            if (step == "rename") p.disk.renameReplace("c:/qarvix/wd/src.ddt", path);
            if (step == "remove") p.disk.remove(path);
        } catch (const FileError& e) {
            refused = e.cause() == FileError::Cause::OutsideDrive;
        }
        p.files.closeAll();
        QVERIFY(refused);
        QFile check(outside);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray(42, 'o'));
        QCOMPARE(p.readFile("c:/qarvix/wd/src.ddt"), QByteArray("source"));
    }
};

QTEST_GUILESS_MAIN(TestFileTable)
#include "tst_filetable.moc"
