// The three database menus: the counts they show, picks by click and by key
// writing the choice file, the creation menu's refusal of a full database,
// the language buttons and the ways back to the main menu.

#include "WordsFixture.h"
#include "common/SoundHelpers.h"

#include <QDir>

#include <cerrno>

#include <sys/resource.h>

#include <csignal>

using namespace tamblo;
using namespace tamblo::test::words;

namespace {

const QString kTwang = "c:\\qarvix\\wv\\TWANG6.wav";
const QString kRefused = "  IS FULL - NO ROOM. ";
// The choice file as the last pick left it, with two records after it that a pick keeps.
const QByteArray kOldChoice = rec("2", "Xabcdefgh") + rec("KEEP2", "Ekkkkllll") + rec("KEEP3");

const char* menuOf(char key) {
    return key == 'w' ? "frmWordsDatbase" : key == 's' ? "frmSpellDatBase" : "frmSpell1DatBase";
}

}  // namespace

class TestDatabaseMenus : public QObject {
    Q_OBJECT
private slots:
    // An empty file row keeps the database the first run made (CLOCK only).
    void countsShown_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<char>("menu");
        QTest::addColumn<QList<QByteArray>>("files");  // wd.ddt, wd2.ddt, wd5.ddt
        QTest::addColumn<QStringList>("lines");        // Label3w, Label1w, Label1t
        const QString fresh = "  has 1 words.  Can add 997 more.";
        QTest::newRow("flash words") << Build::Large << 'w' << QList<QByteArray>{database(42), {}, database(999)}
                                     << QStringList{"  has 42 words.  Can add 956 more.", fresh,
                                                    "  has 999 words and is FULL."};
        QTest::newRow("spelling") << Build::Large << 's'
                                  << QList<QByteArray>{database(998), database(997), freeRec() + rec("LOST")}
                                  << QStringList{"  has 998 words and is FULL.", "  has 997 words.  Can add 1 more.",
                                                 "  has 0 words.  Can add 998 more."};
        QTest::newRow("creation") << Build::Large << 'c' << QList<QByteArray>{database(0), database(998), {}}
                                  << QStringList{"  has 0 words.  Can add 998 more.", "  has 998 words and is FULL."};
        QTest::newRow("small flash words") << Build::Small << 'w' << QList<QByteArray>{database(7), {}, {}}
                                           << QStringList{"  has 7 words.  Can add 991 more.", fresh, fresh};
    }
    void countsShown() {
        QFETCH(Build, build);
        QFETCH(char, menu);
        QFETCH(QList<QByteArray>, files);
        QFETCH(QStringList, lines);
        WordsDriver m(build);
        const char* names[] = {"wd.ddt", "wd2.ddt", "wd5.ddt"};
        for (int i = 0; i < 3; ++i)
            if (!files[i].isEmpty()) m.writeWords(names[i], files[i]);
        m.fromMain(menu);
        QCOMPARE(m.shown(), QString(menuOf(menu)));
        const char* lineNames[] = {"Label3w", "Label1w", "Label1t"};
        for (int i = 0; i < lines.size(); ++i) QCOMPARE(m.caption(lineNames[i]), lines[i]);
    }

    // A pick writes record 1 of the choice file, whose other fields carry the
    // record the menu read last, keeps the records after it, and goes on.
    void picks_data() {
        QTest::addColumn<char>("menu");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("choice");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QByteArray>("tail");  // Lang and spares of the record read last
        // The flash-word menu reads the marks and then counts, ending on database
        // M's first free record; the spelling menu counts and then reads the
        // marks from wd.ddt's record 1; the creation menu ends on database 2's.
        const QByteArray mine = "Qm5m5m5m5", lang = "As1s1s2s2", two(9, '\0');
        for (const auto& [action, choice] : {std::pair{"lblSpell1", "1"},
                                             {"lblSpell2", "2"},
                                             {"lblSpellM", "5"},
                                             {"1", "1"},
                                             {"2", "2"},
                                             {"M", "5"},
                                             {"m", "5"}}) {
            QTest::addRow("flash words %s", action) << 'w' << action << QByteArray(choice) << "frmWords" << mine;
            QTest::addRow("spelling %s", action) << 's' << action << QByteArray(choice) << "frmSpell" << lang;
        }
        for (const auto& [action, choice] : {std::pair{"lblSpell1", "1"}, {"lblSpell2", "2"}, {"1", "1"}, {"2", "2"}})
            QTest::addRow("creation %s", action) << 'c' << action << QByteArray(choice) << "frmnamespell" << two;
    }
    void picks() {
        QFETCH(char, menu);
        QFETCH(QString, action);
        QFETCH(QByteArray, choice);
        QFETCH(QString, next);
        QFETCH(QByteArray, tail);
        WordsDriver m;
        m.writeWords("wd.ddt", rec("CAT", "As1s1s2s2") + rec("DOG", "Attttuuuu") + freeRec("Af1f1f2f2"));
        m.writeWords("wd5.ddt", rec("SUN") + freeRec("Qm5m5m5m5"));
        m.writeWords("datab.ddt", kOldChoice);
        m.fromMain(menu);
        m.act(action);
        QCOMPARE(m.words("datab.ddt"), rec(choice, tail) + kOldChoice.mid(21));
        QCOMPARE(m.shown(), next);
        QVERIFY(!m.screen(menuOf(menu)).isLoaded());
        QCOMPARE(m.rt.EndOnUnload, qint16(-1));
        // Only the spelling screen is started by its menu: its first tick comes by itself.
        m.p.clock.advance(100);
        if (auto* later = dynamic_cast<test::StubScreen*>(m.shownScreen()))
            QCOMPARE(later->ticks, next == "frmSpell" ? 1 : 0);
        // The spelling screen says the first word of the chosen database on that tick.
        const QByteArray first = choice == "1" ? "CAT" : choice == "2" ? "CLOCK" : "SUN";
        QCOMPARE(m.heard(), next == "frmSpell" ? QStringList{"c:/qarvix/av/" + first + ".wav"} : QStringList{});
    }

    // A drive that takes no writes (read-only or full): a pick that the choice
    // file already holds saves nothing, though the set-up wrote its record with
    // other bytes than a pick would; a pick that must change the file is told
    // and still opens the database picked, for this visit.
    void aPickOpensOnADriveThatTakesNoWrites_data() {
        QTest::addColumn<char>("menu");
        QTest::addColumn<int>("error");
        QTest::addColumn<char>("pick");
        QTest::addColumn<bool>("told");
        QTest::newRow("spelling 1, read-only") << 's' << EROFS << '1' << false;
        QTest::newRow("spelling 1, full") << 's' << ENOSPC << '1' << false;
        QTest::newRow("flash words 1, read-only") << 'w' << EROFS << '1' << false;
        QTest::newRow("flash words 1, full") << 'w' << ENOSPC << '1' << false;
        QTest::newRow("spelling 2, read-only: told") << 's' << EROFS << '2' << true;
        QTest::newRow("flash words M, full: told") << 'w' << ENOSPC << 'M' << true;
    }
    void aPickOpensOnADriveThatTakesNoWrites() {
        QFETCH(char, menu);
        QFETCH(int, error);
        QFETCH(char, pick);
        QFETCH(bool, told);
        WordsDriver m;
        for (const char* f : {"wd.ddt", "wd2.ddt", "wd5.ddt"}) m.writeWords(f, database(3));
        m.writeWords("datab.ddt", rec("1"));  // as the first-run set-up writes it
        const QByteArray before = m.words("datab.ddt");
        m.fromMain(menu);
        m.p.disk.failFrom(1, error);
        m.key(pick);
        m.s = m.shownScreen();
        QCOMPARE(m.p.desktop.warnings.size(), told ? 1 : 0);
        QCOMPARE(m.words("datab.ddt"), before);
        QCOMPARE(m.p.leftovers(), QStringList());
        const QString which = pick == '1' ? "1" : pick == '2' ? "2" : "M";
        if (menu == 's') {
            QCOMPARE(m.shown(), QString("frmSpell"));
            const QString title = pick == 'M' ? "MY Database" : "Database " + which;
            QCOMPARE(m.screen("frmSpell").label("Label10").caption(), "    SPELLING - " + title);
        } else {
            QCOMPARE(m.shown(), QString("frmWords"));
            m.key('u');
            m.s = m.shownScreen();
            m.key('m');
            QCOMPARE(m.shown(), QString("frmWordsM"));
            QCOMPARE(m.screen("frmWordsM").label("Label6").caption(), "   DATABASE  " + which);
        }
        m.p.disk.heal();
    }

    // On the creation menu a click on a database with 998 words or more is
    // refused with a twang, once; its key opens the creation screen all the
    // same. The flash-word and spelling menus open a full database by click.
    void fullDatabaseByClick_data() {
        QTest::addColumn<char>("menu");
        QTest::addColumn<char>("key");  // the database, "1" or "2"
        QTest::addColumn<int>("words");
        QTest::addColumn<bool>("refused");
        QTest::newRow("creation, database 1 with 998") << 'c' << '1' << 998 << true;
        QTest::newRow("creation, database 2 with 999") << 'c' << '2' << 999 << true;
        QTest::newRow("creation, database 2 with 997: room for one") << 'c' << '2' << 997 << false;
        QTest::newRow("flash words, database 1 with 998") << 'w' << '1' << 998 << false;
        QTest::newRow("spelling, database 2 with 998") << 's' << '2' << 998 << false;
    }
    void fullDatabaseByClick() {
        QFETCH(char, menu);
        QFETCH(char, key);
        QFETCH(int, words);
        QFETCH(bool, refused);
        const QString file = key == '1' ? "wd.ddt" : "wd2.ddt", spot = key == '1' ? "lblSpell1" : "lblSpell2",
                      line = key == '1' ? "Label3w" : "Label1w", other = key == '1' ? "Label1w" : "Label3w";
        WordsDriver m;
        m.writeWords(qPrintable(file), database(words));
        m.writeWords("datab.ddt", kOldChoice);
        m.fromMain(menu);
        const QString otherLine = m.caption(qPrintable(other));
        m.click(qPrintable(spot));
        if (!refused) {
            QCOMPARE(m.shown(), QString(menu == 'w' ? "frmWords" : menu == 's' ? "frmSpell" : "frmnamespell"));
            QCOMPARE(m.words("datab.ddt").left(1), QByteArray(1, key));
            return;
        }
        QCOMPARE(m.caption(qPrintable(line)), kRefused);
        QCOMPARE(m.caption(qPrintable(other)), otherLine);
        QCOMPARE(m.heard(), QStringList{kTwang});
        QCOMPARE(m.words("datab.ddt"), kOldChoice);
        QCOMPARE(m.shown(), QString("frmSpell1DatBase"));
        // Clicked again while the twang sounds: refused again, and not retried.
        m.click(qPrintable(spot));
        QCOMPARE(m.heard(), QStringList{});
        QCOMPARE(m.caption(qPrintable(line)), kRefused);
        // The key does not check.
        m.key(key);
        QCOMPARE(m.shown(), QString("frmnamespell"));
        QCOMPARE(m.words("datab.ddt"), rec(QByteArray(1, key)) + kOldChoice.mid(21));
    }

    void keysThatDoNothing_data() {
        QTest::addColumn<char>("menu");
        QTest::addColumn<char>("key");
        QTest::newRow("creation m: no database M there") << 'c' << 'm';
        QTest::newRow("creation M") << 'c' << 'M';
        QTest::newRow("creation 3") << 'c' << '3';
        QTest::newRow("flash words x") << 'w' << 'x';
        QTest::newRow("flash words Enter") << 'w' << '\r';
        QTest::newRow("spelling 5") << 's' << '5';
        QTest::newRow("spelling space") << 's' << ' ';
    }
    void keysThatDoNothing() {
        QFETCH(char, menu);
        QFETCH(char, key);
        WordsDriver m;
        m.writeWords("datab.ddt", kOldChoice);
        m.fromMain(menu);
        m.key(key);
        QCOMPARE(m.shown(), QString(menuOf(menu)));
        QCOMPARE(m.words("datab.ddt"), kOldChoice);
        QCOMPARE(m.heard(), QStringList{});
    }

    void languageMarksAtLoad_data() {
        QTest::addColumn<char>("menu");
        QTest::addColumn<char>("lang");
        QTest::addColumn<bool>("us");
        QTest::addColumn<bool>("intl");
        for (char menu : {'w', 's'}) {
            QTest::addRow("%s A", menuOf(menu)) << menu << 'A' << true << false;
            QTest::addRow("%s E", menuOf(menu)) << menu << 'E' << false << true;
            QTest::addRow("%s blank: neither", menuOf(menu)) << menu << ' ' << false << false;
        }
    }
    void languageMarksAtLoad() {
        QFETCH(char, menu);
        QFETCH(char, lang);
        QFETCH(bool, us);
        QFETCH(bool, intl);
        WordsDriver m(Build::Large, kLaterScreens, lang);
        m.fromMain(menu);
        QCOMPARE(m.shows("Aon"), us);
        QCOMPARE(m.shows("Eon"), intl);
    }

    // The buttons set the language in every record of wd.ddt and wc.ddt, move
    // the mark and confirm; the count lines stay as they were.
    void languageButtons_data() {
        QTest::addColumn<char>("menu");
        QTest::addColumn<QString>("button");
        for (char menu : {'w', 's'})
            for (const char* button : {"American", "English"})
                QTest::addRow("%s %s", menuOf(menu), button) << menu << button;
    }
    void languageButtons() {
        QFETCH(char, menu);
        QFETCH(QString, button);
        const bool intl = button == "English";
        WordsDriver m(Build::Large, kLaterScreens, intl ? 'A' : 'E');
        m.fromMain(menu);
        const QString line = m.caption("Label3w");
        m.click(qPrintable(button));
        QCOMPARE(m.shows("Eon"), intl);
        QCOMPARE(m.shows("Aon"), !intl);
        QCOMPARE(m.heard(), QStringList{intl ? "c:/qarvix/wv/fze.wav" : "c:/qarvix/wv/fz.wav"});
        for (const char* file : {"wd.ddt", "wc.ddt"}) {
            const QByteArray bytes = m.words(file);
            QCOMPARE(bytes.size(), 999 * 21);
            for (int n = 0; n < 999; ++n) QCOMPARE(bytes.at(21 * n + 12), intl ? 'E' : 'A');
        }
        QCOMPARE(m.caption("Label3w"), line);
        QCOMPARE(m.shown(), QString(menuOf(menu)));
    }

    // Each menu stands where the main menu stands, but for two in the large
    // build, which the program leaves where the desktop puts new windows.
    void windowPlaces_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<char>("menu");
        QTest::addColumn<bool>("placedByDesktop");
        for (Build build : {Build::Large, Build::Small})
            for (char menu : {'w', 's', 'c'})
                QTest::addRow("%s %s", build == Build::Large ? "1280x1024" : "1024x768", menuOf(menu))
                    << build << menu << (build == Build::Large && menu != 'w');
    }
    void windowPlaces() {
        QFETCH(Build, build);
        QFETCH(char, menu);
        QFETCH(bool, placedByDesktop);
        WordsDriver m(build);
        const QPoint mainPlace = m.screen("frmMain").window()->pos();
        m.fromMain(menu);
        const QWidget* w = m.screen(menuOf(menu)).window();
        QVERIFY(w->isVisible());
        QCOMPARE(w->testAttribute(Qt::WA_Moved), !placedByDesktop);
        if (!placedByDesktop) QCOMPARE(w->pos(), mainPlace);
    }

    // Exit, "E", "e" and Esc go back to the main menu, writing nothing and
    // leaving a sound that plays alone.
    void waysBack_data() {
        QTest::addColumn<char>("menu");
        QTest::addColumn<QString>("action");
        for (char menu : {'w', 's', 'c'})
            for (const char* action : {"lblQuit", "E", "e", "\x1b"})
                QTest::addRow("%s %s", menuOf(menu), action[0] == 27 ? "Esc" : action) << menu << action;
    }
    void waysBack() {
        QFETCH(char, menu);
        QFETCH(QString, action);
        WordsDriver m;
        m.writeWords("datab.ddt", kOldChoice);
        m.fromMain(menu);
        m.p.writeWav("c:\\qarvix\\wv\\A.wav", 1500);
        QVERIFY(PlayCue("c:/qarvix/wv/A.wav"));
        m.act(action);
        QCOMPARE(m.shown(), QString("frmMain"));
        QVERIFY(!m.screen(menuOf(menu)).isLoaded());
        QCOMPARE(m.rt.EndOnUnload, qint16(-1));
        QCOMPARE(m.p.desktop.exits, 0);
        QCOMPARE(m.heard(), QStringList{"c:/qarvix/wv/A.wav"});
        QVERIFY(!PlayCue("c:/qarvix/wv/A.wav"));  // still playing
        QCOMPARE(m.words("datab.ddt"), kOldChoice);
    }

    // A pick whose write fails (here: the disk takes no more than 10 bytes)
    // leaves the old choice file whole and nothing beside it, says so once,
    // and the words picked open for this visit all the same.
    void failedWriteKeepsTheChoiceFile() {
        WordsDriver m;
        m.writeWords("datab.ddt", kOldChoice);
        m.fromMain('w');
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit tight = old;
        tight.rlim_cur = 10;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        m.click("lblSpellM");
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
        QCOMPARE(m.words("datab.ddt"), kOldChoice);
        QCOMPARE(m.shown(), QString("frmWords"));
        QCOMPARE(m.p.desktop.warnings.size(), 1);
        QVERIFY(
            m.p.desktop.warnings[0].endsWith("/qarvix/wd/datab.ddt: the disk is full. Make room on it and try again."));
        QCOMPARE(QDir(m.p.drive.root() + "/qarvix/wd").entryList({"datab*"}), QStringList{"datab.ddt"});
        // With room again the same pick goes through.
        m.s = m.shownScreen();
        m.key(27);
        m.fromMain('w');
        m.click("lblSpellM");
        QCOMPARE(m.words("datab.ddt").left(12), QByteArray("5").leftJustified(12, ' '));
        QCOMPARE(m.words("datab.ddt").mid(21), kOldChoice.mid(21));
        QCOMPARE(m.shown(), QString("frmWords"));
    }
};

QTEST_MAIN(TestDatabaseMenus)
#include "tst_databasemenus.moc"
