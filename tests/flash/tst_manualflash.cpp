// The flash-word players moved on by hand, frmWordsM and frmWordsMc: the first
// word by itself, then Enter or a click on the screen for the picture and the
// next word, the presses the end of the list wants, refused voices, an empty
// list, the clicks that are not Enter, and the ways back.

#include "FlashFixture.h"
#include "common/SoundHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tamblo;
using namespace tamblo::test::flash;

namespace {

const Words kGappy{{1, "CAT"}, {2, "DOG"}, {5, "SUN"}, {999, "OWL"}};

// The middle of the drawn Enter to Continue button, which has no hot spot.
QPoint enterButton(Build b) {
    const QString folder = QStringLiteral(TAMBLO_LAYOUTS) + (b == Build::Large ? "/1280x1024" : "/1024x768");
    const QJsonObject pictures = QJsonDocument::fromJson(readLayoutText(folder)).object().value("pictures").toObject();
    for (const QJsonValue& item : pictures.value("wordsmanual").toObject().value("items").toArray()) {
        const QJsonObject o = item.toObject();
        if (o.value("glyph").toString() != "Enter") continue;
        const QJsonArray p = o.value("place").toArray();
        return {p.at(0).toInt() + p.at(2).toInt() / 2, p.at(1).toInt() + p.at(3).toInt() / 2};
    }
    return {};
}

// Enter as a key, or as a click on the drawn Enter button.
struct Presser {
    Player& r;
    bool byClick;
    void operator()() {
        if (!byClick) return r.enter();
        const QPoint at = enterButton(r.rt.table().build() == "1280x1024" ? Build::Large : Build::Small);
        QVERIFY(r.bareAt(at.x(), at.y()));
        r.quiet();
        r.clickAt(at.x(), at.y());
    }
};

}  // namespace

class TestManualFlash : public QObject {
    Q_OBJECT
private slots:
    // Words and Pictures: the first word by itself, then each word takes two
    // presses, one for its picture and one for the next word; free records
    // are skipped and record 999's word never shows. With ten words or fewer
    // shown, the press after the last picture goes back.
    void twoPressesPerWord_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<Build>("build");
        QTest::addColumn<char>("lang");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QStringList>("shown");
        const QStringList upper{"CAT", "DOG", "SUN"}, lower{"cat", "dog", "sun"};
        QTest::newRow("upper, keys") << "frmWordsM" << Build::Large << 'A' << false << upper;
        QTest::newRow("upper, clicks, international") << "frmWordsM" << Build::Small << 'E' << true << upper;
        QTest::newRow("lower, clicks") << "frmWordsMc" << Build::Large << 'A' << true << lower;
        QTest::newRow("lower, keys, international") << "frmWordsMc" << Build::Small << 'E' << false << lower;
    }
    void twoPressesPerWord() {
        QFETCH(QString, screen);
        QFETCH(Build, build);
        QFETCH(char, lang);
        QFETCH(bool, byClick);
        QFETCH(QStringList, shown);
        Player r(qPrintable(screen), kGappy, lang, build);
        Presser press{r, byClick};
        const QString suffix = lang == 'E' ? "1.wav" : ".wav";
        r.click("ShowBoth");
        QCOMPARE(r.view(), QString());
        r.runTo(100);
        const QStringList stored{"CAT", "DOG", "SUN"};
        for (int k = 0; k < stored.size(); ++k) {
            QCOMPARE(r.heard(), QStringList{av(stored.at(k) + suffix)});
            QCOMPARE(r.view(), shown.at(k));
            r.p.clock.advance(5000);
            QCOMPARE(r.view(), shown.at(k));
            press();
            // The next word's voice was asked for in the same press and refused.
            QCOMPARE(r.heard(), QStringList{av(stored.at(k) + suffix)});
            QCOMPARE(r.view(), shown.at(k) + "+pic");
            QCOMPARE(r.image().source(), av(stored.at(k) + ".jpg"));
            r.p.clock.advance(5000);
            QCOMPARE(r.view(), shown.at(k) + "+pic");
            if (k + 1 < stored.size()) press();
        }
        QVERIFY(r.s->isShown());
        press();
        QCOMPARE(r.heard(), QStringList{BlankSound()});
        QVERIFY(r.atMenu());
        QCOMPARE(r.p.desktop.exits, 0);
    }

    // Words Only: every press brings the next word at once; the press after
    // the last word moves it under the empty stage, and the next tick goes
    // back, however many words were shown.
    void wordsOnlyPressBringsNextWord() {
        const QStringList words = numbered(25);
        Player r("frmWordsMc", packed(words));
        r.runTo(100);
        for (int k = 0; k < words.size(); ++k) {
            QCOMPARE(r.heard(), QStringList{av(words.at(k) + ".wav")});
            QCOMPARE(r.view(), words.at(k).toLower());
            r.enter();
        }
        QCOMPARE(r.heard(), QStringList{});
        QCOMPARE(r.view(), QString("w25+none"));
        r.p.clock.advance(100);
        QCOMPARE(r.heard(), QStringList{BlankSound()});
        QVERIFY(r.atMenu());
    }

    // Once more than twenty words have been shown on a player, the end wants
    // two presses after the last picture, on this visit and every later one.
    void moreThanTwentyShownWantTwoPresses_data() {
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("presses");  // after the last picture
        QTest::newRow("20: one") << 20 << 1;
        QTest::newRow("21: two") << 21 << 2;
        QTest::newRow("25: two") << 25 << 2;
    }
    void moreThanTwentyShownWantTwoPresses() {
        QFETCH(int, words);
        QFETCH(int, presses);
        const QString last = numbered(words).last();
        Player r("frmWordsM", packed(numbered(words)));
        r.click("ShowBoth");
        r.runTo(100);
        for (int k = 0; k < 2 * words - 1; ++k) r.enter();
        QCOMPARE(r.view(), last + "+pic");
        r.heard();
        for (int k = 1; k < presses; ++k) {
            r.enter();
            QVERIFY(r.s->isShown());
            QCOMPARE(r.view(), last + "+pic");
        }
        r.enter();
        QCOMPARE(r.heard(), QStringList{BlankSound()});
        QVERIFY(r.atMenu());

        // The count goes on across visits, so now even one word wants two.
        r.writeDatabase("wd2.ddt", packed({"CAT"}));
        r.visit("frmWordsM");
        r.click("ShowBoth");
        r.runTo(100);
        r.enter();
        QCOMPARE(r.view(), QString("CAT+pic"));
        r.enter();
        QVERIFY(r.s->isShown());
        r.enter();
        QVERIFY(r.atMenu());
    }

    // A press while the word still sounds: at the picture step it does
    // nothing; a second quick press after the picture shows nothing new
    // until the replay has ended. In Words Only the next word is read but
    // held, and the following press shows it.
    void pressWhileTheVoicePlays() {
        {
            Player r("frmWordsM");
            r.p.writeWav(av("CAT.wav"), 500);
            r.p.writeWav(av("DOG.wav"), 500);
            r.click("ShowBoth");
            r.runTo(100);
            r.key(13);
            QCOMPARE(r.view(), QString("CAT"));
            r.runTo(700);
            r.key(13);
            QCOMPARE(r.view(), QString("CAT+pic"));
            r.key(13);
            QCOMPARE(r.view(), QString("CAT+pic"));
            QCOMPARE(r.heard(), (QStringList{av("CAT.wav"), av("CAT.wav")}));
            r.runTo(1300);
            r.key(13);
            QCOMPARE(r.view(), QString("DOG"));
            QCOMPARE(r.heard(), QStringList{av("DOG.wav")});
        }

        Player only("frmWordsM");
        only.p.writeWav(av("CAT.wav"), 500);
        only.runTo(100);
        only.key(13);
        QCOMPARE(only.view(), QString("CAT"));
        QCOMPARE(only.caption("Label3"), QString("DOG"));
        only.runTo(700);
        only.key(13);
        QCOMPARE(only.view(), QString("DOG"));
        only.enter();
        QCOMPARE(only.view(), QString("SUN"));
    }

    // The first word refused because a sound still plays: the stage stays
    // empty; in Words Only the next press brings that word, with pictures no
    // press moves the player on, and Esc still leaves.
    void refusedFirstWord_data() {
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<QString>("afterPress");
        QTest::newRow("words only") << false << "cat";
        QTest::newRow("words and pictures") << true << "";
    }
    void refusedFirstWord() {
        QFETCH(bool, pictures);
        QFETCH(QString, afterPress);
        Player r("frmWordsMc");
        r.p.writeWav(av("long.wav"), 1000);
        QVERIFY(PlayCue(av("long.wav")));
        if (pictures) r.click("ShowBoth");
        r.runTo(100);
        QCOMPARE(r.view(), QString());
        r.runTo(1500);
        r.heard();
        r.enter();
        QCOMPARE(r.view(), afterPress);
        if (!pictures) return;
        r.enter();
        r.enter();
        QCOMPARE(r.view(), QString());
        QCOMPARE(r.heard(), QStringList{});
        r.key(27);
        QVERIFY(r.atMenu());
    }

    // The word, the picture and the mode buttons take their clicks
    // themselves: none of them acts as Enter. A click on the bare screen does.
    void clicksThatAreNotEnter() {
        Player r("frmWordsM");
        r.click("ShowBoth");
        r.runTo(100);
        r.click("Label4");
        r.click("ShowBothGreen");
        QCOMPARE(r.view(), QString("CAT"));
        r.enter();
        QCOMPARE(r.view(), QString("CAT+pic"));
        QTest::mouseClick(&r.image(), Qt::LeftButton);
        r.click("Label2");
        QCOMPARE(r.view(), QString("CAT+pic"));
        r.quiet();
        QVERIFY(r.bareAt(300, 12000));
        r.clickAt(300, 12000);
        QCOMPARE(r.view(), QString("DOG"));
    }

    // Other keys move no word on; in Words Only they make the next Enter read.
    void otherKeys() {
        Player r("frmWordsM");
        r.runTo(100);
        r.heard();
        for (char k : QByteArray("a 1/+-*")) r.key(k);
        QCOMPARE(r.view(), QString("CAT"));
        QCOMPARE(r.heard(), QStringList{});
        r.enter();
        QCOMPARE(r.view(), QString("DOG"));
    }

    // Switching to Words Only while the end shows in Words and Pictures: the
    // next tick goes back.
    void wordsOnlyAtTheEndGoesBack() {
        Player r("frmWordsMc", packed({"CAT"}));
        r.click("ShowBoth");
        r.runTo(100);
        r.enter();
        QCOMPARE(r.view(), QString("cat+pic"));
        r.heard();
        r.click("ShowText");
        QVERIFY(r.s->isShown());
        r.p.clock.advance(100);
        QCOMPARE(r.heard(), QStringList{BlankSound()});
        QVERIFY(r.atMenu());
    }

    // A list without words: an empty stage for one stage, then back; a press
    // in Words Only goes back at the next tick.
    void emptyList_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<bool>("pressAt1s");
        QTest::addColumn<int>("backAt");
        QTest::newRow("words only") << "frmWordsM" << false << false << 3000;
        QTest::newRow("words only, a press") << "frmWordsMc" << false << true << 1100;
        QTest::newRow("words and pictures, a press") << "frmWordsM" << true << true << 3000;
    }
    void emptyList() {
        QFETCH(QString, screen);
        QFETCH(bool, pictures);
        QFETCH(bool, pressAt1s);
        QFETCH(int, backAt);
        Player r(qPrintable(screen), Words{});
        if (pictures) r.click("ShowBoth");
        r.heard();
        r.runTo(1000);
        if (pressAt1s) r.key(13);
        r.runTo(backAt - 50);
        QVERIFY(r.s->isShown());
        QCOMPARE(r.heard(), QStringList{});
        r.runTo(backAt);
        QCOMPARE(r.heard(), QStringList{BlankSound()});
        QVERIFY(r.atMenu());
    }

    // Esc and the Exit button cut the sound and go back from any phase; no
    // tick comes after.
    void waysBack_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("presses");
        QTest::newRow("M, Esc before the first word") << "frmWordsM"
                                                      << "\x1b" << -1;
        QTest::newRow("M, Exit on a word") << "frmWordsM"
                                           << "Label5" << 0;
        QTest::newRow("Mc, Exit on a picture") << "frmWordsMc"
                                               << "Label5" << 1;
        QTest::newRow("Mc, Esc at the end") << "frmWordsMc"
                                            << "\x1b" << 5;
    }
    void waysBack() {
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(int, presses);
        Player r(qPrintable(screen));
        r.click("ShowBoth");
        if (presses >= 0) r.runTo(100);
        for (int i = 0; i < presses; ++i) r.enter();
        r.heard();
        r.act(action);
        QCOMPARE(r.heard(), QStringList{BlankSound()});
        QVERIFY(r.atMenu());
        r.p.clock.advance(10000);
        QCOMPARE(r.heard(), QStringList{});
        QCOMPARE(r.p.desktop.exits, 0);
    }
};

QTEST_MAIN(TestManualFlash)
#include "tst_manualflash.moc"
