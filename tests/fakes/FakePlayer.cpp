/*
 * Stands in for the video player process over a Unix socket. The constructor listens in a
 * temporary folder and sets the environment so started players connect there; the destructor
 * restores the saved variables. pump runs events, keeps only the newest connection and gathers its
 * bytes into heard_. Nothing is heard unless the test calls a method that pumps.
 */
#include "FakePlayer.h"

#include "platform/PlayerProtocol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tamblo::test {

namespace {

// The environment the fake player reads, kept to be put back.
const char* const kVariables[] = {"TAMBLO_VIDEO_PLAYER", "TAMBLO_FAKE_PLAYER", "TAMBLO_FAKE_PLAYER_IGNORES_QUIT"};
// Real-time limit on waiting for a player to connect or send a line.
constexpr int kWaitMs = 10000;

}  // namespace

FakePlayer::FakePlayer(bool ignoresQuit) : socketPath_(QFile::encodeName(dir_.filePath(QStringLiteral("player")))) {
    // An unset variable is kept as a null QByteArray, which tells the destructor to unset it
    // again.
    for (const char* name : kVariables) savedEnv_ << (qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address keeps the last byte of sun_path zero, so a long path is cut rather than
    // unterminated.
    std::strncpy(address.sun_path, socketPath_.constData(), sizeof address.sun_path - 1);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0)
        qFatal("FakePlayer: cannot listen at %s", socketPath_.constData());
    qputenv("TAMBLO_VIDEO_PLAYER", TAMBLO_FAKE_PLAYER_PROGRAM);
    qputenv("TAMBLO_FAKE_PLAYER", socketPath_);
    if (ignoresQuit) {
        qputenv("TAMBLO_FAKE_PLAYER_IGNORES_QUIT", "1");
    } else {
        qunsetenv("TAMBLO_FAKE_PLAYER_IGNORES_QUIT");
    }
}

FakePlayer::~FakePlayer() {
    if (newest_ >= 0) ::close(newest_);
    ::close(listener_);
    for (int i = 0; i < savedEnv_.size(); ++i) {
        if (savedEnv_.at(i).isNull()) {
            qunsetenv(kVariables[i]);
        } else {
            qputenv(kVariables[i], savedEnv_.at(i));
        }
    }
}

void FakePlayer::pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Waits at most 5 ms; while newest_ is -1, poll ignores that entry.
    pollfd fds[2] = {{listener_, POLLIN, 0}, {newest_, POLLIN, 0}};
    ::poll(fds, 2, 5);
    // Takes every pending connection; the non-blocking accept4 fails once none is left.
    for (int fd; (fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
        // Only the newest player is heard; an older one is let go.
        if (newest_ >= 0) ::close(newest_);
        newest_ = fd;
        // Bytes from a replaced player are dropped, so command never returns an older player's
        // line.
        heard_.clear();
        ++started_;
        ucred peer{};
        socklen_t size = sizeof peer;
        // The connecting process's id from SO_PEERCRED, or 0 if it cannot be read.
        pid_ = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 ? peer.pid : 0;
    }
    if (newest_ < 0) return;
    char buffer[4096];
    // Reads until the non-blocking socket is empty (-1) or the peer has closed (0).
    for (ssize_t n; (n = ::read(newest_, buffer, sizeof buffer)) > 0;) heard_.append(buffer, n);
}

int FakePlayer::started() {
    pump();
    return started_;
}

int FakePlayer::pid() {
    for (QDeadlineTimer deadline(kWaitMs); started_ == 0 && !deadline.hasExpired();) pump();
    return pid_;
}

QByteArray FakePlayer::command() {
    // A line already in heard_ is returned before any pump.
    for (QDeadlineTimer deadline(kWaitMs); !deadline.hasExpired(); pump()) {
        const qsizetype end = heard_.indexOf('\n');
        if (end < 0) continue;
        const QByteArray line = heard_.left(end);
        // The line break goes with the line; a partial line waits in heard_ for a later call.
        heard_.remove(0, end + 1);
        return line;
    }
    return {};
}

void FakePlayer::answer(const QByteArray& command, qint64 durationMs) {
    const player::Line line = player::splitLine(command);
    if (line.args.isEmpty()) return;
    const bool play = line.word == "play";
    // "play 3" with 5000 sends "done 3", "state playing", "position 0", "duration 5000"; any other
    // word reports stopped.
    say("done " + line.args.at(0) + (play ? "\nstate playing" : "\nstate stopped") + "\nposition 0\nduration " +
        QByteArray::number(durationMs) + '\n');
}

QByteArray FakePlayer::answerNext(qint64 durationMs) {
    const QByteArray line = command();
    answer(line, durationMs);
    return line;
}

void FakePlayer::say(const QByteArray& bytes) {
    // Waits for a player first, so the bytes have a connection to go to.
    pid();
    for (qsizetype sent = 0; sent < bytes.size() && newest_ >= 0;) {
        const ssize_t n = ::write(newest_, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            // The program reads as its events run.
            pump();
        }
    }
}

QByteArray FakePlayer::frameBytes(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // Header "frame W H", then each row's Format_RGB32 pixels, four bytes each: a 2x1 frame is the
    // header plus 8 bytes.
    QByteArray bytes = "frame " + QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height()) + '\n';
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 4);
    return bytes;
}

}  // namespace tamblo::test
