#include "Startup.h"

#include "Screen.h"

#include <QApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>

namespace tamblo {

namespace {

int endPipe[2] = {-1, -1};

void onEndSignal(int) {
    // Only wakes the event loop: nothing else is safe inside a signal handler.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(endPipe[1], &byte, 1);
    errno = saved;
}

// SIGTERM (a logout) and SIGINT (Ctrl+C) end the program as a closed window
// does, once the handler that runs has returned.
class EndOnSignal {
public:
    explicit EndOnSignal(Runtime& runtime) {
        if (::pipe2(endPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
        notifier_ = std::make_unique<QSocketNotifier>(endPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [&runtime] { closeEverything(runtime); });
        struct sigaction action {};
        action.sa_handler = &onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int s : {SIGTERM, SIGINT}) ::sigaction(s, &action, nullptr);
    }
    ~EndOnSignal() {
        if (!notifier_) return;
        for (int s : {SIGTERM, SIGINT}) std::signal(s, SIG_DFL);
        notifier_.reset();
        for (int& fd : endPipe) {
            ::close(fd);
            fd = -1;
        }
    }
    EndOnSignal(const EndOnSignal&) = delete;
    EndOnSignal& operator=(const EndOnSignal&) = delete;

private:
    static void closeEverything(Runtime& runtime) {
        // The shown screen is closed as by its close box, so its unload step
        // runs; whatever that leaves, the program then ends.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* screen = dynamic_cast<ScreenWindow*>(w); screen && screen->isVisible()) screen->close();
        }
        runtime.endProgram();
    }

    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

int runScreens(const std::function<void(Runtime&)>& addScreens) {
    std::unique_ptr<Runtime> runtime;
    try {
        runtime = std::make_unique<Runtime>(LayoutTable::fromFile(QStringLiteral(":/layout.json")));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ABC Tamblo: %s\n", e.what());
        return 2;
    }
    addScreens(*runtime);
    const QStringList missing = runtime->missingControls();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "ABC Tamblo: the layout table lacks %s\n", qPrintable(missing.join(QStringLiteral(", "))));
        return 2;
    }
    const EndOnSignal endOnSignal(*runtime);
    runtime->guard([&] { runtime->show(runtime->screen(QStringLiteral("frmMain"))); });
    // A hidden, loaded screen never keeps the program alive.
    QApplication::setQuitOnLastWindowClosed(true);
    if (!runtime->ended()) QApplication::exec();
    // The last window was closed: end as a close box does, with nothing run after.
    runtime->endProgram();
    return 0;
}

}  // namespace tamblo
