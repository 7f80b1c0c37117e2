// Rebuilding a database through wc.ddt: the words land in order with the
// fields their source gives them, free records follow, and a rebuild that
// fails or is killed midway leaves every word file old or new.

#include "TestPlatform.h"
#include "common/WordRebuild.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <ctime>

#include <sys/wait.h>
#include <unistd.h>

using namespace tamblo;
using tamblo::test::TestPlatform;

namespace {
QByteArray record(const QByteArray& word, char lang, const QByteArray& spares = QByteArray(8, '\0')) {
    return word.leftJustified(12, ' ', true) + lang + spares;
}
// `records` records: the words first, free records after them, each with its
// own spare bytes.
QByteArray file(const QList<QByteArray>& words, char lang, int records = 999) {
    QByteArray out;
    for (int n = 0; n < records; ++n)
        out += record(n < words.size() ? words[n] : "1", lang, QByteArray("sp") + char('a' + n % 26) + "12345");
    return out;
}
WordRecord word(const QByteArray& w, char lang = '\0') { return WordRecord::decode(record(w, lang, "OWNSPARE")); }
void sleepMicroseconds(long us) {
    timespec t{us / 1000000, (us % 1000000) * 1000};
    nanosleep(&t, nullptr);
}
}  // namespace

class TestWordRebuild : public QObject {
    Q_OBJECT
private slots:
    // Scratch fields take the language in force and wc.ddt's spare bytes where
    // it holds the record (zero where it does not); source fields are the
    // words' own.
    void fieldsOfTheRebuiltWords_data() {
        QTest::addColumn<int>("scratchRecords");  // -1: no wc.ddt
        QTest::addColumn<bool>("fromSource");
        QTest::newRow("scratch, whole wc.ddt") << 999 << false;
        QTest::newRow("scratch, no wc.ddt") << -1 << false;
        QTest::newRow("scratch, wc.ddt of one record") << 1 << false;
        QTest::newRow("source, no wc.ddt") << -1 << true;
    }
    void fieldsOfTheRebuiltWords() {
        QFETCH(int, scratchRecords);
        QFETCH(bool, fromSource);
        TestPlatform p;
        p.writeFile(WordFilePath("wd.ddt"), file({"ZOO", "ANT", "CAT"}, 'E'));
        if (scratchRecords >= 0) p.writeFile(WordFilePath("wc.ddt"), file({"OLD"}, 'A', scratchRecords));
        const QByteArray scratchBefore = p.readFile(WordFilePath("wc.ddt"));

        RecordBuffer buffer;
        RebuildViaScratch("wd.ddt", {word("ANT", 'X'), word("ZOO", 'Y')},
                          fromSource ? RecordSource::Source : RecordSource::Scratch, buffer);

        const QByteArray wd = p.readFile(WordFilePath("wd.ddt"));
        QCOMPARE(wd.size(), 999 * 21);
        QCOMPARE(p.readFile(WordFilePath("wc.ddt")), wd);
        QVERIFY(p.leftovers().isEmpty());
        for (int n = 1; n <= 999; ++n) {
            const QByteArray r = wd.mid((n - 1) * 21, 21);
            const QByteArray expectedWord = n == 1 ? "ANT" : n == 2 ? "ZOO" : "1";
            QCOMPARE(r.left(12), expectedWord.leftJustified(12, ' '));
            QByteArray rest;
            if (fromSource && n <= 2)
                rest = QByteArray(1, n == 1 ? 'X' : 'Y') + "OWNSPARE";
            else if (n <= scratchRecords)
                rest = 'E' + scratchBefore.mid((n - 1) * 21 + 13, 8);
            else
                rest = QByteArray(1, 'E') + QByteArray(8, '\0');
            QCOMPARE(r.mid(12), rest);
        }
    }

    // Every step of saving that can fail, failed: the database stays byte-equal
    // and nothing is left beside it.
    void aFailedRebuildLeavesTheOldDatabase() {
        TestPlatform p;
        const QByteArray before = file({"CAT", "DOG"}, 'A');
        p.writeFile(WordFilePath("wd2.ddt"), before);
        p.writeFile(WordFilePath("wd.ddt"), file({}, 'A'));
        const QByteArray scratch = file({"OLD"}, 'A');
        p.writeFile(WordFilePath("wc.ddt"), scratch);
        RecordBuffer buffer;
        // Count the steps of one whole rebuild first.
        p.disk.failFrom(0, 0);
        RebuildViaScratch("wd2.ddt", {word("DOG")}, RecordSource::Scratch, buffer);
        const int steps = p.disk.steps();
        const QByteArray after = p.readFile(WordFilePath("wd2.ddt"));
        QVERIFY(after != before);
        for (int failAt = 1; failAt <= steps; ++failAt) {
            p.writeFile(WordFilePath("wd2.ddt"), before);
            p.writeFile(WordFilePath("wc.ddt"), scratch);
            p.disk.failFrom(failAt, ENOSPC);
            QVERIFY_THROWS_EXCEPTION(FileError,
                                     RebuildViaScratch("wd2.ddt", {word("DOG")}, RecordSource::Scratch, buffer));
            QCOMPARE(p.readFile(WordFilePath("wd2.ddt")), before);
            QVERIFY(p.leftovers().isEmpty());
        }
        p.disk.heal();
    }

    // A child rebuilds without end and is killed at a random point, again and
    // again: the database is always whole, old or new, and still reads.
    void killedAnywhereTheDatabaseIsWhole() {
        TestPlatform p;
        const QByteArray first = file({"CAT", "DOG", "HAT"}, 'A');
        p.writeFile(WordFilePath("wd.ddt"), first);
        p.writeFile(WordFilePath("wc.ddt"), file({}, 'A'));
        // The child swaps the first two words each round: two contents only.
        RecordBuffer buffer;
        RebuildViaScratch("wd.ddt", {word("DOG"), word("CAT"), word("HAT")}, RecordSource::Scratch, buffer);
        const QByteArray second = p.readFile(WordFilePath("wd.ddt"));
        QElapsedTimer timer;
        timer.start();
        RebuildViaScratch("wd.ddt", {word("CAT"), word("DOG"), word("HAT")}, RecordSource::Scratch, buffer);
        const long roundUs = std::max<long>(200, timer.nsecsElapsed() / 1000);
        QCOMPARE(p.readFile(WordFilePath("wd.ddt")), first);

        const quint32 seed = QRandomGenerator::system()->generate();
        QRandomGenerator random(seed);
        int cut = 0;
        for (int kill = 0; kill < 100; ++kill) {
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                try {
                    RecordBuffer b;
                    for (;;) {
                        const WordFile now = WordFile::read(WordFilePath("wd.ddt"));
                        RebuildViaScratch("wd.ddt", {now.get(2), now.get(1), now.get(3)}, RecordSource::Scratch, b);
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
            QVERIFY2(wd == first || wd == second,
                     qPrintable(QString("wd.ddt cut at kill %1, seed %2").arg(kill).arg(seed)));
            if (p.leftovers().size() > before) ++cut;
            // What a kill leaves under a temporary name is never read as a word file.
            for (const QString& left : p.leftovers()) QFile::remove(p.host("C:\\qarvix\\wd\\" + left));
        }
        qInfo("100 kills (seed %u, round %ld us): %d cut a save midway", seed, roundUs, cut);
    }
};

QTEST_GUILESS_MAIN(TestWordRebuild)
#include "tst_wordrebuild.moc"
