// Time from a typed letter on the upper-case alphabet screen to the first
// sample of its sound reaching the audio output, and to its tile being painted
// lit, on the program's own path: the table and pictures that plimko2 carries,
// the real sound device on the system output, the real clock. Prints figures.
//
// usage: bench_alphabet_key [FOLDER]
//   FOLDER: a drive C holding qarvix/wv, or an install tree holding wv;
//   TAMBLO_DRIVE_C (or the program's own drive C) when not given.

#include "common/Screen.h"
#include "common/WordRecord.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/DriveMap.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"
#include "platform/SoundDevice.h"
#include "platform/SoundOutput.h"
#include "shell/Screens.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

std::int64_t steadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// Notes when a tile gets its first paint event after being armed.
class PaintWatch final : public QObject {
public:
    std::int64_t armedNs = 0, paintedNs = 0;
    void arm(std::int64_t t) {
        armedNs = t;
        paintedNs = 0;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && armedNs != 0 && paintedNs == 0) paintedNs = steadyNs();
        return false;
    }
};

// Lets events run until `done` holds or `ms` have passed.
template <typename Done>
bool runUntil(Done done, int ms) {
    const std::int64_t deadline = steadyNs() + std::int64_t(ms) * 1'000'000;
    while (!done()) {
        if (steadyNs() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void report(const char* what, std::vector<double> v) {
    if (v.empty()) {
        std::printf("%s: no figures\n", what);
        return;
    }
    std::sort(v.begin(), v.end());
    std::printf("%s, %zu keys:\n  median %.2f ms, 90th %.2f ms, max %.2f ms\n", what, v.size(), v[v.size() / 2],
                v[v.size() * 9 / 10], v.back());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString given = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tamblo::DriveMap::defaultRoot();
    QString recordings;
    for (const QString& candidate : {given + QStringLiteral("/qarvix/wv"), given + QStringLiteral("/wv")})
        if (recordings.isEmpty() && QFileInfo(candidate + QStringLiteral("/A.wav")).isFile())
            recordings = QFileInfo(candidate).absoluteFilePath();
    if (recordings.isEmpty()) {
        std::fprintf(stderr, "usage: bench_alphabet_key [FOLDER]\nno letter recordings under %s\n", qPrintable(given));
        return 2;
    }

    // A drive C of its own, so nothing is written into the install tree: the
    // recordings by link, and a wd.ddt that says US English.
    QTemporaryDir drive;
    QDir(drive.path()).mkpath(QStringLiteral("qarvix/wd"));
    QFile::link(recordings, drive.path() + QStringLiteral("/qarvix/wv"));
    {
        QFile wd(drive.path() + QStringLiteral("/qarvix/wd/wd.ddt"));
        tamblo::WordRecord r = tamblo::WordRecord::fresh(QStringLiteral("CLOCK"));
        r.lang = 'A';
        if (!wd.open(QIODevice::WriteOnly) || wd.write(r.encode()) != tamblo::WordRecord::kSize) return 2;
    }

    tamblo::DriveMap map(drive.path());
    tamblo::SystemClock clock;
    auto output = tamblo::makeSystemOutput();
    tamblo::SoundDevice sound(clock, map, *output);
    tamblo::FileTable files(map);
    tamblo::Disk disk(map);
    tamblo::SystemDesktop desktop(map);
    tamblo::installPlatform(tamblo::Platform{&clock, &map, &sound, &files, &disk, &desktop});
    const bool audible = dynamic_cast<tamblo::SdlOutput*>(output.get()) != nullptr;
    std::printf("recordings: %s\naudio: %s\nplatform: %s\n", qPrintable(recordings),
                audible ? SDL_GetCurrentAudioDriver() : "none opened (silent output: no sample figures)",
                qPrintable(QGuiApplication::platformName()));

    tamblo::Runtime rt(tamblo::LayoutTable::fromFile(QStringLiteral(":/layout.json")));
    tamblo::addMainScreens(rt, tamblo::Build::Large);
    tamblo::Screen& screen = rt.screen(QStringLiteral("frmABCabcu"));
    rt.guard([&] { rt.show(screen); });
    runUntil([] { return false; }, 500);  // shown and painted once

    std::vector<double> toSample, toPaint;
    int lost = 0;
    for (char c = 'a'; c <= 'z'; ++c) {
        tamblo::Label& tile = screen.label(QStringLiteral("Lbl") + QChar(c).toUpper());
        PaintWatch watch;
        tile.installEventFilter(&watch);
        // The letter's turn comes only once the previous sound has ended.
        runUntil([&] { return !sound.isPlaying(); }, 10'000);
        runUntil([] { return false; }, 20);

        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
        const std::int64_t t0 = steadyNs();
        watch.arm(t0);
        QCoreApplication::sendEvent(screen.window(), &press);
        runUntil([&] { return watch.paintedNs != 0 && (!audible || output->firstSampleNs() != 0); }, 2000);
        tile.removeEventFilter(&watch);

        if (tile.backColor() != QColor(Qt::black)) {
            ++lost;
            continue;
        }
        if (audible && output->firstSampleNs() > t0) toSample.push_back((output->firstSampleNs() - t0) / 1e6);
        if (watch.paintedNs != 0) toPaint.push_back((watch.paintedNs - t0) / 1e6);
    }
    if (lost) std::printf("%d letters were not taken\n", lost);
    report("key -> first sample of the letter's sound at the output", toSample);
    report("key -> lit tile painted", toPaint);
    return 0;
}
