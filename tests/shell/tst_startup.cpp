#include "TestPlatform.h"
#include "common/BuildChoice.h"
#include "common/Screen.h"
#include "common/WordFiles.h"
#include "shell/Screens.h"

#include <QDir>
#include <QTest>

#include <cerrno>

using namespace tamblo;
using tamblo::test::TestPlatform;

Q_DECLARE_METATYPE(tamblo::Build)

namespace {
LayoutTable table(Build b) {
    return LayoutTable::fromFile(QStringLiteral(TAMBLO_LAYOUTS) + (b == Build::Large ? "/1280x1024" : "/1024x768"));
}

struct Start {
    TestPlatform p;
    Runtime rt;
    Screen* main = nullptr;
    Start(Build b, QSize screen, bool run = true) : rt(table(b)) {
        p.desktop.size = screen;
        addMainScreens(rt, b);
        main = &rt.screen("frmMain");
        if (run) rt.guard([&] { rt.show(*main); });
    }
    bool noticeShown() { return main->isLoaded() && main->label("wrongres").isVisibleTo(main->window()); }
};
}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void chooseBuild_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QString>("launcher");  // what each program does: run, notice, or the program started
        QTest::addColumn<QString>("large");
        QTest::addColumn<QString>("small");
        const QString p1 = kSmallProgram, p2 = kLargeProgram;
        QTest::newRow("1280x1024") << 1280 << 1024 << p2 << "run" << p2;
        QTest::newRow("1024x768") << 1024 << 768 << p1 << p1 << "run";
        QTest::newRow("1600x1200") << 1600 << 1200 << p1 << p1 << "run";
        QTest::newRow("1280x800") << 1280 << 800 << p1 << p1 << "run";
        QTest::newRow("1920x1080") << 1920 << 1080 << p1 << p1 << "run";
        QTest::newRow("1024x600") << 1024 << 600 << "notice"
                                  << "notice"
                                  << "notice";
        QTest::newRow("800x600") << 800 << 600 << "notice"
                                 << "notice"
                                 << "notice";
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
            const Build to = c.program == kLargeProgram ? Build::Large : Build::Small;
            QCOMPARE(ChooseBuild(w, h, to).kind, BuildChoice::Run);
        }
    }

    void firstStartMakesTheWordFilesBeforeTheMenuShows() {
        Start s(Build::Large, {1280, 1024}, false);
        QVERIFY(!s.p.exists(WordFilePath("wd2.ddt")));
        s.rt.show(*s.main);
        QVERIFY(s.main->isShown());
        QCOMPARE(s.p.readFile(WordFilePath("wd5.ddt")).size(), 20979);
        QCOMPARE(s.rt.EndOnUnload, qint16(-1));
        QCOMPARE(QDir::currentPath(), QDir(s.p.drive.root()).canonicalPath());
        QVERIFY(!s.noticeShown());
    }

    void secondStartMakesNoFiles() {
        // wd2.ddt is there; wd5.ddt and datab.ddt are not.
        Start s(Build::Small, {1024, 768}, false);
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
        auto rec = [](const QByteArray& w) { return w.leftJustified(12, ' ') + QByteArray(9, '\0'); };
        QByteArray mine, fresh = rec("CLOCK");
        for (const char* w : {"MUM", "DAD", "GRANNY", "FIDO"}) mine += rec(w);
        while (mine.size() < 999 * 21) mine += rec("1");
        while (fresh.size() < 999 * 21) fresh += rec("1");

        Start s(Build::Large, {1280, 1024}, false);
        s.p.writeFile(WordFilePath("wd.ddt"), rec("CAT"));
        s.p.writeFile(WordFilePath("wd5.ddt"), mine);
        if (full) s.p.disk.failFrom(1, ENOSPC);
        s.rt.show(*s.main);
        QVERIFY(s.main->isShown());
        QCOMPARE(s.p.readFile(WordFilePath("wd5.ddt")), mine);
        QCOMPARE(s.p.exists(WordFilePath("wd2.ddt")), !full);
        QCOMPARE(s.p.leftovers(), QStringList());
        QCOMPARE(s.p.desktop.warnings, QStringList());  // the set-up says nothing

        QTest::keyClick(s.main->window(), 'w');
        Screen& words = s.rt.screen("frmWordsDatbase");
        QVERIFY(words.isShown());
        QCOMPARE(words.label("Label1t").caption(), QString("  has 4 words.  Can add 994 more."));
        QCOMPARE(s.p.exists(WordFilePath("wd2.ddt")), !full);
        if (full) {
            s.p.disk.heal();
            FirstRunSetup();  // what the next start runs, wd2.ddt being missing
        }
        QCOMPARE(s.p.readFile(WordFilePath("wd2.ddt")), fresh);
        QCOMPARE(s.p.readFile(WordFilePath("wd5.ddt")), mine);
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
        Start s(build, screen);
        QCOMPARE(s.p.desktop.started, QStringList{started});
        QCOMPARE(s.p.desktop.exits, 1);
        QVERIFY(!s.main->isShown());
        QVERIFY(!s.p.exists(WordFilePath("wd2.ddt")));
    }

    void aFailedHandOverStillEnds() {
        Start pre(Build::Large, {1024, 768}, false);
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
        const QString before = QDir::currentPath();
        Start s(build, {800, 600});
        QVERIFY(s.main->isShown());
        QVERIFY(s.noticeShown());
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

    void closingTheMenuEnds() {
        Start s(Build::Large, {1280, 1024});
        s.main->window()->close();
        QVERIFY(!s.main->isShown());  // no unload step of its own; the last window closed ends the program
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
