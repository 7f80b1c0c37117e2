// Time from a letter key pressed through the X server (XTest) on the upper-case
// alphabet screen to (1) the first sample of its sound that is not silence,
// read from SDL's output as the driver hands it on, and (2) the tile's lit
// pixels read back from the X server; beside a bare SDL2 program with the same
// 512-frame buffer, keys to the two taken in turns. The screen runs on the
// program's own path: plimko2's table and pictures, the real sound device and
// clock. Prints medians and ratios.
//
// usage: bench_alphabet_key FOLDER [ROUNDS]
//   FOLDER: a drive C holding qarvix/wv, or an install tree holding wv;
//   under an X server (DISPLAY) without a window manager

#include "AudioTap.h"
#include "Run.h"
#include "XFrame.h"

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
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using bench::steadyNs;

template <typename Done>
bool runUntil(Done done, int ms) {
    const std::int64_t deadline = steadyNs() + std::int64_t(ms) * 1'000'000;
    while (!done()) {
        if (steadyNs() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

// Watches one pixel of the screen from its own thread until it takes a colour.
class PixelWatch {
public:
    PixelWatch() : thread_([this] { run(); }) {}
    ~PixelWatch() {
        stop_.store(true);
        thread_.join();
    }
    void arm(int x, int y, std::uint32_t colour) {
        x_ = x;
        y_ = y;
        colour_ = colour;
        seenNs_.store(0);
        armed_.store(true);
    }
    std::int64_t seenNs() const { return seenNs_.load(); }

private:
    void run() {
        bench::XFrame frame;
        while (!stop_.load()) {
            if (!armed_.load() || !frame.ok()) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            if (frame.pixel(x_, y_) == colour_) {
                seenNs_.store(steadyNs());
                armed_.store(false);
            }
        }
    }
    std::atomic<bool> stop_{false}, armed_{false};
    std::atomic<int> x_{0}, y_{0};
    std::atomic<std::uint32_t> colour_{0};
    std::atomic<std::int64_t> seenNs_{0};
    std::thread thread_;
};

struct Figures {
    std::vector<double> sound, pixels;
    int lost = 0;
};

void press(Display* dpy, Window target, char letter, std::int64_t* t0) {
    XRaiseWindow(dpy, target);
    XSetInputFocus(dpy, target, RevertToParent, CurrentTime);
    XSync(dpy, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const KeyCode code = XKeysymToKeycode(dpy, XK_a + (letter - 'a'));
    *t0 = steadyNs();
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XFlush(dpy);
}

void release(Display* dpy, char letter) {
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, XK_a + (letter - 'a')), False, CurrentTime);
    XFlush(dpy);
}

void waitQuiet(const bench::AudioTap& tap) {
    runUntil([&] { return tap.quietMs() > 150; }, 5000);
}

void report(const char* what, const Figures& ours, const Figures& ref) {
    const double os = bench::median(ours.sound), rs = bench::median(ref.sound);
    const double op = bench::median(ours.pixels), rp = bench::median(ref.pixels);
    std::printf("%s\n", what);
    std::printf("  key -> first sound sample: ours %.2f ms, bare SDL2 %.2f ms  (%.2fx)  [%zu/%zu keys]\n", os, rs,
                rs > 0 ? os / rs : 0.0, ours.sound.size(), ref.sound.size());
    std::printf("  key -> lit tile's pixels:  ours %.2f ms, bare SDL2 %.2f ms  (%.2fx)  [%zu/%zu keys]\n", op, rp,
                rp > 0 ? op / rp : 0.0, ours.pixels.size(), ref.pixels.size());
    if (ours.lost) std::printf("  %d letters were not taken\n", ours.lost);
}

}  // namespace

int main(int argc, char** argv) {
    const QString given = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tamblo::DriveMap::defaultRoot();
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    QString recordings;
    for (const QString& candidate : {given + QStringLiteral("/qarvix/wv"), given + QStringLiteral("/wv")})
        if (recordings.isEmpty() && QFileInfo(candidate + QStringLiteral("/A.wav")).isFile())
            recordings = QFileInfo(candidate).absoluteFilePath();
    if (recordings.isEmpty()) {
        std::fprintf(stderr, "usage: bench_alphabet_key FOLDER [ROUNDS]\nno letter recordings under %s\n",
                     qPrintable(given));
        return 2;
    }
    QTemporaryDir work;
    bench::AudioTap ourTap(work.path() + QStringLiteral("/ours.pcm"));
    bench::AudioTap refTap(work.path() + QStringLiteral("/ref.pcm"));
    // The same driver and buffer for both: SDL's disk driver hands each buffer on when its period is due.
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", QFile::encodeName(refTap.path()).constData(), 1);
    int out[2];
    if (::pipe(out) != 0) return 2;
    const pid_t refPid = ::fork();
    if (refPid == 0) {
        ::dup2(out[1], 1);
        const QByteArray program = QFile::encodeName(QFileInfo(QString::fromLocal8Bit(argv[0])).path() + "/ref_sdl");
        const QByteArray folder = QFile::encodeName(recordings);
        ::execl(program.constData(), program.constData(), folder.constData(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    FILE* refOut = ::fdopen(out[0], "r");
    unsigned long refWindow = 0;
    int refX = 0, refY = 0;
    if (std::fscanf(refOut, "ready %lu %d %d", &refWindow, &refX, &refY) != 3) {
        std::fprintf(stderr, "the SDL2 reference did not start\n");
        return 2;
    }
    ::setenv("SDL_DISKAUDIOFILE", QFile::encodeName(ourTap.path()).constData(), 1);

    QApplication app(argc, argv);
    // A drive C of its own: the recordings by link, and a wd.ddt that says US English.
    QDir(work.path()).mkpath(QStringLiteral("qarvix/wd"));
    QFile::link(recordings, work.path() + QStringLiteral("/qarvix/wv"));
    {
        QFile wd(work.path() + QStringLiteral("/qarvix/wd/wd.ddt"));
        tamblo::WordRecord r = tamblo::WordRecord::fresh(QStringLiteral("CLOCK"));
        r.lang = 'A';
        if (!wd.open(QIODevice::WriteOnly) || wd.write(r.encode()) != tamblo::WordRecord::kSize) return 2;
    }
    tamblo::DriveMap map(work.path());
    tamblo::SystemClock clock;
    auto output = tamblo::makeSystemOutput();
    if (!dynamic_cast<tamblo::SdlOutput*>(output.get())) {
        std::fprintf(stderr, "SDL's disk audio did not open\n");
        return 2;
    }
    tamblo::SoundDevice sound(clock, map, *output);
    tamblo::FileTable files(map);
    tamblo::Disk disk(map);
    tamblo::SystemDesktop desktop(map);
    tamblo::installPlatform(tamblo::Platform{&clock, &map, &sound, &files, &disk, &desktop});
    tamblo::Runtime rt(tamblo::LayoutTable::fromFile(QStringLiteral(":/layout.json")));
    tamblo::addMainScreens(rt, tamblo::Build::Large);
    tamblo::Screen& screen = rt.screen(QStringLiteral("frmABCabcu"));

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return 2;
    PixelWatch watch;
    Figures ours, ref;
    std::printf("recordings: %s\n%d rounds of the letters A to Y, to each program in turn\n", qPrintable(recordings),
                rounds);
    for (int r = 0; r < rounds; ++r) {
        // A fresh board each round: loaded anew, as when the child comes back.
        rt.guard([&] {
            rt.EndOnUnload = 0;
            rt.unload(screen);
            rt.show(screen);
        });
        runUntil([] { return false; }, 700);
        for (char c = 'a'; c <= 'y'; ++c) {
            // Ours.
            tamblo::Label& tile = screen.label(QStringLiteral("Lbl") + QChar(c).toUpper());
            // Inside the border, clear of the letter drawn in the middle.
            const QPoint spot = tile.mapToGlobal(QPoint(4, 4));
            waitQuiet(ourTap);
            std::int64_t t0 = 0;
            ourTap.arm();
            watch.arm(spot.x(), spot.y(), 0x000000);
            press(dpy, static_cast<Window>(screen.window()->winId()), c, &t0);
            runUntil([&] { return ourTap.heardNs() != 0 && watch.seenNs() != 0; }, 2000);
            release(dpy, c);
            if (tile.backColor() != QColor(Qt::black)) ++ours.lost;
            if (ourTap.heardNs() > t0) ours.sound.push_back((ourTap.heardNs() - t0) / 1e6);
            if (watch.seenNs() > t0) ours.pixels.push_back((watch.seenNs() - t0) / 1e6);
            runUntil([] { return false; }, 20);

            // The bare SDL2 program.
            waitQuiet(refTap);
            refTap.arm();
            watch.arm(refX, refY, 0x000000);
            press(dpy, static_cast<Window>(refWindow), c, &t0);
            runUntil([&] { return refTap.heardNs() != 0 && watch.seenNs() != 0; }, 2000);
            release(dpy, c);
            if (refTap.heardNs() > t0) ref.sound.push_back((refTap.heardNs() - t0) / 1e6);
            if (watch.seenNs() > t0) ref.pixels.push_back((watch.seenNs() - t0) / 1e6);
            runUntil([] { return false; }, 20);
        }
    }
    report("medians, keys through the X server:", ours, ref);
    ::kill(refPid, SIGTERM);
    ::waitpid(refPid, nullptr, 0);
    XCloseDisplay(dpy);
    std::fflush(stdout);
    std::_Exit(0);  // as the program ends: nothing torn down
}
