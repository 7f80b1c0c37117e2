/*
 * These tests check the layout tables read from the files under TAMBLO_LAYOUTS. For both builds,
 * every control that the main screens look up must be present in the table. Every screen in a file
 * must share one outer pixel size, and the main screen's caption must match exactly, trailing
 * spaces included. The hidden "wrongres" notice must keep its exact caption, whose run of spaces
 * differs by file.
 */
#include "TestPlatform.h"
#include "common/Screen.h"
#include "shell/Screens.h"

#include <QTest>

using namespace tamblo;

class TestLayoutTables : public QObject {
    Q_OBJECT
private slots:
    void bothBuildsHoldEveryControlTheCodeUses_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("build");
        QTest::newRow("1280x1024") << "1280x1024" << int(Build::Large);
        QTest::newRow("1024x768") << "1024x768" << int(Build::Small);
    }
    void bothBuildsHoldEveryControlTheCodeUses() {
        QFETCH(QString, file);
        QFETCH(int, build);
        // The test platform is built before the runtime and lasts for the whole test.
        test::TestPlatform p;
        // The runtime takes the table read straight from the file named by the row.
        Runtime rt(LayoutTable::fromFile(QStringLiteral(TAMBLO_LAYOUTS "/") + file));
        addMainScreens(rt, Build(build));
        // missingControls() lists every control the added screens asked for that the table lacks,
        // so an empty list means none are missing.
        QCOMPARE(rt.missingControls(), QStringList{});
    }

    void sharedValues_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QString>("mainCaption");
        QTest::newRow("1280x1024") << "1280x1024" << QSize(1274, 992)
                                   << "ABC Tamblo v5.1   www.abctamblo.example ";
        QTest::newRow("1024x768") << "1024x768" << QSize(1018, 743) << "ABC Tamblo v5.1  www.abctamblo.example";
        QTest::newRow("launcher") << "launcher.json" << QSize(794, 575) << "ABC Tamblo v4  www.abctamblo.example";
    }
    void sharedValues() {
        QFETCH(QString, file);
        QFETCH(QSize, outer);
        QFETCH(QString, mainCaption);
        const auto t = LayoutTable::fromFile(QStringLiteral(TAMBLO_LAYOUTS "/") + file);
        // Every screen of one file must have the row's outer size. For example, all screens of
        // 1024x768 measure 1018 by 743.
        for (const QString& name : t.screenNames()) QCOMPARE(t.outerPixels(*t.screen(name)), outer);
        // The exact match includes the main caption's spacing, with three spaces or two and a
        // trailing space in one file.
        QCOMPARE(t.screen("frmMain")->caption, mainCaption);
    }

    void noticeCaptions_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        // Each caption is built as text, a run of spaces that differs by file (88, 49 or 57), then
        // the closing words. A single space more or less fails the comparison.
        QTest::newRow("1280x1024") << "1280x1024"
                                   << "  Sorry!!!   Only Screen resolution 1024x768 or higher is supported." +
                                          QString(88, ' ') + "Click here to Close";
        QTest::newRow("1024x768") << "1024x768"
                                  << "  Sorry!!!   Only Screen resolution 1024x768  or Higher is supported." +
                                         QString(49, ' ') + "Click here to Close";
        QTest::newRow("launcher") << "launcher.json"
                                  << "  Sorry!!!   Only Screen resolution 1024x768 or Higher is supported." +
                                         QString(57, ' ') + "Click here to Close";
    }
    void noticeCaptions() {
        QFETCH(QString, file);
        QFETCH(QString, caption);
        const auto t = LayoutTable::fromFile(QStringLiteral(TAMBLO_LAYOUTS "/") + file);
        // The notice sits on the main screen as the control "wrongres".
        QCOMPARE(t.screen("frmMain")->control("wrongres")->caption, caption);
        // The notice starts hidden.
        QVERIFY(!t.screen("frmMain")->control("wrongres")->visible);
    }
};

QTEST_MAIN(TestLayoutTables)
#include "tst_layouttables.moc"
