// Peak memory over a whole visit to plimko2: every screen opened from its menu
// and left again as a child would, the menus kept hidden meanwhile, then an
// automatic alphabet left running; beside the bare Qt reference. Each figure is
// a fresh process's peak resident memory (VmHWM); the two are taken in turns.
//
// usage: bench_memory INSTALL_TREE [ROUNDS [RUN_SECONDS]]
//   under an X server of 1280x1024 (DISPLAY); BENCH_MEMORY_TRACE=1 prints the
//   peak and the resident memory after each screen of a visit

#include "Run.h"

#include "common/Screen.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/DriveMap.h"
#include "platform/FileTable.h"
#include "platform/MediaPlayer.h"
#include "platform/Platform.h"
#include "platform/SoundDevice.h"
#include "platform/SoundOutput.h"
#include "shell/Screens.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

void settle(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // What the program's event loop does between events: windows of
        // unloaded screens are freed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The program's own desktop, except that ending the program ends only the visit.
class VisitDesktop final : public tamblo::Desktop {
public:
    explicit VisitDesktop(const tamblo::DriveMap& drive) : real_(drive) {}
    QSize screenSize() override { return real_.screenSize(); }
    bool startProgram(const QString&) override { return false; }
    void exitNow() override {}
    bool openDocument(const QString&) override { return false; }
    void showWarning(const QString& text) override { std::fprintf(stderr, "warning: %s\n", qPrintable(text)); }

private:
    tamblo::SystemDesktop real_;
};

// One visit in this process; prints its peak in KiB.
int visit(int argc, char** argv, int runSeconds) {
    QApplication app(argc, argv);
    tamblo::DriveMap drive(tamblo::DriveMap::defaultRoot());
    tamblo::SystemClock clock;
    auto output = tamblo::makeSystemOutput();
    tamblo::SoundDevice sound(clock, drive, *output);
    tamblo::FileTable files(drive);
    tamblo::Disk disk(drive);
    VisitDesktop desktop(drive);
    const auto media = tamblo::makeSystemMedia();
    tamblo::installPlatform(tamblo::Platform{&clock, &drive, &sound, &files, &disk, &desktop, media.get()});

    tamblo::Runtime rt(tamblo::LayoutTable::fromFile(QStringLiteral(":/layout.json")));
    tamblo::addMainScreens(rt, tamblo::Build::Large);
    auto open = [&](const QString& target, const QString& from) {
        rt.guard([&] {
            rt.show(rt.screen(target));
            if (!from.isEmpty()) rt.hide(rt.screen(from));
        });
        settle(400);
    };
    // Left as its Exit button leaves it: back to the menu, the screen unloaded.
    auto leave = [&](const QString& screen, const QString& menu) {
        rt.guard([&] {
            rt.show(rt.screen(menu));
            rt.hide(rt.screen(screen));
            rt.EndOnUnload = 0;
            rt.unload(rt.screen(screen));
        });
        settle(300);
    };
    auto trace = [](const char* where) {
        if (qEnvironmentVariableIsSet("BENCH_MEMORY_TRACE"))
            std::fprintf(stderr, "%-16s peak %6.1f MiB, now %6.1f MiB\n", where, bench::peakKiB(::getpid()) / 1024.0,
                         bench::residentKiB(::getpid()) / 1024.0);
    };
    open(QStringLiteral("frmMain"), {});
    trace("main menu");
    const QString menu = QStringLiteral("frmABC");
    open(menu, QStringLiteral("frmMain"));
    trace("menus");
    int visited = 2;
    QStringList names = rt.table().screenNames();
    names.sort();  // the same visit every time
    for (const QString& name : std::as_const(names)) {
        if (name == QLatin1String("frmMain") || name == menu || !rt.find(name)) continue;
        open(name, menu);
        leave(name, menu);
        ++visited;
        trace(qPrintable(name));
    }
    const QString automatic = QStringLiteral("frmABCabcUA");
    open(automatic, menu);
    settle(runSeconds * 1000);
    std::printf("%ld %d\n", bench::peakKiB(::getpid()), visited);
    std::fflush(stdout);
    std::_Exit(0);  // as the program ends: nothing torn down
}

// Runs `args` of this program or another and reads the number it prints, or its
// peak after `waitMs` when it prints none.
long measure(const QString& program, const QStringList& args, const QString& drive, int waitMs, int* visited) {
    int fds[2];
    if (::pipe(fds) != 0) return 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::setenv("TAMBLO_DRIVE_C", QFile::encodeName(drive).constData(), 1);
        std::vector<QByteArray> bytes{QFile::encodeName(program)};
        for (const QString& a : args) bytes.push_back(a.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& b : bytes) argv.push_back(b.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    long kib = 0;
    if (waitMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        kib = bench::peakKiB(pid);
        bench::endAll(pid, drive);
    } else {
        QByteArray out;
        char buf[256];
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
        ::waitpid(pid, nullptr, 0);
        const QList<QByteArray> words = out.trimmed().split(' ');
        kib = words.value(0).toLong();
        if (visited) *visited = words.value(1).toInt();
    }
    ::close(fds[0]);
    return kib;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && QByteArray(argv[1]) == "--visit") return visit(1, argv, std::atoi(argv[2]));
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_memory INSTALL_TREE [ROUNDS [RUN_SECONDS]]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const int runSeconds = argc > 3 ? std::atoi(argv[3]) : 20;
    const QString self = QCoreApplication::applicationFilePath();
    const QString here = QCoreApplication::applicationDirPath();
    auto drive = bench::makeDrive(here + QStringLiteral("/../src"), QString::fromLocal8Bit(argv[1]));
    if (!drive) {
        std::fprintf(stderr, "no install tree at %s\n", argv[1]);
        return 2;
    }
    const QString picture = here + QStringLiteral("/../src/art-plimko2/main.jpg");
    std::vector<double> ours, reference;
    int visited = 0;
    for (int r = 0; r < rounds; ++r) {
        reference.push_back(measure(here + QStringLiteral("/ref_qt"), {picture}, drive->path(), 1500, nullptr) /
                            1024.0);
        ours.push_back(
            measure(self, {QStringLiteral("--visit"), QString::number(runSeconds)}, drive->path(), 0, &visited) /
            1024.0);
    }
    const double ref = bench::median(reference);
    std::printf("peak memory (VmHWM), median of %d:\n", rounds);
    std::printf("  bare Qt 6 reference, shown:                 %6.1f MiB\n", ref);
    std::printf("  plimko2, %d screens visited, automatic alphabet run %d s: %6.1f MiB  (%.2fx bare Qt)\n", visited,
                runSeconds, bench::median(ours), ref > 0 ? bench::median(ours) / ref : 0.0);
    return 0;
}
