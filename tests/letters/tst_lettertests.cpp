// The letter tests driven as a child does: the asked letter in either case,
// wrong keys, the hint, the friends buttons, the case switch and the way back.

#include "LetterFixture.h"
#include "letters/LetterTests.h"

#include <QFileInfo>

using namespace tamblo;
using namespace tamblo::test;

namespace {

const char* const kLowerTest = "frmABCrsuctL";
const char* const kUpperTest = "frmABCrsuctU";
const QString kTypeIn = QStringLiteral("c:\\qarvix\\wv\\typein.wav");

// A letter test opened by "]" on the random-letter screen of its case, its
// first letter heard to the end.
struct Test : LetterDriver {
    explicit Test(const char* test, char lang = kLangUS, Build b = Build::Large) : LetterDriver(lang, b) {
        open(QLatin1String(test) == QLatin1String(kLowerTest) ? kLower : kUpper);
        key(']');
        switchTo(test);
        quiet();
    }
    LetterTestScreen& screen() { return static_cast<LetterTestScreen&>(*s); }
    char asked() { return char('a' + screen().TestLetter - 1); }
    // The right key, the praise step 2 ms later, and the next letter heard to its end.
    void answer(int times = 1) {
        for (int i = 0; i < times; ++i) {
            key(asked());
            p.clock.advance(2);
            quiet();
        }
    }
    bool timerOn() { return s->timer("Timer1").isEnabled(); }
    void switchTo(const char* test) {
        QVERIFY(shown(test));
        s = &LetterDriver::screen(test);
    }
};

}  // namespace

class TestLetterTests : public QObject {
    Q_OBJECT
private slots:
    // The first visit asks H; "h" and "H" are both right, shown in the
    // screen's case, praised once H has ended, and 3 s later A is asked.
    void rightAnswerIsPraised_data() {
        QTest::addColumn<QString>("test");
        QTest::addColumn<Build>("build");
        QTest::addColumn<char>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lower h") << kLowerTest << Build::Large << 'h' << "h";
        QTest::newRow("lower H, small build") << kLowerTest << Build::Small << 'H' << "h";
        QTest::newRow("upper h, small build") << kUpperTest << Build::Small << 'h' << "H";
        QTest::newRow("upper H") << kUpperTest << Build::Large << 'H' << "H";
    }
    void rightAnswerIsPraised() {
        QFETCH(QString, test);
        QFETCH(Build, build);
        QFETCH(char, key);
        QFETCH(QString, shown);
        Test d(qPrintable(test), kLangUS, build);
        QCOMPARE(d.said(), d.named({kTypeIn, wv("H.wav")}));
        QCOMPARE(d.caption("Label2"), QString());
        QVERIFY(!d.timerOn());
        const qint64 pressed = d.p.clock.nowMs();
        d.key(key);
        QCOMPARE(d.said(), d.named({wv("H.wav")}));
        QCOMPARE(d.caption("Label2"), shown);
        QVERIFY(d.timerOn());
        d.p.clock.advance(2);
        const QList<qint64> at = d.times;
        QCOMPARE(d.said(), d.named({praise(1), wv("A.wav")}));
        QCOMPARE(at.at(0) - pressed, qint64(40));  // H's length
        QCOMPARE(at.at(1) - at.at(0), qint64(3000));
        QCOMPARE(d.caption("Label2"), QString());
        QVERIFY(!d.timerOn());
    }

    // A wrong key plays the next voice, 13 then the first again, and the
    // same letter stays asked; "/", "]", digits and Enter are wrong too.
    void wrongAnswers() {
        Test d(kLowerTest);
        d.said();
        const QByteArray keys("x/]5\r0za.;,=&b");
        QStringList heard;
        for (char k : keys) {
            d.key(k);
            heard << d.said();
            d.quiet();
        }
        QStringList voices;
        for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1}) voices << voice(k);
        QCOMPARE(heard, d.named(voices));
        QCOMPARE(d.caption("Label2"), QString());
        QVERIFY(!d.timerOn());
        d.key('-');
        QCOMPARE(d.said(), d.named({wv("H.wav")}));
    }

    // A key held for two seconds is one answer: one voice for a wrong key; the
    // right letter is praised once and the next letter asked, never answered.
    void heldKeyIsOneAnswer_data() {
        QTest::addColumn<char>("key");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<int>("nextVoice");  // of a wrong key after it
        QTest::newRow("wrong key") << 'x' << QStringList{voice(1)} << 2;
        QTest::newRow("right letter") << 'h' << QStringList{wv("H.wav"), praise(1), wv("A.wav")} << 1;
    }
    void heldKeyIsOneAnswer() {
        QFETCH(char, key);
        QFETCH(QStringList, heard);
        QFETCH(int, nextVoice);
        Test d(kLowerTest);
        d.said();
        d.hold(key);
        QCOMPARE(d.said(), d.named(heard));
        d.quiet();
        d.key('1');
        QCOMPARE(d.said(), d.named({voice(nextVoice)}));
    }

    // Pressed while its name is still spoken, the right letter is a wrong
    // answer whose voice is not heard.
    void rightLetterWhileItIsSpoken() {
        LetterDriver d;
        d.open(kUpperTest, "frmABCrsuc");
        QCOMPARE(d.said(), d.named({wv("H.wav")}));
        d.key('h');
        QCOMPARE(d.said(), QStringList{});
        QCOMPARE(d.caption("Label2"), QString());
        QVERIFY(!d.s->timer("Timer1").isEnabled());
        d.quiet();
        d.key('x');
        QCOMPARE(d.said(), d.named({voice(2)}));
    }

    // The hint: the prompt cuts what plays, 3 s, then the asked letter is
    // spoken and shown in upper case on both tests.
    void hint_data() {
        QTest::addColumn<QString>("test");
        QTest::addColumn<QString>("action");
        QTest::newRow("lower *") << kLowerTest << "*";
        QTest::newRow("lower Help") << kLowerTest << "lblHelp";
        QTest::newRow("upper *") << kUpperTest << "*";
    }
    void hint() {
        QFETCH(QString, test);
        QFETCH(QString, action);
        Test d(qPrintable(test));
        d.said();
        d.act(action);
        const QList<qint64> at = d.times;
        QCOMPARE(d.said(), d.named({kTypeIn, wv("H.wav")}));
        QCOMPARE(at.at(1) - at.at(0), qint64(3000));
        QCOMPARE(d.caption("Label2"), QString("H"));
        QVERIFY(d.shows("Help"));
        d.quiet();
        d.answer();  // the next letter asked clears both
        QCOMPARE(d.caption("Label2"), QString());
        QVERIFY(!d.shows("Help"));
    }

    // Friends off: no praise voice but the same pause, and the praise still
    // moves on; each test has its own friends and praise.
    void friends_data() {
        QTest::addColumn<QString>("off");
        QTest::addColumn<QString>("on");
        QTest::newRow("keys") << "!"
                              << "^";
        QTest::newRow("buttons") << "Kidoff"
                                 << "kidon";
    }
    void friends() {
        QFETCH(QString, off);
        QFETCH(QString, on);
        Test d(kLowerTest);
        d.said();
        d.act(off);
        QList<qint64> at = d.times;
        QCOMPARE(d.said(), d.named({QStringLiteral("c:\\qarvix\\wv\\friendsoff.wav"), kTypeIn, wv("H.wav")}));
        QCOMPARE(at.at(1) - at.at(0), qint64(3000));
        QCOMPARE(at.at(2) - at.at(1), qint64(3000));
        QCOMPARE(d.caption("Label2"), QString("H"));
        QVERIFY(!d.shows("Help"));
        d.quiet();
        d.key('h');
        d.p.clock.advance(2);
        at = d.times;
        QCOMPARE(d.said(), d.named({wv("H.wav"), wv("A.wav")}));
        QCOMPARE(at.at(1) - at.at(0), qint64(3002));
        d.quiet();
        d.act(on);
        QCOMPARE(d.said(), d.named({QStringLiteral("c:\\qarvix\\wv\\friendson.wav"), kTypeIn, wv("A.wav")}));
        d.quiet();
        d.answer();
        QCOMPARE(d.said(), d.named({wv("A.wav"), praise(2), wv("D.wav")}));

        // The upper-case test: friends on and its own praise from the first voice.
        d.act(off == "!" ? "+" : "Label3");
        QCOMPARE(d.said(), d.named({QStringLiteral("c:\\qarvix\\wv\\upperon.wav"), wv("H.wav")}));
        d.switchTo(kUpperTest);
        d.quiet();
        d.answer();
        QCOMPARE(d.said(), d.named({wv("H.wav"), praise(1), wv("A.wav")}));
    }

    // Steps 1 to 26 and round again, Z twice and never Y; the praise voices in
    // list order, "verygoo" after "thattwa".
    void orderAndPraise() {
        Test d(kUpperTest);
        d.said();
        QString asked = QStringLiteral("H");
        QStringList praises;
        for (int i = 0; i < 28; ++i) {
            d.answer();
            const QStringList h = d.said();
            QCOMPARE(h.size(), 3);
            praises << h.at(1);
            asked += QFileInfo(h.at(2)).baseName().toUpper();
        }
        QCOMPARE(asked, QString("HADNXEOCZPGIQWJULRKVSZMTBF"
                                "HAD"));
        QStringList expected;
        for (int i = 0; i < 28; ++i) expected << praise(i % 19 + 1);
        QCOMPARE(praises, d.named(expected));
    }

    // A visit goes on one step after the letter asked when the test was left.
    void returningGoesOn_data() {
        QTest::addColumn<int>("answers");
        QTest::addColumn<QString>("next");
        QTest::newRow("left at step 5") << 4 << wv("E.wav");
        QTest::newRow("left at step 26") << 25 << wv("H.wav");
    }
    void returningGoesOn() {
        QFETCH(int, answers);
        QFETCH(QString, next);
        Test d(kLowerTest);
        d.answer(answers);
        d.said();
        d.key(27);
        QCOMPARE(d.said(), d.named({BlankSound()}));
        QVERIFY(d.shown("frmABC"));
        QVERIFY(!d.s->isLoaded());
        d.open(kLowerTest, "frmABC");
        QCOMPARE(d.said(), d.named({next}));
        QCOMPARE(d.caption("Label2"), QString());
    }

    // Each test keeps its own place: switching from the lower-case test at
    // step 4 asks H on the upper-case one, and coming back asks step 5.
    void switchingTestsKeepsEachPlace() {
        Test d(kLowerTest);
        d.answer(3);
        d.said();
        d.key('+');
        QCOMPARE(d.said(), d.named({QStringLiteral("c:\\qarvix\\wv\\upperon.wav"), wv("H.wav")}));
        QVERIFY(!d.s->isLoaded());
        d.switchTo(kUpperTest);
        d.quiet();
        d.click("Label3");
        QCOMPARE(d.said(), d.named({QStringLiteral("c:\\qarvix\\wv\\loweron.wav"), wv("X.wav")}));
        d.switchTo(kLowerTest);
    }

    // The asked letter's recordings by language, and Again on Z, which speaks
    // only in US English.
    void recordingsByLanguage_data() {
        QTest::addColumn<char>("lang");
        QTest::addColumn<int>("answers");
        QTest::addColumn<QStringList>("heard");  // asked, "-", Again, the hint's letter
        QTest::newRow("H international") << 'E' << 0
                                         << QStringList{wv("He.wav"), wv("He.wav"), wv("He.wav"), wv("He.wav")};
        QTest::newRow("H zero byte") << '\0' << 0 << QStringList{wv("H.wav"), wv("H.wav"), wv("H.wav"), wv("H.wav")};
        QTest::newRow("Z US") << 'A' << 8 << QStringList{wv("Z.wav"), wv("Z.wav"), wv("Z.wav"), wv("Z.wav")};
        QTest::newRow("Z international") << 'E' << 8
                                         << QStringList{wv("Ze.wav"), wv("Ze.wav"), wv("Ze.wav"), wv("Ze.wav")};
        QTest::newRow("Z zero byte: Again silent") << '\0' << 21 << QStringList{wv("Z.wav"), wv("Z.wav"), wv("Z.wav")};
    }
    void recordingsByLanguage() {
        QFETCH(char, lang);
        QFETCH(int, answers);
        QFETCH(QStringList, heard);
        Test d(kLowerTest, lang);
        d.answer(answers);
        QStringList h{d.said().last()};
        d.key('-');
        d.quiet();
        d.click("LblAgain");
        d.quiet();
        d.key('*');
        h << d.said();
        h.removeAll(d.named({kTypeIn}).first());
        QCOMPARE(h, d.named(heard));
        QCOMPARE(d.caption("Label2"), QString(QChar(heard.first().at(13))));
        QCOMPARE(d.screen().ErrorIndex, qint16(0));
    }

    // A praise voice longer than the pause: the next letter is asked but not
    // heard, the answer stays on show, and "-" speaks the new letter.
    void praiseLongerThanThePause() {
        Test d(kLowerTest);
        d.p.writeWav(praise(1), 3500);
        d.said();
        d.key('h');
        d.p.clock.advance(2);
        QCOMPARE(d.said(), d.named({wv("H.wav"), praise(1)}));
        QCOMPARE(d.caption("Label2"), QString("h"));
        QVERIFY(!d.timerOn());
        d.quiet(1000);
        d.key('-');
        QCOMPARE(d.said(), d.named({wv("A.wav")}));
        QCOMPARE(d.caption("Label2"), QString("h"));
        d.quiet();
        d.key('A');
        QCOMPARE(d.caption("Label2"), QString("a"));
    }

    void leavingCutsTheSound_data() {
        QTest::addColumn<QString>("test");
        QTest::addColumn<QString>("action");
        QTest::newRow("lower Esc") << kLowerTest << "\x1b";
        QTest::newRow("upper Exit") << kUpperTest << "Label1";
    }
    void leavingCutsTheSound() {
        QFETCH(QString, test);
        QFETCH(QString, action);
        Test d(qPrintable(test));
        d.said();
        d.key('-');
        d.act(action);
        QCOMPARE(d.said(), d.named({wv("H.wav"), BlankSound()}));
        QVERIFY(d.shown("frmABC"));
        QVERIFY(!d.s->isLoaded());
    }

    // Without the word files every key fails before it does anything, and so
    // does Again; the other buttons work on the language read last.
    void languageUnreadable() {
        Test d(kLowerTest);
        d.answer(2);  // D asked
        d.loseWordFolder();
        d.said();
        for (char k : QByteArray("dx!^+-*\x1b")) {
            d.key(k);
            QCOMPARE(d.said(), QStringList{});
            QVERIFY(d.s->isShown());
            QCOMPARE(d.caption("Label2"), QString());
            QCOMPARE(d.screen().TestStep, qint16(3));
            QCOMPARE(d.screen().ErrorIndex, qint16(0));
            QCOMPARE(d.screen().FriendsOff, qint16(0));
        }
        d.click("LblAgain");
        QCOMPARE(d.said(), QStringList{});
        d.click("Kidoff");
        QCOMPARE(d.said(), d.named({QStringLiteral("c:\\qarvix\\wv\\friendsoff.wav"), kTypeIn, wv("D.wav")}));
        QCOMPARE(d.caption("Label2"), QString("D"));
        QCOMPARE(d.screen().FriendsOff, qint16(1));
        d.click("Label1");
        QVERIFY(d.shown("frmABC"));
    }

    // Opened without the word files, the test still shows; it asks nothing.
    void openedWithoutALanguage() {
        LetterDriver d;
        d.open("frmABCrslc");
        d.loseWordFolder();
        d.click("testletters");
        QCOMPARE(d.said(), d.named({kTypeIn}));
        QVERIFY(d.shown(kLowerTest));
        auto& test = static_cast<LetterTestScreen&>(d.screen(kLowerTest));
        QCOMPARE(test.TestStep, qint16(0));
        d.s = &test;
        QCOMPARE(d.caption("Label2"), QString());
        d.click("Label1");
        QVERIFY(d.shown("frmABC"));
    }
};

QTEST_MAIN(TestLetterTests)
#include "tst_lettertests.moc"
