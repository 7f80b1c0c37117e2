// What a word's video costs in the real plimko2: keys and clicks go through the
// X server (XTest), the screen is read back from it, memory from /proc.
//
//   spelling: database 1's first word spelled to its video, then the next ten:
//     last letter -> first frame of the video, the first video against the
//     median of the ten after it; resident memory on the
//     screen before the first video, at its largest while a video plays, and a
//     while after Esc, back on the main menu.
//   Each memory figure is the program's, its video player process's
//   (plimko-video, while one runs) and their sum.
//   creation preview (a fresh start): the Image and Sound stages by their
//     templates, then the Well Done template previewed, eleven times: click ->
//     first frame, the first preview against the median of the ten after it;
//     resident memory at the
//     Video stage before it, at its largest while it plays, and a while after
//     Exit, back on the main menu.
//
// usage: bench_video INSTALL_TREE
//   under an X server of 1280x1024 (DISPLAY) without a window manager

#include "Run.h"
#include "XFrame.h"

#include "common/Layout.h"
#include "platform/DriveMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

using bench::steadyNs;

constexpr int kSettleMs = 5000;  // how long after leaving a screen its memory is read

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

double secondsSince(std::int64_t t0) { return (steadyNs() - t0) / 1e9; }

// How many videos after the first are timed: one sample of each says little on a busy machine.
constexpr int kLaterVideos = 10;

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The first video's time against the later ones' median.
QByteArray firstAgainstLater(double first, const std::vector<double>& later) {
    const double m = median(later);
    return QStringLiteral("first video %1 s, median of the %2 after it %3 s (%4x)")
        .arg(first, 0, 'f', 2)
        .arg(later.size())
        .arg(m, 0, 'f', 2)
        .arg(m > 0 ? first / m : 0.0, 0, 'f', 2)
        .toLatin1();
}

// Resident memory of the program and of its video player process, in MiB.
struct Memory {
    double program = 0;
    double player = 0;
    double together = 0;  // both, each shared page once
    double sum() const { return program + player; }
};

// The program's video player processes.
std::vector<pid_t> players(pid_t program) {
    std::vector<pid_t> found;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(program);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks + QLatin1Char('/') + task + QStringLiteral("/children"));
        if (!children.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& pid : children.readAll().split(' ')) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid)));
            if (pid.toInt() > 0 && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "plimko-video")
                found.push_back(pid.toInt());
        }
    }
    return found;
}

QByteArray shown(const Memory& m) {
    return QStringLiteral("%1 + player %2 = %3 MiB, together %4 MiB")
        .arg(m.program, 0, 'f', 1)
        .arg(m.player, 0, 'f', 1)
        .arg(m.sum(), 0, 'f', 1)
        .arg(m.together, 0, 'f', 1)
        .toLatin1();
}

class Program {
public:
    Program(Display* dpy, const tamblo::LayoutTable& table, const QString& drive)
        : dpy_(dpy),
          table_(table),
          drive_(drive),
          pid_(bench::start(drive + QStringLiteral("/qarvix/plimko2"), {}, drive)) {}
    ~Program() { bench::endAll(pid_, drive_); }

    Memory memory() const {
        Memory m{bench::residentKiB(pid_) / 1024.0, 0};
        std::vector<pid_t> both = players(pid_);
        for (pid_t p : both) m.player += bench::residentKiB(p) / 1024.0;
        both.push_back(pid_);
        m.together = bench::residentTogetherKiB(both) / 1024.0;
        return m;
    }

    // The shown top-level window whose title starts so, other than `not`; 0 when none comes in `ms`.
    Window waitWindow(const char* title, Window other = 0, int ms = 20000) {
        const std::int64_t until = steadyNs() + std::int64_t(ms) * 1'000'000;
        do {
            if (Window w = shown(title, other)) return window_ = w;
            sleepMs(50);
        } while (steadyNs() < until);
        return 0;
    }
    Window window() const { return window_; }

    void key(KeySym sym) {
        XSetInputFocus(dpy_, window_, RevertToParent, CurrentTime);
        XSync(dpy_, False);
        const KeyCode code = XKeysymToKeycode(dpy_, sym);
        XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
        XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
        XFlush(dpy_);
    }
    void click(const char* screen, const char* control) {
        const QPoint p = place(screen, control).center();
        XTestFakeMotionEvent(dpy_, -1, p.x(), p.y(), CurrentTime);
        XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
        XFlush(dpy_);
    }
    // A control's place on the X screen, in the window shown now.
    QRect place(const char* screen, const char* control) {
        const tamblo::ScreenSpec* s = table_.screen(QLatin1String(screen));
        const tamblo::ControlSpec* c = s ? s->control(QLatin1String(control)) : nullptr;
        if (!c) return {};
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(dpy_, window_, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child);
        return table_.pixels(*c).translated(x, y);
    }
    // Every fourth pixel of every fourth row of that place.
    std::vector<std::uint32_t> grab(const QRect& r) {
        std::vector<std::uint32_t> out;
        XImage* img = XGetImage(dpy_, DefaultRootWindow(dpy_), r.x(), r.y(), r.width(), r.height(), AllPlanes, ZPixmap);
        if (!img) return out;
        for (int y = 0; y < r.height(); y += 4)
            for (int x = 0; x < r.width(); x += 4) out.push_back(XGetPixel(img, x, y) & 0xFFFFFF);
        XDestroyImage(img);
        return out;
    }

private:
    Window shown(const char* title, Window other) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        Window found = 0;
        if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &n)) return 0;
        for (unsigned i = 0; i < n; ++i) {
            XWindowAttributes a;
            if (children[i] == other || !XGetWindowAttributes(dpy_, children[i], &a) || a.map_state != IsViewable)
                continue;
            char* name = nullptr;
            if (XFetchName(dpy_, children[i], &name) && name) {
                if (std::strncmp(name, title, std::strlen(title)) == 0) found = children[i];
                XFree(name);
            }
        }
        if (children) XFree(children);
        return found;
    }

    Display* dpy_;
    const tamblo::LayoutTable& table_;
    QString drive_;
    pid_t pid_;
    Window window_ = 0;
};

// A video's frame: neither the picture that showed before it nor one colour
// (the player's black before its first frame).
bool isDark(const std::vector<std::uint32_t>& now) {
    std::size_t dark = 0;
    for (std::uint32_t p : now) dark += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 48;
    return dark * 10 > now.size() * 9;
}
bool isVideoFrame(const std::vector<std::uint32_t>& now, const std::vector<std::uint32_t>& picture) {
    if (now.empty() || isDark(now)) return false;
    return bench::XFrame::likeness(picture, now) < 0.8;
}

// Watches `stage` from `t0` until a video frame shows and then until `ended`
// (or `endMs`), reading the memory all the while.
struct VideoWatch {
    double firstFrameS = -1;
    Memory peak;  // at the largest sum
};
template <typename Ended>
VideoWatch watchVideo(Program& p, const QRect& stage, const std::vector<std::uint32_t>& picture, std::int64_t t0,
                      Ended ended, int endMs) {
    VideoWatch w;
    while (secondsSince(t0) * 1000 < endMs) {
        if (const Memory m = p.memory(); m.sum() > w.peak.sum()) w.peak = m;
        if (w.firstFrameS < 0 && isVideoFrame(p.grab(stage), picture)) w.firstFrameS = secondsSince(t0);
        if (w.firstFrameS >= 0 && ended()) break;
        sleepMs(10);
    }
    return w;
}

// Spells `word` as a child does: each letter once the one before shows (a
// letter is refused while a sound plays, so it is pressed again then). The
// time of the last key.
std::int64_t spell(Program& p, const QRect& row, const QString& word) {
    std::int64_t last = 0;
    for (QChar c : word.toLower()) {
        for (int tries = 0; tries < 4; ++tries) {
            const auto before = p.grab(row);
            last = steadyNs();
            p.key(XStringToKeysym(QString(c).toLatin1().constData()));
            bool taken = false;
            while (!taken && secondsSince(last) < 2.0) {
                sleepMs(15);
                taken = p.grab(row) != before;
            }
            if (taken) break;
        }
        sleepMs(400);
    }
    return last;
}

QStringList firstWords(const QString& tree, int n) {
    QFile f(tree + QStringLiteral("/wd/wd.ddt"));
    QStringList words;
    if (!f.open(QIODevice::ReadOnly)) return words;
    const QByteArray d = f.readAll();
    for (int i = 0; i + 21 <= d.size() && words.size() < n; i += 21) {
        const QString w = QString::fromLatin1(d.mid(i, 12)).trimmed();
        if (!w.isEmpty() && w != QLatin1String("1")) words << w;
    }
    return words;
}

// From the main menu by its key to a database menu, and on to database 1's
// screen; false when a window does not come.
bool toDatabaseOne(Program& p, KeySym menuKey) {
    p.key(menuKey);
    if (!p.waitWindow("ABC Tamblo -", p.window())) return false;
    sleepMs(700);
    p.key(XK_1);
    return p.waitWindow("ABC Tamblo -", p.window()) != 0;
}

void spelling(Display* dpy, const tamblo::LayoutTable& table, const QString& drive, const QString& tree) {
    const QStringList words = firstWords(tree, 1 + kLaterVideos);
    Program p(dpy, table, drive);
    if (words.size() < 1 + kLaterVideos || !p.waitWindow("ABC Tamblo v5.1")) {
        std::printf("spelling: the program did not start\n");
        return;
    }
    sleepMs(1500);
    const Memory menu = p.memory();
    if (!toDatabaseOne(p, XK_s)) return;
    sleepMs(2500);  // the first word is said
    const Memory before = p.memory();
    const QRect stage = p.place("frmSpell", "Image1"), row = p.place("frmSpell", "Label1");
    Memory peak;
    double first = -1;
    std::vector<double> later;
    for (int i = 0; i < words.size(); ++i) {
        const QString word = words.at(i).left(words.at(i).size() - 1);
        spell(p, row, word);
        const auto picture = p.grab(stage);
        const auto spelled = p.grab(row);
        // The last letter; the row changes once the video has ended and the next word shows.
        sleepMs(50);
        const std::int64_t t0 = steadyNs();
        p.key(XStringToKeysym(QString(words.at(i).back().toLower()).toLatin1().constData()));
        std::vector<std::uint32_t> lastLetter;
        for (int k = 0; k < 100 && (lastLetter = p.grab(row)) == spelled; ++k) sleepMs(10);
        const VideoWatch w = watchVideo(
            p, stage, picture, t0, [&] { return p.grab(row) != lastLetter; }, 25000);
        (i == 0 ? first : later.emplace_back()) = w.firstFrameS;
        if (w.peak.sum() > peak.sum()) peak = w.peak;
        sleepMs(2500);  // the next word is said
    }
    p.key(XK_Escape);
    sleepMs(kSettleMs);
    std::printf("spelling screen, database 1 (%s, then %s and %d more):\n", qPrintable(words.at(0)),
                qPrintable(words.at(1)), int(words.size()) - 2);
    std::printf("  last letter -> first video frame: %s\n", firstAgainstLater(first, later).constData());
    std::printf("  resident memory, program + player process = sum; together, each shared page once:\n");
    std::printf("    main menu at start %s\n", shown(menu).constData());
    std::printf("    spelling screen before the video %s\n", shown(before).constData());
    std::printf("    at its largest while the videos play %s\n", shown(peak).constData());
    std::printf("    main menu %d s after Esc %s\n", kSettleMs / 1000, shown(p.memory()).constData());
}

void creation(Display* dpy, const tamblo::LayoutTable& table, const QString& drive) {
    Program p(dpy, table, drive);
    if (!p.waitWindow("ABC Tamblo v5.1")) {
        std::printf("creation: the program did not start\n");
        return;
    }
    sleepMs(1500);
    if (!toDatabaseOne(p, XK_c)) return;
    sleepMs(1500);
    const Memory loaded = p.memory();
    for (const char* step : {"SampleWordPic", "Continue", "SampleWordSound", "Continue2"}) {
        p.click("frmnamespell", step);
        sleepMs(1500);
    }
    const Memory before = p.memory();
    const QRect stage = p.place("frmnamespell", "Image1");
    const auto picture = p.grab(stage);
    const std::int64_t t0 = steadyNs();
    p.click("frmnamespell", "SampleWellDoneVideo");
    // Until Continue3 shows, when the preview's wait has ended.
    const QRect next = p.place("frmnamespell", "Continue3");
    const auto noContinue = p.grab(next);
    const VideoWatch w = watchVideo(
        p, stage, picture, t0, [&] { return p.grab(next) != noContinue; }, 15000);
    sleepMs(500);
    // The same preview again: each plays to its end (Continue3 stays) before the next click.
    std::vector<double> later;
    for (int i = 0; i < kLaterVideos; ++i) {
        const std::int64_t again = steadyNs();
        p.click("frmnamespell", "SampleWellDoneVideo");
        // The last preview's frame stays until the click is taken: the black between them comes first.
        for (int k = 0; k < 400 && !isDark(p.grab(stage)); ++k) sleepMs(5);
        const VideoWatch v = watchVideo(
            p, stage, picture, again, [] { return true; }, 15000);
        later.push_back(v.firstFrameS);
        sleepMs(4000);
    }
    p.click("frmnamespell", "Label1");
    sleepMs(kSettleMs);
    std::printf("creation preview, the Well Done template:\n");
    std::printf("  click -> first video frame: %s\n", firstAgainstLater(w.firstFrameS, later).constData());
    std::printf("  resident memory, program + player process = sum; together, each shared page once:\n");
    std::printf("    screen loaded %s\n", shown(loaded).constData());
    std::printf("    Video stage before the preview %s\n", shown(before).constData());
    std::printf("    at its largest while it plays %s\n", shown(w.peak).constData());
    std::printf("    main menu %d s after Exit %s\n", kSettleMs / 1000, shown(p.memory()).constData());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_video INSTALL_TREE\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString tree = QString::fromLocal8Bit(argv[1]);
    const QString here = QCoreApplication::applicationDirPath();
    auto drive = bench::makeDrive(here + QStringLiteral("/../src"), tree);
    if (!drive) {
        std::fprintf(stderr, "no install tree at %s\n", argv[1]);
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no X server\n");
        return 2;
    }
    const tamblo::LayoutTable table = tamblo::LayoutTable::fromFile(QStringLiteral(":/layout.json"));
    spelling(dpy, table, drive->path(), tree);
    // A fresh drive and program: nothing of the spelling run's video is loaded.
    auto fresh = bench::makeDrive(here + QStringLiteral("/../src"), tree);
    creation(dpy, table, fresh->path());
    XCloseDisplay(dpy);
    return 0;
}
