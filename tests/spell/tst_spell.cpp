// The spelling screen as the spelling menu opens it: typing a word letter by
// letter, wrong keys and their voices, the levels and the end of the table,
// Previous and Next, a finished word with its praise and video, leaving
// during a video, databases without words, and the three language settings.

#include "../flash/FlashFixture.h"
#include "words/frmSpell.h"

using namespace tamblo;
using namespace tamblo::test::flash;

namespace {

QString letter(const QString& l, char lang) {
    return QStringLiteral("c:/qarvix/wv/") + l + (lang == 'E' ? "e.wav" : ".wav");
}
QString stars(int n) { return QStringLiteral("  ") + StarsRow(n); }

// The spelling screen over the main menu, its Timer1 started as the menu does.
struct Speller : Player {
    explicit Speller(const Words& words = packed({"CAT", "DOG", "SUN"}), char lang = kLangUS, Build b = Build::Large,
                     const char* choice = "2")
        : Player("frmSpell", words, lang, b, choice) {
        p.clock.advance(60);
    }
    frmSpell& spell() { return static_cast<frmSpell&>(rt.screen(QStringLiteral("frmSpell"))); }
    // Types `word` once each sound has ended.
    void type(const QString& word) {
        for (QChar c : word) {
            p.clock.advance(400);
            key(c.toLatin1());
        }
    }
    // A typed word through its second of waiting, its video and the next second.
    void finish(const QString& word) {
        type(word);
        p.clock.advance(1000);
        p.media.end();
        p.clock.advance(100);
        p.clock.advance(1000);
    }
    bool left() { return atMenu(); }
};

}  // namespace

class TestSpell : public QObject {
    Q_OBJECT
private slots:
    void starsRow() {
        QCOMPARE(StarsRow(0), QStringLiteral("   "));
        QCOMPARE(StarsRow(1), QStringLiteral(" *   "));
        QCOMPARE(StarsRow(6), QStringLiteral(" * * * * * *   "));
        QCOMPARE(StarsRow(7), QStringLiteral(" * * * * * * *  "));
        QCOMPARE(StarsRow(12), QStringLiteral(" * * * * * * * * * * * *  "));
    }

    // Each right letter takes its star's place and is spoken in the case shown;
    // a setting that is neither language shows the letters without a sound
    // and never finishes the word.
    void typingAWord_data() {
        QTest::addColumn<char>("lang");
        QTest::addColumn<bool>("lower");
        QTest::addColumn<Build>("build");
        QTest::newRow("US, upper") << 'A' << false << Build::Large;
        QTest::newRow("international, upper") << 'E' << false << Build::Small;
        QTest::newRow("US, lower") << 'A' << true << Build::Small;
        QTest::newRow("neither language") << 'X' << false << Build::Large;
    }
    void typingAWord() {
        QFETCH(char, lang);
        QFETCH(bool, lower);
        QFETCH(Build, build);
        Speller r(packed({"CAT", "DOG"}), lang, build);
        const bool speaks = lang == 'A' || lang == 'E';
        QCOMPARE(r.heard(), speaks ? QStringList{av(lang == 'E' ? "CAT1.wav" : "CAT.wav")} : QStringList{});
        QCOMPARE(r.caption("Label1"), stars(3));
        if (lower) {
            r.key('#');
            r.heard();
        }
        const QString shown = lower ? "cat" : "CAT";
        const QString keys = "cAt";
        for (int k = 0; k < 3; ++k) {
            r.p.clock.advance(400);
            r.key(keys.at(k).toLatin1());
            QCOMPARE(r.caption("Label1"), "   " + shown.left(k + 1) + StarsRow(2 - k));
            // Without a letter sound the key is tested against the next letter.
            const QStringList silent = k < 2 ? QStringList{ErrorSound(k + 1)} : QStringList{};
            QCOMPARE(r.heard(), speaks ? QStringList{letter(shown.mid(k, 1), lang)} : silent);
        }
        r.p.clock.advance(3000);
        QCOMPARE(r.p.media.started, speaks ? QStringList{av("CAT.avi")} : QStringList{});
        // The same last key again leaves the row as it is.
        r.key('t');
        QCOMPARE(r.caption("Label1"), "   " + shown + "   ");
    }

    // Letters made small stay small after upper case is chosen again, until the
    // table is loaded anew.
    void lowerLettersStay() {
        Speller r(packed({"CAT", "DOG"}));
        r.key('#');
        r.type("c");
        r.key('$');
        r.key('+');
        r.key('-');
        r.type("ca");
        QCOMPARE(r.caption("Label1"), "   cA" + StarsRow(1));
    }

    // Wrong keys take the voices in turn; one refused while a letter sounds
    // still counts; keys of commands and a right letter draw none.
    void wrongKeys() {
        Speller r;
        r.p.clock.advance(400);
        r.heard();
        r.key('x');
        r.key('x');
        QCOMPARE(r.heard(), (QStringList{ErrorSound(1), ErrorSound(2)}));
        r.key('c');
        r.key('q');  // refused: C plays
        QCOMPARE(r.heard(), QStringList{letter("C", 'A')});
        r.p.clock.advance(400);
        r.key(')');
        r.key('q');
        QCOMPARE(r.heard(), QStringList{ErrorSound(4)});
        QCOMPARE(r.caption("Label1"), "   C" + StarsRow(2));
    }

    // A key held for two seconds is one press: one voice, or one letter typed.
    void heldKeyIsOnePress_data() {
        QTest::addColumn<char>("key");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("row");
        QTest::newRow("wrong key") << 'x' << ErrorSound(1) << stars(3);
        QTest::newRow("right letter") << 'c' << letter("C", 'A') << "   C" + StarsRow(2);
    }
    void heldKeyIsOnePress() {
        QFETCH(char, key);
        QFETCH(QString, heard);
        QFETCH(QString, row);
        Speller r;
        r.p.clock.advance(400);
        r.heard();
        r.hold(key);
        QCOMPARE(r.heard(), QStringList{heard});
        QCOMPARE(r.caption("Label1"), row);
    }

    // A letter typed while the word is said waits for it, then sounds.
    void letterDuringASound() {
        Speller r;
        r.heard();
        r.p.output.played.clear();
        r.key('c');
        QCOMPARE(r.heard(), QStringList{letter("C", 'A')});
    }

    // The finished word: a second later the praise (when on) and the video
    // (when on); after the video the next word is shown and said.
    void finishing_data() {
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("praise");
        QTest::newRow("video, praise off") << "" << true << false;
        QTest::newRow("video, praise on") << "!" << true << true;
        QTest::newRow("no video, praise on") << "!{" << false << false;
    }
    void finishing() {
        QFETCH(QString, options);
        QFETCH(bool, video);
        QFETCH(bool, praise);
        Speller r;
        for (QChar c : options) r.key(c.toLatin1());
        r.type("cat");
        r.heard();
        r.p.clock.advance(1000);
        QCOMPARE(r.heard(), praise ? QStringList{PraiseSound(1)} : QStringList{});
        QCOMPARE(r.p.media.started, video ? QStringList{av("CAT.avi")} : QStringList{});
        if (video) {
            QVERIFY(r.p.media.visible);
            QVERIFY(!r.image().isVisibleTo(r.s->window()));
            QVERIFY(r.shows("HideQuit") && !r.shows("Label4") && r.shows("Levelallondummy"));
            QVERIFY(r.shows(praise ? "Kidondummy" : "Kidoffdummy") && !r.shows("Videon"));
            r.p.clock.advance(5000);  // the video plays on
            QCOMPARE(r.caption("Label1"), "   CAT   ");
            r.p.media.end();
            r.p.clock.advance(100);
        }
        QCOMPARE(r.caption("Label1"), "   CAT   ");
        r.p.clock.advance(1000);
        QCOMPARE(r.caption("Label1"), stars(3));
        QCOMPARE(r.heard(), QStringList{av("DOG.wav")});
        QVERIFY(!r.p.media.visible && r.p.media.url.isEmpty());
        QVERIFY(r.shows("Label4") && !r.shows("HideQuit") && !r.shows("Levelallondummy") && !r.shows("Kidoffdummy"));
        QVERIFY(r.shows(options.contains('!') ? "kidon" : "Kidoff") && r.shows(video ? "Videon" : "Videoff"));
        QCOMPARE(r.spell().autoState(), qint16(video ? 4 : 0));
    }

    // A word without a picture: no praise and no video, the next word two
    // seconds after the last letter; a next word without one is shown unsaid.
    void wordsWithoutPictures() {
        Speller r(packed({"CAT", "DOG", "SUN"}));
        r.key('!');
        QFile::remove(r.p.host(av("CAT.jpg")));
        QFile::remove(r.p.host(av("DOG.jpg")));
        r.type("cat");
        r.heard();
        r.p.clock.advance(2000);
        QVERIFY(r.p.media.started.isEmpty());
        QCOMPARE(r.heard(), QStringList{});
        QCOMPARE(r.caption("Label1"), stars(3));
        QCOMPARE(r.spell().currentIndex(), qint16(2));
        QVERIFY(r.shows("Label4"));
        r.type("dog");
        r.p.clock.advance(2000);
        QVERIFY(r.heard().endsWith(av("SUN.wav")));
    }

    // One praise per finished word, in order, from 19 back to 1.
    void praiseSteps() {
        QStringList words;
        for (int i = 0; i < 21; ++i) words << QString(QChar('A' + i)) + "X";
        Speller r(packed(words));
        r.key('!');
        QStringList praised, allPraise;
        for (int k = 1; k <= 19; ++k) allPraise << PraiseSound(k);
        for (int i = 0; i < 20; ++i) {
            r.type(words.at(i).toLower());
            r.p.clock.advance(1000);
            for (const QString& h : r.heard())
                if (allPraise.contains(h)) praised << h;
            r.p.media.end();
            r.p.clock.advance(1100);
        }
        QCOMPARE(praised.size(), 20);
        QCOMPARE(praised.at(18), PraiseSound(19));
        QCOMPARE(praised.at(19), PraiseSound(1));
        QCOMPARE(r.spell().praiseIndex(), qint16(1));
    }

    // Esc during the video: back at the main menu at once, the video closed,
    // and nothing of the screen runs afterwards; the next visit starts afresh.
    void leavingDuringAVideo() {
        Speller r;
        r.type("cat");
        r.p.clock.advance(1000);
        QVERIFY(r.p.media.playing);
        r.key(27);
        QVERIFY(r.left());
        QVERIFY(!r.p.media.playing);
        QVERIFY(r.p.media.closes >= 1);
        r.p.clock.advance(5000);
        QVERIFY(r.left());
        r.visit("frmSpell");
        r.p.clock.advance(60);
        QCOMPARE(r.caption("Label1"), stars(3));
        QVERIFY(r.shows("Label4") && r.shows("Videon") && r.shows("Kidoff"));
    }

    // A database of 20 words or fewer goes back past either end; a larger one
    // goes on at its other end. "+" never examines entry 999, Next does.
    void previousAndNext_data() {
        QTest::addColumn<Words>("words");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("after");  // the word then shown, or "menu"
        const Words small = packed({"CAT", "DOG", "SUN"});
        QTest::newRow("small, next past the end") << small << "+ + +"
                                                  << "menu";
        QTest::newRow("small, previous past the start") << small << "-"
                                                        << "menu";
        QTest::newRow("small, next and previous") << small << "+ + -"
                                                  << "DOG";
        QTest::newRow("large, previous past the start") << packed(numbered(30)) << "-"
                                                        << "W30";
        const Words ends{{1, "CAT"}, {999, "OWL"}};
        QTest::newRow("next examines 999") << ends << "Label6"
                                           << "OWL";
        QTest::newRow("plus skips 999") << ends << "+"
                                        << "menu";
    }
    void previousAndNext() {
        QFETCH(Words, words);
        QFETCH(QString, actions);
        QFETCH(QString, after);
        Speller r(words);
        for (const QString& a : actions.split(' ')) {
            r.p.clock.advance(400);
            r.act(a);
        }
        if (after == "menu") {
            QVERIFY(r.left());
            return;
        }
        QCOMPARE(r.caption("Label1"), stars(after.size()));
        QVERIFY(r.heard().endsWith(av(after + ".wav")));
    }

    // A level button moves to the first word of its length a second later;
    // a level without words shows the notice and goes on with ALL.
    void levels() {
        Speller r(packed({"CAT", "BIRD", "HOUSE", "LION"}));
        r.click("Level4");
        QVERIFY(r.shows("Level4on") && !r.shows("Levelallon") && r.shows("Levelall"));
        r.heard();
        r.p.clock.advance(1000);
        QCOMPARE(r.heard(), QStringList{av("BIRD.wav")});
        QCOMPARE(r.spell().currentIndex(), qint16(2));
        r.key('+');
        QCOMPARE(r.heard(), QStringList{av("LION.wav")});
        r.click("Level7");
        r.p.clock.advance(1000);
        QVERIFY(r.shows("Noword"));
        QCOMPARE(r.spell().level(), qint16(0));
        QCOMPARE(r.heard(), QStringList{av("CAT.wav")});
        QVERIFY(r.shows("Level7on"));
        // The notice's click: a twang, a pause, ALL again from the first word.
        r.click("Noword");
        QCOMPARE(r.heard(), (QStringList{BlankSound(), wv("twang2.wav"), av("CAT.wav")}));
        QVERIFY(!r.shows("Noword") && r.shows("Levelallon") && !r.shows("Level7on"));
        QCOMPARE(r.caption("Label1"), stars(3));
    }

    // The end of the table after a finished word.
    void endOfTable_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("after");
        QTest::newRow("one word") << 1 << ""
                                  << "menu";
        QTest::newRow("30 words, praise off") << 30 << ""
                                              << "menu";
        QTest::newRow("30 words, praise on") << 30 << "!"
                                             << "W01";
    }
    void endOfTable() {
        QFETCH(int, count);
        QFETCH(QString, options);
        QFETCH(QString, after);
        Speller r(packed(numbered(count)));
        for (QChar c : options) r.key(c.toLatin1());
        for (int i = 1; i < count; ++i) r.key('+');
        r.finish(QStringLiteral("W%1").arg(count, 2, 10, QLatin1Char('0')));
        if (after == "menu") {
            QVERIFY(r.left());
            return;
        }
        QVERIFY(r.heard().endsWith(av(after + ".wav")));
        QCOMPARE(r.spell().currentIndex(), qint16(1));
    }

    // No word to spell (all records free, or a database file that is missing):
    // back to the main menu when the word would be said.
    void noWords_data() {
        QTest::addColumn<QString>("choice");
        QTest::newRow("empty database") << "2";
        QTest::newRow("missing database") << "missing";
    }
    void noWords() {
        QFETCH(QString, choice);
        Speller r(choice == "2" ? Words{} : packed({"CAT"}));
        if (choice == "missing") {
            r.key(27);
            QFile::remove(r.p.host(WordFilePath("wd2.ddt")));
            r.visit("frmSpell");
            QVERIFY(r.shows("Label1"));
            r.p.clock.advance(60);
        }
        QVERIFY(r.left());
    }

    // The way a child comes: the main menu's "s", then database 1 by its key.
    void fromTheMainMenu() {
        ScreenDriver d(Build::Large, {"frmnamespell", "frmWordsA", "frmWordsAc", "frmWordsM", "frmWordsMc"});
        d.s = &d.rt.screen(QStringLiteral("frmMain"));
        d.rt.show(*d.s);
        d.key('s');
        d.s = &d.rt.screen(QStringLiteral("frmSpellDatBase"));
        d.key('2');
        d.s = &d.rt.screen(QStringLiteral("frmSpell"));
        QVERIFY(d.s->isShown());
        QCOMPARE(d.caption("Label10"), QStringLiteral("    SPELLING - Database 2"));
        d.heard();
        d.p.clock.advance(60);
        QVERIFY(d.heard().contains(QStringLiteral("c:/qarvix/av/CLOCK.wav")));
        QVERIFY(d.rt.missingControls().isEmpty());
    }
};

QTEST_MAIN(TestSpell)
#include "tst_spell.moc"
