// The spelling screen as the spelling menu opens it: typing a word letter by
// letter, wrong keys and their voices, the levels and the end of the table,
// Previous and Next, a finished word with its praise and video, leaving
// during a video, databases without words, the three language settings, the
// option marks and commands, automatic spelling and hints.

#include "../flash/FlashFixture.h"
#include "words/spell/frmSpell.h"

using namespace tamblo;
using namespace tamblo::test;
using namespace tamblo::test::flash;

Q_DECLARE_METATYPE(tamblo::test::FakeMedia::Mode)

namespace {

QString letter(const QString& l, char lang) {
    return QStringLiteral("c:/qarvix/wv/") + l + (lang == 'E' ? "e.wav" : ".wav");
}
QString stars(int n) { return QStringLiteral("  ") + StarsRow(n); }
// Voices by the names the program must play, not by its own lists.
QString voice(const char* name) { return QStringLiteral("c:\\qarvix\\wv\\") + name + ".wav"; }

// Gives the words of database 2 the language `lang` and its free records none,
// as a database whose words were made one by one can hold them.
void setRecordLanguages(char lang) {
    FileTable& f = *sys().files;
    f.close(2);
    f.openRandom(2, WordFilePath("wd2.ddt"), WordRecord::kSize);
    for (int n = 1; n <= kDatabaseRecords; ++n) {
        WordRecord r = GetRecord(2, n);
        r.lang = r.isFree() ? '\0' : lang;
        PutRecord(2, n, r);
    }
    f.close(2);
}

// The spelling screen over the main menu, its Timer1 started as the menu does.
struct Speller : Player {
    explicit Speller(const Words& words = packed({"CAT", "DOG", "SUN"}), char lang = kLangUS, Build b = Build::Large,
                     const char* choice = "2")
        : Player("frmSpell", words, lang, b, choice) {
        // Each word's video; the fake player only needs the file to be there.
        for (const QString& w : words) p.writeFile(av(w + ".avi"), QByteArrayLiteral("RIFF video"));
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
    // Each sound as it starts, with the time since the screen was opened.
    void logSounds() {
        p.output.onPlay = [this](const QString& what) {
            log << QStringLiteral("%1 %2").arg(p.clock.nowMs() - opened).arg(what);
        };
    }
    QStringList log;
    // The hot spots automatic spelling takes away, and its covers.
    bool covered() {
        for (const char* c : {"HideLabel7", "HideHelp", "HideAgain", "HideLast", "Hidechooseword"})
            if (!shows(c)) return false;
        for (const char* h : {"Label2", "Label3", "Label5", "Label6", "Label7"})
            if (shows(h)) return false;
        return true;
    }
    bool uncovered() {
        for (const char* c : {"HideLabel7", "HideHelp", "HideAgain", "HideLast", "Hidechooseword"})
            if (shows(c)) return false;
        for (const char* h : {"Label2", "Label3", "Label5", "Label6", "Label7"})
            if (!shows(h)) return false;
        return true;
    }
    // The letter row with `typed` letters shown of a word of `length`.
    static QString row(const QString& typed, int length) { return "   " + typed + StarsRow(length - typed.size()); }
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
            const QStringList silent = k == 0   ? QStringList{voice("Ouch")}
                                       : k == 1 ? QStringList{voice("Oops")}
                                                : QStringList{};
            QCOMPARE(r.heard(), speaks ? QStringList{letter(shown.mid(k, 1), lang)} : silent);
        }
        r.p.clock.advance(3000);
        QCOMPARE(r.p.media.started, speaks ? QStringList{av("CAT.avi")} : QStringList{});
        // The same last key again leaves the row as it is.
        r.key('t');
        QCOMPARE(r.caption("Label1"), "   " + shown + "   ");
    }

    // A case change takes the whole word on screen with it, its typed letters
    // and its stars, and a word met again shows in the case in force: never a
    // word in mixed case.
    void wholeWordInOneCase_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("row");  // the letters then shown
        QTest::newRow("# after two letters") << "ca#"
                                             << "ca";
        QTest::newRow("# after two letters, then the third") << "ca#t"
                                                             << "cat";
        QTest::newRow("$ after two small letters, then the third") << "#ca$t"
                                                                   << "CAT";
        QTest::newRow("# on a finished word") << "cat#"
                                              << "cat";
        QTest::newRow("met again after $") << "#c$+-ca"
                                           << "CA";
        QTest::newRow("met again, $ on another word") << "#c+$-ca"
                                                      << "CA";
        QTest::newRow("# passes the letter step, then $") << "#$ca"
                                                          << "CA";
    }
    void wholeWordInOneCase() {
        QFETCH(QString, keys);
        QFETCH(QString, row);
        Speller r(packed({"CAT", "DOG"}));
        r.key('{');  // no video: a finished word stays on screen a second
        r.type(keys);
        QCOMPARE(r.caption("Label1"), Speller::row(row, 3));
    }

    // Each way the case in force changes: the mark shown names it, and the
    // next letter is shown in it.
    void caseMarks_data() {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<bool>("lower");
        QTest::newRow("key #") << "#" << true;
        QTest::newRow("key $ after #") << "# $" << false;
        QTest::newRow("key : after #") << "# :" << false;
        QTest::newRow("double quote after #") << "# \"" << false;
        QTest::newRow("click Uppercase") << "Uppercase" << true;
        QTest::newRow("click Lowercase after #") << "# Lowercase" << false;
        QTest::newRow("Esc after #, back again") << "# Esc" << false;
        QTest::newRow("Label4 after #, back again") << "# Label4" << false;
    }
    void caseMarks() {
        QFETCH(QString, actions);
        QFETCH(bool, lower);
        Speller r;
        for (const QString& a : actions.split(' ')) {
            if (a == "Esc" || a == "Label4") {
                r.act(a == "Esc" ? "\x1b" : a);
                QVERIFY(r.left());
                r.visit("frmSpell");
                r.p.clock.advance(60);
            } else {
                r.act(a);
            }
        }
        QCOMPARE(r.shows("Lowercase"), lower);
        QCOMPARE(r.shows("Uppercase"), !lower);
        QCOMPARE(r.caption(lower ? "Lowercase" : "Uppercase"), lower ? " $Lower Case" : " #Upper Case");
        r.type("c");
        QCOMPARE(r.caption("Label1"), Speller::row(lower ? "c" : "C", 3));
    }

    // While a word's video plays the grey twin stands for the case mark; a
    // change of case then shows in the twin, and after the video in the mark.
    void caseMarkDuringAVideo() {
        Speller r;
        r.key('#');
        r.finish("cat");  // DOG's turn, in lower case
        r.type("dog");
        r.p.clock.advance(1000);
        QVERIFY(r.p.media.playing && r.shows("lowercasedummy"));
        r.key('"');
        QVERIFY(r.shows("uppercasedummy") && !r.shows("lowercasedummy"));
        QVERIFY(!r.shows("Uppercase") && !r.shows("Lowercase"));
        QCOMPARE(r.caption("Label1"), Speller::row("DOG", 3));
        r.p.media.end();
        r.p.clock.advance(100);
        QVERIFY(r.shows("Uppercase") && !r.shows("Lowercase") && !r.shows("uppercasedummy"));
    }

    // Wrong keys take the voices in turn; one refused while a letter sounds
    // still counts; keys of commands and a right letter draw none.
    void wrongKeys() {
        Speller r;
        r.p.clock.advance(400);
        r.heard();
        r.key('x');
        r.key('x');
        QCOMPARE(r.heard(), (QStringList{voice("Ouch"), voice("Oops")}));
        r.key('c');
        r.key('q');  // refused: C plays
        QCOMPARE(r.heard(), QStringList{letter("C", 'A')});
        r.p.clock.advance(400);
        r.key(')');
        r.key('q');
        QCOMPARE(r.heard(), QStringList{voice("Ono")});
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
        QCOMPARE(r.heard(), praise ? QStringList{voice("verygoo")} : QStringList{});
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
        QCOMPARE(praised.mid(0, 4),
                 (QStringList{voice("verygoo"), voice("weldon"), voice("wonderfl"), voice("yourbest")}));
        QCOMPARE(praised.at(18), voice("thattwa"));
        QCOMPARE(praised.at(19), voice("verygoo"));
        QCOMPARE(r.spell().praiseIndex(), qint16(1));
    }

    // Esc during the video: back at the main menu at once, the video closed,
    // and nothing of the screen runs afterwards; the next visit starts afresh.
    void leavingDuringAVideo() {
        Speller r;
        QCOMPARE(r.p.media.made, 1);
        r.type("cat");
        r.p.clock.advance(1000);
        QVERIFY(r.p.media.playing);
        r.key(27);
        QVERIFY(r.left());
        QVERIFY(!r.p.media.playing);
        QVERIFY(r.p.media.closes >= 1);
        QCOMPARE(r.p.media.alive, 0);
        r.p.clock.advance(5000);
        QVERIFY(r.left());
        r.visit("frmSpell");
        r.p.clock.advance(60);
        QCOMPARE(r.caption("Label1"), stars(3));
        QVERIFY(r.shows("Label4") && r.shows("Videon") && r.shows("Kidoff"));
    }

    // The player (and the process with the media libraries behind it) is made
    // as the screen says its first word with video on, so the first video
    // comes as soon as a later one; it goes with video off and when the screen
    // is left, so its memory goes back.
    void playerWhileVideoIsOn() {
        Speller r;
        QCOMPARE(r.p.media.alive, 1);
        QVERIFY(r.p.media.started.isEmpty());
        r.key('{');
        QCOMPARE(r.p.media.alive, 0);
        r.finish("cat");
        QVERIFY(r.p.media.started.isEmpty());
        QCOMPARE(r.p.media.alive, 0);
        r.key('}');
        QCOMPARE(r.p.media.alive, 1);
        // Switched off while a video plays: that video plays on, then the player goes.
        r.type("dog");
        r.p.clock.advance(1000);
        QCOMPARE(r.p.media.started, QStringList{av("DOG.avi")});
        QCOMPARE(r.p.media.made, 2);
        r.key('{');
        QCOMPARE(r.p.media.alive, 1);
        QVERIFY(r.p.media.playing);
        r.p.media.end();
        r.p.clock.advance(1100);
        QCOMPARE(r.p.media.alive, 0);
        r.key(27);
        QVERIFY(r.left());
        QCOMPARE(r.p.media.alive, 0);
    }

    // A video that never reports its end: the wait ends when the player fails
    // or its file is missing (at once), when the picture stands still for two
    // seconds, or three seconds after the video's length (a fixed 15 seconds
    // when the length is not known); then the step goes on as after a video.
    // A player that stood still or ran over may be stuck: it is ended, and the
    // next word's video plays (on a fresh one).
    void videoWaitEnds_data() {
        QTest::addColumn<FakeMedia::Mode>("mode");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<qint64>("endsAt");  // after the video was started
        QTest::addColumn<bool>("ended");     // the player is ended as stuck
        QTest::newRow("never ends, 3 s long")
            << FakeMedia::Mode::NeverEnds << qint64(3000) << false << qint64(6000) << true;
        QTest::newRow("never ends, length unknown")
            << FakeMedia::Mode::NeverEnds << qint64(0) << false << qint64(15000) << true;
        QTest::newRow("errors") << FakeMedia::Mode::Errors << qint64(3000) << false << qint64(0) << false;
        QTest::newRow("file missing") << FakeMedia::Mode::NeverEnds << qint64(3000) << true << qint64(0) << false;
        QTest::newRow("stalls") << FakeMedia::Mode::Stalls << qint64(3000) << false << qint64(2000) << true;
    }
    void videoWaitEnds() {
        QFETCH(FakeMedia::Mode, mode);
        QFETCH(qint64, length);
        QFETCH(bool, missing);
        QFETCH(qint64, endsAt);
        QFETCH(bool, ended);
        Speller r;
        r.p.media.mode = mode;
        r.p.media.durationMs = length;
        if (missing) QFile::remove(r.p.host(av("CAT.avi")));
        r.type("cat");
        r.p.clock.advance(1000);
        QCOMPARE(r.p.media.started, QStringList{av("CAT.avi")});
        if (endsAt > 0) {
            r.p.clock.advance(endsAt - 50);
            QVERIFY(r.shows("HideQuit") && r.shows("Levelallondummy"));
            QCOMPARE(r.p.media.abandoned, 0);
            r.p.clock.advance(50);
        }
        // The wait is over: the marks are back and a second later the next word.
        QVERIFY(r.shows("Videon") && !r.shows("videondummy"));
        QCOMPARE(r.spell().autoState(), qint16(4));
        QCOMPARE(r.p.media.abandoned, ended ? 1 : 0);
        r.heard();
        r.p.clock.advance(1000);
        QCOMPARE(r.heard(), QStringList{av("DOG.wav")});
        QCOMPARE(r.caption("Label1"), stars(3));
        QVERIFY(r.shows("Label4") && !r.shows("HideQuit") && !r.p.media.visible);
        QCOMPARE(r.p.media.started.size(), 1);
        // The next word's video plays.
        r.p.media.mode = FakeMedia::Mode::NeverEnds;
        r.type("dog");
        r.p.clock.advance(1000);
        QCOMPARE(r.p.media.started.last(), av("DOG.avi"));
        QVERIFY(r.p.media.playing && r.p.media.visible);
        QCOMPARE(r.p.media.abandoned, ended ? 1 : 0);
    }

    // The notice clicked during a video loads the table again; the finishing
    // step that runs goes on watching its video and never starts over.
    void noticeDuringAVideo() {
        Speller r(packed({"CAT", "BIRD", "DOG"}));
        r.click("Level7");
        r.p.clock.advance(1000);
        QVERIFY(r.shows("Noword"));
        r.type("cat");
        r.p.clock.advance(1000);
        QCOMPARE(r.p.media.started, QStringList{av("CAT.avi")});
        r.click("Noword");
        QCOMPARE(r.caption("Label1"), stars(3));
        r.p.clock.advance(3000);
        QCOMPARE(r.p.media.started, QStringList{av("CAT.avi")});
        QCOMPARE(r.caption("Label1"), stars(3));
        r.p.media.end();
        r.p.clock.advance(100);
        r.heard();
        r.p.clock.advance(1000);
        QCOMPARE(r.heard(), QStringList{av("BIRD.wav")});
        QCOMPARE(r.p.media.started.size(), 1);
    }

    // After the notice's reload, saying the word again speaks it in the
    // language of its own record, though the free records hold none.
    void sayAgainAfterTheNotice() {
        Speller r(packed({"CAT", "BIRD"}));
        setRecordLanguages(kLangInt);
        r.click("Level7");
        r.p.clock.advance(1000);
        r.click("Noword");
        r.heard();
        r.p.clock.advance(400);
        r.key(13);
        QCOMPARE(r.heard(), QStringList{av("CAT1.wav")});
    }

    // Previous onto a word whose picture cannot be shown still hides the
    // answer of the word before.
    void previousHidesTheAnswer() {
        Speller r;
        r.key('+');
        r.key('*');
        QVERIFY(r.shows("Help"));
        QFile::remove(r.p.host(av("CAT.jpg")));
        r.click("Label5");
        QCOMPARE(r.spell().currentIndex(), qint16(1));
        QCOMPARE(r.caption("Label1"), stars(3));
        QVERIFY(!r.shows("Help"));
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
        // The load counts a database of 20 words as small, one of 21 as large.
        QTest::newRow("20 words, previous past the start") << packed(numbered(20)) << "Label5"
                                                           << "menu";
        QTest::newRow("21 words, previous past the start") << packed(numbered(21)) << "Label5"
                                                           << "W21";
        const QString toLast = QStringList(29, QStringLiteral("+")).join(' ');
        QTest::newRow("large, plus past the last word") << packed(numbered(30)) << toLast + " +"
                                                        << "W01";
        QTest::newRow("large, next past the last word") << packed(numbered(30)) << toLast + " Label6"
                                                        << "W01";
        Words full;  // 998 words: Previous from the first reaches record 998
        for (int n = 1; n <= 998; ++n) full.insert(n, n == 1 ? "CAT" : n == 998 ? "OWL" : "ZZ");
        QTest::newRow("full, previous from the first word") << full << "-"
                                                            << "OWL";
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

    // The notice is a locked text box: typing never changes it, keys typed
    // while it has the focus reach the screen, and only a focus of its own
    // (a click, Tab) starts the screen over, not the window coming back to
    // the front.
    void theNoticeIsALockedBox() {
        Speller r(packed({"CAT", "BIRD"}));
        r.click("Level7");
        r.p.clock.advance(1000);
        QVERIFY(r.shows("Noword"));
        r.quiet();
        r.heard();
        TextBox& box = r.s->textBox("Noword");
        const QString text = box.text();
        QApplication::setActiveWindow(r.s->window());
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(&box, &back);
        QVERIFY(r.shows("Noword"));
        QTest::keyClick(&box, 'c');
        QCOMPARE(box.text(), text);
        QCOMPARE(r.caption("Label1"), "   C" + StarsRow(2));
        QCOMPARE(r.heard(), QStringList{letter("C", 'A')});
        r.quiet();
        box.setFocus(Qt::TabFocusReason);
        QVERIFY(!r.shows("Noword"));
        QCOMPARE(r.heard(), (QStringList{BlankSound(), wv("twang2.wav"), av("CAT.wav")}));
        QVERIFY(r.s->window()->hasFocus());
    }

    // The end of the table after a finished word: the words are passed by
    // `move` ("+", Next, or each one finished) up to the last, which is finished.
    // Twenty words shown since the load still count as a small database.
    void endOfTable_data() {
        QTest::addColumn<Words>("words");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("after");
        QTest::newRow("one word") << packed(numbered(1)) << ""
                                  << "+"
                                  << "menu";
        QTest::newRow("30 words, praise off") << packed(numbered(30)) << ""
                                              << "+"
                                              << "menu";
        QTest::newRow("30 words, praise on") << packed(numbered(30)) << "!"
                                             << "+"
                                             << "W01";
        QTest::newRow("19 words finished, praise on") << packed(numbered(19)) << "!"
                                                      << "finish"
                                                      << "menu";
        QTest::newRow("20 words finished, praise on") << packed(numbered(20)) << "!"
                                                      << "finish"
                                                      << "W01";
        QTest::newRow("21 words finished, praise on") << packed(numbered(21)) << "!"
                                                      << "finish"
                                                      << "W01";
        QTest::newRow("20 words finished, praise off") << packed(numbered(20)) << ""
                                                       << "finish"
                                                       << "menu";
        // A word in the table's last entry: the end is taken there, never past it.
        Words last = packed(numbered(21));
        last.insert(999, QStringLiteral("OWL"));
        QTest::newRow("large, last word in entry 999") << last << "!"
                                                       << "Label6"
                                                       << "W01";
        QTest::newRow("small, last word in entry 999") << Words{{1, "CAT"}, {999, "OWL"}} << "!"
                                                       << "Label6"
                                                       << "menu";
    }
    void endOfTable() {
        QFETCH(Words, words);
        QFETCH(QString, options);
        QFETCH(QString, move);
        QFETCH(QString, after);
        Speller r(words);
        for (QChar c : options) r.key(c.toLatin1());
        const QStringList order = words.values();
        for (int i = 0; i + 1 < order.size(); ++i) {
            if (move == "finish") {
                r.finish(order.at(i).toLower());
            } else {
                r.p.clock.advance(400);
                r.act(move);
            }
        }
        r.finish(order.last().toLower());
        if (after == "menu") {
            QVERIFY(r.left());
            return;
        }
        QVERIFY(r.heard().endsWith(av(after + ".wav")));
        QCOMPARE(r.spell().currentIndex(), qint16(1));
    }

    // A level at its edges: level 3 takes words of two letters, level 10 words
    // of 10 to 12; a level without its words shows the notice and goes on with ALL.
    void levelEdges_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("found");  // the word said, or "Noword"
        QTest::newRow("2 letters, level 3") << QStringList{"HOUSE", "GO"} << "Level3"
                                            << "GO";
        QTest::newRow("4 letters, level 3") << QStringList{"HOUSE", "BIRD"} << "Level3"
                                            << "Noword";
        QTest::newRow("11 letters, level 10") << QStringList{"CAT", "GRASSHOPPER"} << "Level10"
                                              << "GRASSHOPPER";
        QTest::newRow("12 letters, level 10") << QStringList{"CAT", "HIPPOPOTAMUS"} << "Level10"
                                              << "HIPPOPOTAMUS";
        QTest::newRow("9 letters, level 10") << QStringList{"CAT", "BUTTERFLY"} << "Level10"
                                             << "Noword";
        QTest::newRow("9 letters, level 9") << QStringList{"CAT", "BUTTERFLY"} << "Level9"
                                            << "BUTTERFLY";
    }
    void levelEdges() {
        QFETCH(QStringList, words);
        QFETCH(QString, button);
        QFETCH(QString, found);
        Speller r(packed(words));
        r.click(qPrintable(button));
        r.heard();
        r.p.clock.advance(1000);
        QCOMPARE(r.shows("Noword"), found == "Noword");
        const QString said = found == "Noword" ? words.first() : found;
        QCOMPARE(r.heard(), QStringList{av(said + ".wav")});
        QCOMPARE(r.caption("Label1"), stars(said.size()));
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

    // A click on a mark switches to the other state; a key sets its state,
    // also when it is set already. Each shows the mark of the state in force
    // and confirms it.
    void optionMarks_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("option");  // video, friends, case
        QTest::addColumn<int>("value");       // VideoOff, FriendsOff or LowerCase afterwards
        QTest::addColumn<QString>("sound");
        QTest::newRow("click Videon") << ""
                                      << "Videon"
                                      << "video" << 1 << "videoff.wav";
        QTest::newRow("click Videoff") << "{"
                                       << "Videoff"
                                       << "video" << 0 << "videon.wav";
        QTest::newRow("key {") << ""
                               << "{"
                               << "video" << 1 << "videoff.wav";
        QTest::newRow("key } after {") << "{"
                                       << "}"
                                       << "video" << 0 << "videon.wav";
        QTest::newRow("key { when set") << "{"
                                        << "{"
                                        << "video" << 1 << "videoff.wav";
        QTest::newRow("key } when set") << ""
                                        << "}"
                                        << "video" << 0 << "videon.wav";
        QTest::newRow("click Kidoff") << ""
                                      << "Kidoff"
                                      << "friends" << 0 << "friendson.wav";
        QTest::newRow("click kidon") << "!"
                                     << "kidon"
                                     << "friends" << 1 << "friendsoff.wav";
        QTest::newRow("key !") << ""
                               << "!"
                               << "friends" << 0 << "friendson.wav";
        QTest::newRow("key ^ after !") << "!"
                                       << "^"
                                       << "friends" << 1 << "friendsoff.wav";
        QTest::newRow("key ^ when set") << ""
                                        << "^"
                                        << "friends" << 1 << "friendsoff.wav";
        QTest::newRow("key ! when set") << "!"
                                        << "!"
                                        << "friends" << 0 << "friendson.wav";
        QTest::newRow("click Uppercase") << ""
                                         << "Uppercase"
                                         << "case" << 1 << "loweron.wav";
        QTest::newRow("click Lowercase") << "#"
                                         << "Lowercase"
                                         << "case" << 0 << "upperon.wav";
        QTest::newRow("key #") << ""
                               << "#"
                               << "case" << 1 << "loweron.wav";
        QTest::newRow("key $ after #") << "#"
                                       << "$"
                                       << "case" << 0 << "upperon.wav";
        QTest::newRow("key # when set") << "#"
                                        << "#"
                                        << "case" << 1 << "loweron.wav";
        QTest::newRow("key $ when set") << ""
                                        << "$"
                                        << "case" << 0 << "upperon.wav";
    }
    void optionMarks() {
        QFETCH(QString, before);
        QFETCH(QString, action);
        QFETCH(QString, option);
        QFETCH(int, value);
        QFETCH(QString, sound);
        Speller r;
        for (QChar c : before) r.key(c.toLatin1());
        r.heard();
        r.act(action);
        QCOMPARE(r.heard(), QStringList{wv(sound)});
        const struct {
            qint16 state;
            const char *on, *off;  // the marks of 1 and of 0
        } pair = option == "video"     ? decltype(pair){r.spell().videoOff(), "Videoff", "Videon"}
                 : option == "friends" ? decltype(pair){r.spell().friendsOff(), "Kidoff", "kidon"}
                                       : decltype(pair){r.spell().lowerCase(), "Lowercase", "Uppercase"};
        QCOMPARE(int(pair.state), value);
        QCOMPARE(r.shows(pair.on), value == 1);
        QCOMPARE(r.shows(pair.off), value == 0);
    }

    // A confirmation waits for the sound that plays, then follows it.
    void confirmationWaits() {
        Speller r;
        r.p.writeWav(av("CAT.wav"), 800);
        r.logSounds();
        r.key(13);
        r.key('{');
        QCOMPARE(r.log.size(), 2);
        QCOMPARE(r.log.at(1).section(' ', 0, 0).toInt() - r.log.at(0).section(' ', 0, 0).toInt(), 800);
        QVERIFY(r.log.at(1).endsWith(wv("videoff.wav")));
    }

    // Enter and Label3 say the word in the language the screen read last;
    // with neither language nothing plays.
    void sayAgain_data() {
        QTest::addColumn<char>("lang");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("US, Enter") << 'A' << "\r" << QStringList{av("CAT.wav")};
        QTest::newRow("international, Label3") << 'E' << "Label3" << QStringList{av("CAT1.wav")};
        QTest::newRow("zero byte, Enter") << '\0' << "\r" << QStringList{};
    }
    void sayAgain() {
        QFETCH(char, lang);
        QFETCH(QString, action);
        QFETCH(QStringList, said);
        Speller r(packed({"CAT", "DOG"}), lang);
        r.heard();
        r.act(action);
        QCOMPARE(r.heard(), said);
        r.act(action);
        QCOMPARE(r.heard(), said);
        QCOMPARE(r.caption("Label1"), stars(3));
    }

    // "*" shows the word only while it is hidden; Label2 shows it each time.
    // The word shows as stored, also in lower case.
    void showTheWord_data() {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<int>("twangs");
        QTest::newRow("* twice") << "* *" << 1;
        QTest::newRow("Label2 twice") << "Label2 Label2" << 2;
        QTest::newRow("lower case, * then Label2") << "# * Label2" << 2;
    }
    void showTheWord() {
        QFETCH(QString, actions);
        QFETCH(int, twangs);
        Speller r;
        r.heard();
        for (const QString& a : actions.split(' ')) r.act(a);
        QCOMPARE(r.heard().count(wv("twang4.wav")), twangs);
        QVERIFY(r.shows("Help"));
        QCOMPARE(r.caption("Help"), QStringLiteral("   CAT   "));
        // The next word hides it again.
        r.key('+');
        QVERIFY(!r.shows("Help"));
    }

    // Esc clears video off and lower case; every load turns the praise voices
    // off again; the marks show it.
    void leavingClearsTheOptions() {
        Speller r;
        for (char c : {'{', '#', '!'}) r.key(c);
        r.key(27);
        QVERIFY(r.left());
        QCOMPARE(r.spell().videoOff(), qint16(0));
        QCOMPARE(r.spell().lowerCase(), qint16(0));
        r.visit("frmSpell");
        r.p.clock.advance(60);
        QCOMPARE(r.spell().friendsOff(), qint16(1));
        QVERIFY(r.shows("Videon") && !r.shows("Videoff"));
        QVERIFY(r.shows("Uppercase") && !r.shows("Lowercase"));
        QVERIFY(r.shows("Kidoff") && !r.shows("kidon"));
        r.type("c");
        QCOMPARE(r.caption("Label1"), Speller::row("C", 3));
    }

    // The word typed by itself a letter a second, each letter spoken, the
    // buttons covered meanwhile; then the word said before its video, no
    // praise, and the next word typed the same way.
    void autoSpelling_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("shown");  // CAT as typed
        QTest::addColumn<QString>("next");   // the next word's first letter
        QTest::addColumn<int>("state");      // AutoState while it types
        QTest::newRow("AutoSpell") << ""
                                   << "AutoSpell"
                                   << "CAT"
                                   << "D" << 4;
        QTest::newRow("AutoSpell, lower case") << "#"
                                               << "AutoSpell"
                                               << "cat"
                                               << "d" << 4;
        // The key turns upper case on, for the whole word.
        QTest::newRow("key :, lower case") << "#!"
                                           << ":"
                                           << "CAT"
                                           << "D" << 0;
        QTest::newRow("key : after # and $") << "#$"
                                             << ":"
                                             << "CAT"
                                             << "D" << 0;
    }
    void autoSpelling() {
        QFETCH(QString, before);
        QFETCH(QString, start);
        QFETCH(QString, shown);
        QFETCH(QString, next);
        QFETCH(int, state);
        Speller r;
        r.p.writeWav(BlankSound(), 10);
        for (QChar c : before) r.key(c.toLatin1());
        r.runTo(1000);
        r.logSounds();
        r.act(start);
        QCOMPARE(r.spell().friendsOff(), qint16(1));
        QVERIFY(r.shows("Kidoff") && !r.shows("kidon"));
        QVERIFY(r.shows("AutoOff") && !r.shows("AutoSpell") && !r.shows("AutoSpell1"));
        QVERIFY(r.uncovered());
        for (int k = 1; k <= 3; ++k) {
            r.runTo(1000 + 1000 * k);
            QCOMPARE(r.caption("Label1"), Speller::row(shown.left(k), 3));
            QVERIFY(r.covered() && r.shows("Label4"));
            QVERIFY(r.shows("Levelallondummy") && r.shows("Level3dummy") && !r.shows("Levelalldummy"));
        }
        QCOMPARE(r.spell().autoState(), qint16(state));
        QCOMPARE(r.log, (QStringList{"2000 " + letter(shown.mid(0, 1), 'A'), "3000 " + letter(shown.mid(1, 1), 'A'),
                                     "4000 " + letter(shown.mid(2, 1), 'A')}));
        r.log.clear();
        // A second later the video; the word is said before it once AutoState is 4.
        r.runTo(5000);
        QCOMPARE(r.p.media.started, QStringList{av("CAT.avi")});
        const QStringList said = state == 4 ? QStringList{"5000 " + av("CAT.wav")} : QStringList{};
        QCOMPARE(r.log, said + QStringList{"5000 " + BlankSound()});
        r.runTo(7000);  // each tick during the video only cuts the sound
        QCOMPARE(r.log.size(), said.size() + 3);
        QCOMPARE(r.caption("Label1"), Speller::row(shown, 3));
        r.p.media.end();
        r.p.clock.advance(100);
        r.log.clear();
        r.runTo(8100);
        QVERIFY(r.log.last().endsWith(av("DOG.wav")));
        r.runTo(9100);
        QCOMPARE(r.caption("Label1"), Speller::row(next, 3));
        QVERIFY(r.covered());
    }

    // The ways automatic spelling ends: the buttons come back, the level row
    // takes clicks again, and no letter is typed any more. "Auto On" also
    // turns the praise voices on, and its mark shows it.
    void endingAutoSpelling_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("praise");
        QTest::addColumn<int>("state");
        QTest::newRow("AutoOff") << "AutoSpell"
                                 << "AutoOff" << true << 0;
        QTest::newRow("double quote") << "AutoSpell"
                                      << "\"" << false << 4;
        QTest::newRow("one word, after it") << "("
                                            << "" << false << 4;
        QTest::newRow("one word by its button") << "AutoSpell1"
                                                << "" << false << 4;
    }
    void endingAutoSpelling() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, praise);
        QFETCH(int, state);
        Speller r;
        r.act(start);
        r.runTo(1060);
        QCOMPARE(r.caption("Label1"), Speller::row("C", 3));
        if (end.isEmpty()) {
            // One word: the buttons return as soon as the finished word's
            // Timer2 runs, before its video.
            r.runTo(3060);
            QVERIFY(r.covered());
            r.runTo(4060);
            QVERIFY(r.p.media.playing);
            QVERIFY(!r.shows("AutoOff") && r.shows("AutoSpell") && r.shows("AutoSpell1"));
            r.p.media.end();
            r.runTo(6000);
            QCOMPARE(r.caption("Label1"), stars(3));
        } else {
            r.act(end);
        }
        QVERIFY(r.uncovered());
        QVERIFY(!r.shows("AutoOff") && r.shows("AutoSpell") && r.shows("AutoSpell1"));
        QVERIFY(!r.shows("Levelallondummy") && !r.shows("Level3dummy"));
        QCOMPARE(r.shows("kidon"), praise);
        QCOMPARE(r.shows("Kidoff"), !praise);
        QCOMPARE(r.spell().friendsOff(), qint16(praise ? 0 : 1));
        QCOMPARE(r.spell().autoState(), qint16(state));
        const QString row = r.caption("Label1");
        r.p.clock.advance(3000);
        QCOMPARE(r.caption("Label1"), row);
        r.click("Level3");
        QVERIFY(r.shows("Level3on"));
    }

    // A hint types the next letter once, a second later, without covering
    // anything; typed meanwhile, the letter after it. After the last letter
    // it waits for the next word and types its first letter.
    void hints_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("after");  // the row's letters once the hint has come
        QTest::newRow("key , after C") << "c"
                                       << ","
                                       << ""
                                       << "CA";
        QTest::newRow("Hint after C") << "c"
                                      << "Hint"
                                      << ""
                                      << "CA";
        QTest::newRow("A typed during the hint") << "c"
                                                 << ","
                                                 << "a"
                                                 << "CAT";
        QTest::newRow("after the last letter") << "cats"
                                               << ","
                                               << ""
                                               << "D";
    }
    void hints() {
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(QString, meanwhile);
        QFETCH(QString, after);
        Speller r(packed({"CATS", "DOG"}));
        r.key('{');  // no video, so the next word follows at once
        r.type(typed);
        r.p.clock.advance(400);
        r.act(action);
        r.type(meanwhile);
        QVERIFY(r.uncovered());
        const int length = after == "D" ? 3 : 4;
        r.p.clock.advance(after == "D" ? 2500 : 1000);
        QCOMPARE(r.caption("Label1"), Speller::row(after, length));
        QVERIFY(r.uncovered());
        QVERIFY(!r.shows("AutoOff") && r.shows("AutoSpell"));
        r.p.clock.advance(3000);
        QCOMPARE(r.caption("Label1"), Speller::row(after, length));
    }

    // A hint during automatic spelling ends it: the twins go, the level row
    // takes clicks again, both automatic buttons come back; the hint's letter
    // follows a second later and nothing after it.
    void hintEndsAutoSpelling_data() {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("start");
        QTest::newRow("video off, :") << "{"
                                      << ":";
        QTest::newRow("video on, :") << ""
                                     << ":";
        QTest::newRow("video off, AutoSpell1") << "{"
                                               << "AutoSpell1";
        QTest::newRow("video on, AutoSpell") << ""
                                             << "AutoSpell";
    }
    void hintEndsAutoSpelling() {
        QFETCH(QString, options);
        QFETCH(QString, start);
        Speller r(packed({"CAT", "BIRD", "HOUSE"}));
        for (QChar c : options) r.key(c.toLatin1());
        r.runTo(500);
        r.act(start);
        r.runTo(1600);
        QCOMPARE(r.caption("Label1"), Speller::row("C", 3));
        QVERIFY(r.covered() && r.shows("Level3dummy") && r.shows("Levelallondummy"));
        r.key(',');
        QVERIFY(r.uncovered());
        QVERIFY(!r.shows("Levelallondummy") && !r.shows("Level3dummy") && !r.shows("Level4dummy"));
        QVERIFY(r.shows("AutoSpell") && r.shows("AutoSpell1") && !r.shows("AutoOff"));
        r.runTo(2700);
        QCOMPARE(r.caption("Label1"), Speller::row("CA", 3));
        r.runTo(5000);
        QCOMPARE(r.caption("Label1"), Speller::row("CA", 3));
        QVERIFY(r.uncovered() && r.shows("AutoSpell1"));
        r.heard();
        r.click("Level4");
        QVERIFY(r.shows("Level4on") && !r.shows("Levelallon"));
        r.p.clock.advance(1000);
        QCOMPARE(r.heard(), QStringList{av("BIRD.wav")});
        QCOMPARE(r.caption("Label1"), stars(4));
    }

    // A click on a cover: while a video plays, the notice to wait; during
    // automatic spelling, the notice how to stop it; else nothing.
    void coverClicks_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("wait");
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("notice");
        QTest::newRow("automatic, HideLast") << "AutoSpell" << 1100 << "HideLast"
                                             << "VideoAuto";
        QTest::newRow("automatic, HideHelp") << "(" << 1100 << "HideHelp"
                                             << "VideoAuto";
        QTest::newRow("key : without a video before") << ":" << 1100 << "HideAgain"
                                                      << "";
        QTest::newRow("video, HideQuit") << "cat" << 1100 << "HideQuit"
                                         << "VideoWait";
        QTest::newRow("automatic video, Hidechooseword") << "AutoSpell" << 4100 << "Hidechooseword"
                                                         << "VideoWait";
    }
    void coverClicks() {
        QFETCH(QString, start);
        QFETCH(int, wait);
        QFETCH(QString, cover);
        QFETCH(QString, notice);
        Speller r;
        if (start == "cat")
            r.type(start);
        else
            r.act(start);
        r.p.clock.advance(wait);
        QVERIFY(r.shows(qPrintable(cover)));
        r.click(qPrintable(cover));
        QCOMPARE(r.shows("VideoAuto"), notice == "VideoAuto");
        QCOMPARE(r.shows("VideoWait"), notice == "VideoWait");
    }

    // With no word current (the screen shown before its Timer1 leaves it),
    // the commands, keys and ticks do nothing and read no entry.
    void noWordIsQuiet() {
        Speller r(Words{});
        QVERIFY(r.left());
        r.open("frmSpell", "frmMain");
        r.heard();
        for (const char* a : {"\r", "*", ",", ":", "(", "x", "Label3", "Label2", "Hint", "AutoSpell", "AutoSpell1"}) {
            r.act(QString::fromLatin1(a));
            r.p.clock.advance(1100);
        }
        QCOMPARE(r.heard(), QStringList{});
        QVERIFY(!r.shows("Help") && !r.shows("AutoOff") && r.uncovered());
        QCOMPARE(r.caption("Label1"), stars(0));
    }

    // A setting that is neither language: the letters show without a sound,
    // the last one finishes the word, automatic spelling stops after it, and
    // the screen goes on with the next word for the child.
    void oddLanguageStops() {
        Speller r(packed({"CAT", "DOG"}), 'X');
        r.click("AutoSpell");
        r.runTo(4100);
        QCOMPARE(r.caption("Label1"), Speller::row("CAT", 3));
        QCOMPARE(r.heard(), QStringList{});
        r.runTo(5100);
        QVERIFY(r.p.media.playing);
        QVERIFY(!r.shows("AutoOff") && r.shows("AutoSpell"));
        r.p.media.end();
        r.runTo(7100);
        QCOMPARE(r.caption("Label1"), stars(3));
        r.p.clock.advance(5000);
        QCOMPARE(r.caption("Label1"), stars(3));
        QVERIFY(r.uncovered() && r.shows("Label4"));
        r.click("Label5");
        QCOMPARE(r.caption("Label1"), stars(3));
        QCOMPARE(r.spell().currentIndex(), qint16(1));
    }

    // A tick that falls while a long sound plays waits for it; the ticks
    // missed meanwhile give one letter, not one each.
    void ticksDuringALongSound() {
        Speller r;
        r.p.writeWav(av("CAT.wav"), 4500);
        r.logSounds();
        r.key(13);  // the word again, 4.5 seconds
        r.click("AutoSpell");
        r.runTo(5300);
        QCOMPARE(r.caption("Label1"), Speller::row("CA", 3));
        QCOMPARE(r.log.size(), 3);
        QVERIFY(r.log.at(1).endsWith(letter("C", 'A')));
        QVERIFY(r.log.at(1).section(' ', 0, 0).toInt() >= 60 + 4500);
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
