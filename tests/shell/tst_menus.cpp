// The "ABC 123" menu, the help screen and the award screen, driven by keys
// and clicks as a child or a parent would.

#include "BuildTables.h"
#include "TestPlatform.h"
#include "common/InstallTree.h"
#include "common/Maker.h"
#include "common/SoundHelpers.h"
#include "common/WordFiles.h"

#include <QDir>
#include <QTest>

#include <cerrno>

using namespace tamblo;
using tamblo::test::TestPlatform;

// Lets Build fill a QTest column, as in helpCaptionsDifferByBuild.
Q_DECLARE_METATYPE(tamblo::Build)

namespace {

// Every screen the two menus lead to.
const QStringList kTargets{"frmABCabcu",  "frmABCabcmU",     "frmABCabcsU",     "frmABCrsuc",      "frmABCnum",
                           "frmABCcount", "frmWordsDatbase", "frmSpellDatBase", "frmSpell1DatBase"};

// Sets up a runtime with the main screens and every screen in kTargets, showing the main menu. The
// platform p is declared before rt, so it is built first and destroyed last.
struct Program {
    TestPlatform p;
    Runtime rt;
    explicit Program(Build b = Build::Large) : rt(test::buildTable(b, kTargets)) {
        // The desktop reports the screen size of the build: 1280x1024 for Large, otherwise
        // 1024x768.
        p.desktop.size = b == Build::Large ? QSize(1280, 1024) : QSize(1024, 768);
        test::addScreens(rt, b, kTargets);
        rt.show(rt.screen("frmMain"));
    }
    Screen& screen(const char* name) { return rt.screen(name); }
    // The one screen on show, by name.
    QString shown() {
        QStringList names;
        for (const char* n : {"frmMain", "frmABC", "frmHelp", "frmAward"})
            if (screen(n).isShown()) names << n;
        for (const QString& n : kTargets)
            if (rt.screen(n).isShown()) names << n;
        return names.join('+');
    }
    // Sends only a key press, straight to the screen's window, even while that window is hidden.
    // The text lets rows tell 'a' from 'A', which share one key code.
    void key(const char* screenName, int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(screen(screenName).window(), &press);
    }
    void click(const char* screenName, const char* control) {
        QTest::mouseClick(&screen(screenName).label(control), Qt::LeftButton);
    }
    // isVisibleTo() asks about the label within its own window, so it answers even while the
    // screen itself is hidden.
    bool visible(const char* screenName, const char* control) {
        Screen& s = screen(screenName);
        return s.label(control).isVisibleTo(s.window());
    }
};

}  // namespace

class TestMenus : public QObject {
    Q_OBJECT
private slots:
    void abcMenuKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("r") << int(Qt::Key_R) << "r"
                           << "frmABCrsuc";
        QTest::newRow("R") << int(Qt::Key_R) << "R"
                           << "frmABCrsuc";
        QTest::newRow("a") << int(Qt::Key_A) << "a"
                           << "frmABCabcu";
        QTest::newRow("A: the same upper-case screen") << int(Qt::Key_A) << "A"
                                                       << "frmABCabcu";
        QTest::newRow("p") << int(Qt::Key_P) << "p"
                           << "frmABCabcmU";
        QTest::newRow("S") << int(Qt::Key_S) << "S"
                           << "frmABCabcsU";
        QTest::newRow("n") << int(Qt::Key_N) << "n"
                           << "frmABCnum";
        QTest::newRow("C") << int(Qt::Key_C) << "C"
                           << "frmABCcount";
        QTest::newRow("e") << int(Qt::Key_E) << "e"
                           << "frmMain";
        QTest::newRow("E") << int(Qt::Key_E) << "E"
                           << "frmMain";
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "\x1b"
                             << "frmMain";
        QTest::newRow("x does nothing") << int(Qt::Key_X) << "x"
                                        << "frmABC";
        QTest::newRow("1 does nothing") << int(Qt::Key_1) << "1"
                                        << "frmABC";
        QTest::newRow("Enter does nothing") << int(Qt::Key_Return) << "\r"
                                            << "frmABC";
        QTest::newRow("Shift alone does nothing") << int(Qt::Key_Shift) << ""
                                                  << "frmABC";
    }
    // The ABC menu is first opened from the main menu with 'a', then the row's key goes to its
    // window. Keys with no action leave "frmABC" on show.
    void abcMenuKeys() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        Program g;
        g.key("frmMain", Qt::Key_A, "a");
        QCOMPARE(g.shown(), QString("frmABC"));
        g.key("frmABC", key, text);
        QCOMPARE(g.shown(), shown);
        // Its screens open over it; only the way back to the main menu unloads it.
        QCOMPARE(g.screen("frmABC").isLoaded(), shown != "frmMain");
        // No key, Esc and 'e' included, ends the program: the desktop's exit count stays 0.
        QCOMPARE(g.p.desktop.exits, 0);
    }

    // Keys and clicks a child sends faster than the screens change reach the
    // menu's window after the menu has hidden itself: they must not open a
    // second screen beside the one on show.
    void aHiddenMenuTakesNoInput_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("late");
        QTest::addColumn<QString>("shown");
        QTest::newRow("main menu: a, then c") << "frmMain:a"
                                              << "frmMain:c"
                                              << "frmABC";
        QTest::newRow("main menu: a, then a click on Words") << "frmMain:a"
                                                             << "frmMain:lblWords"
                                                             << "frmABC";
        QTest::newRow("ABC 123: r, then n") << "frmABC:r"
                                            << "frmABC:n"
                                            << "frmABCrsuc";
    }
    // A row gives a first input and a late one, each written as "screen:input". Both must leave
    // the same single screen on show.
    void aHiddenMenuTakesNoInput() {
        QFETCH(QString, first);
        QFETCH(QString, late);
        QFETCH(QString, shown);
        Program g;
        auto send = [&](const QString& what) {
            const QByteArray screen = what.section(':', 0, 0).toLatin1();
            const QString input = what.section(':', 1);
            // A one-character input is a lower-case letter, sent as Qt::Key_A plus its offset from
            // 'a'; for example, 'c' becomes Qt::Key_C. A longer input is taken as the name of a
            // label to click.
            if (input.size() == 1)
                g.key(screen.constData(), Qt::Key_A + (input.at(0).unicode() - 'a'), input);
            else
                g.click(screen.constData(), qPrintable(input));
        };
        // Rows starting in the ABC menu must first open it from the main menu.
        if (first.startsWith("frmABC")) send("frmMain:a");
        send(first);
        QCOMPARE(g.shown(), shown);
        // The late input goes to the window of a menu that has already hidden itself.
        send(late);
        QCOMPARE(g.shown(), shown);
        QCOMPARE(g.p.desktop.exits, 0);
    }

    void abcMenuShowsTheLanguageInForce_data() {
        QTest::addColumn<char>("lang");
        QTest::addColumn<bool>("us");
        QTest::addColumn<bool>("intl");
        QTest::newRow("A") << 'A' << true << false;
        QTest::newRow("E") << 'E' << false << true;
        QTest::newRow("zero byte: neither") << '\0' << false << false;
    }
    // Each menu gets a fresh program. The language is written before the key that opens the menu,
    // so the menu reads it as it loads. A zero byte lights neither mark.
    void abcMenuShowsTheLanguageInForce() {
        QFETCH(char, lang);
        QFETCH(bool, us);
        QFETCH(bool, intl);
        for (const char* menu : {"frmABC", "frmHelp"}) {
            Program g;
            test::writeLanguage(lang);
            // menu[3] is 'A' for "frmABC" and 'H' for "frmHelp", which picks the main-menu key
            // that opens it.
            g.key("frmMain", menu[3] == 'A' ? Qt::Key_A : Qt::Key_H, menu[3] == 'A' ? "a" : "h");
            QCOMPARE(g.shown(), QString(menu));
            QCOMPARE(g.visible(menu, "Aon"), us);
            QCOMPARE(g.visible(menu, "Eon"), intl);
        }
    }

    // The mark changes at once; the voice that confirms waits for the sound
    // that plays to end.
    void languageToggleWhileASoundPlays_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("confirm");
        QTest::newRow("ABC menu, INT") << "frmABC"
                                       << "English"
                                       << "c:/qarvix/wv/fze.wav";
        QTest::newRow("ABC menu, US") << "frmABC"
                                      << "American"
                                      << "c:/qarvix/wv/fz.wav";
        QTest::newRow("help, INT") << "frmHelp"
                                   << "English"
                                   << "c:/qarvix/wv/fze.wav";
        QTest::newRow("help, US") << "frmHelp"
                                  << "American"
                                  << "c:/qarvix/wv/fz.wav";
    }
    void languageToggleWhileASoundPlays() {
        QFETCH(QString, menu);
        QFETCH(QString, button);
        QFETCH(QString, confirm);
        Program g;
        const bool intl = button == "English";
        // The opposite language is written first, so the click really changes it. English turns
        // 'A' into 'E', and American turns 'E' into 'A'.
        test::writeLanguage(intl ? 'A' : 'E');
        g.key("frmMain", menu == "frmABC" ? Qt::Key_A : Qt::Key_H, menu == "frmABC" ? "a" : "h");
        const QByteArray m = menu.toLatin1(), b = button.toLatin1();
        // A 1500 ms sound is already playing when the button is clicked, so the confirming voice
        // has to wait for it.
        g.p.writeWav("c:\\qarvix\\wv\\A.wav", 1500);
        QVERIFY(PlayCue("c:/qarvix/wv/A.wav"));
        const qint64 start = g.p.clock.nowMs();
        bool markSeenDuringWait = false;
        // This runs at every sleep of the test clock and overwrites the flag each time. The flag
        // therefore reflects the marks at the last sleep before the confirming voice.
        g.p.clock.onSleep = [&](qint64) {
            markSeenDuringWait = g.visible(m, intl ? "Eon" : "Aon") && !g.visible(m, intl ? "Aon" : "Eon");
        };
        g.click(m, b);
        QVERIFY(markSeenDuringWait);
        // The playing sound comes first, then the confirming voice for the new language.
        QCOMPARE(g.p.output.played, (QStringList{"c:/qarvix/wv/A.wav", confirm}));
        // At least the 1500 ms of the first sound have passed on the test clock.
        QVERIFY(g.p.clock.nowMs() - start >= 1500);
        RecordBuffer read;
        // The language in force is stored as well as shown.
        QCOMPARE(ReadLanguage(read), intl ? 'E' : 'A');
        QCOMPARE(g.shown(), menu);
    }

    // A word file that cannot be read (here a folder stands where wd.ddt was):
    // each press of a main-menu key says so in one warning box, and the main
    // menu stays, never a screen loaded without its load step. Once the file
    // is back the key opens its screen.
    void aWordFileThatCannotBeReadIsTold_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("screen");
        QTest::newRow("A") << int(Qt::Key_A) << "a"
                           << "frmABC";
        QTest::newRow("W") << int(Qt::Key_W) << "w"
                           << "frmWordsDatbase";
        QTest::newRow("S") << int(Qt::Key_S) << "s"
                           << "frmSpellDatBase";
        QTest::newRow("C") << int(Qt::Key_C) << "c"
                           << "frmSpell1DatBase";
        QTest::newRow("H") << int(Qt::Key_H) << "h"
                           << "frmHelp";
    }
    // Each of two presses adds exactly one warning, keeps the main menu and leaves the target
    // screen unloaded. After the folder is removed and the language written as 'E', the same key
    // opens the screen with no new warning.
    void aWordFileThatCannotBeReadIsTold() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, screen);
        Program g;
        const QString wd = g.p.host(WordFilePath("wd.ddt"));
        QFile::remove(wd);
        // A folder stands at the word file's host path, so reading it fails.
        QVERIFY(QDir().mkpath(wd));
        for (int press = 1; press <= 2; ++press) {
            g.key("frmMain", key, text);
            QCOMPARE(g.shown(), QString("frmMain"));
            QVERIFY(!g.rt.screen(screen).isLoaded());
            QCOMPARE(g.p.desktop.warnings.size(), press);
        }
        QCOMPARE(g.p.desktop.warnings.last(),
                 "Could not read " + wd + ": something that is not a file stands in its place.");
        QVERIFY(QDir(wd).removeRecursively());
        test::writeLanguage('E');
        g.key("frmMain", key, text);
        QCOMPARE(g.shown(), screen);
        QCOMPARE(g.p.desktop.warnings.size(), 2);
        // frmSpell1DatBase has no language marks to check.
        if (screen != "frmSpell1DatBase") QVERIFY(g.visible(qPrintable(screen), "Eon"));
    }

    // A disk that takes no writes (read-only or full): a language button or a
    // database pick says so once, changes no word file, leaves no temporary
    // file, and the screen stays and answers the next click (a pick of words
    // to show or spell opens them instead); with the disk mended the same
    // click goes through.
    void aFailedSaveIsToldAndTheScreenStays_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("why");
        // EROFS and EACCES give the same permission text; ENOSPC gives the full-disk text.
        const QString full = "the disk is full. Make room on it and try again.";
        const QString locked = "there is no permission to change it or its folder.";
        QTest::newRow("ABC menu INT, read-only") << "frmABC"
                                                 << "English" << EROFS << locked;
        QTest::newRow("ABC menu US, full") << "frmABC"
                                           << "American" << ENOSPC << full;
        QTest::newRow("help INT, no permission") << "frmHelp"
                                                 << "English" << EACCES << locked;
        QTest::newRow("flash words INT, full") << "frmWordsDatbase"
                                               << "English" << ENOSPC << full;
        QTest::newRow("spelling US, read-only") << "frmSpellDatBase"
                                                << "American" << EROFS << locked;
        QTest::newRow("flash words pick 2, full") << "frmWordsDatbase"
                                                  << "lblSpell2" << ENOSPC << full;
        QTest::newRow("spelling pick M, read-only") << "frmSpellDatBase"
                                                    << "lblSpellM" << EROFS << locked;
        QTest::newRow("creation pick 2, full") << "frmSpell1DatBase"
                                               << "lblSpell2" << ENOSPC << full;
    }
    void aFailedSaveIsToldAndTheScreenStays() {
        QFETCH(QString, screen);
        QFETCH(QString, control);
        QFETCH(int, error);
        QFETCH(QString, why);
        Program g;
        // The language is set to the opposite of the button, so a successful click has to change
        // wd.ddt.
        test::writeLanguage(control == "English" ? 'A' : 'E');
        const QByteArray name = screen.toLatin1();
        // The main-menu key that opens the row's screen. Anything not named earlier is reached
        // with 'c'.
        const char keyText = name == "frmABC"            ? 'a'
                             : name == "frmHelp"         ? 'h'
                             : name == "frmWordsDatbase" ? 'w'
                             : name == "frmSpellDatBase" ? 's'
                                                         : 'c';
        g.key("frmMain", Qt::Key_A + (keyText - 'a'), QString(QChar(keyText)));
        QCOMPARE(g.shown(), screen);
        // Language buttons save wd.ddt; "lbl" picks save datab.ddt.
        const bool toggle = !control.startsWith("lbl");
        const char* file = toggle ? "wd.ddt" : "datab.ddt";
        QMap<QString, QByteArray> before;
        // Snapshots all three word files, so the check after the failures can show that none of
        // them changed.
        for (const char* f : {"wd.ddt", "wc.ddt", "datab.ddt"}) before[f] = g.p.readFile(WordFilePath(f));
        // frmSpell1DatBase has no language marks. us records which mark showed before the failed
        // clicks.
        const bool marks = name != "frmSpell1DatBase";
        const bool us = marks && g.visible(name, "Aon");

        // A pick of words to show or spell opens them after the message.
        const bool opens = !toggle && name != "frmSpell1DatBase";
        // From here the test disk fails writes with the row's errno.
        g.p.disk.failFrom(1, error);
        for (int click = 1; click <= (opens ? 1 : 2); ++click) {
            g.click(name, control.toLatin1());
            if (opens)
                QVERIFY(g.screen(name == "frmWordsDatbase" ? "frmWords" : "frmSpell").isShown());
            else
                QCOMPARE(g.shown(), screen);
            QCOMPARE(g.p.desktop.warnings.size(), click);
        }
        // The warning names the host path of the file the control saves and the reason for the
        // row's errno.
        QCOMPARE(g.p.desktop.warnings.last(), "Could not save " + g.p.host(WordFilePath(file)) + ": " + why);
        for (const char* f : {"wd.ddt", "wc.ddt", "datab.ddt"}) QCOMPARE(g.p.readFile(WordFilePath(f)), before[f]);
        // No temporary file is left behind by the failed saves.
        QCOMPARE(g.p.leftovers(), QStringList());
        // A failed language save leaves the old mark on show.
        if (marks && !opens) QCOMPARE(g.visible(name, "Aon"), us);

        g.p.disk.heal();
        // An opening pick has left its screen, so it cannot be clicked again.
        if (opens) return;
        // With the disk healed, the same click adds no warning (still 2) and changes the file.
        g.click(name, control.toLatin1());
        QCOMPARE(g.p.desktop.warnings.size(), 2);
        QVERIFY(g.p.readFile(WordFilePath(file)) != before[file]);
    }

    void helpKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a") << int(Qt::Key_A) << "a"
                           << "frmMain";
        QTest::newRow("Q") << int(Qt::Key_Q) << "Q"
                           << "frmMain";
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "\x1b"
                             << "frmMain";
        QTest::newRow("space") << int(Qt::Key_Space) << " "
                               << "frmMain";
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r"
                               << "frmMain";
        QTest::newRow("Shift alone types nothing") << int(Qt::Key_Shift) << ""
                                                   << "frmHelp";
        QTest::newRow("F1 types nothing") << int(Qt::Key_F1) << ""
                                          << "frmHelp";
    }
    // Any key carrying text closes help, returns to the main menu and unloads help. Shift and F1
    // carry no text and leave help loaded.
    void helpKeys() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        Program g;
        g.key("frmMain", Qt::Key_H, "h");
        g.key("frmHelp", key, text);
        QCOMPARE(g.shown(), shown);
        QCOMPARE(g.screen("frmHelp").isLoaded(), shown == "frmHelp");
    }

    void helpShortcuts_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Exit") << "Label2"
                              << "frmMain";
        QTest::newRow("ABC 123") << "Label1"
                                 << "frmABC";
        QTest::newRow("flash words") << "Label3"
                                     << "frmWordsDatbase";
        QTest::newRow("spelling") << "Label5"
                                  << "frmSpellDatBase";
        QTest::newRow("create") << "Label6"
                                << "frmSpell1DatBase";
    }
    void helpShortcuts() {
        QFETCH(QString, button);
        QFETCH(QString, shown);
        Program g;
        g.key("frmMain", Qt::Key_H, "h");
        g.click("frmHelp", button.toLatin1());
        QCOMPARE(g.shown(), shown);
        // Help is unloaded whichever button led away from it.
        QVERIFY(!g.screen("frmHelp").isLoaded());
        // From the help screen's ABC 123 the menu's way back leads to the main menu.
        if (shown == "frmABC") {
            // Esc in an ABC menu opened from help still returns to the main menu.
            g.key("frmABC", Qt::Key_Escape, "\x1b");
            QCOMPARE(g.shown(), QString("frmMain"));
        }
    }

    void documentsOpenInTheViewer() {
        Program g;
        g.key("frmMain", Qt::Key_H, "h");
        g.click("frmHelp", "Membership");
        g.click("frmHelp", "Label10");
        g.click("frmHelp", "Read");
        // The links open in the order they are clicked, and none of them plays a sound or shows
        // the notice.
        QCOMPARE(g.p.desktop.opened, (QStringList{kMakerHomePage, kTeacherSitesPage, ReadmeText()}));
        QVERIFY(!g.visible("frmHelp", "nointernet"));
        QCOMPARE(g.p.output.played, QStringList{});
        QVERIFY(g.screen("frmHelp").label("DescInternet").caption().contains(kMakerAddress));
    }

    // A page the desktop cannot open says so, and the notice stays until it
    // is clicked itself.
    void refusedPageShowsTheNotice() {
        Program g;
        // The desktop now refuses every page.
        g.p.desktop.openSucceeds = false;
        g.key("frmMain", Qt::Key_H, "h");
        g.click("frmHelp", "Membership");
        QVERIFY(g.visible("frmHelp", "nointernet"));
        // The first refused link shows the notice and plays one sound.
        QCOMPARE(g.p.output.played, QStringList{"c:\\qarvix\\wv\\ono.wav"});
        g.p.clock.advance(1000);
        g.click("frmHelp", "Label10");
        g.click("frmHelp", "Read");
        QVERIFY(g.visible("frmHelp", "nointernet"));
        // Of the two later clicks, only Label10 adds a sound, bringing the count to two. The
        // notice stays on through both.
        QCOMPARE(g.p.output.played.size(), 2);  // the read-me link makes no sound
        g.click("frmHelp", "nointernet");
        QVERIFY(!g.visible("frmHelp", "nointernet"));
        QCOMPARE(g.shown(), QString("frmHelp"));
    }

    void helpCaptionsDifferByBuild_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("font");
        QTest::newRow("large Membership") << Build::Large << "Membership"
                                          << "  ABC Tamblo             Website  "
                                          << "Arial 12 bold";
        QTest::newRow("small Membership") << Build::Small << "Membership"
                                          << "    ABC Tamblo               Website"
                                          << "Arial 9 bold";
        QTest::newRow("large Read") << Build::Large << "Read"
                                    << "  Read Me    Document  "
                                    << "MS Sans Serif 12 bold";
        QTest::newRow("small Read") << Build::Small << "Read"
                                    << " Read Me    Document  "
                                    << "MS Sans Serif 9.75 bold";
        QTest::newRow("large DescKG") << Build::Large << "DescKG"
                                      << "ABC Tamblo operates by using mouse or keyboard in most areas." +
                                             QString(11, ' ') +
                                             "Click or press highlighted letters to go from menu to menu." +
                                             QString(27, ' ') +
                                             "Click option buttons or press option keys on each screen as required."
                                      << "Arial 18";
        QTest::newRow("small DescKG") << Build::Small << "DescKG"
                                      << "ABC Tamblo operates by using mouse or keyboard in most areas." +
                                             QString(26, ' ') +
                                             "Click or press highlighted letters to go from menu to menu." +
                                             QString(43, ' ') +
                                             "Click option buttons or press option keys on each screen as required."
                                      << "Arial 14.25";
        QTest::newRow("large English") << Build::Large << "English"
                                       << "       Click Here for           International English"
                                       << "Arial 14.25";
        QTest::newRow("small English") << Build::Small << "English"
                                       << "     Click Here for           International English"
                                       << "Arial 12 bold";
        QTest::newRow("large DescInternet")
            << Build::Large << "DescInternet"
            << "        Options below visit " + QString(kMakerAddress) + " on the internet.   "
            << "Arial 12";
        QTest::newRow("small title") << Build::Small << "Label8"
                                     << "       Features Help"
                                     << "Arial 14.25 bold";
    }
    // Reads the help control's spec for the build and compares its caption and font. The font is
    // formatted as "face points[ bold]"; for example, Arial at 9.75 points, bold, reads "Arial
    // 9.75 bold".
    void helpCaptionsDifferByBuild() {
        QFETCH(Build, build);
        QFETCH(QString, control);
        QFETCH(QString, caption);
        QFETCH(QString, font);
        const LayoutTable t = test::buildTable(build);
        const ControlSpec* c = t.screen("frmHelp")->control(control);
        QVERIFY(c);
        QCOMPARE(c->caption, caption);
        // value() assumes the control has a font; QVERIFY(c) above checks only that the control
        // exists.
        const FontSpec f = c->font.value();
        QCOMPARE(QString("%1 %2%3").arg(f.face).arg(f.points).arg(f.bold ? " bold" : ""), font);
    }

    // The award: its sound half a second after it shows, six seconds of it,
    // back to the "ABC 123" menu; one tick only, however long it is left.
    void awardReturnsToTheMenu() {
        Program g;
        g.key("frmMain", Qt::Key_A, "a");
        // The award is shown and the ABC menu hidden by hand, as the award expects to find them.
        g.rt.show(g.screen("frmAward"));
        g.rt.hide(g.screen("frmABC"));
        const qint64 shownAt = g.p.clock.nowMs();
        // At 499 ms no sound has played yet.
        g.p.clock.advance(499);
        QCOMPARE(g.p.output.played, QStringList{});
        // The one millisecond to 500 fires the single tick. Within it the sound plays, six seconds
        // pass on the test clock, and the ABC menu returns, so the clock stands 6500 ms after the
        // award was shown.
        g.p.clock.advance(1);
        QCOMPARE(g.p.output.played, QStringList{AwardSound()});
        QCOMPARE(g.shown(), QString("frmABC"));
        QCOMPARE(g.p.clock.nowMs() - shownAt, 6500);
        QVERIFY(!g.screen("frmAward").isLoaded());
        // Ten more seconds bring no second sound: the tick fires once.
        g.p.clock.advance(10000);
        QCOMPARE(g.p.output.played.size(), 1);

        // Shown again later: again one award, not two.
        g.rt.show(g.screen("frmAward"));
        g.rt.hide(g.screen("frmABC"));
        // A second showing starts a fresh tick, giving exactly one more sound.
        g.p.clock.advance(10000);
        QCOMPARE(g.p.output.played.size(), 2);
        QCOMPARE(g.shown(), QString("frmABC"));
    }

    void awardFallsBackToTheMainMenu() {
        Program g;
        // The menu cannot load: its language marks cannot be read.
        QVERIFY(QDir(g.p.dir.path() + "/qarvix/wd").removeRecursively());
        g.p.writeFile("c:\\qarvix\\wd", "not a folder");
        g.rt.hide(g.screen("frmMain"));
        g.rt.show(g.screen("frmAward"));
        // At the 500 ms tick the award falls back to the main menu and is unloaded.
        g.p.clock.advance(500);
        QCOMPARE(g.shown(), QString("frmMain"));
        QVERIFY(!g.screen("frmAward").isLoaded());
        g.p.clock.advance(10000);
        // The award sound still plays once, and only once.
        QCOMPARE(g.p.output.played, QStringList{AwardSound()});
    }
};

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
