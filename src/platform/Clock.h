#pragma once
// One source of time for the whole program, so tests can replace it and never
// sleep through a real pause.

#include <QtGlobal>

#include <functional>
#include <memory>

namespace tamblo {

// A repeating tick whose missed ticks are not made up: one that falls due while
// the thread is held comes once afterwards.
class Ticker {
public:
    virtual ~Ticker() = default;
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a steady clock; never jumps with the wall clock.
    virtual qint64 nowMs() = 0;
    // Holds the calling thread; handles no events.
    virtual void sleepMs(qint64 ms) = 0;
    virtual std::unique_ptr<Ticker> makeTicker(std::function<void()> onTick) = 0;
};

// Real time: std::chrono::steady_clock, and Qt timers for ticks.
class SystemClock final : public Clock {
public:
    qint64 nowMs() override;
    void sleepMs(qint64 ms) override;
    std::unique_ptr<Ticker> makeTicker(std::function<void()> onTick) override;
};

}  // namespace tamblo
