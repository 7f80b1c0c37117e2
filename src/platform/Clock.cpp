/*
 * Supplies the system clock: monotonic milliseconds, blocking sleeps on the calling thread, and
 * tickers driven by a Qt timer, which fire only while an event loop runs on their thread.
 */
#include "Clock.h"

#include <QTimer>

#include <chrono>
#include <thread>

namespace tamblo {

namespace {
class QtTicker final : public Ticker {
public:
    explicit QtTicker(std::function<void()> onTick) {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [fn = std::move(onTick)] { fn(); });
    }
    void start(int intervalMs) override { timer_.start(intervalMs); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};
}  // namespace

qint64 SystemClock::nowMs() {
    using namespace std::chrono;
    // The epoch is unspecified, so only the difference between two readings means anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleepMs(qint64 ms) {
    // A zero or negative duration returns at once.
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::unique_ptr<Ticker> SystemClock::makeTicker(std::function<void()> onTick) {
    return std::make_unique<QtTicker>(std::move(onTick));
}

}  // namespace tamblo
