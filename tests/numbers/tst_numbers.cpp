// The numbers screen driven as a child does: typed digits and their sounds in
// each language, the wrong-key voices, the hint, "-" and Again, the ways out;
// and its automatic form on the fake clock, 0 to 9 and back.

#include "AutoRun.h"
#include "common/SoundNames.h"

#include <QTest>

using namespace tamblo;
using namespace tamblo::test;

Q_DECLARE_METATYPE(tamblo::Build)

namespace {

// A wrong-key voice as the numbers screen names it, with backslashes.
QString voice(int k) { return QStringLiteral("c:\\qarvix\\wv\\") + ErrorSoundList().at(k - 1) + ".wav"; }
// A typed digit's recording, with its capital extension.
QString typed(const QString& name) { return wv(name + ".WAV"); }

// The numbers screen opened from the menu. Digit recordings and voices are
// short, so quiet() lets one end; the hint plays the default chime.
struct Numbers : AutoRun {
    explicit Numbers(char lang = kLangUS, Build b = Build::Large) : AutoRun(b, {}, lang) {
        for (int d = 0; d <= 9; ++d) {
            p.writeWav(wv(QStringLiteral("L%1.wav").arg(d)), 40);
            p.writeWav(wv(QStringLiteral("L%1e.wav").arg(d)), 40);
        }
        for (int k = 1; k <= 13; ++k) p.writeWav(voice(k), 40);
        open("frmABCnum");
    }
    void quiet() { p.clock.advance(400); }
    // Each key or click, then quiet.
    void acts(const QStringList& actions) {
        for (const QString& a : actions) {
            act(a);
            quiet();
        }
    }
    void typeEach(const QByteArray& keys) {
        for (char k : keys) {
            key(k);
            quiet();
        }
    }
    // Follows the program to the screen now shown.
    void follow(const char* screen) {
        flushDeletes();
        s = &rt.screen(screen);
        QVERIFY(s->isShown());
    }
};

}  // namespace

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    // What a key can start is read when the screen loads, not at the key's
    // first press: recordings spoiled behind the sound device's back after
    // the load still play as they were, the US digit of "-" among them.
    void keySoundsReadAtLoad() {
        Numbers d(kLangInt);
        for (const QString& f : d.p.filesIn(QStringLiteral("c:\\qarvix\\wv"))) d.p.spoil(f);
        d.heard();
        d.typeEach("7-#");
        QCOMPARE(d.heard(), (QStringList{typed("L7e"), wv("L7.wav"), voice(3)}));
        QCOMPARE(d.p.output.defaults, QStringList());
    }

    // Every digit says its number in the language set and shows it; the hint
    // goes with the first digit taken.
    void digits_data() {
        QTest::addColumn<char>("lang");
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("US") << 'A' << Build::Large << "";
        QTest::newRow("international, small build") << 'E' << Build::Small << "e";
        QTest::newRow("zero byte: US") << '\0' << Build::Large << "";
        QTest::newRow("other value: US") << 'X' << Build::Small << "";
    }
    void digits() {
        QFETCH(char, lang);
        QFETCH(Build, build);
        QFETCH(QString, suffix);
        Numbers n(lang, build);
        QCOMPARE(n.caption("Label2"), QString());
        QVERIFY(!n.shows("Help"));
        n.key('*');
        QVERIFY(n.shows("Help"));
        QCOMPARE(n.heard(), QStringList{wv("Helpnum1.wav")});
        n.quiet();
        for (char d : QByteArray("7031245689")) {
            n.key(d);
            QCOMPARE(n.heard(), QStringList{typed(QStringLiteral("L") + d + suffix)});
            QCOMPARE(n.caption("Label2"), QString(d));
            QVERIFY(!n.shows("Help"));
            n.quiet();
        }
        // The Help button shows the hint again; the digit stays.
        n.click("lblHelp");
        QVERIFY(n.shows("Help"));
        QCOMPARE(n.heard(), QStringList{wv("Helpnum1.wav")});
        QCOMPARE(n.caption("Label2"), QString("9"));
    }

    // A digit typed while a sound plays is not taken: the one before stays.
    void digitDuringASoundIsNotShown() {
        Numbers n;
        n.p.writeWav(wv("L7.wav"), 1000);
        n.key('7');
        n.p.clock.advance(500);
        n.key('8');
        QCOMPARE(n.heard(), QStringList{typed("L7")});
        QCOMPARE(n.caption("Label2"), QString("7"));
        n.p.clock.advance(500);
        n.key('8');
        QCOMPARE(n.heard(), QStringList{typed("L8")});
        QCOMPARE(n.caption("Label2"), QString("8"));
    }

    // "-" says the digit again in US English whatever the setting; Again
    // speaks the language of the last key; with no digit shown "-" is a
    // wrong key and Again is silent.
    void sayAgain_data() {
        QTest::addColumn<char>("lang");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("international: '-' is US, Again international")
            << 'E' << QStringList{"7", "-", "LblAgain"} << QStringList{typed("L7e"), wv("L7.wav"), wv("L7e.wav")};
        QTest::newRow("US") << 'A' << QStringList{"7", "-", "LblAgain"}
                            << QStringList{typed("L7"), wv("L7.wav"), wv("L7.wav")};
        QTest::newRow("zero byte: US") << '\0' << QStringList{"0", "LblAgain", "-"}
                                       << QStringList{typed("L0"), wv("L0.wav"), wv("L0.wav")};
        QTest::newRow("'-' with nothing shown: a wrong key")
            << 'E' << QStringList{"-", "-"} << QStringList{voice(1), voice(2)};
        QTest::newRow("Again with nothing shown: silent") << 'A' << QStringList{"LblAgain"} << QStringList{};
    }
    void sayAgain() {
        QFETCH(char, lang);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, heard);
        Numbers n(lang);
        n.acts(actions);
        QCOMPARE(n.heard(), heard);
        QVERIFY(n.s->isShown());
    }

    // Again reads no file: it keeps the language of the key before, even
    // once the setting has changed or cannot be read at all.
    void againKeepsTheLanguageOfTheLastKey() {
        Numbers n(kLangInt);
        n.typeEach("4");
        writeLanguage(kLangUS);
        n.acts({"LblAgain"});
        n.typeEach("x");  // reads the US setting
        n.acts({"LblAgain"});
        n.loseWordFolder();
        n.acts({"LblAgain"});
        QCOMPARE(n.heard(), (QStringList{typed("L4e"), wv("L4e.wav"), voice(2), wv("L4.wav"), wv("L4.wav")}));
        QVERIFY(n.s->isShown());
    }

    // Every key moves the voice on, right ones too; after the thirteenth
    // voice it starts again at "Ouch" and moves on at once.
    void wrongKeyVoices_data() {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QList<int>>("voices");
        QTest::newRow("thirteen in a row, then Oops")
            << QByteArray("abcdefghijklmn") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 2};
        QTest::newRow("all kinds of wrong keys") << QByteArray("+\r A=Z,.") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("right keys count") << QByteArray("x12y*z") << QList<int>{1, 4, 6};
        QTest::newRow("twenty right digits, then Ouch") << QByteArray("01234567890123456789xy") << QList<int>{1, 2};
        QTest::newRow("twelve right digits, then the last voice") << QByteArray("012345678901xy") << QList<int>{13, 2};
    }
    void wrongKeyVoices() {
        QFETCH(QByteArray, keys);
        QFETCH(QList<int>, voices);
        Numbers n;
        n.typeEach(keys);
        QStringList want;
        int next = 0;
        for (char k : keys) {
            if (k >= '0' && k <= '9')
                want << typed(QStringLiteral("L") + k);
            else if (k == '*')
                want << wv("Helpnum1.wav");
            else
                want << voice(voices.at(next++));
        }
        QCOMPARE(n.heard(), want);
        QVERIFY(n.s->isShown());
    }

    // A voice holds the screen until it ends; during another sound none
    // plays, but the key still counts, and so does a digit that was refused.
    void voicesWaitForOtherSounds() {
        Numbers n;
        n.p.writeWav(voice(1), 700);
        n.p.writeWav(wv("L7.wav"), 1000);
        const qint64 before = n.p.clock.nowMs();
        n.key('x');
        QCOMPARE(n.p.clock.nowMs() - before, qint64(700));
        n.key('7');
        n.key('8');  // refused
        n.key('y');  // no voice while the seven plays
        n.p.clock.advance(1000);
        n.key('z');
        QCOMPARE(n.heard(), (QStringList{voice(1), typed("L7"), voice(5)}));
        QCOMPARE(n.caption("Label2"), QString("7"));
    }

    // A key held for two seconds is one press, also when its voice outlasts
    // the first repeat.
    void heldKeyIsOnePress_data() {
        QTest::addColumn<char>("key");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("shown");
        QTest::newRow("wrong key") << 'x' << voice(1) << "";
        QTest::newRow("digit") << '7' << typed("L7") << "7";
    }
    void heldKeyIsOnePress() {
        QFETCH(char, key);
        QFETCH(QString, heard);
        QFETCH(QString, shown);
        Numbers n;
        n.p.writeWav(voice(1), 1000);
        n.hold(key);
        QCOMPARE(n.heard(), QStringList{heard});
        QCOMPARE(n.caption("Label2"), shown);
    }

    // Two keys typed while a voice holds the screen are both handled after it.
    void keysDuringAVoice() {
        Numbers n;
        n.p.writeWav(voice(1), 700);
        bool typed = false;
        n.p.clock.onSleep = [&](qint64) {
            if (typed) return;
            typed = true;
            postKeys(n.s->window(), "+y@300 -y@380 +7@500 -7@560");
        };
        n.key('x');
        QCOMPARE(n.heard(), QStringList{voice(1)});
        QCoreApplication::processEvents();
        QCOMPARE(n.heard(), (QStringList{voice(2), ::typed("L7")}));
        QCOMPARE(n.caption("Label2"), QString("7"));
    }

    // A long session of right keys never runs the voice count past its end.
    void manyRightKeysThenAWrongOne() {
        Numbers n;
        n.typeEach("5");
        n.p.writeWav(wv("L5.wav"), 20000);  // the first "-" plays it; the rest are refused
        for (int i = 0; i < 40000; ++i) n.key('-');
        n.p.clock.advance(20000);
        n.heard();
        n.key('x');
        QCOMPARE(n.heard(), QStringList{voice(1)});
        QVERIFY(n.s->isShown());
    }

    // Esc and Exit cut the sound and go back to the menu; the screen comes
    // back empty, and the voices run on across visits.
    void leaving_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("voiceAfter");
        QTest::newRow("Esc, a key that counts") << "\x1b" << 5;
        QTest::newRow("Exit") << "Label1" << 4;
    }
    void leaving() {
        QFETCH(QString, action);
        QFETCH(int, voiceAfter);
        Numbers n;
        n.typeEach("x");
        n.p.writeWav(wv("L3.wav"), 5000);
        n.key('*');
        n.quiet();
        n.key('3');
        n.heard();
        n.act(action);
        QCOMPARE(n.heard(), QStringList{BlankSound()});
        QVERIFY(!n.s->isLoaded());
        n.follow("frmABC");
        QCOMPARE(n.p.desktop.exits, 0);
        n.key('n');
        n.follow("frmABCnum");
        QCOMPARE(n.caption("Label2"), QString());
        QVERIFY(!n.shows("Help"));
        n.key('x');
        QCOMPARE(n.heard(), QStringList{voice(voiceAfter)});
    }

    // "/" and the Auto button open the automatic form; the digit's sound plays on.
    void toTheAutomaticForm_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("/") << "/";
        QTest::newRow("Auto") << "Label4";
    }
    void toTheAutomaticForm() {
        QFETCH(QString, action);
        Numbers n;
        n.key('6');
        n.heard();
        n.act(action);
        QCOMPARE(n.heard(), QStringList{});
        QVERIFY(!n.s->isLoaded());
        n.follow("frmABCnumA");
        QCOMPARE(n.caption("Label2"), QString());
        QCOMPARE(n.caption("Label3"), QString("0"));
    }

    // Every key reads the setting first: without it the screen goes back to
    // the menu at once, silently, whatever the key.
    void languageUnreadable_data() {
        QTest::addColumn<char>("key");
        QTest::newRow("digit") << '7';
        QTest::newRow("wrong key") << 'x';
        QTest::newRow("hint") << '*';
        QTest::newRow("auto") << '/';
    }
    void languageUnreadable() {
        QFETCH(char, key);
        Numbers n;
        n.loseWordFolder();
        n.key(key);
        QCOMPARE(n.heard(), QStringList{});
        QVERIFY(!n.s->isLoaded());
        QVERIFY(n.rt.screen("frmABC").isShown());
        QVERIFY(!n.rt.screen("frmABCnumA").isShown());
        QCOMPARE(n.p.desktop.exits, 0);
    }

    // The automatic form, tick by tick: each digit at its odd step for two
    // ticks, then back to the manual screen without a cut.
    void automaticRun_data() {
        QTest::addColumn<char>("lang");
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("US") << 'A' << Build::Large << ".wav";
        QTest::newRow("international, small build") << 'E' << Build::Small << "e.wav";
        QTest::newRow("zero byte: US") << '\0' << Build::Small << ".wav";
    }
    void automaticRun() {
        QFETCH(char, lang);
        QFETCH(Build, build);
        QFETCH(QString, suffix);
        Numbers n(lang, build);
        n.key('/');
        n.follow("frmABCnumA");
        n.startTiming();
        QCOMPARE(n.speedMarks(), QString("----"));
        for (int step = 1; step <= 20; ++step) {
            n.tick();
            QCOMPARE(n.caption("Label3"), QString::number(step));
            const int digit = (step - 1) / 2;
            QCOMPARE(n.heard(), step % 2 ? QStringList{wv(QStringLiteral("L%1").arg(digit) + suffix)} : QStringList{});
            QCOMPARE(n.caption("Label2"), QString::number(digit));
            QCOMPARE(n.speedMarks(), QString("*---"));
        }
        n.tick();
        QCOMPARE(n.heard(), QStringList{});
        QVERIFY(!n.s->isLoaded());
        n.follow("frmABCnum");
        QCOMPARE(n.caption("Label2"), QString());
        QCOMPARE(n.p.clock.nowMs() - n.opened, qint64(21000));
        QCOMPARE(n.rt.EndOnUnload, qint16(-1));
    }

    // Seconds per tick: the longer of the second's interval and the pause,
    // so only Slow 3 is slower; the time to the return.
    void automaticPacing_data() {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<int>("firstDigit");
        QTest::addColumn<int>("msPerTick");
        QTest::addColumn<int>("returnsAfter");
        QTest::newRow("Normal") << "speednormal" << 1000 << 1000 << 21000;
        QTest::newRow("Slow 1") << "speedslow1" << 1500 << 1000 << 21500;
        QTest::newRow("Slow 2") << "speedslow2" << 2000 << 1000 << 22000;
        QTest::newRow("Slow 3") << "speedslow3" << 3000 << 2000 << 43000;
    }
    void automaticPacing() {
        QFETCH(QString, speed);
        QFETCH(int, firstDigit);
        QFETCH(int, msPerTick);
        QFETCH(int, returnsAfter);
        Numbers n;
        n.key('/');
        n.follow("frmABCnumA");
        n.startTiming();
        n.click(qPrintable(speed));
        QCOMPARE(n.runToReturn(), qint64(returnsAfter));
        QCOMPARE(n.heardAt.size(), 10);
        QCOMPARE(n.heardAt.first(), qint64(firstDigit));
        QCOMPARE(n.heardAt.last() - n.heardAt.first(), qint64(18) * msPerTick);
    }

    // Each digit cuts off the one before, so every digit is heard.
    void everyDigitIsHeard() {
        Numbers n;
        n.p.writeWav(wv("L0.wav"), 5000);
        n.key('/');
        n.follow("frmABCnumA");
        for (int i = 0; i < 3; ++i) n.tick();
        QCOMPARE(n.heard(), (QStringList{wv("L0.wav"), wv("L1.wav")}));
        QCOMPARE(n.caption("Label2"), QString("1"));
    }

    // Esc and Exit cut the sound and go back; every other key does nothing.
    void leavingTheAutomaticForm_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("Esc") << "\x1b";
        QTest::newRow("Exit") << "Label1";
    }
    void leavingTheAutomaticForm() {
        QFETCH(QString, action);
        Numbers n;
        n.p.writeWav(wv("L2.wav"), 5000);
        n.key('/');
        n.follow("frmABCnumA");
        for (int i = 0; i < 5; ++i) n.tick();
        n.heard();
        for (char k : QByteArray("35a/-*+\r ]")) n.key(k);
        QCOMPARE(n.heard(), QStringList{});
        QCOMPARE(n.caption("Label3"), QString("5"));
        QCOMPARE(n.caption("Label2"), QString("2"));
        n.act(action);
        QCOMPARE(n.heard(), QStringList{BlankSound()});
        QVERIFY(!n.s->isLoaded());
        n.follow("frmABCnum");
        n.p.clock.advance(60000);
        QCOMPARE(n.heard(), QStringList{});
        QVERIFY(n.s->isShown());
        QCOMPARE(n.p.desktop.exits, 0);
    }

    // The setting is read after the pause: once it cannot be read, the run
    // goes back to the manual screen at that tick, silently.
    void automaticLanguageUnreadable_data() {
        QTest::addColumn<int>("ticksFirst");
        QTest::newRow("at the first tick") << 0;
        QTest::newRow("mid-run") << 4;
    }
    void automaticLanguageUnreadable() {
        QFETCH(int, ticksFirst);
        Numbers n;
        n.key('/');
        n.follow("frmABCnumA");
        n.startTiming();
        n.click("speedslow3");
        int pauses = 0;
        n.p.clock.onSleep = [&](qint64) {
            if (++pauses == ticksFirst + 1) n.loseWordFolder();
        };
        QCOMPARE(n.runToReturn(), qint64(1000 + 2000 * (ticksFirst + 1)));
        n.p.clock.onSleep = nullptr;
        QCOMPARE(n.heard().size(), (ticksFirst + 1) / 2);
        n.follow("frmABCnum");
        QCOMPARE(n.p.desktop.exits, 0);
    }
};

QTEST_MAIN(TestNumbers)
#include "tst_numbers.moc"
