#pragma once
// Two small screens over the test layout, to drive the runtime as a child would.

#include "common/Screen.h"
#include "common/SoundHelpers.h"
#include "common/WordFiles.h"

#include <QStringList>

namespace tamblo::test {

// The runtime over tests/data/test-layout.json.
LayoutTable testLayout();

class FirstScreen final : public Screen {
public:
    FirstScreen();
    // Own variables: they outlive an unload.
    int loads = 0;
    int ticks = 0;
    QStringList keys;
    RecordBuffer buffer;
    qint16 SoundOk = 0;
    std::function<void()> afterSwitch;  // runs after Go's SwitchScreen, screen unloaded
    std::function<void()> tickStep;     // what a tick does besides counting

protected:
    void loadStep() override;
    void keyPress(int code) override;
};

class SecondScreen final : public Screen {
public:
    SecondScreen();
    int ticks = 0;
    RecordBuffer buffer;
    qint16 SoundOk = 0;

protected:
    void loadStep() override;
};

}  // namespace tamblo::test
