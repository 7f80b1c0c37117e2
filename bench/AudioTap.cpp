/*
 * Reads raw 16-bit samples from a named pipe on a background thread and timestamps when non-silent
 * ones arrive. The constructor makes the pipe, opens it and starts the reader. run() stamps
 * lastSoundNs_ for each buffer that holds any nonzero sample and, once armed, sets heardNs_. The
 * destructor stops and joins the reader before closing the descriptor.
 */
#include "AudioTap.h"

#include "XFrame.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace bench {

AudioTap::AudioTap(const QString& path) : path_(path) {
    const QByteArray p = QFile::encodeName(path);
    ::unlink(p.constData());
    ::mkfifo(p.constData(), 0600);
    // Opened for reading without waiting for the writer; the driver's open then succeeds at once.
    fd_ = ::open(p.constData(), O_RDONLY | O_NONBLOCK);
    // Starting the silence clock here makes quietMs() count from construction.
    lastSoundNs_.store(steadyNs());
    reader_ = std::thread([this] { run(); });
}

AudioTap::~AudioTap() {
    stop_.store(true);
    reader_.join();
    if (fd_ >= 0) ::close(fd_);
    ::unlink(QFile::encodeName(path_).constData());
}

double AudioTap::quietMs() const { return (steadyNs() - lastSoundNs_.load()) / 1e6; }

void AudioTap::run() {
    std::int16_t buf[4096];
    while (!stop_.load()) {
        pollfd p{fd_, POLLIN, 0};
        // The 20 ms timeout lets the loop see stop_ even when nothing arrives.
        if (::poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0) {
            ::usleep(1000);  // no writer yet, or it has gone
            continue;
        }
        const std::int64_t now = steadyNs();
        const bool sound = std::any_of(buf, buf + n / 2, [](std::int16_t v) { return v != 0; });
        if (!sound) continue;
        lastSoundNs_.store(now);
        // exchange clears the arm in the same step, so only the first sound after arm() sets
        // heardNs_.
        if (armed_.exchange(false)) heardNs_.store(now);
    }
}

}  // namespace bench
