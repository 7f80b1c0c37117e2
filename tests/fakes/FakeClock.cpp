#include "FakeClock.h"

#include <algorithm>

namespace tamblo::test {

struct FakeClock::Entry {
    FakeClock* owner = nullptr;  // null once the clock is gone
    std::function<void()> fn;
    int interval = 0;
    qint64 due = 0;
    bool active = false;
};

class FakeTicker final : public Ticker {
public:
    FakeTicker(FakeClock& clock, std::function<void()> fn) : clock_(clock) {
        entry_.fn = std::move(fn);
        entry_.owner = &clock;
        clock_.entries_.push_back(&entry_);
    }
    ~FakeTicker() override {
        if (!entry_.owner) return;  // a window freed after its test's clock
        auto& v = clock_.entries_;
        v.erase(std::remove(v.begin(), v.end(), &entry_), v.end());
    }
    void start(int intervalMs) override {
        entry_.interval = intervalMs;
        entry_.due = (entry_.owner ? clock_.now_ : 0) + intervalMs;
        entry_.active = true;
    }
    void stop() override { entry_.active = false; }
    bool isActive() const override { return entry_.active; }

private:
    FakeClock& clock_;
    FakeClock::Entry entry_;
};

FakeClock::~FakeClock() {
    for (Entry* e : entries_) e->owner = nullptr;
}

void FakeClock::sleepMs(qint64 ms) {
    if (ms <= 0) return;
    now_ += ms;
    slept_ += ms;
    if (onSleep) onSleep(ms);
}

std::unique_ptr<Ticker> FakeClock::makeTicker(std::function<void()> onTick) {
    return std::make_unique<FakeTicker>(*this, std::move(onTick));
}

void FakeClock::advance(qint64 ms) {
    const qint64 target = now_ + ms;
    for (;;) {
        Entry* next = nullptr;
        for (Entry* e : entries_)
            if (e->active && e->due <= std::max(target, now_) && (!next || e->due < next->due)) next = e;
        if (!next) break;
        now_ = std::max(now_, next->due);
        // As a platform timer does: the next tick one interval on, or one
        // interval from now when the thread was held past it.
        next->due += next->interval;
        if (next->due <= now_) next->due = now_ + next->interval;
        auto fn = next->fn;  // the ticker may be destroyed by its own tick
        fn();
    }
    now_ = std::max(now_, target);
}

}  // namespace tamblo::test
