// Time from starting a program to its main menu's pixels on the screen, read
// back from the X server: the launcher `plimko`, the build `plimko2` started
// directly, and the bare Qt reference, taken in turns in one run. Prints the
// medians and their ratios.
//
// usage: bench_startup PROGRAM_DIR INSTALL_TREE [ROUNDS]
//   under an X server of 1280x1024 (DISPLAY), black and without a window manager

#include "Run.h"
#include "XFrame.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

namespace {

using bench::steadyNs;

struct Subject {
    const char* name;
    QString program;
    QStringList args;
    std::vector<std::uint32_t> painted;  // the screen once it has settled
    std::vector<double> ms;
};

bool waitFor(bench::XFrame& x, const std::vector<std::uint32_t>& want, int ms, std::int64_t* at = nullptr) {
    const std::int64_t deadline = steadyNs() + std::int64_t(ms) * 1'000'000;
    while (steadyNs() < deadline) {
        if (bench::XFrame::likeness(want, x.sample()) > 0.995) {
            if (at) *at = steadyNs();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_startup PROGRAM_DIR INSTALL_TREE [ROUNDS]\n");
        return 2;
    }
    const QString programDir = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 11;
    bench::XFrame x;
    if (!x.ok()) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    auto drive = bench::makeDrive(programDir, QString::fromLocal8Bit(argv[2]));
    if (!drive) {
        std::fprintf(stderr, "no install tree at %s\n", argv[2]);
        return 2;
    }
    const QString qarvix = drive->path() + QStringLiteral("/qarvix/");
    const QString reference = QCoreApplication::applicationDirPath() + QStringLiteral("/ref_qt");
    std::vector<Subject> subjects{
        {"plimko (launcher)", qarvix + QStringLiteral("plimko"), {}, {}, {}},
        {"plimko2 direct", qarvix + QStringLiteral("plimko2"), {}, {}, {}},
        {"bare Qt 6 reference", reference, {programDir + QStringLiteral("/art-plimko2/main.jpg")}, {}, {}},
    };
    std::printf("screen %dx%d, %d rounds\n", x.width(), x.height(), rounds);
    const std::vector<std::uint32_t> empty = x.sample();

    // What each one's first screen looks like once it has settled: the
    // pixels that count as painted.
    for (Subject& s : subjects) {
        const pid_t pid = bench::start(s.program, s.args, drive->path());
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        s.painted = x.sample();
        bench::endAll(pid, drive->path());
        waitFor(x, empty, 3000);
        if (bench::XFrame::likeness(empty, s.painted) > 0.9) {
            std::fprintf(stderr, "%s shows nothing\n", s.name);
            return 1;
        }
    }
    for (int r = 0; r < rounds; ++r) {
        for (Subject& s : subjects) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const std::int64_t t0 = steadyNs();
            const pid_t pid = bench::start(s.program, s.args, drive->path());
            std::int64_t t1 = 0;
            if (waitFor(x, s.painted, 5000, &t1)) s.ms.push_back((t1 - t0) / 1e6);
            bench::endAll(pid, drive->path());
            waitFor(x, empty, 3000);
        }
    }
    const double ref = bench::median(subjects[2].ms);
    const double direct = bench::median(subjects[1].ms);
    std::printf("process start -> main menu's pixels on the screen, median of %d:\n", rounds);
    for (const Subject& s : subjects)
        std::printf("  %-22s %7.1f ms  (%zu runs)  %.2fx bare Qt\n", s.name, bench::median(s.ms), s.ms.size(),
                    ref > 0 ? bench::median(s.ms) / ref : 0.0);
    if (direct > 0) std::printf("  launcher / direct: %.2fx\n", bench::median(subjects[0].ms) / direct);
    return 0;
}
