// Copying a large medium into c:\qarvix\av as the creation screen does:
// peak resident memory (VmHWM) before and after the copy, the time it takes,
// and the longest stretch in which the window could not have painted.
//
// usage: bench_copy SOURCE [DRIVE_FOLDER]
//   SOURCE any file (make one with fallocate or dd); DRIVE_FOLDER is where a
//   drive C of the bench's own is made (default: beside SOURCE, so the copy
//   stays on one disk); it is removed afterwards.

#include "platform/DriveMap.h"
#include "platform/FileTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

long statusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    return 0;
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_copy SOURCE [DRIVE_FOLDER]\n");
        return 2;
    }
    const QFileInfo source(QString::fromLocal8Bit(argv[1]));
    const QString where = argc > 2 ? QString::fromLocal8Bit(argv[2]) : source.absolutePath();
    QTemporaryDir drive(where + QStringLiteral("/bench-copy-XXXXXX"));
    if (!source.isFile() || !drive.isValid()) {
        std::fprintf(stderr, "bench_copy: no source file or no drive folder\n");
        return 2;
    }
    QDir(drive.path()).mkpath(QStringLiteral("qarvix/av"));
    QDir(drive.path()).mkpath(QStringLiteral("src"));
    const QString linked = drive.path() + QStringLiteral("/src/") + source.fileName();
    QFile::link(source.absoluteFilePath(), linked);

    tamblo::DriveMap map(drive.path());
    const tamblo::Disk disk(map);
    const long before = statusKiB("VmHWM");
    const auto start = Clock::now();
    auto last = start;
    double longest = 0;
    int paints = 0;
    const QString from = QStringLiteral("c:\\src\\") + source.fileName();
    try {
        disk.copyReplace(from, QStringLiteral("c:\\qarvix\\av\\BIG.avi"), [&] {
            longest = std::max(longest, std::chrono::duration<double>(Clock::now() - last).count());
            last = Clock::now();
            ++paints;
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_copy: %s\n", e.what());
        return 1;
    }
    const double seconds = secondsSince(start);
    longest = std::max(longest, std::chrono::duration<double>(Clock::now() - last).count());
    const qint64 copied = QFileInfo(drive.path() + QStringLiteral("/qarvix/av/BIG.avi")).size();
    std::printf(
        "source %.1f MB  copied %.1f MB  time %.2f s  peak before %ld KiB  peak after %ld KiB  "
        "paints %d  longest without paint %.3f s\n",
        source.size() / 1e6, copied / 1e6, seconds, before, statusKiB("VmHWM"), paints, longest);
    return 0;
}
