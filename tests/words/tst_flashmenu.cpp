// The flash-word menu: a case, then Auto or Manual, opens one of the four
// players and starts it; before a case is chosen Auto and Manual are covered
// and dead; every way back cuts the sound that plays.

#include "WordsFixture.h"
#include "common/SoundHelpers.h"
#include "common/SoundNames.h"

using namespace tamblo;
using namespace tamblo::test::words;

namespace {

// The flash-word menu, reached through its database menu.
struct FlashMenu : WordsDriver {
    FlashMenu() {
        fromMain('w');
        key('1');
        s = shownScreen();
    }
};

const QStringList kPlayers{"frmWordsA", "frmWordsAc", "frmWordsM", "frmWordsMc"};

}  // namespace

class TestFlashMenu : public QObject {
    Q_OBJECT
private slots:
    void caseThenModeOpensAPlayer_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("player");
        QTest::newRow("u a") << QStringList{"u", "a"} << "frmWordsA";
        QTest::newRow("U A") << QStringList{"U", "A"} << "frmWordsA";
        QTest::newRow("u m") << QStringList{"u", "m"} << "frmWordsM";
        QTest::newRow("U M") << QStringList{"U", "M"} << "frmWordsM";
        QTest::newRow("l a") << QStringList{"l", "a"} << "frmWordsAc";
        QTest::newRow("L A") << QStringList{"L", "A"} << "frmWordsAc";
        QTest::newRow("l m") << QStringList{"l", "m"} << "frmWordsMc";
        QTest::newRow("L M") << QStringList{"L", "M"} << "frmWordsMc";
        QTest::newRow("click Upper, Auto") << QStringList{"LblWord", "Label3"} << "frmWordsA";
        QTest::newRow("click Upper, Manual") << QStringList{"LblWord", "Label4"} << "frmWordsM";
        QTest::newRow("click Lower, Auto") << QStringList{"LblPage", "Label3"} << "frmWordsAc";
        QTest::newRow("click Lower, Manual") << QStringList{"LblPage", "Label4"} << "frmWordsMc";
        QTest::newRow("upper, then lower, then Auto") << QStringList{"u", "l", "a"} << "frmWordsAc";
        QTest::newRow("lower, then Upper clicked, then m") << QStringList{"l", "LblWord", "m"} << "frmWordsM";
    }
    void caseThenModeOpensAPlayer() {
        QFETCH(QStringList, actions);
        QFETCH(QString, player);
        FlashMenu f;
        QCOMPARE(f.shown(), QString("frmWords"));
        for (const QString& a : actions) f.act(a);
        QCOMPARE(f.shown(), player);
        QVERIFY(!f.screen("frmWords").isLoaded());
        QCOMPARE(f.rt.EndOnUnload, qint16(-1));
        for (const QString& other : kPlayers)
            if (other != player) QVERIFY(!f.rt.screen(other).isLoaded());
        // The player is started: its timer runs without a key.
        QVERIFY(f.rt.screen(player).timer("Timer1").isEnabled());
    }

    // Before a case: Auto and Manual lie under the cover, their keys find no
    // case, and nothing else on the keyboard does anything either.
    void nothingOpensBeforeACase_data() {
        QTest::addColumn<QString>("action");
        for (const char* a : {"a", "A", "m", "M", "Label3", "Label4", "x", "1", "\r", " "}) QTest::newRow(a) << a;
    }
    void nothingOpensBeforeACase() {
        QFETCH(QString, action);
        FlashMenu f;
        f.act(action);
        QCOMPARE(f.shown(), QString("frmWords"));
        QVERIFY(f.shows("Label2"));
        QCOMPARE(f.caption("Label5"), QString("0"));
        for (const QString& player : kPlayers) QVERIFY(!f.rt.screen(player).isLoaded());
        QCOMPARE(f.heard(), QStringList{});
    }

    // Auto does nothing until a case is chosen, even on the strip of it that
    // the cover leaves bare.
    void autoTakesNoClickBeforeACase() {
        FlashMenu f;
        QWidget* w = f.s->window();
        const QRect spot = f.s->label("Label3").geometry();
        const QPoint bare(spot.left() + 2, spot.center().y());
        auto clickBare = [&] {
            QWidget* top = w->childAt(bare);
            QVERIFY(top);
            QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFrom(w, bare));
        };
        clickBare();
        QCOMPARE(f.shown(), QString("frmWords"));
        f.key('u');
        QCOMPARE(f.caption("Label5"), QString("2"));
        QVERIFY(!f.shows("Label2"));
        clickBare();
        QCOMPARE(f.shown(), QString("frmWordsA"));
    }

    // Exit, "E", "e" and Esc cut the sound that plays and go back to the main menu.
    void waysBack_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("caseFirst");
        for (const char* a : {"LblQuit", "E", "e", "\x1b"}) {
            QTest::addRow("%s", a[0] == 27 ? "Esc" : a) << a << false;
            QTest::addRow("%s after a case", a[0] == 27 ? "Esc" : a) << a << true;
        }
    }
    void waysBack() {
        QFETCH(QString, action);
        QFETCH(bool, caseFirst);
        FlashMenu f;
        if (caseFirst) f.key('l');
        f.p.writeWav("c:\\qarvix\\wv\\A.wav", 5000);
        QVERIFY(PlayCue("c:/qarvix/wv/A.wav"));
        f.act(action);
        QCOMPARE(f.heard(), (QStringList{"c:/qarvix/wv/A.wav", BlankSound()}));
        QVERIFY(PlayCue("c:/qarvix/wv/A.wav"));  // nothing plays any more
        QCOMPARE(f.shown(), QString("frmMain"));
        QVERIFY(!f.screen("frmWords").isLoaded());
        QCOMPARE(f.rt.EndOnUnload, qint16(-1));
        QCOMPARE(f.p.desktop.exits, 0);
    }

    // Leaving unloads the menu, so the next arrival asks for the case again.
    void comingBackAsksForTheCaseAgain() {
        FlashMenu f;
        f.key('u');
        f.key('e');
        f.fromMain('w');
        f.key('2');
        f.s = f.shownScreen();
        QCOMPARE(f.shown(), QString("frmWords"));
        QVERIFY(f.shows("Label2"));
        QCOMPARE(f.caption("Label5"), QString("0"));
        f.key('a');
        QCOMPARE(f.shown(), QString("frmWords"));
    }
};

QTEST_MAIN(TestFlashMenu)
#include "tst_flashmenu.moc"
