// The self-running flash-word players frmWordsA and frmWordsAc on the fake
// clock: the order of the words and their two stages, the end of the list
// and its start again, empty lists, missing media, the language of the voice,
// the speed buttons and the pace they set, refused voices, and the ways back.

#include "FlashFixture.h"

using namespace tamblo;
using namespace tamblo::test::flash;

namespace {

// Words with free records between them and after them, one in record 999.
const Words kGappy{{1, "CAT"}, {2, "DOG"}, {5, "SUN"}, {998, "PIG"}, {999, "OWL"}};

// When each word is spoken first, from the opening, at Normal: the first one
// tick after the opening, each later one after two 3-second stages.
qint64 wordAt(int k) { return k == 0 ? 100 : 6000 * k; }

}  // namespace

class TestAutoFlash : public QObject {
    Q_OBJECT
private slots:
    // Each word shown big and spoken, then spoken again under its picture (or
    // left as text in Words Only), free records skipped without a pause, the
    // word of record 999 never shown, and three seconds after the last word's
    // second stage the sound cut and back to the main menu.
    void wordsInOrder_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<Build>("build");
        QTest::addColumn<QStringList>("shown");  // as the stage shows each word
        const QStringList upper{"CAT", "DOG", "SUN", "PIG"}, lower{"cat", "dog", "sun", "pig"};
        QTest::newRow("upper, words and pictures") << "frmWordsA" << true << Build::Large << upper;
        QTest::newRow("upper, words only") << "frmWordsA" << false << Build::Small << upper;
        QTest::newRow("lower, words and pictures") << "frmWordsAc" << true << Build::Small << lower;
        QTest::newRow("lower, words only") << "frmWordsAc" << false << Build::Large << lower;
    }
    void wordsInOrder() {
        QFETCH(QString, screen);
        QFETCH(bool, pictures);
        QFETCH(Build, build);
        QFETCH(QStringList, shown);
        Player r(qPrintable(screen), kGappy, kLangUS, build);
        QCOMPARE(r.caption("Label6"), QString("   DATABASE  2"));
        QVERIFY(r.shows("Label6"));
        QCOMPARE(r.view(), QString());
        if (pictures) r.click("ShowBoth");
        const QStringList stored{"CAT", "DOG", "SUN", "PIG"};
        for (int k = 0; k < stored.size(); ++k) {
            const QStringList voice{av(stored.at(k) + ".wav")};
            r.runTo(wordAt(k));
            QCOMPARE(r.heard(), voice);
            QCOMPARE(r.view(), shown.at(k));
            QCOMPARE(r.caption("Label3"), stored.at(k));
            r.runTo(6000 * k + 3000);
            QCOMPARE(r.heard(), voice);
            QCOMPARE(r.view(), pictures ? shown.at(k) + "+pic" : shown.at(k));
            if (pictures) QCOMPARE(r.image().source(), av(stored.at(k) + ".jpg"));
            r.runTo(6000 * (k + 1) - 100);
            QCOMPARE(r.heard(), QStringList{});
        }
        QCOMPARE(r.p.clock.slept(), qint64(0));
        r.runTo(6000 * stored.size());
        QCOMPARE(r.heard(), QStringList{BlankSound()});
        QVERIFY(r.atMenu());
        QCOMPARE(r.p.desktop.exits, 0);
    }

    // Once more than ten words have been shown on a player, the end of the
    // list starts it again instead of going back.
    void twelveWordsStartAgain() {
        Player r("frmWordsA", packed(numbered(12)));
        r.runTo(6000 * 12 - 100);
        r.heard();
        r.runTo(6000 * 12 + 100);
        QCOMPARE(r.heard(), QStringList{av("W01.wav")});
        QCOMPARE(r.view(), QString("W01"));
        r.runTo(6000 * 30);
        QVERIFY(r.s->isShown());
    }

    // The count lasts across visits. Three words: three visits go back by
    // themselves; during the fourth the count passes ten, and that visit
    // starts its list again.
    void fourthVisitOfThreeWordsStartsAgain() {
        Player three("frmWordsAc");
        for (int visit = 1; visit <= 4; ++visit) {
            if (visit > 1) three.visit("frmWordsAc");
            three.runTo(18000 - 100);
            QVERIFY(three.s->isShown());
            three.heard();
            three.runTo(18000);
            QCOMPARE(three.atMenu(), visit < 4);
            QCOMPARE(three.heard(), visit < 4 ? QStringList{BlankSound()} : QStringList{});
        }
        three.runTo(18000 + 100);
        QCOMPARE(three.heard(), QStringList{av("CAT.wav")});
        QCOMPARE(three.view(), QString("cat"));
    }

    // A list without words, or no database chosen at all, shows an empty
    // stage for one stage and goes back, however many words were shown
    // before; it never hangs searching.
    void emptyListGoesBack_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("shownBefore");
        QTest::newRow("empty database") << "frmWordsA"
                                        << "2" << 0;
        QTest::newRow("empty database after twelve words") << "frmWordsAc"
                                                           << "2" << 12;
        QTest::newRow("no database chosen") << "frmWordsA"
                                            << "M" << 0;
    }
    void emptyListGoesBack() {
        QFETCH(QString, screen);
        QFETCH(QString, choice);
        QFETCH(int, shownBefore);
        Player r(qPrintable(screen), shownBefore ? packed(numbered(shownBefore)) : Words{}, kLangUS, Build::Large,
                 qPrintable(choice));
        if (shownBefore) {
            r.runTo(wordAt(shownBefore - 1));
            r.key(27);
            r.writeDatabase("wd2.ddt", {});
            r.visit(qPrintable(screen));
        }
        r.heard();
        r.runTo(3000 - 100);
        QCOMPARE(r.view(), QString());
        QVERIFY(r.s->isShown());
        r.runTo(3000);
        QCOMPARE(r.heard(), QStringList{BlankSound()});
        QVERIFY(r.atMenu());
    }

    // A word without its picture, or with a file that is no picture, shows
    // under an empty stage and the run goes on; a word without its voice
    // plays the default chime and goes on as well.
    void missingMediaDoNotStopTheRun() {
        Player r("frmWordsA");
        r.p.writeFile(av("CAT.jpg"), "not a picture");
        QFile::remove(r.p.host(av("DOG.jpg")));
        QFile::remove(r.p.host(av("SUN.wav")));
        r.click("ShowBoth");
        r.runTo(3000);
        QCOMPARE(r.view(), QString("CAT+none"));
        r.runTo(9000);
        QCOMPARE(r.view(), QString("DOG+none"));
        r.runTo(12000);
        QCOMPARE(r.view(), QString("SUN"));
        QCOMPARE(r.p.output.defaults, QStringList{av("SUN.wav")});
        r.runTo(15000);
        QCOMPARE(r.view(), QString("SUN+pic"));
        r.runTo(18000);
        QVERIFY(r.atMenu());
    }

    // The setting is read before every play: "A" the US voice, "E" the
    // international one, anything else no voice, and then nothing moves on.
    void voiceOfTheLanguage_data() {
        QTest::addColumn<char>("lang");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QString>("view");
        QTest::newRow("US") << 'A' << QStringList{av("CAT.wav")} << "CAT";
        QTest::newRow("international") << 'E' << QStringList{av("CAT1.wav")} << "CAT";
        QTest::newRow("zero byte") << '\0' << QStringList{} << "";
        QTest::newRow("other letter") << 'X' << QStringList{} << "";
    }
    void voiceOfTheLanguage() {
        QFETCH(char, lang);
        QFETCH(QStringList, first);
        QFETCH(QString, view);
        Player r("frmWordsA", packed({"CAT", "DOG", "SUN"}), lang);
        r.runTo(100);
        QCOMPARE(r.heard(), first);
        QCOMPARE(r.view(), view);
        r.runTo(60000);
        if (!first.isEmpty()) return;
        // The first word never started: the stage stays empty until the child leaves.
        QCOMPARE(r.heard(), QStringList{});
        QCOMPARE(r.view(), QString());
        r.key(27);
        QVERIFY(r.atMenu());
    }

    void languageReadAtEveryPlay() {
        Player r("frmWordsA");
        r.runTo(100);
        r.setLanguage(kLangInt);
        r.runTo(6000);
        QCOMPARE(r.heard(), (QStringList{av("CAT.wav"), av("CAT1.wav"), av("DOG1.wav")}));
    }

    // The small letters are only shown: Label3, the voice and the picture
    // keep the word as stored.
    void lowerCaseIsOnlyShown() {
        Player r("frmWordsAc", packed({"CAT"}));
        r.click("ShowBoth");
        r.runTo(100);
        QCOMPARE(r.caption("Label4"), QString("   cat   "));
        QCOMPARE(r.caption("Label3"), QString("CAT"));
        r.runTo(3000);
        QCOMPARE(r.caption("Label2"), QString("   cat   "));
        QCOMPARE(r.image().source(), av("CAT.jpg"));
        QCOMPARE(r.heard(), (QStringList{av("CAT.wav"), av("CAT.wav")}));
    }

    // The big word and the word under the picture take the width of their
    // words and stay centred on the stage, short word or long.
    void wordsCentredOnTheStage() {
        Player r("frmWordsA", packed({"OX", "ELEPHANT"}));
        r.click("ShowBoth");
        const QRect stage = r.image().geometry();
        int lastWidth = 0;
        for (qint64 at : {100, 3000, 6000, 9000}) {
            r.runTo(at);
            const Label& word = r.s->label(r.shows("Label4") ? "Label4" : "Label2");
            QVERIFY(qAbs(word.geometry().center().x() - stage.center().x()) <= 1);
            QVERIFY(word.width() >= word.fontMetrics().horizontalAdvance(word.caption()));
            if (at == 6000) QVERIFY(word.width() > lastWidth);
            lastWidth = word.width();
        }
    }

    // The speed pause comes once at every change of word, after the mark is
    // shown; a level chosen while a word shows lights at once and governs
    // the next change.
    void speedPause_data() {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("lit");
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<QList<qint64>>("voices");  // from the opening
        QTest::newRow("Normal") << "speednormal"
                                << "*---" << 0 << QList<qint64>{100, 3000, 6000, 9000, 12000};
        QTest::newRow("Slow 1") << "speedslow1"
                                << "-*--" << 1000 << QList<qint64>{100, 3000, 7000, 9900, 13900};
        QTest::newRow("Slow 2") << "speedslow2"
                                << "--*-" << 3000 << QList<qint64>{100, 3000, 9000, 11900, 17900};
        QTest::newRow("Slow 3") << "speedslow3"
                                << "---*" << 6000 << QList<qint64>{100, 3000, 12000, 14900, 23900};
    }
    void speedPause() {
        QFETCH(QString, speed);
        QFETCH(QString, lit);
        QFETCH(int, pauseMs);
        QFETCH(QList<qint64>, voices);
        Player r("frmWordsA", packed({"CAT", "DOG", "SUN", "PIG"}));
        QList<qint64> heardAt;
        r.p.output.onPlay = [&](const QString&) { heardAt << r.p.clock.nowMs() - r.opened; };
        QString marksInPause;
        r.p.clock.onSleep = [&](qint64) { marksInPause = r.marks(); };
        r.runTo(1000);
        if (speed != "speednormal") r.click(qPrintable(speed));
        QCOMPARE(r.marks(), speed == "speednormal" ? QString("----") : lit);
        r.runTo(voices.last());
        QCOMPARE(heardAt, voices);
        QCOMPARE(r.p.clock.slept(), qint64(2 * pauseMs));
        if (pauseMs) QCOMPARE(marksInPause, lit);
        QCOMPARE(r.marks(), lit);
    }

    // 1280x1024 lights no speed before the first change of word, 1024x768
    // lights Normal from the start; a level chosen on an earlier visit is
    // gone at the next one.
    void speedMarkAtStart_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("atLoad");
        QTest::newRow("1280x1024 upper") << "frmWordsA" << Build::Large << "----";
        QTest::newRow("1280x1024 lower") << "frmWordsAc" << Build::Large << "----";
        QTest::newRow("1024x768 upper") << "frmWordsA" << Build::Small << "*---";
        QTest::newRow("1024x768 lower") << "frmWordsAc" << Build::Small << "*---";
    }
    void speedMarkAtStart() {
        QFETCH(QString, screen);
        QFETCH(Build, build);
        QFETCH(QString, atLoad);
        Player r(qPrintable(screen), packed({"CAT", "DOG", "SUN"}), kLangUS, build);
        QCOMPARE(r.marks(), atLoad);
        r.runTo(5900);
        QCOMPARE(r.marks(), atLoad);
        r.runTo(6000);
        QCOMPARE(r.marks(), QString("*---"));
        r.click("speedslow3");
        r.key(27);
        r.visit(qPrintable(screen));
        QCOMPARE(r.marks(), atLoad);
        const qint64 slept = r.p.clock.slept();
        r.runTo(6000);
        QCOMPARE(r.p.clock.slept(), slept);
        QCOMPARE(r.marks(), QString("*---"));
    }

    // A voice longer than a stage makes the second play refused: with
    // pictures the run stops on the word's text; in Words Only the same word
    // comes again at every change.
    void longVoice_data() {
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QString>("view");
        QTest::newRow("words and pictures") << true << QStringList{av("CAT.wav")} << "CAT";
        QTest::newRow("words only") << false << QStringList{av("CAT.wav"), av("CAT.wav"), av("CAT.wav")} << "CAT";
    }
    void longVoice() {
        QFETCH(bool, pictures);
        QFETCH(QStringList, heard);
        QFETCH(QString, view);
        Player r("frmWordsA");
        r.p.writeWav(av("CAT.wav"), 4000);
        if (pictures) r.click("ShowBoth");
        r.runTo(12000 + 50);
        QCOMPARE(r.heard(), heard);
        QCOMPARE(r.view(), view);
        QVERIFY(r.s->isShown());
    }

    // Esc and the Exit button cut the sound and go back from any stage; no
    // tick comes after. Other keys and clicks on the stage do nothing.
    void waysBack_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("at");
        QTest::newRow("Esc before the first word") << "frmWordsA"
                                                   << "\x1b" << 50;
        QTest::newRow("Exit on a word") << "frmWordsAc"
                                        << "Label5" << 1500;
        QTest::newRow("Esc on a picture") << "frmWordsAc"
                                          << "\x1b" << 4500;
        QTest::newRow("Exit on a picture") << "frmWordsA"
                                           << "Label5" << 4500;
    }
    void waysBack() {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(int, at);
        Player r(qPrintable(screen));
        r.p.writeWav(av("CAT.wav"), 2000);  // still sounding at each way back
        r.click("ShowBoth");
        r.runTo(at);
        const QString before = r.view();
        for (char k : QByteArray("\r a1/+-")) r.key(k);
        r.clickAt(9600, 7000);
        r.clickAt(300, 12000);
        QCOMPARE(r.view(), before);
        r.heard();
        r.act(action);
        QCOMPARE(r.heard(), QStringList{BlankSound()});
        QVERIFY(r.atMenu());
        QCOMPARE(r.rt.EndOnUnload, qint16(-1));
        r.p.clock.advance(60000);
        QCOMPARE(r.heard(), QStringList{});
        QCOMPARE(r.p.desktop.exits, 0);
    }

    // The choice file names the database and its line; a choice of none of
    // the three keeps the database of the last visit.
    void databaseOfTheChoice() {
        Player r("frmWordsA", packed({"DOG"}));
        r.writeDatabase("wd.ddt", packed({"ANT"}));
        r.writeDatabase("wd5.ddt", packed({"OWL"}));
        const struct {
            const char* choice;
            const char* line;
            const char* word;
        } visits[] = {{"1", "   DATABASE  1", "ANT"},
                      {"5", "   DATABASE  M", "OWL"},
                      {"M", "   DATABASE  M", "OWL"},
                      {"2", "   DATABASE  2", "DOG"}};
        r.key(27);
        for (const auto& v : visits) {
            r.choose(v.choice);
            r.visit("frmWordsA");
            r.heard();
            r.runTo(100);
            QCOMPARE(r.caption("Label6"), QString(v.line));
            QCOMPARE(r.heard(), QStringList{av(QString(v.word) + ".wav")});
            r.key(27);
        }
    }

    void modeButtons() {
        Player r("frmWordsAc");
        auto mode = [&r] {
            QString m;
            for (const char* b : {"ShowText", "ShowTextGreen", "ShowBoth", "ShowBothGreen"})
                m += r.shows(b) ? '1' : '0';
            return m;
        };
        QCOMPARE(mode(), QString("0110"));
        r.click("ShowBoth");
        QCOMPARE(mode(), QString("1001"));
        r.click("ShowBothGreen");
        QCOMPARE(mode(), QString("1001"));
        r.click("ShowText");
        QCOMPARE(mode(), QString("0110"));
        r.runTo(3000);
        QCOMPARE(r.view(), QString("cat"));
    }

    void closingTheWindowEndsTheProgram() {
        Player r("frmWordsA");
        r.runTo(100);
        r.s->window()->close();
        QCOMPARE(r.p.desktop.exits, 1);
    }
};

QTEST_MAIN(TestAutoFlash)
#include "tst_autoflash.moc"
