// Word files against the hostile world: a process killed at random points
// while it saves them, a disk that takes only so many bytes, and an install
// that may not be written at all. Every word file stays the old one or the
// new one. Children are forked, so this test runs without a GUI and threads.

#include "TestPlatform.h"
#include "common/WordFiles.h"
#include "words/CountWords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>
#include <ctime>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tamblo;
using tamblo::test::TestPlatform;

namespace {
QByteArray record(const QByteArray& word, char lang, const QByteArray& spares = QByteArray(8, '\0')) {
    return word.leftJustified(12, ' ', true) + lang + spares;
}
// 999 records, a few words with spare bytes that must survive, the rest free.
QByteArray database(const QList<QByteArray>& words, char lang) {
    QByteArray out;
    for (int n = 0; n < 999; ++n)
        out += record(n < words.size() ? words[n] : "1", lang, QByteArray("\x01\x02\x03\x04sp", 6) + char(n) + '\xff');
    return out;
}

// Runs `work` in a child process and returns its exit status, or -1 when it
// did not exit by itself.
template <typename Work>
int inChild(Work work) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(work());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void sleepMicroseconds(long us) {
    timespec t{us / 1000000, (us % 1000000) * 1000};
    nanosleep(&t, nullptr);
}
}  // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT
private slots:
    // A child toggles the language and picks databases without end and is
    // killed at a random point, again and again: each time every word file is
    // whole and holds the old content or the new, exactly.
    void killedAnywhereEveryFileIsWhole() {
        TestPlatform p;
        const QByteArray wdA = database({"CAT", "DOG", "HAT"}, 'A'), wdE = database({"CAT", "DOG", "HAT"}, 'E');
        const QByteArray wcA = database({"SUN"}, 'A'), wcE = database({"SUN"}, 'E');
        const QByteArray further = record("X", 'A');  // a second record of datab.ddt stays as it is
        p.writeFile(WordFilePath("wd.ddt"), wdA);
        p.writeFile(WordFilePath("wc.ddt"), wcA);
        p.writeFile(WordFilePath("datab.ddt"), record("1", 'A') + further);
        // A pick writes the rest of the record that the toggle read last: the last of wc.ddt.
        const QByteArray lastSpares = wcA.mid(998 * 21 + 13, 8);
        QSet<QByteArray> choices;
        for (const char* c : {"1", "2", "5"})
            for (char lang : {'A', 'E'}) choices.insert(record(c, lang, lastSpares) + further);

        // One round of the child's work, to pick kill times that land inside it
        // wherever the disk is slow or fast.
        RecordBuffer buffer;
        QElapsedTimer timer;
        timer.start();
        WriteLanguage(buffer, 'A');
        WriteDatabaseChoice(buffer, "1");
        const long roundUs = std::max<long>(200, timer.nsecsElapsed() / 1000);

        const quint32 seed = QRandomGenerator::system()->generate();
        QRandomGenerator random(seed);
        constexpr int kKills = 200;
        int changed = 0, cutMidway = 0;
        QByteArray last = p.readFile(WordFilePath("wd.ddt")) + p.readFile(WordFilePath("datab.ddt"));
        for (int kill = 0; kill < kKills; ++kill) {
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                // The child: toggles and picks as fast as it can until it is killed.
                try {
                    RecordBuffer b;
                    for (int round = 0;; ++round) {
                        WriteLanguage(b, ReadLanguage(b) == 'A' ? 'E' : 'A');
                        WriteDatabaseChoice(b, QString::number("125"[round % 3] - '0'));
                    }
                } catch (...) {
                    _exit(3);
                }
            }
            const int before = p.leftovers().size();
            sleepMicroseconds(long(random.bounded(quint32(3 * roundUs))));
            ::kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            QVERIFY2(WIFSIGNALED(status), "the child stopped by itself: a step failed");

            const QByteArray wd = p.readFile(WordFilePath("wd.ddt"));
            const QByteArray wc = p.readFile(WordFilePath("wc.ddt"));
            const QByteArray choice = p.readFile(WordFilePath("datab.ddt"));
            const QString where = QString("kill %1, seed %2").arg(kill).arg(seed);
            QVERIFY2(wd == wdA || wd == wdE, qPrintable("wd.ddt mixed or cut at " + where));
            QVERIFY2(wc == wcA || wc == wcE, qPrintable("wc.ddt mixed or cut at " + where));
            QVERIFY2(choices.contains(choice), qPrintable("datab.ddt mixed or cut at " + where));
            if (wd + choice != last) ++changed;
            last = wd + choice;
            if (p.leftovers().size() > before) ++cutMidway;
        }
        // Not asserted: how the kills fell depends on the machine.
        qInfo("%d kills (seed %u, round %ld us): %d found new contents, %d cut a save midway", kKills, seed, roundUs,
              changed, cutMidway);
    }

    // A real disk that takes only so many bytes a file (the size limit of the
    // process): writes come back short and then fail. Whatever did not fit
    // stays old, and nothing is left under a temporary name.
    void aDiskThatTakesSoManyBytes_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("choiceFits");
        QTest::addColumn<bool>("databaseFits");
        QTest::newRow("nothing") << 0 << false << false;
        QTest::newRow("part of a record") << 10 << false << false;
        QTest::newRow("the choice file, not a database") << 20000 << true << false;
        QTest::newRow("one byte short of a database") << 999 * 21 - 1 << true << false;
        QTest::newRow("a whole database") << 999 * 21 << true << true;
    }
    void aDiskThatTakesSoManyBytes() {
        QFETCH(int, limit);
        QFETCH(bool, choiceFits);
        QFETCH(bool, databaseFits);
        TestPlatform p;
        const QByteArray wd = database({"CAT"}, 'A');
        p.writeFile(WordFilePath("wd.ddt"), wd);
        p.writeFile(WordFilePath("wd4.ddt"), QByteArray(998 * 21, '\0'));  // broken: set-up makes it again

        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit tight = old;
        tight.rlim_cur = rlim_t(limit);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        FirstRunSetup();
        bool toggled = true;
        try {
            RecordBuffer b;
            WriteLanguage(b, 'E');
        } catch (const FileError& e) {
            toggled = false;
            QCOMPARE(e.cause(), FileError::Cause::DiskFull);
        }
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(p.exists(WordFilePath("datab.ddt")), choiceFits);
        for (const char* name : {"wd2.ddt", "wd3.ddt", "wd5.ddt"}) QCOMPARE(p.exists(WordFilePath(name)), databaseFits);
        QCOMPARE(p.readFile(WordFilePath("wd4.ddt")).size(), databaseFits ? 999 * 21 : 998 * 21);
        QCOMPARE(toggled, databaseFits);
        QCOMPARE(p.readFile(WordFilePath("wd.ddt")), toggled ? database({"CAT"}, 'E') : wd);
        QCOMPARE(p.exists(WordFilePath("wc.ddt")), toggled);
        QCOMPARE(p.leftovers(), QStringList());
    }

    // An install that this user may not write: the words are read and counted
    // all the same, the database already chosen can be picked, and a save that
    // would change a file fails with "no permission" and leaves nothing.
    void aReadOnlyInstallStillReads() {
        TestPlatform p;
        p.writeFile(WordFilePath("wd.ddt"), database({"CAT", "DOG"}, 'E'));
        p.writeFile(WordFilePath("wd2.ddt"), database({"SUN", "MOON", "STAR"}, 'A'));
        p.writeFile(WordFilePath("datab.ddt"), record("2", 'A'));
        const QString wd = p.drive.root() + "/qarvix/wd";
        for (const QString& name : QDir(wd).entryList(QDir::Files))
            QVERIFY(chmod(QFile::encodeName(wd + "/" + name).constData(), 0444) == 0);
        for (const QString& folder : {p.drive.root(), p.drive.root() + "/qarvix", wd})
            QVERIFY(chmod(QFile::encodeName(folder).constData(), folder == wd ? 0555 : 0755) == 0);

        const int status = inChild([&] {
            // root may write anything: the check runs as a user who may not.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 70;
            if (access(QFile::encodeName(wd).constData(), R_OK | X_OK) != 0) return 77;  // the folders lie out of reach
            RecordBuffer b;
            try {
                if (ReadLanguage(b) != 'E') return 1;
                if (CountWords(WordFilePath("wd2.ddt"), b) != 4) return 2;
                sys().files->close(1);
                sys().files->openRandom(1, WordFilePath("wd.ddt"), WordRecord::kSize);
                if (GetRecord(1, 2).wordTrimmed() != "DOG") return 3;
                sys().files->close(1);
            } catch (...) {
                return 4;
            }
            try {
                // The database the choice file names can be picked again: nothing to save.
                b = WordRecord::decode(record("2", 'A'));
                WriteDatabaseChoice(b, "2");
            } catch (...) {
                return 5;
            }
            for (int step = 0; step < 2; ++step) {
                try {
                    if (step == 0) WriteLanguage(b, 'A');
                    if (step == 1) WriteDatabaseChoice(b, "5");
                    return 6;
                } catch (const FileError& e) {
                    if (e.cause() != FileError::Cause::NoPermission) return 7;
                }
            }
            return 0;
        });
        chmod(QFile::encodeName(wd).constData(), 0755);
        if (status == 77) QSKIP("the test folder cannot be reached by an unprivileged user");
        QCOMPARE(status, 0);
        QCOMPARE(p.readFile(WordFilePath("wd.ddt")), database({"CAT", "DOG"}, 'E'));
        QCOMPARE(p.readFile(WordFilePath("datab.ddt")), record("2", 'A'));
        QCOMPARE(p.leftovers(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
