// The real clock's ticker on a real event loop. Waits are short and the
// checks are loose: a tick either comes well inside a window or not at all.

#include "platform/Clock.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

using tamblo::SystemClock;

class TestClock : public QObject {
    Q_OBJECT
private slots:
    // Starting a running ticker again takes the new interval from then on:
    // the spelling screen turns its one-second timer into a 50 ms watch.
    void restartTakesTheNewInterval_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("then");
        QTest::addColumn<int>("window");  // how long to wait for a tick
        QTest::addColumn<bool>("ticks");
        QTest::newRow("2000 then 50: ticks soon") << 2000 << 50 << 1000 << true;
        QTest::newRow("50 then 2000: not yet") << 50 << 2000 << 500 << false;
    }
    void restartTakesTheNewInterval() {
        QFETCH(int, first);
        QFETCH(int, then);
        QFETCH(int, window);
        QFETCH(bool, ticks);
        SystemClock clock;
        QEventLoop loop;
        int ticked = 0;
        auto ticker = clock.makeTicker([&] {
            ++ticked;
            loop.quit();
        });
        ticker->start(first);
        QVERIFY(ticker->isActive());
        ticker->start(then);
        QTimer::singleShot(window, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(ticked, ticks ? 1 : 0);
        QVERIFY(ticker->isActive());
        ticker->stop();
        QVERIFY(!ticker->isActive());
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
