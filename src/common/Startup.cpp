#include "Startup.h"

#include "Screen.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdlib>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>

namespace tamblo {

namespace {

// ---- opening the desktop ----

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> heldMessages;

// The desktop that the command line names in place of the environment's:
// the toolkit's -platform and -display options, with their values.
QByteArray platformArgument, displayArgument;

void readDesktopArguments(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray option = QByteArray(argv[i]).replace("--", "-");
        if (option == "-platform") platformArgument = argv[i + 1];
        if (option == "-display") displayArgument = argv[i + 1];
    }
}

// Why no desktop opened, as the command line or the environment tells it.
QByteArray missingDesktop() {
    if (!platformArgument.isEmpty())
        return "the desktop \"" + platformArgument + "\" named by -platform cannot be opened";
    if (!displayArgument.isEmpty()) return "the display \"" + displayArgument + "\" named by -display cannot be opened";
    const QByteArray x = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    if (x.isEmpty() && wayland.isEmpty()) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    if (!x.isEmpty()) return "the display \"" + x + "\" named by DISPLAY cannot be opened";
    return "the display \"" + wayland + "\" named by WAYLAND_DISPLAY cannot be opened";
}

[[noreturn]] void endWithoutDesktop() {
    std::fprintf(stderr, "ABC Tamblo needs a graphical desktop: %s.\n", missingDesktop().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

// While the toolkit opens the desktop its messages wait: a failure then says
// one line of our own, not the toolkit's several.
void holdMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) endWithoutDesktop();
    heldMessages.push_back({type, QByteArray(context.category), text});
}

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

std::unique_ptr<QApplication> OpenDesktop(int& argc, char** argv) {
    readDesktopArguments(argc, argv);
    const QtMessageHandler previous = qInstallMessageHandler(&holdMessages);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (HeldMessage& m : std::exchange(heldMessages, {}))
        qt_message_output(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.constData()), m.text);
    return app;
}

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
