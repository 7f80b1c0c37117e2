// Time to fill the word-creation screen's file list for a folder of 5,000
// pictures (and 1,000 other files it must pass over), on the program's own
// path: plimko2's table, the real clock, the screen's folder list opened by a
// double-click as a parent opens it. Also the load of the screen when it
// remembers that folder. Prints figures.
//
// usage: bench_filelist [FILES]   (5000 when not given)

#include "common/Screen.h"
#include "common/WordRecord.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/DriveMap.h"
#include "platform/Drives.h"
#include "platform/FileTable.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/SoundDevice.h"
#include "platform/SoundOutput.h"
#include "shell/Screens.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Monotonic nanoseconds, for measuring intervals only.
std::int64_t steadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// Drive C and a home folder of the bench's own.
class BenchDrives final : public tamblo::Drives {
public:
    BenchDrives(QString c, QString home) : c_(std::move(c)), home_(std::move(home)) {}
    // Listed c then h; the loop below picks row 1 for h: and row 0 for c:, which relies on this
    // order.
    std::vector<tamblo::DriveEntry> entries() const override {
        return {{QLatin1Char('c'), c_, QStringLiteral("drive C")}, {QLatin1Char('h'), home_, QStringLiteral("home")}};
    }
    // Fixed space figures for every letter, so no real disk is queried.
    std::optional<tamblo::DiskSpace> space(QChar) const override { return tamblo::DiskSpace{8, 512, 192000, 1}; }

private:
    QString c_, home_;
};

void report(const char* what, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // With 20 runs, the median is v[10], the 90th percentile v[18], and the maximum is the last
    // value.
    std::printf("%s, %zu runs: median %.1f ms, 90th %.1f ms, max %.1f ms\n", what, v.size(), v[v.size() / 2],
                v[v.size() * 9 / 10], v.back());
}

bool touch(const QString& path) {
    QFile f(path);
    // Creates an empty file, or truncates an existing one.
    return f.open(QIODevice::WriteOnly);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A count of zero or less, or text that is not a number, becomes 1.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;

    QTemporaryDir drive, home;
    QDir(drive.path()).mkpath(QStringLiteral("qarvix/wd"));
    QDir(home.path()).mkpath(QStringLiteral("Many"));
    for (int i = 0; i < count; ++i) {
        const char* ext = i % 3 == 0 ? "jpg" : i % 3 == 1 ? "BMP" : "gif";
        if (!touch(home.path() + QStringLiteral("/Many/photo%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(ext))) return 2;
    }
    // One fifth as many .txt files, 1000 for 5000, which must stay out of the list.
    for (int i = 0; i < count / 5; ++i)
        if (!touch(home.path() + QStringLiteral("/Many/note%1.txt").arg(i))) return 2;
    {
        QFile choice(drive.path() + QStringLiteral("/qarvix/wd/datab.ddt"));
        if (!choice.open(QIODevice::WriteOnly)) return 2;
        // A single fresh WordRecord is written to datab.ddt in drive C's wd folder.
        choice.write(tamblo::WordRecord::fresh(QStringLiteral("1")).encode());
    }

    tamblo::DriveMap map(drive.path());
    BenchDrives drives(drive.path(), home.path());
    // Letters other than C resolve through BenchDrives, so h: reaches the home folder.
    map.setOtherDrives([&drives](QChar l) { return drives.rootOf(l); });
    tamblo::SettingsStore settings(home.path() + QStringLiteral("/settings.ini"));
    tamblo::SystemClock clock;
    tamblo::SilentOutput output;
    tamblo::SoundDevice sound(clock, map, output);
    tamblo::FileTable files(map);
    tamblo::Disk disk(map);
    tamblo::SystemDesktop desktop(map);
    tamblo::installPlatform(
        tamblo::Platform{&clock, &map, &sound, &files, &disk, &desktop, nullptr, &drives, &settings});
    QDir::setCurrent(drive.path());

    tamblo::Runtime rt(tamblo::LayoutTable::fromFile(QStringLiteral(":/layout.json")));
    tamblo::addMainScreens(rt, tamblo::Build::Large);
    tamblo::Screen& screen = rt.screen(QStringLiteral("frmnamespell"));
    std::printf("folder: %d pictures and %d other files\n", count, count / 5);

    // The folder opened from the home folder's root, and left again.
    settings.write(QStringLiteral("0plimko1280share214"), QStringLiteral("Startup"), QStringLiteral("Path"),
                   QStringLiteral("c:\\"));
    // Shown once; the start path written just above is c:\.
    rt.guard([&] { rt.show(screen); });
    tamblo::ListBox& dirs = screen.list(QStringLiteral("Dir1"));
    tamblo::ListBox& fileList = screen.list(QStringLiteral("File1"));
    std::vector<double> open, shown;
    for (int run = 0; run < 20; ++run) {
        rt.guard([&] {
            screen.list(QStringLiteral("Drive1")).setCurrentRow(1);
            screen.dispatchClick(QStringLiteral("Drive1"));  // h:, its root
        });
        // Lets queued events run so Dir1 holds h:'s folders before it is searched.
        QCoreApplication::processEvents();
        const auto row = dirs.findItems(QStringLiteral("Many"), Qt::MatchContains);
        // Exit code 3 when the Many folder is not listed.
        if (row.isEmpty()) return 3;
        dirs.setCurrentItem(row.first());
        // The double-click is handled within dispatchDoubleClick, so t1 - t0 is the time to fill
        // the list.
        const std::int64_t t0 = steadyNs();
        screen.dispatchDoubleClick(QStringLiteral("Dir1"));
        const std::int64_t t1 = steadyNs();
        // The forced repaint and pending events bring t2 - t0 up to the first painting of the
        // filled list.
        fileList.repaint();
        QCoreApplication::processEvents();
        const std::int64_t t2 = steadyNs();
        // Exactly count rows: every picture, and none of the text files.
        if (fileList.count() != count) {
            std::printf("listed %d files, not %d\n", fileList.count(), count);
            return 4;
        }
        open.push_back((t1 - t0) / 1e6);
        shown.push_back((t2 - t0) / 1e6);
        // Back to c: so each run starts from drive C before switching to h:.
        rt.guard([&] {
            screen.list(QStringLiteral("Drive1")).setCurrentRow(0);
            screen.dispatchClick(QStringLiteral("Drive1"));
        });
    }
    report("double-click on the folder -> file list filled", open);
    report("double-click on the folder -> file list painted", shown);

    // The screen loaded when it remembers that folder (on drive C, so it stays there).
    QDir(drive.path()).mkpath(QStringLiteral("Many"));
    // The pictures and text files are copied onto drive C, so the remembered path c:\Many stays on
    // that drive.
    for (const QString& n : QDir(home.path() + QStringLiteral("/Many")).entryList(QDir::Files))
        QFile::copy(home.path() + QStringLiteral("/Many/") + n, drive.path() + QStringLiteral("/Many/") + n);
    settings.write(QStringLiteral("0plimko1280share214"), QStringLiteral("Startup"), QStringLiteral("Path"),
                   QStringLiteral("c:\\Many"));
    std::vector<double> loads;
    for (int run = 0; run < 10; ++run) {
        rt.guard([&] { rt.unload(screen); });
        rt.EndOnUnload = 0;
        QCoreApplication::processEvents();
        // The current folder is reset before each load, so every run starts from drive C.
        QDir::setCurrent(drive.path());
        const std::int64_t t0 = steadyNs();
        rt.guard([&] { rt.show(screen); });
        // The synchronous repaint puts the first paint inside the timed span.
        screen.window()->repaint();
        loads.push_back((steadyNs() - t0) / 1e6);
        // Exit code 5 when the remembered folder's list is not complete after loading.
        if (screen.list(QStringLiteral("File1")).count() != count) return 5;
    }
    report("screen load remembering the folder -> shown with its files", loads);
    return 0;
}
