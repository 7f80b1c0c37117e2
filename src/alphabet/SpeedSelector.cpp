#include "SpeedSelector.h"

namespace tamblo {

namespace {
struct SpeedLabels {
    const char* plain;
    const char* lit;
};
constexpr SpeedLabels kSpeedLabels[kSpeedLevels] = {
    {"speednormal", "speednormalon"},
    {"speedslow1", "speedslow1on"},
    {"speedslow2", "speedslow2on"},
    {"speedslow3", "speedslow3on"},
};
}  // namespace

double SpeedDelay(int level) {
    static constexpr double kDelays[kSpeedLevels] = {0.0, 0.5, 1.0, 2.0};
    Q_ASSERT(level >= 0 && level < kSpeedLevels);
    return kDelays[level];
}

SpeedSelectorScreen::SpeedSelectorScreen(QString name) : Screen(std::move(name)) {
    // A lit twin takes no click: the level it shows is chosen already.
    for (int level = 0; level < kSpeedLevels; ++level) {
        onClick(kSpeedLabels[level].plain, [this, level] { chooseSpeed(level); });
        uses({kSpeedLabels[level].lit});
    }
}

void SpeedSelectorScreen::ShowSpeedMark(int level) {
    for (int i = 0; i < kSpeedLevels; ++i) label(QLatin1String(kSpeedLabels[i].plain)).setVisible(i != level);
    for (int i = 0; i < kSpeedLevels; ++i) label(QLatin1String(kSpeedLabels[i].lit)).setVisible(i == level);
}

void SpeedSelectorScreen::chooseSpeed(int level) {
    // The running timer is left alone: the new pace starts with the next tick.
    ShowSpeedMark(level);
    SpeedLevel = qint16(level);
}

}  // namespace tamblo
