// A stand-in for plimko-video through which a test plays the player itself:
// it connects to the socket named by $TAMBLO_FAKE_PLAYER (the test's
// FakePlayer listens there), hands the test every byte the program writes to
// it, and writes to the program every byte the test sends back, frames
// included. Like the real player it ends on "quit", when the program closes
// its input, and with the program; with $TAMBLO_FAKE_PLAYER_IGNORES_QUIT set
// it takes no notice of the first two, as a stuck player would not. It also
// ends when the test lets it go.
//
// usage: fake-plimko-video WIDTH HEIGHT PARENT_PID

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

int main(int argc, char**) {
    if (argc != 4) return 2;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::signal(SIGPIPE, SIG_IGN);
    const char* path = std::getenv("TAMBLO_FAKE_PLAYER");
    const bool ignoresQuit = std::getenv("TAMBLO_FAKE_PLAYER_IGNORES_QUIT") != nullptr;
    if (!path || std::strlen(path) >= sizeof(sockaddr_un::sun_path)) return 2;
    const int test = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path);
    if (::connect(test, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 3;

    std::string line;  // what the program has written since its last line break
    bool input = true;
    char buffer[65536];
    for (;;) {
        pollfd fds[2] = {{test, POLLIN, 0}, {input ? STDIN_FILENO : -1, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        if (fds[0].revents) {
            const ssize_t n = ::read(test, buffer, sizeof buffer);
            if (n <= 0 || !writeAll(STDOUT_FILENO, buffer, size_t(n))) return 0;
        }
        if (fds[1].revents) {
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                if (!ignoresQuit) return 0;
                input = false;
                continue;
            }
            if (!writeAll(test, buffer, size_t(n))) return 0;
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] != '\n') {
                    line += buffer[i];
                    continue;
                }
                if (line == "quit" && !ignoresQuit) return 0;
                line.clear();
            }
        }
    }
}
