#pragma once
// A clock whose sleep advances time at once, and whose tickers fire only when
// a test moves time on with advance().

#include "platform/Clock.h"

#include <functional>
#include <vector>

namespace tamblo::test {

class FakeClock final : public Clock {
public:
    FakeClock() = default;
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;
    qint64 nowMs() override { return now_; }
    void sleepMs(qint64 ms) override;
    std::unique_ptr<Ticker> makeTicker(std::function<void()> onTick) override;

    // Moves time on by `ms`, firing every ticker as it falls due, in order. A
    // ticker that fell due while time jumped (a sleep) fires once, late.
    void advance(qint64 ms);

    // Called on every sleep, after time has moved: lets a test act "during" a pause.
    std::function<void(qint64 ms)> onSleep;
    qint64 slept() const { return slept_; }

private:
    friend class FakeTicker;
    struct Entry;
    std::vector<Entry*> entries_;
    qint64 now_ = 1'000'000;
    qint64 slept_ = 0;
};

}  // namespace tamblo::test
