// The drives stand-in, reading a parent's files on other drives, the settings
// store and the free-space figure.

#include "FakeDrives.h"
#include "TestPlatform.h"
#include "platform/DriveMap.h"
#include "platform/Drives.h"
#include "platform/FileTable.h"
#include "platform/RunTimeError.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

using namespace tamblo;
using namespace tamblo::test;

// Tests drive letters and their host paths, reads through other drives, the settings store, and
// free-space figures, using temporary folders, hand-written mounts files and FakeDrives.
class TestDrives : public QObject {
    Q_OBJECT
private slots:
    // Removable media are the file systems mounted under /media, /run/media and /mnt.
    void removableMounts() {
        // Lines follow the mounts-file format. Only mounts under /media, /run/media and /mnt are
        // kept, and "\040" becomes a space. The repeated /mnt/usb appears once, and /mediafiles is
        // left out because the prefix must be a whole path component. The expected list is sorted,
        // not in input order.
        const QByteArray mounts =
            "/dev/sda1 / ext4 rw 0 0\n"
            "proc /proc proc rw 0 0\n"
            "/dev/sdb1 /media/ann/MY\\040STICK vfat rw 0 0\n"
            "/dev/sdc1 /run/media/bob/PHONE vfat rw 0 0\n"
            "/dev/sdd1 /mnt/usb vfat rw 0 0\n"
            "/dev/sdd1 /mnt/usb vfat rw 0 0\n"
            "/dev/sde1 /home ext4 rw 0 0\n"
            "tmpfs /mediafiles tmpfs rw 0 0\n";
        QCOMPARE(SystemDrives::removableMounts(mounts),
                 (QStringList{"/media/ann/MY STICK", "/mnt/usb", "/run/media/bob/PHONE"}));
    }

    // C, the removable media from "d", the home folder as H and the root as Z, in letter order.
    void systemEntries() {
        // The folder stands in as drive C, and its mounts file lists STICK before PHONE.
        QTemporaryDir dir;
        QFile mounts(dir.path() + "/mounts");
        QVERIFY(mounts.open(QIODevice::WriteOnly));
        mounts.write("/dev/sdb1 /media/ann/STICK vfat rw 0 0\n/dev/sdc1 /media/ann/PHONE vfat rw 0 0\n");
        mounts.close();
        const DriveMap c(dir.path());
        const SystemDrives drives(c, dir.path() + "/mounts");
        QStringList lines;
        for (const DriveEntry& e : drives.entries()) lines << Drives::valueOf(e) + " " + e.root;
        // PHONE gets d although it is listed second, so letters follow the media names' order
        // rather than the file's.
        QCOMPARE(lines,
                 (QStringList{"c: [drive C] " + dir.path(), "d: [PHONE] /media/ann/PHONE",
                              "e: [STICK] /media/ann/STICK", "h: [home] " + QDir::homePath(), "z: [computer] /"}));
        // Space is known for drive C but not for a letter that no drive has.
        QVERIFY(drives.space('c').has_value());
        QVERIFY(!drives.space('q').has_value());
    }

    // A medium keeps its letter for the life of the program, also while it is
    // out; a new medium never takes a letter another has had, so nothing of
    // one medium is read under another's letter.
    void lettersStayWithTheirMedium() {
        QTemporaryDir dir;
        const QString media = dir.path() + "/media";
        for (const char* m : {"A", "B", "C"}) {
            QVERIFY(QDir().mkpath(media + "/" + m + "/photos"));
            QFile f(media + "/" + m + "/photos/pic.jpg");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(m);
        }
        const QString mountsFile = dir.path() + "/mounts";
        // Opening WriteOnly truncates the file, so each call writes the full set of media present
        // at that moment.
        auto mount = [&](const QStringList& names) {
            QFile f(mountsFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (const QString& n : names) f.write(("/dev/sdx " + media + "/" + n + " vfat rw 0 0\n").toUtf8());
        };
        QVERIFY(QDir().mkpath(dir.path() + "/c"));
        DriveMap c(dir.path() + "/c");
        // The third argument limits removable roots to the test's media folder.
        const SystemDrives drives(c, mountsFile, {media});
        // Letters other than C are resolved by asking drives, so c.toHost reaches d:, e: and f:
        // only while drives reports a root for them.
        c.setOtherDrives([&drives](QChar letter) { return drives.rootOf(letter); });
        // Lists only the media entries, leaving out C, H and Z.
        auto media_ = [&] {
            QStringList out;
            for (const DriveEntry& e : drives.entries())
                if (e.root.startsWith(media)) out << Drives::valueOf(e);
            return out;
        };
        // Gives "(none)" when the path maps to no host file or the file cannot be opened.
        auto read = [&](const char* path) {
            const std::optional<QString> host = c.toHost(path);
            QFile f(host.value_or(QString()));
            return host && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
        };
        mount({"A", "B"});
        QCOMPARE(media_(), (QStringList{"d: [A]", "e: [B]"}));
        QCOMPARE(read("d:\\photos\\pic.jpg"), QByteArray("A"));
        // A is pulled out; its mount point stays behind as a folder.
        mount({"B"});
        QCOMPARE(media_(), QStringList{"e: [B]"});
        // A's folder and picture are still on disk, but d now has no root, so nothing is read
        // under d.
        QCOMPARE(drives.rootOf('d'), std::nullopt);
        QCOMPARE(read("d:\\photos\\pic.jpg"), QByteArray("(none)"));
        QCOMPARE(read("e:\\photos\\pic.jpg"), QByteArray("B"));
        // C gets f, not the free d, because d was A's.
        mount({"B", "C"});
        QCOMPARE(media_(), (QStringList{"e: [B]", "f: [C]"}));
        mount({"A", "B", "C"});
        // A comes back and takes d again.
        QCOMPARE(media_(), (QStringList{"d: [A]", "e: [B]", "f: [C]"}));
        QCOMPARE(read("d:\\photos\\pic.jpg"), QByteArray("A"));
    }

    // A host path lies on the drive whose root holds it most closely.
    void drivePathOf_data() {
        // Joined to the test's temporary folder before lookup.
        QTest::addColumn<QString>("host");  // under the test's folder
        QTest::addColumn<QString>("path");
        QTest::newRow("the home folder") << "/home"
                                         << "h:\\";
        QTest::newRow("in the home folder") << "/home/Pictures/2024"
                                            << "h:\\Pictures\\2024";
        QTest::newRow("drive C inside the home folder") << "/home/drive_c/qarvix"
                                                        << "c:\\qarvix";
        QTest::newRow("elsewhere: the root") << "/etc"
                                             << "z:";
    }
    // Drive c's root lies inside h's, so /home/drive_c/qarvix matches both. The longer root wins,
    // giving "c:\qarvix".
    void drivePathOf() {
        QFETCH(QString, host);
        QFETCH(QString, path);
        QTemporaryDir dir;
        FakeDrives drives;
        drives.put('c', dir.path() + "/home/drive_c", "drive C");
        drives.put('h', dir.path() + "/home", "home");
        drives.put('z', "/", "computer");
        if (path.startsWith("z:")) {
            // A path under z keeps its full host path: the folder without its leading slash plus
            // host, with slashes turned to backslashes; for example, folder /tmp/x and /etc give
            // "z:\tmp\x\etc".
            QString rest = dir.path().mid(1) + host;
            QCOMPARE(drives.drivePathOf(dir.path() + host), "z:\\" + rest.replace('/', '\\'));
            return;
        }
        QCOMPARE(drives.drivePathOf(dir.path() + host), path);
        // driveOf takes the letter from the front of the drive path.
        QCOMPARE(Drives::driveOf(path), std::optional<QChar>(path.at(0)));
    }

    // Another drive's files are read through the drive map, names matched
    // without regard to case; nothing is ever written there.
    void otherDrivesReadOnly() {
        TestPlatform p;
        QTemporaryDir stick;
        QDir().mkpath(stick.path() + "/Photos");
        QFile f(stick.path() + "/Photos/Cat.jpg");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("picture");
        f.close();
        p.drives.put('e', stick.path(), "STICK");
        // Letters and names are matched without regard to case, and the result uses the names as
        // they are on disk.
        QCOMPARE(p.drive.toHost("E:\\PHOTOS\\cat.JPG"), std::optional<QString>(stick.path() + "/Photos/Cat.jpg"));
        QCOMPARE(p.disk.readAll("e:\\photos\\cat.jpg"), QByteArray("picture"));
        // Climbing above the drive's root with ".." maps to nothing.
        QVERIFY(!p.drive.toHost("e:\\Photos\\..\\..\\etc").has_value());
        QVERIFY(!p.drive.toHost("q:\\x").has_value());
        // A write that would leave drive C is refused, and the file stays.
        QVERIFY_THROWS_EXCEPTION(FileError, p.disk.replaceWhole("e:\\Photos\\Cat.jpg", "changed"));
        p.writeFile("c:/qarvix/wd/x", "y");
        // Copying into another drive is refused too, and no file is created there.
        QVERIFY_THROWS_EXCEPTION(FileError, p.disk.copyReplace("c:\\qarvix\\wd\\x", "e:\\Photos\\new.jpg"));
        QVERIFY(!QFile::exists(stick.path() + "/Photos/new.jpg"));
        QCOMPARE(p.disk.readAll("e:\\Photos\\Cat.jpg"), QByteArray("picture"));
        // Without the drives, no other drive is known.
        DriveMap plain(p.dir.path());
        QVERIFY(!plain.toHost("e:\\Photos\\Cat.jpg").has_value());
    }

    // Entries are keyed by the first two arguments plus a key. A later write to the same entry
    // replaces the earlier one, and a value containing "=" is kept whole.
    void settingsStore() {
        QTemporaryDir dir;
        const QString file = dir.path() + "/config/abc-tamblo/settings.ini";
        SettingsStore store(file);
        // A missing entry reads as an empty string.
        QCOMPARE(store.read("0plimko1280share214", "Startup", "Path"), QString());
        store.write("0plimko1280share214", "Startup", "Path", "h:\\Pictures");
        store.write("0plimko1280share214", "dir2", "Path", "c:\\My Sounds=1");
        store.write("0plimko1280share214", "Startup", "Path", "h:\\Photos");
        // A second store on the same file, as the other build would be.
        SettingsStore other(file);
        QCOMPARE(other.read("0plimko1280share214", "Startup", "Path"), QString("h:\\Photos"));
        QCOMPARE(other.read("0plimko1280share214", "dir2", "Path"), QString("c:\\My Sounds=1"));
        QCOMPARE(other.read("0plimko1280share214", "dir3", "Path"), QString());
        QCOMPARE(other.read("another", "Startup", "Path"), QString());
        // A line break cannot make a second entry.
        store.write("0plimko1280share214", "dir3", "Path", "h:\\a\n[0plimko1280share214/Startup]\nPath=x");
        // The value with line breaks leaves the Startup entry as it was.
        QCOMPARE(other.read("0plimko1280share214", "Startup", "Path"), QString("h:\\Photos"));
        // Written whole: no temporary file left beside it.
        QCOMPARE(QDir(dir.path() + "/config/abc-tamblo").entryList(QDir::Files), QStringList{"settings.ini"});
        // A store that cannot be written says so, and what was there stays.
        SettingsStore blocked(dir.path() + "/config/abc-tamblo/settings.ini/under");
        QVERIFY_THROWS_EXCEPTION(RunTimeError, blocked.write("a", "b", "c", "d"));
        QCOMPARE(other.read("0plimko1280share214", "dir2", "Path"), QString("c:\\My Sounds=1"));
    }

    void settingsFileNotAsWritten_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("writable");
        QTest::newRow("empty") << "empty" << true;
        QTest::newRow("binary garbage") << "garbage" << true;
        QTest::newRow("larger than a settings file") << "huge" << true;
        // A FIFO would hold the window until something wrote to it.
        QTest::newRow("FIFO") << "fifo" << true;
        QTest::newRow("folder") << "folder" << false;
    }
    void settingsFileNotAsWritten() {
        QFETCH(QString, kind);
        QFETCH(bool, writable);
        QTemporaryDir dir;
        const QString file = dir.path() + "/settings.ini";
        QFile f(file);
        // mkfifo returns 0 on success; the mode 0600 gives the owner read and write.
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("settings.ini"));
        } else {
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The length is given because the bytes contain NULs, which a C string would cut off.
            if (kind == "garbage") f.write(QByteArray("\x00\xff[\x01]\n=\xfe\x80Path=\n\x00", 14));
            // A valid entry for a/b is followed by 1 << 20 = 1,048,576 bytes. The read below
            // expects an empty result, so the entry is not taken from a file this large.
            if (kind == "huge") f.write("[a/b]\nPath=h:\\x\n" + QByteArray(1 << 20, 'x'));
            f.close();
        }
        SettingsStore store(file);
        // Every kind reads as empty rather than failing.
        QCOMPARE(store.read("a", "b", "Path"), QString());
        // Only the folder case refuses the write; every other kind is replaced and reads back.
        if (!writable) {
            QVERIFY_THROWS_EXCEPTION(RunTimeError, store.write("a", "b", "Path", "h:\\y"));
            return;
        }
        store.write("a", "b", "Path", "h:\\y");
        QCOMPARE(store.read("a", "b", "Path"), QString("h:\\y"));
    }

    void settingsOnAFullDisk() {
        QTemporaryDir dir;
        SettingsStore store(dir.path() + "/settings.ini");
        store.write("0plimko1280share214", "Startup", "Path", "h:\\Pictures");
        // A disk that takes no more than a few bytes of any file.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit tight = old;
        // The 16-byte limit is smaller than the two entries written together.
        tight.rlim_cur = 16;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        bool refused = false;
        try {
            store.write("0plimko1280share214", "dir2", "Path", "h:\\Sounds");
        } catch (const RunTimeError&) {
            refused = true;
        }
        // The limit and the handler are restored before QVERIFY, because a failing QVERIFY returns
        // at once and would leave them in force.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(refused);
        QCOMPARE(store.read("0plimko1280share214", "Startup", "Path"), QString("h:\\Pictures"));
        // Hidden files are listed as well, so a leftover temporary file would show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
    }

    // Each expected figure equals sectorsPerCluster × freeClusters ÷ 2048, rounded down; for
    // example, 8 × 192,000 = 1,536,000 gives 750, and 2047 gives 0. The "past it" row multiplies
    // to 2^31, beyond a signed 32-bit count, so it needs 64-bit arithmetic.
    void freeDiskSpace_data() {
        QTest::addColumn<qint64>("sectorsPerCluster");
        QTest::addColumn<qint64>("freeClusters");
        QTest::addColumn<qint64>("megabytes");
        QTest::newRow("192,000 clusters of 8 sectors") << 8LL << 192000LL << 750LL;
        QTest::newRow("under a megabyte") << 1LL << 2047LL << 0LL;
        QTest::newRow("a signed 32-bit count of sectors, less one") << 1LL << 2147483647LL << 1048575LL;
        QTest::newRow("past it") << 8LL << 268435456LL << 1048576LL;
        QTest::newRow("64 TB") << 64LL << 2147483648LL << 67108864LL;
    }
    void freeDiskSpace() {
        QFETCH(qint64, sectorsPerCluster);
        QFETCH(qint64, freeClusters);
        QFETCH(qint64, megabytes);
        FakeDrives drives;
        // Only drive c is given space, so drive d gives no figure.
        drives.spaces.insert('c', DiskSpace{sectorsPerCluster, 4096, freeClusters, freeClusters});
        QCOMPARE(FreeDiskSpace(drives, 'c'), std::optional<qint64>(megabytes));
        QCOMPARE(FreeDiskSpace(drives, 'd'), std::nullopt);
    }
};

// Creates the application object and runs every private slot; the moc include below is needed for
// the Q_OBJECT class defined in this file.
QTEST_MAIN(TestDrives)
#include "tst_drives.moc"
