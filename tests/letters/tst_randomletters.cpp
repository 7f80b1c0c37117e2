// The random-letter screens driven as a child does: any letter, the hot keys,
// wrong keys and the painted buttons, on both builds' tables.

#include "LetterFixture.h"
#include "letters/RandomLetters.h"

using namespace tamblo;
using namespace tamblo::test;

namespace {

// A random-letter screen opened from the "ABC 123" menu.
struct Letters : LetterDriver {
    explicit Letters(const char* screen, char lang = kLangUS, Build b = Build::Large) : LetterDriver(lang, b) {
        open(screen);
    }
    // Each key heard to its end before the next.
    void type(const QByteArray& keys) {
        for (char k : keys) {
            key(k);
            quiet();
        }
    }
};

}  // namespace

class TestRandomLetters : public QObject {
    Q_OBJECT
private slots:
    // What a key can start is read when the screen loads, not at the key's
    // first press: recordings spoiled behind the sound device's back after the
    // load still play as they were (wrong keys, letters, the upper-case Z).
    void keySoundsReadAtLoad_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<char>("lang");
        QTest::addColumn<QByteArray>("keys");
        QTest::newRow("lower case") << kLower << kLangUS << QByteArray("a#m");
        QTest::newRow("upper case, international Z") << kUpper << kLangInt << QByteArray("z#b");
        QTest::newRow("letter test") << "frmABCrsuctU" << kLangUS << QByteArray("#q");
    }
    void keySoundsReadAtLoad() {
        QFETCH(QString, screen);
        QFETCH(char, lang);
        QFETCH(QByteArray, keys);
        LetterDriver d(lang);
        d.open(qPrintable(screen));
        d.quiet();
        for (const QString& f : d.p.filesIn(QStringLiteral("c:\\qarvix\\wv"))) d.p.spoil(f);
        d.said();
        for (char k : keys) {
            d.key(k);
            d.quiet();
        }
        QCOMPARE(d.said().size(), keys.size());
        QCOMPARE(d.p.output.defaults, QStringList());
    }

    // A letter in either case is spoken and shown in the screen's own case;
    // the hint line stays up until a letter is shown.
    void lettersShowInTheScreensCase_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<Build>("build");
        QTest::addColumn<char>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lower b") << kLower << Build::Large << 'b' << "b";
        QTest::newRow("lower B, small build") << kLower << Build::Small << 'B' << "b";
        QTest::newRow("upper b, small build") << kUpper << Build::Small << 'b' << "B";
        QTest::newRow("upper B") << kUpper << Build::Large << 'B' << "B";
    }
    void lettersShowInTheScreensCase() {
        QFETCH(QString, screen);
        QFETCH(Build, build);
        QFETCH(char, key);
        QFETCH(QString, shown);
        Letters d(qPrintable(screen), kLangUS, build);
        QCOMPARE(d.caption("Label2"), QString());
        QVERIFY(!d.shows("Help"));
        d.key('*');
        QVERIFY(d.shows("Help"));
        QCOMPARE(d.said(), d.named({wv("Helplet2.wav")}));
        d.quiet();
        d.type("5-");  // a wrong key and "-" with nothing shown leave the hint up
        QVERIFY(d.shows("Help"));
        d.said();
        d.key(key);
        QCOMPARE(d.said(), d.named({wv("B.wav")}));
        QCOMPARE(d.caption("Label2"), shown);
        QVERIFY(!d.shows("Help"));
    }

    // Every key counts, letters and hot keys too, so the voice a wrong key
    // gets depends on all keys before it on this screen.
    void everyKeyCounts() {
        Letters d(kUpper);
        d.key('a');
        QCOMPARE(d.caption("Label2"), QString("A"));
        d.quiet();
        d.key('b');
        QCOMPARE(d.caption("Label2"), QString("B"));
        d.quiet();
        d.said();
        d.key('1');
        QCOMPARE(d.said(), d.named({voice(3)}));
        QCOMPARE(d.caption("Label2"), QString("B"));
    }

    // The voice of a wrong key after a run of keys, counted across visits.
    void errorIndexSequence_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QByteArray>("before");  // keys on the first visit; "E" leaves by Esc
        QTest::addColumn<bool>("revisit");       // left and opened again before the wrong key
        QTest::addColumn<int>("voice");
        QTest::newRow("13th key") << kLower << QByteArray("abcdefghijkl") << false << 13;
        QTest::newRow("14th key") << kUpper << QByteArray("abcdefghijklm") << false << 1;
        QTest::newRow("27th key") << kUpper << QByteArray("abcdefghijklmnopqrstuvwxyz") << false << 1;
        QTest::newRow("hot keys count") << kUpper << QByteArray("a*-") << false << 4;
        QTest::newRow("wrong keys count") << kLower << QByteArray("1 \r") << false << 4;
        QTest::newRow("left by Esc as the 3rd") << kUpper << QByteArray("ab\x1b") << true << 4;
        QTest::newRow("left by ] as the 13th") << kLower << QByteArray("abcdefghijkl]") << true << 1;
        QTest::newRow("left by ] as the 12th") << kUpper << QByteArray("abcdefghijk]") << true << 13;
    }
    void errorIndexSequence() {
        QFETCH(QString, screen);
        QFETCH(QByteArray, before);
        QFETCH(bool, revisit);
        QFETCH(int, voice);
        Letters d(qPrintable(screen));
        d.type(before);
        if (revisit) {
            QVERIFY(!d.s->isLoaded());
            for (const char* test : {"frmABCrsuctL", "frmABCrsuctU"}) {
                if (!d.shown(test)) continue;
                d.s = &d.screen(test);
                d.key(27);
            }
            d.open(qPrintable(screen));
        }
        d.said();
        d.key('#');
        QCOMPARE(d.said(), d.named({::voice(voice)}));
    }

    // A letter pressed while a sound plays is neither shown nor heard, but counted.
    void letterDuringASound() {
        Letters d(kLower);
        d.key('a');
        d.key('b');
        QCOMPARE(d.said(), d.named({wv("A.wav")}));
        QCOMPARE(d.caption("Label2"), QString("a"));
        d.quiet();
        d.key('9');
        QCOMPARE(d.said(), d.named({voice(3)}));
    }

    // A key held for two seconds is one press: one sound, and it counts once.
    void heldKeyIsOnePress_data() {
        QTest::addColumn<char>("key");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("shown");
        QTest::newRow("wrong key") << '1' << voice(1) << "";
        QTest::newRow("letter") << 'b' << wv("B.wav") << "b";
    }
    void heldKeyIsOnePress() {
        QFETCH(char, key);
        QFETCH(QString, heard);
        QFETCH(QString, shown);
        Letters d(kLower);
        d.hold(key);
        QCOMPARE(d.said(), d.named({heard}));
        QCOMPARE(d.caption("Label2"), shown);
        d.key('1');
        QCOMPARE(d.said(), d.named({voice(2)}));
    }

    void minusBeforeAnyLetterIsWrong_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("lower") << kLower;
        QTest::newRow("upper") << kUpper;
    }
    void minusBeforeAnyLetterIsWrong() {
        QFETCH(QString, screen);
        Letters d(qPrintable(screen));
        d.key('-');
        QCOMPARE(d.said(), d.named({voice(1)}));
        QCOMPARE(d.caption("Label2"), QString());
    }

    // A letter key, then "-", then the Again button: the recordings by screen
    // and language; Z differs on the upper-case screen.
    void recordingsByLanguage_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<char>("lang");
        QTest::addColumn<char>("letter");
        QTest::addColumn<QStringList>("heard");  // the key, "-", Again
        QTest::newRow("lower m US") << kLower << 'A' << 'm' << QStringList{wv("M.wav"), wv("M.wav"), wv("M.wav")};
        QTest::newRow("lower m international")
            << kLower << 'E' << 'm' << QStringList{wv("Me.wav"), wv("Me.wav"), wv("Me.wav")};
        QTest::newRow("upper m zero byte")
            << kUpper << '\0' << 'm' << QStringList{wv("M.wav"), wv("M.wav"), wv("M.wav")};
        QTest::newRow("lower z international")
            << kLower << 'E' << 'z' << QStringList{wv("Ze.wav"), wv("Ze.wav"), wv("Ze.wav")};
        QTest::newRow("lower z zero byte")
            << kLower << '\0' << 'z' << QStringList{wv("Z.wav"), wv("Z.wav"), wv("Z.wav")};
        QTest::newRow("upper z US") << kUpper << 'A' << 'z' << QStringList{wv("FZ.wav"), wv("FZ.wav"), wv("Z.wav")};
        QTest::newRow("upper Z international")
            << kUpper << 'E' << 'Z' << QStringList{wv("FZe.wav"), wv("FZe.wav"), wv("Ze.wav")};
        // No FZ recording for that value: "-" is a wrong key, the second key pressed.
        QTest::newRow("upper z zero byte") << kUpper << '\0' << 'z' << QStringList{wv("FZ.wav"), voice(2), wv("Z.wav")};
    }
    void recordingsByLanguage() {
        QFETCH(QString, screen);
        QFETCH(char, lang);
        QFETCH(char, letter);
        QFETCH(QStringList, heard);
        Letters d(qPrintable(screen), lang);
        d.type(QByteArray(1, letter) + '-');
        d.click("LblAgain");
        QCOMPARE(d.said(), d.named(heard));
        QCOMPARE(d.caption("Label2"), screen == kUpper ? QString(QChar(letter).toUpper()) : QString(QChar(letter)));
        // Again neither reads nor moves the count: the next key is the third.
        d.quiet();
        d.key('%');
        QCOMPARE(d.said(), d.named({voice(3)}));
    }

    // "]" and the Test button: the prompt, 3 s, then the test of the screen's case.
    void toTheLetterTest_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("test");
        QTest::newRow("lower ]") << kLower << "]"
                                 << "frmABCrsuctL";
        QTest::newRow("lower Test") << kLower << "testletters"
                                    << "frmABCrsuctL";
        QTest::newRow("upper ]") << kUpper << "]"
                                 << "frmABCrsuctU";
        QTest::newRow("upper Test") << kUpper << "testletters"
                                    << "frmABCrsuctU";
    }
    void toTheLetterTest() {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(QString, test);
        Letters d(qPrintable(screen));
        d.key('q');  // still sounding: the prompt cuts it
        d.said();
        bool shownDuringThePause = true;
        d.p.clock.onSleep = [&](qint64) { shownDuringThePause = shownDuringThePause && d.shown(qPrintable(screen)); };
        d.act(action);
        d.p.clock.onSleep = nullptr;
        QVERIFY(shownDuringThePause);
        const QList<qint64> at = d.times;
        QCOMPARE(d.said(), d.named({QStringLiteral("c:\\qarvix\\wv\\typein.wav"), wv("H.wav")}));
        QCOMPARE(at.at(1) - at.at(0), qint64(3000));
        QVERIFY(d.shown(qPrintable(test)));
        QVERIFY(!d.s->isLoaded());
        QCOMPARE(d.rt.EndOnUnload, qint16(-1));
    }

    // The case switch: the key on the lower-case screen plays its jingle first
    // and cuts a letter that sounds; every other switch plays it afterwards,
    // silent while the letter still sounds.
    void caseSwitch_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("sounding");
        QTest::addColumn<QStringList>("heard");
        const QString upperon = QStringLiteral("c:\\qarvix\\wv\\upperon.wav");
        const QString loweron = QStringLiteral("c:\\qarvix\\wv\\loweron.wav");
        QTest::newRow("lower + during a letter") << kLower << "+" << true << QStringList{upperon};
        QTest::newRow("lower Upper during a letter") << kLower << "Label3" << true << QStringList{};
        QTest::newRow("lower Upper") << kLower << "Label3" << false << QStringList{upperon};
        QTest::newRow("upper + during a letter") << kUpper << "+" << true << QStringList{};
        QTest::newRow("upper +") << kUpper << "+" << false << QStringList{loweron};
        QTest::newRow("upper Lower") << kUpper << "Label3" << false << QStringList{loweron};
    }
    void caseSwitch() {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(bool, sounding);
        QFETCH(QStringList, heard);
        Letters d(qPrintable(screen));
        d.key('k');
        if (!sounding) d.quiet();
        d.said();
        d.act(action);
        QCOMPARE(d.said(), d.named(heard));
        QVERIFY(!d.s->isLoaded());
        const char* twin = screen == kLower ? kUpper : kLower;
        QVERIFY(d.shown(twin));
        QCOMPARE(d.screen(twin).label("Label2").caption(), QString());
        QVERIFY(!d.screen(twin).label("Help").isVisibleTo(d.screen(twin).window()));
    }

    // The hint line is hidden again when the screen is next opened.
    void hintStartsHiddenOnEveryVisit() {
        Letters d(kUpper);
        d.type("*");
        d.flushDeletes();
        d.key('+');
        d.flushDeletes();
        d.s = &d.screen(kLower);
        d.quiet(2000);
        d.key('+');
        QVERIFY(d.shown(kUpper));
        QVERIFY(!d.screen(kUpper).label("Help").isVisibleTo(d.screen(kUpper).window()));
    }

    void leavingCutsTheSound_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::newRow("lower Esc") << kLower << "\x1b";
        QTest::newRow("upper Exit") << kUpper << "Label1";
    }
    void leavingCutsTheSound() {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        Letters d(qPrintable(screen));
        d.key('x');
        d.act(action);
        QCOMPARE(d.said(), d.named({wv("X.wav"), BlankSound()}));
        QVERIFY(d.shown("frmABC"));
        QVERIFY(!d.s->isLoaded());
    }

    // "/" and Auto lead to the automatic form, silently; it starts from its beginning.
    void autoForm_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("autoForm");
        QTest::newRow("lower /") << kLower << "/"
                                 << "frmABCrslcA";
        QTest::newRow("upper Auto") << kUpper << "Label4"
                                    << "frmABCrsucA";
        QTest::newRow("lower Auto") << kLower << "Label4"
                                    << "frmABCrslcA";
        QTest::newRow("upper /") << kUpper << "/"
                                 << "frmABCrsucA";
    }
    void autoForm() {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(QString, autoForm);
        Letters d(qPrintable(screen));
        d.type("a");
        d.said();
        d.act(action);
        QCOMPARE(d.said(), QStringList{});
        QVERIFY(!d.s->isLoaded());
        QVERIFY(d.shown(qPrintable(autoForm)));
        d.s = &d.screen(qPrintable(autoForm));
        QCOMPARE(d.caption("Label3"), QString("0"));
        QCOMPARE(d.caption("Label2"), QString());
    }

    // Without the word files every key fails before it counts; of the clicks
    // only Again needs the language.
    void languageUnreadable() {
        Letters d(kUpper);
        auto& screen = static_cast<RandomLetterScreen&>(*d.s);
        d.type("cd");
        d.loseWordFolder();
        d.said();
        for (char k : QByteArray("e*+]-/5\x1b")) {
            d.key(k);
            QCOMPARE(d.said(), QStringList{});
            QVERIFY(d.s->isShown());
            QCOMPARE(d.caption("Label2"), QString("D"));
            QVERIFY(!d.shows("Help"));
            QCOMPARE(screen.ErrorIndex, qint16(2));
        }
        d.click("LblAgain");
        QCOMPARE(d.said(), QStringList{});
        d.click("lblHelp");
        QVERIFY(d.shows("Help"));
        QCOMPARE(d.said(), d.named({wv("Helplet2.wav")}));
        d.click("Label3");
        QVERIFY(d.shown(kLower));
        QCOMPARE(screen.ErrorIndex, qint16(2));
    }

    // The big letter is drawn whole inside its border, descender included.
    void bigLetterIsWhollyInItsBox_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<char>("key");
        QTest::newRow("large g") << Build::Large << 'g';
        QTest::newRow("small g") << Build::Small << 'g';
        QTest::newRow("small j") << Build::Small << 'j';
    }
    void bigLetterIsWhollyInItsBox() {
        QFETCH(Build, build);
        QFETCH(char, key);
        Letters d(kLower, kLangUS, build);
        d.key(key);
        const QImage img = d.s->label("Label2").grab().toImage();
        int top = img.height(), bottom = -1;
        for (int y = 2; y < img.height() - 2; ++y)
            for (int x = 2; x < img.width() - 2; ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    top = std::min(top, y);
                    bottom = y;
                }
        QVERIFY(top > 2 && top < img.height() / 3);
        QVERIFY2(bottom < img.height() - 4, qPrintable(QString::number(bottom)));
    }

    void closeBoxEndsTheProgram() {
        Letters d(kLower);
        d.s->window()->close();
        QCOMPARE(d.p.desktop.exits, 1);
    }
};

QTEST_MAIN(TestRandomLetters)
#include "tst_randomletters.moc"
