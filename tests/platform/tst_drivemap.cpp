/*
 * Checks how DriveMap turns program paths such as c:\qarvix\wv\fz.wav into host paths under a
 * drive folder. Slashes and letter case are matched against files that exist, while new names keep
 * their own case. Anything that climbs out with "..", names another drive, is relative or
 * host-absolute, or holds a NUL is refused, both as an empty optional and as an exception. Other
 * slots check keepsInside against symbolic links, where defaultRoot is taken from the environment,
 * and that a relative root is fixed when the map is built. The shared tree is made once in
 * initTestCase; keepsInside builds a fresh one for each row.
 */
#include "platform/DriveMap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

using tamblo::DriveMap;

// dir_ lives as long as the test object, so the files made in initTestCase remain for every slot.
class TestDriveMap : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Creates any missing parent folders and then an empty file. For "qarvix/wv/fz.wav" it makes
    // qarvix/wv first; the file closes when f goes out of scope.
    void touch(const QString& rel) {
        QDir(dir_.path()).mkpath(QFileInfo(rel).path());
        QFile f(dir_.path() + "/" + rel);
        f.open(QIODevice::WriteOnly);
    }

private slots:
    void initTestCase() {
        touch("qarvix/wv/fz.wav");
        touch("qarvix/wv/L7.wav");
        touch("qarvix/wd/wd.ddt");
        // Two names that differ only in case, as a case-sensitive disk allows.
        touch("qarvix/av/CAT.wav");
        touch("qarvix/av/Cat.wav");
    }

    void maps_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");  // relative to the drive folder
        QTest::newRow("backslashes") << "c:\\qarvix\\wv\\fz.wav"
                                     << "qarvix/wv/fz.wav";
        QTest::newRow("forward slashes") << "c:/qarvix/wv/fz.wav"
                                         << "qarvix/wv/fz.wav";
        // Case is folded onto the names on disk, so "C:\QARVIX\WV\FZ.WAV" lands on the lower-case
        // file, and "l7.WAV" below lands on L7.wav.
        QTest::newRow("upper-case drive and name") << "C:\\QARVIX\\WV\\FZ.WAV"
                                                   << "qarvix/wv/fz.wav";
        QTest::newRow("mixed case extension") << "c:/qarvix/wv/l7.WAV"
                                              << "qarvix/wv/L7.wav";
        QTest::newRow("mixed slashes") << "c:\\qarvix/wd\\WD.ddt"
                                       << "qarvix/wd/wd.ddt";
        // The folder part matches the existing av folder, but the file does not exist, so
        // NewWord.jpg keeps its case; in the next row Qarvix\WD becomes qarvix/wd.
        QTest::newRow("new file keeps its case") << "c:\\qarvix\\av\\NewWord.jpg"
                                                 << "qarvix/av/NewWord.jpg";
        QTest::newRow("new file in existing folder") << "C:\\Qarvix\\WD\\wc.ddt"
                                                     << "qarvix/wd/wc.ddt";
        // The bare drive maps to the drive folder itself, which maps() compares without a trailing
        // slash.
        QTest::newRow("root") << "c:\\"
                              << "";
        QTest::newRow("dot stays") << "c:\\qarvix\\.\\wv\\fz.wav"
                                   << "qarvix/wv/fz.wav";
        // Among the case twins, an exact match is chosen rather than the other spelling.
        QTest::newRow("exact name among case twins") << "c:/qarvix/av/Cat.wav"
                                                     << "qarvix/av/Cat.wav";
        QTest::newRow("exact name among case twins, upper") << "c:/qarvix/av/CAT.wav"
                                                            << "qarvix/av/CAT.wav";
    }
    void maps() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        DriveMap map(dir_.path());
        const auto host = map.toHost(path);
        QVERIFY(host.has_value());
        QCOMPARE(*host,
                 expected.isEmpty() ? QDir::cleanPath(dir_.path()) : QDir::cleanPath(dir_.path()) + "/" + expected);
    }

    void refuses_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("parent") << "c:\\qarvix\\..\\..\\etc\\passwd";
        QTest::newRow("parent forward") << "c:/qarvix/av/../../../x";
        // Refused even though c:\qarvix\.. would land on the drive root, so any ".." step is
        // rejected, not just one that leaves the drive.
        QTest::newRow("parent at the end") << "c:\\qarvix\\..";
        QTest::newRow("host absolute") << "/etc/passwd";
        QTest::newRow("other drive") << "d:\\qarvix\\wv\\fz.wav";
        QTest::newRow("relative") << "qarvix\\wv\\fz.wav";
        QTest::newRow("nul") << QString("c:\\qarvix\\wv\\fz") + QChar(0) + ".wav";
        QTest::newRow("empty") << "";
    }
    void refuses() {
        QFETCH(QString, path);
        DriveMap map(dir_.path());
        QVERIFY(!map.toHost(path).has_value());
        QVERIFY_THROWS_EXCEPTION(std::exception, map.toHostOrThrow(path));
    }

    // Writing or deleting at a path stays inside the drive folder once links are
    // followed; a link inside it may be replaced itself.
    void keepsInside_data() {
        QTest::addColumn<QString>("path");  // relative to the drive folder
        // For example, "@/qarvix/wd/wd.ddt" becomes root + "/qarvix/wd/wd.ddt", and
        // "^/outside.ddt" becomes base + "/outside.ddt".
        QTest::addColumn<QString>("link");  // a link to this: "@" the drive folder, "^" the folder around it
        QTest::addColumn<bool>("inside");
        QTest::newRow("a file") << "qarvix/wd/wd.ddt"
                                << "" << true;
        QTest::newRow("a new file") << "qarvix/wd/new.ddt"
                                    << "" << true;
        QTest::newRow("a link to a file inside") << "qarvix/wd/in.ddt"
                                                 << "@/qarvix/wd/wd.ddt" << true;
        QTest::newRow("a link to a file outside") << "qarvix/wd/out.ddt"
                                                  << "^/outside.ddt" << false;
        // A dangling link inside the drive counts as outside.
        QTest::newRow("a link to nothing") << "qarvix/wd/none.ddt"
                                           << "@/qarvix/wd/gone.ddt" << false;
        // qarvix/ext is made below as a link to the folder around the drive, so x.ddt ends up
        // outside although its path text is inside.
        QTest::newRow("a file in a folder linked outside") << "qarvix/ext/x.ddt"
                                                           << "" << false;
        QTest::newRow("the drive folder's neighbour") << "../outside.ddt"
                                                      << "" << false;
    }
    void keepsInside() {
        QFETCH(QString, path);
        QFETCH(QString, link);
        QFETCH(bool, inside);
        // A fresh tree for each row, so links made by one row cannot affect another.
        QTemporaryDir base;
        const QString root = base.path() + "/drive";
        QDir().mkpath(root + "/qarvix/wd");
        QFile(root + "/qarvix/wd/wd.ddt").open(QIODevice::WriteOnly);
        QFile(base.path() + "/outside.ddt").open(QIODevice::WriteOnly);
        QVERIFY(QFile::link(base.path(), root + "/qarvix/ext"));
        if (!link.isEmpty())
            QVERIFY(QFile::link((link.startsWith('@') ? root : base.path()) + link.mid(1), root + "/" + path));
        QCOMPARE(DriveMap(root).keepsInside(QDir::cleanPath(root + "/" + path)), inside);
        // The drive folder reached through a link of its own is the same folder.
        QVERIFY(QFile::link(root, base.path() + "/alias"));
        // A second link, alias, points at the drive folder and is used as the root, and the
        // answers must not change.
        QCOMPARE(DriveMap(base.path() + "/alias").keepsInside(QDir::cleanPath(base.path() + "/alias/" + path)), inside);
    }

    void defaultRootFromEnvironment() {
        qputenv("TAMBLO_DRIVE_C", "/tmp/somewhere");
        // TAMBLO_DRIVE_C is used as given; without it the root is XDG_DATA_HOME plus
        // "/abc-tamblo/drive_c", and without that it is the home folder plus
        // "/.local/share/abc-tamblo/drive_c".
        QCOMPARE(DriveMap::defaultRoot(), QString("/tmp/somewhere"));
        qunsetenv("TAMBLO_DRIVE_C");
        qputenv("XDG_DATA_HOME", "/tmp/xdg");
        QCOMPARE(DriveMap::defaultRoot(), QString("/tmp/xdg/abc-tamblo/drive_c"));
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(DriveMap::defaultRoot(), QDir::homePath() + "/.local/share/abc-tamblo/drive_c");
    }

    void defaultRootWithoutUsableEnvironment_data() {
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected");
        // The password database's home folder is the expected fallback when HOME is missing or
        // relative.
        const QString account = QString::fromLocal8Bit(getpwuid(getuid())->pw_dir);
        QTest::newRow("no HOME") << QByteArray() << QByteArray() << account + "/.local/share/abc-tamblo/drive_c";
        QTest::newRow("relative HOME") << QByteArray("home") << QByteArray()
                                       << account + "/.local/share/abc-tamblo/drive_c";
        // A relative data folder is invalid by the base-directory rules.
        QTest::newRow("relative XDG_DATA_HOME")
            << QByteArray("/tmp/h") << QByteArray("share") << "/tmp/h/.local/share/abc-tamblo/drive_c";
    }
    void defaultRootWithoutUsableEnvironment() {
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        const QByteArray savedHome = qgetenv("HOME");
        home.isNull() ? qunsetenv("HOME") : qputenv("HOME", home);
        // The first two rows set XDG_DATA_HOME to an empty value, which must count as unusable.
        qputenv("XDG_DATA_HOME", data);
        const QString root = DriveMap::defaultRoot();
        // The environment is restored before the comparison, so a failing QCOMPARE cannot leave
        // HOME changed for later slots.
        qputenv("HOME", savedHome);
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(root, expected);
    }

    // The map is built with a bare folder name while the current folder is dir_'s parent. It must
    // still find wd.ddt after the current folder changes, and root() must report the absolute
    // path.
    void relativeRootOutlivesAChangeOfFolder() {
        // The program makes drive C its current folder at start.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QFileInfo(dir_.path()).path()));
        DriveMap map(QFileInfo(dir_.path()).fileName());
        QVERIFY(QDir::setCurrent(dir_.path()));
        const auto host = map.toHost("c:\\qarvix\\wd\\wd.ddt");
        QDir::setCurrent(before);
        QVERIFY(host);
        QVERIFY(QFileInfo(*host).isFile());
        QCOMPARE(map.root(), dir_.path());
    }
};

QTEST_GUILESS_MAIN(TestDriveMap)
#include "tst_drivemap.moc"
