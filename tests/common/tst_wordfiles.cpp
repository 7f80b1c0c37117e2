#include "TestPlatform.h"
#include "TestScreens.h"
#include "common/WordFiles.h"

#include <QTest>

using namespace tamblo;
using tamblo::test::TestPlatform;

namespace {
QByteArray record(const QByteArray& word, char lang, const QByteArray& spares = QByteArray(8, '\0')) {
    QByteArray r = word.leftJustified(12, ' ', true);
    r += lang;
    r += spares;
    return r;
}
QByteArray database(int records, char lang, const QByteArray& spares = QByteArray(8, '\0')) {
    QByteArray out;
    out += record("CAT", lang, spares);
    out += record("DOG", lang, spares);
    for (int n = 3; n <= records; ++n) out += record("1", lang, spares);
    return out;
}
}  // namespace

class TestWordFiles : public QObject {
    Q_OBJECT

private slots:
    void recordCodec() {
        WordRecord r = WordRecord::fresh("CLOCK");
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
        QCOMPARE(p.readFile(WordFilePath("datab.ddt")), record("1", '\0'));
        QVERIFY(!p.exists(WordFilePath("wd.ddt")));
        QVERIFY(!p.exists(WordFilePath("wc.ddt")));
        QVERIFY(!p.exists(WordFilePath("wd2.ddt.new")));
        QVERIFY(!p.files.isOpen(2));
    }

    void firstRunSetupKeepsFurtherChoiceRecords() {
        TestPlatform p;
        p.writeFile(WordFilePath("datab.ddt"), record("5", 'E') + record("X", 'A'));
        FirstRunSetup();
        QCOMPARE(p.readFile(WordFilePath("datab.ddt")), record("1", '\0') + record("X", 'A'));
    }

    void firstRunSetupSkipsAFailingStep() {
        TestPlatform p;
        // wd4.ddt cannot be replaced: a folder stands in its name.
        QDir().mkpath(p.host(WordFilePath("wd4.ddt")));
        FirstRunSetup();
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
        auto& s = static_cast<test::FirstScreen&>(rt.add(std::make_unique<test::FirstScreen>()));
        const QByteArray spares("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
        const QByteArray before = database(999, lang == 'A' ? 'E' : 'A', spares);
        p.writeFile(WordFilePath("wd.ddt"), before);
        p.writeFile(WordFilePath("wc.ddt"), before);
        rt.show(s);
        QTest::keyClick(s.window(), lang == 'A' ? 'a' : 'e');

        for (const char* name : {"wd.ddt", "wc.ddt"}) {
            const QByteArray after = p.readFile(WordFilePath(name));
            QCOMPARE(after.size(), before.size());
            for (int i = 0; i < after.size(); ++i) {
                if (i % 21 == 12)
                    QCOMPARE(after.at(i), lang);
                else
                    QCOMPARE(after.at(i), before.at(i));
            }
        }
        QCOMPARE(s.label("Aon").isVisibleTo(s.window()), lang == 'A');
        QCOMPARE(s.label("Eon").isVisibleTo(s.window()), lang == 'E');
        QCOMPARE(p.output.played.last(),
                 lang == 'A' ? QString("c:/qarvix/wv/fz.wav") : QString("c:/qarvix/wv/fze.wav"));
        QCOMPARE(s.SoundOk, qint16(-1));
        QVERIFY(!p.files.isOpen(1));
        QVERIFY(p.files.isOpen(2));  // wc.ddt stays open under 2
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
        QCOMPARE(wc.size(), 999 * 21);
        const QByteArray wd = p.readFile(WordFilePath("wd.ddt"));
        QCOMPARE(wd.size(), 999 * 21);
        QCOMPARE(wd.mid(0, 21), record("CAT", 'E'));
        QCOMPARE(wd.mid(998 * 21, 21), record("1", 'E'));  // appended: a free record
        QCOMPARE(wc.mid(0, 21), record("1", 'E'));
    }

    void toggleWaitsForThePlayingSound() {
        TestPlatform p;
        Runtime rt(test::testLayout());
        auto& s = static_cast<test::FirstScreen&>(rt.add(std::make_unique<test::FirstScreen>()));
        p.writeFile(WordFilePath("wd.ddt"), database(999, 'A'));
        p.writeWav("c:/qarvix/wv/A.wav", 1200);
        rt.show(s);
        QVERIFY(PlayCue("c:/qarvix/wv/A.wav"));
        const qint64 t0 = p.clock.nowMs();
        QTest::keyClick(s.window(), 'e');
        QVERIFY(s.label("Eon").isVisibleTo(s.window()));
        QCOMPARE(p.output.played, (QStringList{"c:/qarvix/wv/A.wav", "c:/qarvix/wv/fze.wav"}));
        QVERIFY(p.clock.nowMs() - t0 >= 1200);  // confirmation came after the letter ended
    }

    void showLanguageMarks_data() {
        QTest::addColumn<char>("lang");
        QTest::addColumn<bool>("us");
        QTest::addColumn<bool>("intl");
        QTest::newRow("US") << 'A' << true << false;
        QTest::newRow("international") << 'E' << false << true;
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
        QCOMPARE(second.label("Aon").objectName(), QString("Aon"));
    }

    void databaseChoice_data() {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QString>("database");
        QTest::newRow("1") << QByteArray("1           ") << "wd.ddt";
        QTest::newRow("2") << QByteArray("2           ") << "wd2.ddt";
        QTest::newRow("5") << QByteArray("5           ") << "wd5.ddt";
        QTest::newRow("M") << QByteArray("M           ") << "";
        QTest::newRow("1 with zero bytes") << (QByteArray("1") + QByteArray(11, '\0')) << "";
        QTest::newRow("3") << QByteArray("3           ") << "";
    }
    void databaseChoice() {
        QFETCH(QByteArray, word);
        QFETCH(QString, database);
        const WordRecord r = WordRecord::decode(word + QByteArray(9, '\0'));
        QCOMPARE(DatabaseForChoice(r).value_or(QString()), database);
    }

    void readPastTheEndIsAFreeRecord() {
        TestPlatform p;
        p.writeFile(WordFilePath("wd.ddt"), QByteArray());
        RecordBuffer b;
        QCOMPARE(ReadLanguage(b), '\0');
        QVERIFY(b.isFree());
    }
};

QTEST_MAIN(TestWordFiles)
#include "tst_wordfiles.moc"
