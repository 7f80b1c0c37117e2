#include "ScreenDriver.h"
#include "TestPlatform.h"
#include "TestScreens.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tamblo;
using tamblo::test::FirstScreen;
using tamblo::test::SecondScreen;
using tamblo::test::TestPlatform;

namespace {
// The test table, its pictures read from `folder`.
QJsonObject layoutWithPicturesIn(const QString& folder) {
    QFile file(QStringLiteral(TAMBLO_TEST_DATA "/test-layout.json"));
    if (!file.open(QIODevice::ReadOnly)) qFatal("no test layout");
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    root.insert("picturePrefix", folder + "/");
    return root;
}

struct Fixture {
    TestPlatform p;
    Runtime rt{test::testLayout()};
    FirstScreen& first = static_cast<FirstScreen&>(rt.add(std::make_unique<FirstScreen>()));
    SecondScreen& second = static_cast<SecondScreen&>(rt.add(std::make_unique<SecondScreen>()));
    Fixture() {
        rt.EndOnUnload = -1;
        rt.show(first);
    }
    void click(Screen& s, const char* control) { QTest::mouseClick(&s.label(control), Qt::LeftButton); }
    void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
}  // namespace

class TestScreenRuntime : public QObject {
    Q_OBJECT
private slots:
    void reloadGivesDesignValuesAndKeepsVariables() {
        Fixture f;
        QTest::keyClick(f.first.window(), 't');
        QCOMPARE(f.first.label("Tile").backColor(), QColor(Qt::black));
        f.click(f.first, "Go");
        QVERIFY(!f.first.isLoaded());
        f.flushDeletes();
        f.click(f.second, "Back");
        QVERIFY(f.first.isShown());
        QCOMPARE(f.first.loads, 2);
        QCOMPARE(f.first.keys, QStringList{"116"});                      // variables outlive the unload
        QCOMPARE(f.first.label("Tile").backColor(), QColor(255, 0, 0));  // &H000000FF&, red
        QCOMPARE(f.first.label("Count").caption(), QString("0"));
        QVERIFY(!f.first.timer("Timer1").isEnabled());
    }

    void switchScreenUnloadsAndRearms() {
        Fixture f;
        f.click(f.first, "Go");
        QVERIFY(f.second.isShown());
        QVERIFY(!f.first.isLoaded());
        QCOMPARE(f.rt.EndOnUnload, qint16(-1));
        QCOMPARE(f.p.desktop.exits, 0);
        // The close box of the new screen ends the program.
        f.second.window()->close();
        QCOMPARE(f.p.desktop.exits, 1);
        QVERIFY(f.rt.ended());
    }

    void openScreenKeepsTheMenuLoaded() {
        Fixture f;
        f.click(f.first, "Stay");
        QVERIFY(f.second.isShown());
        QVERIFY(f.first.isLoaded());
        QVERIFY(!f.first.isShown());
        f.click(f.second, "Back");
        QCOMPARE(f.first.loads, 1);  // shown again without a new load step
    }

    // A menu hidden behind the screen it opened keeps neither the window that
    // it is drawn into nor its decoded picture; shown again it has both.
    void hiddenMenuHoldsNoBufferOrPicture() {
        TestPlatform p;
        QJsonObject root = layoutWithPicturesIn(p.dir.path());
        QJsonObject screens = root.value("screens").toObject();
        QJsonObject first = screens.value("frmFirst").toObject();
        first.insert("picture", "first");
        screens.insert("frmFirst", first);
        root.insert("screens", screens);
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(p.dir.path() + "/first.jpg"));

        Runtime rt(LayoutTable::fromJson(QJsonDocument(root).toJson()));
        auto& menu = static_cast<FirstScreen&>(rt.add(std::make_unique<FirstScreen>()));
        auto& second = static_cast<SecondScreen&>(rt.add(std::make_unique<SecondScreen>()));
        rt.EndOnUnload = -1;
        rt.show(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu.window()));
        QTRY_VERIFY(menu.window()->holdsPicture());
        QVERIFY(menu.window()->backingStore());
        QTest::mouseClick(&menu.label("Stay"), Qt::LeftButton);
        QVERIFY(second.isShown());
        QCoreApplication::processEvents();
        QVERIFY(menu.isLoaded());
        QVERIFY(!menu.window()->holdsPicture());
        QVERIFY(!menu.window()->windowHandle());
        QVERIFY(!menu.window()->backingStore());
        QTest::mouseClick(&second.label("Back"), Qt::LeftButton);
        QVERIFY(menu.isShown());
        const QColor drawn = menu.window()->grab().toImage().pixelColor(2, 40);
        QVERIFY2(drawn.green() > 100 && drawn.red() < 40 && drawn.blue() < 40, qPrintable(drawn.name()));
        QVERIFY(menu.window()->holdsPicture());
        QCOMPARE(menu.loads, 1);
    }

    // A picture box with a design picture shows it at first, before any file,
    // and again when asked after a file that could not be shown.
    void pictureBoxShowsItsDesign() {
        TestPlatform p;
        const LayoutTable table = LayoutTable::fromJson(QJsonDocument(layoutWithPicturesIn(p.dir.path())).toJson());
        QImage picture(16, 12, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(p.dir.path() + "/design.jpg"));
        ControlSpec spec;
        spec.name = "Image1";
        spec.kind = "picture";
        spec.width = 16 * 15;
        spec.height = 12 * 15;
        spec.stretch = true;
        spec.picture = "design";
        Picture box(spec, table, nullptr);
        QCOMPARE(box.source(), p.dir.path() + "/design.jpg");
        QVERIFY(!box.isEmpty());
        p.writeFile("c:/zero.jpg", "");
        QVERIFY(!box.load("c:/zero.jpg"));
        QVERIFY(box.isEmpty());
        box.showDesign();
        QCOMPARE(box.source(), p.dir.path() + "/design.jpg");
        // Without a design picture the box holds nothing until a file is loaded.
        spec.picture.clear();
        QVERIFY(Picture(spec, table, nullptr).isEmpty());
    }

    void closeBoxWithFlagOffUnloadsOnly() {
        Fixture f;
        f.rt.EndOnUnload = 0;
        f.first.window()->close();
        QCOMPARE(f.p.desktop.exits, 0);
        QVERIFY(!f.first.isLoaded());
        QCOMPARE(f.rt.EndOnUnload, qint16(-1));
    }

    // The handler goes on after the switch with its screen unloaded: the
    // window must live until the handler returns (checked under ASan, which
    // sees the read of the old screen's tile if the window went early).
    void handlerGoesOnAfterSwitch() {
        Fixture f;
        f.p.writeWav("c:/qarvix/wv/upperon.wav", 400);
        Label& tile = f.first.label("Tile");
        f.first.afterSwitch = [&f, &tile] {
            QVERIFY(!f.first.isLoaded());
            QCOMPARE(tile.backColor(), QColor(255, 0, 0));
            QVERIFY(PlayCue("c:/qarvix/wv/upperon.wav"));
            f.first.keys << "after";
        };
        f.click(f.first, "Go");
        f.flushDeletes();
        QCOMPARE(f.first.keys, QStringList{"after"});
        QCOMPARE(f.p.output.played, QStringList{"c:/qarvix/wv/upperon.wav"});
        QVERIFY(f.second.isShown());
    }

    void keysAsTyped_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");  // -1: the handler never hears it
        QTest::newRow("a") << int(Qt::Key_A) << "a" << 0 << 97;
        QTest::newRow("A") << int(Qt::Key_A) << "A" << int(Qt::ShiftModifier) << 65;
        QTest::newRow("star") << int(Qt::Key_Asterisk) << "*" << 0 << 42;
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << 0 << 13;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "\x1b" << 0 << 27;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << 0 << 8;
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << "" << int(Qt::ShiftModifier) << -1;
        QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << "" << int(Qt::ControlModifier) << -1;
        QTest::newRow("arrow") << int(Qt::Key_Left) << "" << 0 << -1;
        QTest::newRow("F1") << int(Qt::Key_F1) << "" << 0 << -1;
    }
    void keysAsTyped() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        Fixture f;
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QCoreApplication::sendEvent(f.first.window(), &press);
        QCOMPARE(f.first.keys, code < 0 ? QStringList{} : QStringList{QString::number(code)});
    }

    // A held key is one press, however Qt marked its repeats; separate
    // presses, of one key or of two, each count.
    void heldKeyIsOnePress_data() {
        QTest::addColumn<QString>("events");  // as X gives them: "+a@700" a press at 700 ms, "r" flagged a repeat
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("repeats flagged") << "+a@1 -a@661r +a@661r -a@701r +a@701r -a@720" << QStringList{"97"};
        QTest::newRow("repeats not flagged") << "+a@1 -a@661 +a@661 -a@701 +a@701 -a@720" << QStringList{"97"};
        QTest::newRow("some flagged") << "+a@1 -a@661 +a@661 -a@701r +a@701r -a@741 +a@741 -a@760" << QStringList{"97"};
        QTest::newRow("typed twice") << "+a@1 -a@90 +a@200 -a@290" << QStringList{"97", "97"};
        QTest::newRow("two keys at once") << "+a@1 +b@40 -a@90 -b@120" << QStringList{"97", "98"};
        QTest::newRow("a key typed while one is held")
            << "+a@1 -a@661 +a@661 +b@690 -b@750 -a@800" << QStringList{"97", "98"};
        QTest::newRow("another key in the same millisecond") << "+a@1 -a@90 +b@90 -b@150" << QStringList{"97", "98"};
        QTest::newRow("no timestamps") << "+a@0 -a@0 +a@0 -a@0" << QStringList{"97", "97"};
    }
    void heldKeyIsOnePress() {
        QFETCH(QString, events);
        QFETCH(QStringList, heard);
        Fixture f;
        test::sendKeys(f.first.window(), events);
        QCOMPARE(f.first.keys, heard);
    }

    // Keys that come during a pause are handled after it, in their order; the
    // repeats of the key that started it, piled up meanwhile, are not.
    void keysDuringPauseRunAfterIt_data() {
        QTest::addColumn<QString>("during");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("a key") << "+x@500 -x@560" << QStringList{"120"};
        QTest::newRow("two keys") << "+x@500 -x@560 +y@900 -y@950" << QStringList{"120", "121"};
        QTest::newRow("the pausing key held") << "-p@661 +p@661 -p@701r +p@701r -p@741 +p@741 -p@1000" << QStringList{};
        QTest::newRow("held, then another key")
            << "-p@661 +p@661 -p@701r +p@701r -p@720 +x@900 -x@950" << QStringList{"120"};
        QTest::newRow("another key held") << "+x@500 -x@1160 +x@1160 -x@1200r +x@1200r -x@1230" << QStringList{"120"};
    }
    void keysDuringPauseRunAfterIt() {
        QFETCH(QString, during);
        QFETCH(QStringList, after);
        Fixture f;
        bool postedDuringPause = false;
        f.p.clock.onSleep = [&](qint64) {
            if (postedDuringPause) return;
            postedDuringPause = true;
            test::postKeys(f.first.window(), during);
            // Nothing is handled while the pause holds the thread.
            QCOMPARE(f.first.keys, QStringList{"112"});
        };
        const qint64 t0 = f.p.clock.nowMs();
        test::sendKeys(f.first.window(), "+p@1");
        QCOMPARE(f.p.clock.nowMs() - t0, qint64(3000));
        QCOMPARE(f.first.keys, QStringList{"112"});
        QCoreApplication::processEvents();
        QCOMPARE(f.first.keys, QStringList{"112"} + after);
    }

    void timerDueDuringPauseTicksOnce() {
        Fixture f;
        const qint64 t0 = f.p.clock.nowMs();
        QTest::keyClick(f.first.window(), 't');  // starts Timer1, 1000 ms
        f.p.clock.advance(500);
        f.first.tickStep = [&f] {
            if (f.first.ticks == 1) PauseSeconds(3.6);  // holds the thread over three due ticks
        };
        f.p.clock.advance(500);  // tick 1 at 1000 pauses until 4600; the missed ticks come as one
        QCOMPARE(f.first.ticks, 2);
        QCOMPARE(f.p.clock.nowMs() - t0, qint64(4600));
        f.p.clock.advance(999);
        QCOMPARE(f.first.ticks, 2);
        f.p.clock.advance(1);
        QCOMPARE(f.first.ticks, 3);
    }

    void tickIsNeverReentered() {
        Fixture f;
        QTest::keyClick(f.first.window(), 't');
        int depth = 0, maxDepth = 0;
        f.first.tickStep = [&] {
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            if (f.first.ticks == 1) f.p.clock.advance(3000);  // a wait that lets events run
            --depth;
        };
        f.p.clock.advance(1000);
        QCOMPARE(maxDepth, 1);
    }

    void timerOfAnUnloadedScreenStops() {
        Fixture f;
        f.click(f.first, "Go");
        f.p.clock.advance(500);
        QCOMPARE(f.second.ticks, 1);  // enabled at design: first tick one interval after load
        f.click(f.second, "Back");
        f.p.clock.advance(5000);
        QCOMPARE(f.second.ticks, 1);
        f.flushDeletes();
        f.p.clock.advance(5000);
        QCOMPARE(f.second.ticks, 1);
    }

    void runTimeErrorEndsOnlyTheHandler() {
        TestPlatform p;
        Runtime rt(test::testLayout());
        auto& first = static_cast<FirstScreen&>(rt.add(std::make_unique<FirstScreen>()));
        rt.show(first);
        first.afterSwitch = [] {};
        // No wd.ddt folder: the toggle fails on its first file step.
        QDir(p.host("c:/qarvix/wd/x")).removeRecursively();
        QDir().rmdir(p.drive.toHostOrThrow("c:/qarvix/wd"));
        QFile(p.drive.root() + "/qarvix/wd").open(QIODevice::WriteOnly);  // a file where the folder was
        QTest::keyClick(first.window(), 'a');
        QVERIFY(first.isShown());
        QCOMPARE(p.desktop.warnings.size(), 1);  // a word file it could not save: told once
        QTest::keyClick(first.window(), 'z');
        QCOMPARE(first.keys.last(), QString("122"));
    }

    void everyUsedControlExistsInTheTable() {
        TestPlatform p;
        Runtime rt(test::testLayout());
        rt.add(std::make_unique<FirstScreen>());
        rt.add(std::make_unique<SecondScreen>());
        QCOMPARE(rt.missingControls(), QStringList{});
    }

    void missingControlIsReported() {
        TestPlatform p;
        auto table = LayoutTable::fromJson(R"({"build":"x","screenDefaults":{"size":[9600,7200]},
            "screens":{"frmFirst":{"controls":[{"name":"Go","kind":"hotspot","place":[0,0,10,10]}]}}})");
        Runtime rt(std::move(table));
        rt.add(std::make_unique<FirstScreen>());
        rt.add(std::make_unique<SecondScreen>());
        const QStringList missing = rt.missingControls();
        QVERIFY(missing.contains("frmFirst.Tile"));
        QVERIFY(missing.contains("frmSecond.Back"));
        QVERIFY(!missing.contains("frmFirst.Go"));
    }
};

QTEST_MAIN(TestScreenRuntime)
#include "tst_screenruntime.moc"
