/*
 * Tests the program's start-up: which build the screen size selects, the first-run set-up of the
 * word files, removal of files left by interrupted saves, hand-over to the other build, the
 * wrong-resolution notice, the ways to quit, and the message shown when there is no desktop. Most
 * tests build a Start, which holds a fake TestPlatform and a Runtime loaded with one build's
 * layout table, and then show frmMain. Passing run=false lets a test place or check files before
 * that first show. The screen-size, signal and no-desktop tests instead start real executables as
 * child processes, with an environment set up for each case.
 */
#include "ScreenEnvironment.h"
#include "TestPlatform.h"
#include "common/BuildChoice.h"
#include "common/Screen.h"
#include "common/WordFiles.h"
#include "launcher/frmMain.h"
#include "shell/Screens.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>

#include <sys/file.h>

using namespace tamblo;
using tamblo::test::TestPlatform;

// Registers Build as a metatype so QTest data columns can hold it and QFETCH can read it back.
Q_DECLARE_METATYPE(tamblo::Build)

namespace {
// The Large build reads the 1280x1024 layouts; every other Build value, Small and Launcher
// included, reads the 1024x768 ones.
LayoutTable table(Build b) {
    return LayoutTable::fromFile(QStringLiteral(TAMBLO_LAYOUTS) + (b == Build::Large ? "/1280x1024" : "/1024x768"));
}

// The members are declared in this order so that p exists before rt and main, and the fake
// desktop's size is set before the main screens are added.
struct Start {
    TestPlatform p;
    Runtime rt;
    Screen* main = nullptr;
    // When run is true, the main screen is shown inside rt.guard, the same call that the hand-over
    // and notice tests wrap around show.
    Start(Build b, QSize screen, bool run = true) : rt(table(b)) {
        p.desktop.size = screen;
        addMainScreens(rt, b);
        main = &rt.screen("frmMain");
        if (run) rt.guard([&] { rt.show(*main); });
    }
    // isVisibleTo reports whether the label would be visible once its window is shown, so this
    // works whether or not the window is on screen; the isLoaded check comes first, before the
    // label is looked up.
    bool noticeShown() { return main->isLoaded() && main->label("wrongres").isVisibleTo(main->window()); }
};
}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a desktop size and, for each build that could be the one started, what
    // ChooseBuild must return for it.
    void chooseBuild_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QString>("launcher");  // what each program does: run, notice, or the program started
        QTest::addColumn<QString>("large");
        QTest::addColumn<QString>("small");
        const QString p1 = kSmallProgram, p2 = kLargeProgram;
        // Only this exact size chooses the large program: the launcher and the small build both
        // hand over to it, and the large build runs itself.
        QTest::newRow("1280x1024") << 1280 << 1024 << p2 << "run" << p2;
        QTest::newRow("1024x768") << 1024 << 768 << p1 << p1 << "run";
        // A larger screen still goes to the small program, because the expected results are tied
        // to sizes, not to "at least this big".
        QTest::newRow("1600x1200") << 1600 << 1200 << p1 << p1 << "run";
        QTest::newRow("1280x800") << 1280 << 800 << p1 << p1 << "run";
        QTest::newRow("1920x1080") << 1920 << 1080 << p1 << p1 << "run";
        QTest::newRow("1024x600") << 1024 << 600 << "notice"
                                  << "notice"
                                  << "notice";
        QTest::newRow("800x600") << 800 << 600 << "notice"
                                 << "notice"
                                 << "notice";
        // A screen that is at least 1024x768 in both directions still gets the notice when it is
        // not one of the sizes listed above.
        QTest::newRow("1024x1024") << 1024 << 1024 << "notice"
                                   << "notice"
                                   << "notice";
        QTest::newRow("0x0") << 0 << 0 << "notice"
                             << "notice"
                             << "notice";
    }
    void chooseBuild() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QString, launcher);
        QFETCH(QString, large);
        QFETCH(QString, small);
        // Turns a BuildChoice into the text used in the rows: "run", "notice", or the name of the
        // program that would be started.
        auto say = [](const BuildChoice& c) {
            return c.kind == BuildChoice::Run      ? QString("run")
                   : c.kind == BuildChoice::Notice ? QString("notice")
                                                   : c.program;
        };
        QCOMPARE(say(ChooseBuild(w, h, Build::Launcher)), launcher);
        QCOMPARE(say(ChooseBuild(w, h, Build::Large)), large);
        QCOMPARE(say(ChooseBuild(w, h, Build::Small)), small);
        // Whoever starts a build, that build runs: never a second hand-over.
        for (Build from : {Build::Launcher, Build::Large, Build::Small}) {
            const BuildChoice c = ChooseBuild(w, h, from);
            if (c.kind != BuildChoice::Start) continue;
            // Any program other than kLargeProgram is treated as the small build.
            const Build to = c.program == kLargeProgram ? Build::Large : Build::Small;
            QCOMPARE(ChooseBuild(w, h, to).kind, BuildChoice::Run);
        }
    }

    // On a scaled desktop the screen counts in the units the windows are laid
    // out in, so the build chosen fits: a 1280x1024 screen scaled by 2 has room
    // for neither build.
    void scaledScreens_data() {
        QTest::addColumn<QSize>("screen");   // in the device's own pixels
        QTest::addColumn<int>("dpi");        // the desktop's; 96 is unscaled
        QTest::addColumn<QString>("scale");  // QT_SCALE_FACTOR; empty: none
        // The size that the helper program reports, in the desktop's scaled units, and the size
        // ChooseBuild is then given.
        QTest::addColumn<QSize>("read");
        QTest::addColumn<QString>("launcher");
        const QString p1 = kSmallProgram, p2 = kLargeProgram;
        QTest::newRow("1280x1024") << QSize(1280, 1024) << 96 << "" << QSize(1280, 1024) << p2;
        QTest::newRow("1280x1024 scaled by 2") << QSize(1280, 1024) << 96 << "2" << QSize(640, 512) << "notice";
        QTest::newRow("2560x2048 scaled by 2") << QSize(2560, 2048) << 96 << "2" << QSize(1280, 1024) << p2;
        // The width of 1600 divided by 1.25 gives 1280, but the height gives 960 rather than 1024,
        // so the small program is chosen.
        QTest::newRow("1600x1200 scaled by 1.25") << QSize(1600, 1200) << 96 << "1.25" << QSize(1280, 960) << p1;
        QTest::newRow("2048x1536 at 192 dpi") << QSize(2048, 1536) << 192 << "" << QSize(1024, 768) << p1;
        QTest::newRow("2560x2048 at 192 dpi") << QSize(2560, 2048) << 192 << "" << QSize(1280, 1024) << p2;
        // At 120 dpi the factor is 96/120: 1280 becomes 1024, and 1024 becomes 819.2, which is
        // read as 819. That is too short for either build, so the notice is expected.
        QTest::newRow("1280x1024 at 120 dpi") << QSize(1280, 1024) << 120 << "" << QSize(1024, 819) << "notice";
    }
    void scaledScreens() {
        QFETCH(QSize, screen);
        QFETCH(int, dpi);
        QFETCH(QString, scale);
        QFETCH(QSize, read);
        QFETCH(QString, launcher);
        QTemporaryDir dir;
        QProcess probe;
        // The helper program runs with the test's screen size, dpi and QT_SCALE_FACTOR, as built
        // by screenEnvironment around the temporary directory, and prints the size it sees as
        // "WxH".
        probe.setProcessEnvironment(test::screenEnvironment(dir, screen, dpi, scale));
        probe.start(TAMBLO_SCREEN_SIZE, QStringList{});
        QVERIFY(probe.waitForFinished(10000));
        const QStringList wh = QString::fromLatin1(probe.readAllStandardOutput()).trimmed().split('x');
        // Anything other than exactly one 'x' in the output fails here, before toInt would quietly
        // turn bad text into 0.
        QCOMPARE(wh.size(), 2);
        const QSize size(wh.at(0).toInt(), wh.at(1).toInt());
        QCOMPARE(size, read);
        const BuildChoice choice = ChooseBuild(size.width(), size.height(), Build::Launcher);
        QCOMPARE(choice.kind == BuildChoice::Notice ? QString("notice") : choice.program, launcher);
        if (choice.kind == BuildChoice::Notice) return;
        // The main menu of the build started lies wholly on the screen.
        const LayoutTable t = table(choice.program == kLargeProgram ? Build::Large : Build::Small);
        // Compares the main menu's outer size, frame included, with the size that was read; if it
        // fails, the program that would have been started is printed.
        const QSize menu = t.outerPixels(*t.screen("frmMain"));
        QVERIFY2(menu.width() <= size.width() && menu.height() <= size.height(), qPrintable(choice.program));
    }

    void firstStartMakesTheWordFilesBeforeTheMenuShows() {
        // Not shown yet, so the check below can confirm that wd2.ddt is missing before the set-up
        // runs.
        Start s(Build::Large, {1280, 1024}, false);
        QVERIFY(!s.p.exists(WordFilePath("wd2.ddt")));
        s.rt.show(*s.main);
        QVERIFY(s.main->isShown());
        // 20979 is 999 records of 21 bytes each.
        QCOMPARE(s.p.readFile(WordFilePath("wd5.ddt")).size(), 20979);
        // After the first-run set-up, EndOnUnload is -1; the small build showing the notice leaves
        // it at 0.
        QCOMPARE(s.rt.EndOnUnload, qint16(-1));
        // The working folder becomes the root of the fake drive; both sides are compared as
        // canonical paths.
        QCOMPARE(QDir::currentPath(), QDir(s.p.drive.root()).canonicalPath());
        QVERIFY(!s.noticeShown());
    }

    void secondStartMakesNoFiles() {
        // wd2.ddt is there; wd5.ddt and datab.ddt are not.
        Start s(Build::Small, {1024, 768}, false);
        // An existing wd2.ddt marks the set-up as already done, and its one byte must be left as
        // it is.
        s.p.writeFile(WordFilePath("wd2.ddt"), "x");
        s.rt.show(*s.main);
        QVERIFY(!s.p.exists(WordFilePath("wd5.ddt")));
        QVERIFY(!s.p.exists(WordFilePath("datab.ddt")));
        QCOMPARE(s.p.readFile(WordFilePath("wd2.ddt")), QByteArray("x"));
    }

    // Losing wd2.ddt makes the next start set up again, and that set-up keeps
    // MY database with its words. On a full disk the set-up makes nothing half:
    // wd2.ddt stays missing, also after the Words menu has counted it, so the
    // start after that (with room again) sets up once more.
    void myDatabaseSurvivesALostDatabase2_data() {
        QTest::addColumn<bool>("full");
        QTest::newRow("room on the disk") << false;
        QTest::newRow("a full disk") << true;
    }
    void myDatabaseSurvivesALostDatabase2() {
        QFETCH(bool, full);
        // One word record: the word padded with spaces to 12 bytes, then 9 zero bytes, 21 bytes in
        // all.
        auto rec = [](const QByteArray& w) { return w.leftJustified(12, ' ') + QByteArray(9, '\0'); };
        // mine holds four words; fresh holds only CLOCK. The loops below fill both up to 999
        // records with the word "1".
        QByteArray mine, fresh = rec("CLOCK");
        for (const char* w : {"MUM", "DAD", "GRANNY", "FIDO"}) mine += rec(w);
        while (mine.size() < 999 * 21) mine += rec("1");
        while (fresh.size() < 999 * 21) fresh += rec("1");

        Start s(Build::Large, {1280, 1024}, false);
        s.p.writeFile(WordFilePath("wd.ddt"), rec("CAT"));
        s.p.writeFile(WordFilePath("wd5.ddt"), mine);
        // Makes the fake disk fail with ENOSPC, so the set-up cannot write the new files.
        if (full) s.p.disk.failFrom(1, ENOSPC);
        s.rt.show(*s.main);
        QVERIFY(s.main->isShown());
        QCOMPARE(s.p.readFile(WordFilePath("wd5.ddt")), mine);
        QCOMPARE(s.p.exists(WordFilePath("wd2.ddt")), !full);
        // Whether or not the disk is full, no half-written temporary file may be left behind.
        QCOMPARE(s.p.leftovers(), QStringList());
        QCOMPARE(s.p.desktop.warnings, QStringList());  // the set-up says nothing

        QTest::keyClick(s.main->window(), 'w');
        Screen& words = s.rt.screen("frmWordsDatbase");
        QVERIFY(words.isShown());
        // Four words are counted, and 4 + 994 = 998 records are available for words.
        QCOMPARE(words.label("Label1t").caption(), QString("  has 4 words.  Can add 994 more."));
        QCOMPARE(s.p.exists(WordFilePath("wd2.ddt")), !full);
        if (full) {
            s.p.disk.heal();
            FirstRunSetup();  // what the next start runs, wd2.ddt being missing
        }
        // Whichever path ran, wd2.ddt ends up as the freshly made table, and MY database stays
        // unchanged.
        QCOMPARE(s.p.readFile(WordFilePath("wd2.ddt")), fresh);
        QCOMPARE(s.p.readFile(WordFilePath("wd5.ddt")), mine);
    }

    // A start removes the new files that saves and copies cut short by a kill
    // left in the folders the program writes, and nothing else: not a link
    // named like one, not a parent's file of a like name, not another folder's
    // file, not a save that another program is making now.
    void aStartRemovesWhatCutSavesLeft() {
        Start s(Build::Large, {1280, 1024}, false);
        // Writes "bytes" to a path on the fake drive and returns the matching host path, for calls
        // to Qt and the OS.
        auto file = [&](const QString& path) {
            s.p.writeFile(path, "bytes");
            return s.p.host(path);
        };
        const QString av = "c:/qarvix/av/", wd = "c:/qarvix/wd/";
        // Leftovers take the form ".<name>.tamblo-<eight characters>.tmp"; these in the wd folder
        // must be removed.
        for (const char* left : {".wd.ddt.tamblo-1x3k9z00.tmp", ".we.ddt.tamblo-00000000.tmp"}) file(wd + left);
        for (const char* left : {".CAT.avi.tamblo-zzzzzzzz.tmp", ".CAT.jpg.tamblo-5a5a5a5a.tmp"}) file(av + left);
        // Kept in sorted order, because the folder listing is sorted before it is compared with
        // this list.
        const QStringList kept{".DOG.avi.tamblo-linklink.tmp",
                               ".folder.tamblo-abcdefgh.tmp",
                               ".saving.avi.tamblo-busybusy.tmp",
                               "CAT.avi",
                               "CAT.new-12345678",
                               "CAT.new-abc",
                               "holiday.new-video",
                               "notes.new-2024"};
        // The link and the folder are created separately below, as a symlink and as a directory.
        for (const QString& name : kept)
            if (!name.contains("link") && !name.contains("folder")) file(av + name);
        QVERIFY(QFile::link(s.p.host(av + "CAT.avi"), s.p.host(av + ".DOG.avi.tamblo-linklink.tmp")));
        QVERIFY(QDir().mkpath(s.p.host(av + ".folder.tamblo-abcdefgh.tmp")));
        // A leftover-style name in the wv folder, which must still exist after the start.
        file("c:/qarvix/wv/.A.wav.tamblo-abcdefgh.tmp");
        // Another program's copy under way holds its new file's lock.
        QFile busy(s.p.host(av + ".saving.avi.tamblo-busybusy.tmp"));
        QVERIFY(busy.open(QIODevice::ReadWrite));
        // Holds an exclusive flock on the file, standing in for a save that is still running, so
        // the start must leave this file alone.
        QCOMPARE(::flock(busy.handle(), LOCK_EX), 0);

        s.rt.show(*s.main);
        // Hidden must be included, otherwise the dot-named files would not be listed.
        const auto all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
        QStringList left = QDir(s.p.drive.root() + "/qarvix/av").entryList(all);
        left.sort();
        QCOMPARE(left, kept);
        QCOMPARE(s.p.readFile(av + "CAT.avi"), QByteArray("bytes"));
        // leftovers() lists the leftover-style names still present: here the symlink and the
        // locked file.
        QCOMPARE(s.p.leftovers(), (QStringList{".DOG.avi.tamblo-linklink.tmp", ".saving.avi.tamblo-busybusy.tmp"}));
        QVERIFY(s.p.exists("c:/qarvix/wv/.A.wav.tamblo-abcdefgh.tmp"));
        QVERIFY(s.p.exists(WordFilePath("wd2.ddt")));  // the set-up ran as well
    }

    void handsOverToTheOtherBuild_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("started");
        QTest::newRow("large on 1024x768") << Build::Large << QSize(1024, 768) << QString(kSmallProgram);
        QTest::newRow("large on 1920x1080") << Build::Large << QSize(1920, 1080) << QString(kSmallProgram);
        QTest::newRow("small on 1280x1024") << Build::Small << QSize(1280, 1024) << QString(kLargeProgram);
    }
    void handsOverToTheOtherBuild() {
        QFETCH(Build, build);
        QFETCH(QSize, screen);
        QFETCH(QString, started);
        // Runs at once; the wrong build starts exactly one other program, exits once, and never
        // shows its menu or runs the set-up.
        Start s(build, screen);
        QCOMPARE(s.p.desktop.started, QStringList{started});
        QCOMPARE(s.p.desktop.exits, 1);
        QVERIFY(!s.main->isShown());
        QVERIFY(!s.p.exists(WordFilePath("wd2.ddt")));
    }

    void aFailedHandOverStillEnds() {
        Start pre(Build::Large, {1024, 768}, false);
        // Even when starting the other program fails, the build still ends exactly once.
        pre.p.desktop.startSucceeds = false;
        pre.rt.guard([&] { pre.rt.show(*pre.main); });
        QCOMPARE(pre.p.desktop.exits, 1);
    }

    void neitherScreen_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<bool>("setUp");
        QTest::newRow("large build: set-up and notice") << Build::Large << true;
        QTest::newRow("small build: notice only") << Build::Small << false;
    }
    void neitherScreen() {
        QFETCH(Build, build);
        QFETCH(bool, setUp);
        // Kept so the working folder can be put back at the end, because the large build's set-up
        // changes it.
        const QString before = QDir::currentPath();
        Start s(build, {800, 600});
        QVERIFY(s.main->isShown());
        QVERIFY(s.noticeShown());
        // The window, larger than the screen, takes the room there is, with
        // the whole notice on the screen.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QWidget* w = s.main->window();
        // The window must lie entirely inside the primary screen, even though the layout is larger
        // than 800x600.
        QVERIFY(screen.contains(QRect(w->pos(), w->size())));
        const QRect notice = s.main->label("wrongres").geometry();
        // The notice's rectangle, moved to global coordinates, must also lie inside the screen.
        QVERIFY(screen.contains(QRect(w->mapToGlobal(notice.topLeft()), notice.size())));
        QCOMPARE(s.p.exists(WordFilePath("wd2.ddt")), setUp);
        QCOMPARE(s.rt.EndOnUnload, qint16(setUp ? -1 : 0));
        if (!setUp) QCOMPARE(QDir::currentPath(), before);
        // The menu keys still work; a click on the notice ends the program.
        QTest::keyClick(s.main->window(), 'e');
        QCOMPARE(s.p.desktop.exits, 0);
        QTest::mouseClick(&s.main->label("wrongres"), Qt::LeftButton);
        QCOMPARE(s.p.desktop.exits, 1);
        QDir::setCurrent(before);
    }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ends");
        QTest::newRow("q quits") << int(Qt::Key_Q) << "q" << true;
        QTest::newRow("Q quits") << int(Qt::Key_Q) << "Q" << true;
        QTest::newRow("E does nothing") << int(Qt::Key_E) << "E" << false;
        QTest::newRow("Esc does nothing") << int(Qt::Key_Escape) << "\x1b" << false;
        QTest::newRow("Shift does nothing") << int(Qt::Key_Shift) << "" << false;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, ends);
        Start s(Build::Large, {1280, 1024});
        // Sends a raw key event with explicit text, so a lowercase q, an uppercase Q, Esc, and
        // Shift with no text can each be tested.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(s.main->window(), &press);
        QCOMPARE(s.p.desktop.exits, ends ? 1 : 0);
        if (!ends) QVERIFY(s.main->isShown());
    }

    void quitButtonEnds() {
        Start s(Build::Small, {1024, 768});
        QTest::mouseClick(&s.main->label("lblQuit"), Qt::LeftButton);
        QCOMPARE(s.p.desktop.exits, 1);
        QVERIFY(s.rt.ended());
    }

    // A logout's SIGTERM, or Ctrl+C, ends the real program while its sound is
    // open, as closing its window does.
    void signalsEndTheProgram_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalsEndTheProgram() {
        QFETCH(int, signal);
        QTemporaryDir drive;
        // Creates the word folder on the temporary drive, where the real program writes wd5.ddt
        // during its first-run set-up.
        QVERIFY(QDir(drive.path()).mkpath("qarvix/wd"));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TAMBLO_DRIVE_C", drive.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("SDL_AUDIODRIVER", "dummy");
        program.setProcessEnvironment(env);
        // The child's stderr is passed through to the test's own output, so any message from the
        // program can be seen.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(TAMBLO_PROGRAM, QStringList{});
        QVERIFY(program.waitForStarted(5000));
        // The first-run set-up comes after the sound has opened: the program is up.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(drive.path() + "/qarvix/wd/wd5.ddt"), 10000);
        QTest::qWait(200);
        ::kill(program.processId(), signal);
        const bool ended = program.waitForFinished(5000);
        // A program that ignored the signal is killed, so no process is left running, and the test
        // then fails.
        if (!ended) program.kill();
        QVERIFY(ended);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // The signal must lead to an ordinary exit with status 0, not a death by the signal.
        QCOMPARE(program.exitCode(), 0);
    }

    // On a screen too small for the window, a scaled one above all, the
    // launcher's notice and both builds' lie wholly on the screen, their words
    // inside them, and a click on one still ends the program.
    void noticeOnSmallScreens_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QSize>("screen");
        const struct {
            const char* name;
            QSize size;
        } screens[] = {{"800x600", {800, 600}},
                       {"1280x1024 scaled by 2", {640, 512}},
                       {"1280x1024 scaled by 3", {426, 341}},
                       {"1024x768 scaled by 4", {256, 192}}};
        // Every program is paired with every screen, giving 3 x 4 = 12 rows.
        for (const char* program : {"plimko2", "plimko1", "launcher"})
            for (const auto& s : screens) QTest::addRow("%s, %s", program, s.name) << program << s.size;
    }
    void noticeOnSmallScreens() {
        QFETCH(QString, program);
        QFETCH(QSize, screen);
        TestPlatform p;
        p.desktop.size = screen;
        const bool launcher = program == "launcher";
        // The launcher has its own layout file; plimko2 uses the Large table and plimko1 the Small
        // one.
        Runtime rt(launcher ? LayoutTable::fromFile(QStringLiteral(TAMBLO_LAYOUTS "/launcher.json"))
                            : table(program == "plimko2" ? Build::Large : Build::Small));
        if (launcher)
            rt.add(std::make_unique<launcher::frmMain>());
        else
            addMainScreens(rt, program == "plimko2" ? Build::Large : Build::Small);
        Screen& main = rt.screen("frmMain");
        rt.guard([&] { rt.show(main); });
        QWidget* w = main.window();
        Label& notice = main.label("wrongres");
        QVERIFY(notice.isVisibleTo(w));
        const ScreenSpec& spec = *rt.table().screen("frmMain");
        // The frame's size is the outer size minus the inner size, added to the window below so
        // its border must fit on the screen too.
        const QSize frame = rt.table().outerPixels(spec) - rt.table().innerPixels(spec);
        const QRect on(QGuiApplication::primaryScreen()->geometry().topLeft(), screen);
        QVERIFY(on.contains(QRect(w->pos(), w->size() + frame)));
        QVERIFY(w->rect().contains(notice.geometry()));
        // The height the label needs for its text at its current width must fit in its actual
        // height; if not, the font is printed.
        QVERIFY2(notice.heightForWidth(notice.width()) <= notice.height(), qPrintable(notice.font().toString()));
        QTest::mouseClick(&notice, Qt::LeftButton);
        QCOMPARE(p.desktop.exits, 1);
    }

    // Where no display can be opened (a plain terminal login), each program
    // says in one line that it needs a graphical desktop and what was missing,
    // and ends with status 1 rather than the toolkit's abort.
    void noDesktop_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("display");  // DISPLAY; empty: unset
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("arguments");
        const QString none = "ABC Tamblo needs a graphical desktop: neither DISPLAY nor WAYLAND_DISPLAY is set.";
        QTest::newRow("plimko2") << TAMBLO_PROGRAM << "" << none << QStringList{};
        QTest::newRow("plimko1") << TAMBLO_SMALL_PROGRAM << "" << none << QStringList{};
        QTest::newRow("launcher") << TAMBLO_LAUNCHER << "" << none << QStringList{};
        QTest::newRow("plimko2, display that cannot be opened")
            << TAMBLO_PROGRAM << ":65000"
            << "ABC Tamblo needs a graphical desktop: the display \":65000\" named by DISPLAY cannot be opened."
            << QStringList{};
        // The toolkit's own options name the desktop in place of the environment.
        QTest::newRow("plimko2 -display")
            << TAMBLO_PROGRAM << ":65000"
            << "ABC Tamblo needs a graphical desktop: the display \":65001\" named by -display cannot be opened."
            << QStringList{"-display", ":65001"};
        QTest::newRow("launcher --platform")
            << TAMBLO_LAUNCHER << ":65000"
            << "ABC Tamblo needs a graphical desktop: the desktop \"nosuch\" named by -platform cannot be opened."
            << QStringList{"--platform", "nosuch"};
    }
    void noDesktop() {
        QFETCH(QString, program);
        QFETCH(QString, display);
        QFETCH(QString, said);
        QFETCH(QStringList, arguments);
        QTemporaryDir drive;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // All three variables are removed so that only the row's DISPLAY value, or the arguments,
        // can name a desktop.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(v);
        if (!display.isEmpty()) env.insert("DISPLAY", display);
        env.insert("TAMBLO_DRIVE_C", drive.path());
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        // The exact one-line message plus a newline must appear on stderr, and nothing at all on
        // stdout.
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardError()), said + "\n");
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
    }

    void closingTheMenuEnds() {
        Start s(Build::Large, {1280, 1024});
        s.main->window()->close();
        QVERIFY(!s.main->isShown());  // no unload step of its own; the last window closed ends the program
    }
};

// Creates the application object and runs every private slot of TestStartup in turn, each data
// slot feeding its matching test.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
