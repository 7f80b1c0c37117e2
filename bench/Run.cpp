/*
 * Builds a throwaway drive folder from an install tree and a program folder, starts programs on it
 * with fork and execv, ends them, and reads memory figures from /proc. The drive's qarvix folder
 * is both where programs run from and how endAll finds leftover processes, by matching each
 * process's executable path against it. Single-process figures come from /proc/N/status.
 * residentTogetherKiB instead walks each process's mappings through pagemap and counts each
 * physical frame once.
 */
#include "Run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_set>

namespace bench {

std::unique_ptr<QTemporaryDir> makeDrive(const QString& programDir, const QString& tree) {
    // The links below are read from the drive's folder: a relative tree would leave them pointing nowhere.
    const QString installTree = QFileInfo(tree).absoluteFilePath();
    // Only the wv folder decides whether a drive is made; the results of the links and copies
    // below are not checked.
    if (!QFileInfo(installTree + QStringLiteral("/wv")).isDir()) return nullptr;
    auto drive = std::make_unique<QTemporaryDir>();
    const QString qarvix = drive->path() + QStringLiteral("/qarvix");
    // wd is a real folder holding copies, so the programs can change word files without touching
    // the install tree.
    QDir().mkpath(qarvix + QStringLiteral("/wd"));
    for (const char* folder : {"wv", "ts", "gf", "av"})
        QFile::link(installTree + QLatin1Char('/') + QLatin1String(folder),
                    qarvix + QLatin1Char('/') + QLatin1String(folder));
    const QDir words(installTree + QStringLiteral("/wd"));
    for (const QString& f : words.entryList(QDir::Files))
        QFile::copy(words.filePath(f), qarvix + QStringLiteral("/wd/") + f);
    QFile::copy(installTree + QStringLiteral("/readme.txt"), qarvix + QStringLiteral("/readme.txt"));
    // A program missing from programDir is simply not copied.
    for (const char* program : {"plimko", "plimko-notice", "plimko1", "plimko2", "plimko-video"})
        QFile::copy(programDir + QLatin1Char('/') + QLatin1String(program),
                    qarvix + QLatin1Char('/') + QLatin1String(program));
    return drive;
}

pid_t start(const QString& program, const QStringList& args, const QString& drive) {
    const QByteArray path = QFile::encodeName(program);
    // argv[0] is the program's own path. argv points into argBytes, which must stay alive until
    // execv.
    std::vector<QByteArray> argBytes{path};
    for (const QString& a : args) argBytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : argBytes) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Encoded before fork so the child only has to call setenv and execv.
    const QByteArray driveBytes = QFile::encodeName(drive);
    const pid_t pid = ::fork();
    // The variable is set in the child only. Exit code 127 marks a failed exec, and _exit skips
    // the parent's atexit handlers.
    if (pid == 0) {
        ::setenv("TAMBLO_DRIVE_C", driveBytes.constData(), 1);
        ::execv(path.constData(), argv.data());
        ::_exit(127);
    }
    // -1 when fork fails.
    return pid;
}

namespace {
std::vector<pid_t> runningFrom(const QString& folder) {
    std::vector<pid_t> found;
    // The canonical path matches the resolved targets of /proc/N/exe. The trailing slash keeps a
    // sibling folder that shares the prefix from matching.
    const QString prefix = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number) continue;
        // The exe link of a process that cannot be read gives an empty target, which never
        // matches.
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (exe.startsWith(prefix)) found.push_back(pid);
    }
    return found;
}

void endOne(pid_t pid) {
    ::kill(pid, SIGTERM);
    // Up to 300 checks 10 ms apart, about 3 s, before SIGKILL. waitpid reaps a child; kill with
    // signal 0 fails once a non-child is gone.
    for (int i = 0; i < 300; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid || ::kill(pid, 0) != 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}
}  // namespace

void endAll(pid_t pid, const QString& drive) {
    endOne(pid);
    for (pid_t other : runningFrom(drive + QStringLiteral("/qarvix"))) endOne(other);
}

namespace {
long statusKiB(pid_t pid, const QByteArray& field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}
}  // namespace

long peakKiB(pid_t pid) { return statusKiB(pid, "VmHWM:"); }

long residentKiB(pid_t pid) { return statusKiB(pid, "VmRSS:"); }

long residentTogetherKiB(const std::vector<pid_t>& pids) {
    // In a pagemap entry, bit 63 says the page is present and bits 0 to 54 hold its physical frame
    // number.
    constexpr std::uint64_t kPresent = 1ULL << 63, kFrame = (1ULL << 55) - 1;
    const long page = ::sysconf(_SC_PAGESIZE);
    std::unordered_set<std::uint64_t> frames;
    for (pid_t pid : pids) {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        const int pagemap = ::open(QStringLiteral("/proc/%1/pagemap").arg(pid).toLatin1().constData(), O_RDONLY);
        if (!maps.open(QIODevice::ReadOnly) || pagemap < 0) {
            if (pagemap >= 0) ::close(pagemap);
            continue;
        }
        std::vector<std::uint64_t> entries;
        for (const QByteArray& line : maps.readAll().split('\n')) {
            const QList<QByteArray> range = line.split(' ').value(0).split('-');
            if (range.size() != 2 || line.contains("[vsyscall]")) continue;
            const std::uint64_t from = range[0].toULongLong(nullptr, 16) / page,
                                to = range[1].toULongLong(nullptr, 16) / page;
            // One 8-byte entry per page, found at the page index times 8.
            entries.resize(to - from);
            const ssize_t got = ::pread(pagemap, entries.data(), entries.size() * 8, off_t(from * 8));
            // got / 8 handles a short read, and a failed read of -1 gives no iterations.
            for (ssize_t i = 0; i < got / 8; ++i) {
                if (!(entries[i] & kPresent)) continue;
                // A present page whose frame number reads as zero means frames are hidden, so the
                // whole figure is 0 rather than an undercount.
                if (!(entries[i] & kFrame)) return ::close(pagemap), 0;
                frames.insert(entries[i] & kFrame);
            }
        }
        ::close(pagemap);
    }
    // For example, 1000 distinct frames of 4096 bytes give 4000 KiB.
    return long(frames.size() * page / 1024);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    // For an even count this takes the upper middle: {1,2,3,4} gives v[2] = 3.
    return v[v.size() / 2];
}

}  // namespace bench
