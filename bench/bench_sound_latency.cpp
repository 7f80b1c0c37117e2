// Time from a play request to the first sample of that sound handed to the
// audio output, through the real sound device. Prints the figures.

#include "platform/Clock.h"
#include "platform/DriveMap.h"
#include "platform/SoundDevice.h"
#include "platform/SoundOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {
// Nanoseconds on the steady clock, so differences between two readings are unaffected by changes
// to the wall clock.
std::int64_t steadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// Builds a complete mono, 16-bit, 44.1 kHz PCM WAV file of a 440 Hz sine at amplitude 8000 out of
// 32767. For 300 ms that is 13230 frames, 26460 data bytes, and 26504 bytes with the 44-byte
// header.
QByteArray wav(int ms) {
    const int rate = 44100, frames = rate * ms / 1000;
    QByteArray data(frames * 2, '\0');
    for (int i = 0; i < frames; ++i)
        qToLittleEndian<qint16>(static_cast<qint16>(8000 * std::sin(2 * M_PI * 440.0 * i / rate)), data.data() + 2 * i);
    QByteArray h(44, '\0');
    char* p = h.data();
    memcpy(p, "RIFF", 4);
    // The RIFF size counts everything after this field: 36 header bytes plus the data.
    qToLittleEndian<quint32>(36 + data.size(), p + 4);
    memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20);
    qToLittleEndian<quint16>(1, p + 22);
    qToLittleEndian<quint32>(rate, p + 24);
    // Byte rate is rate × 1 channel × 2 bytes = 88200, and block align below is 2.
    qToLittleEndian<quint32>(rate * 2, p + 28);
    qToLittleEndian<quint16>(2, p + 32);
    qToLittleEndian<quint16>(16, p + 34);
    memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(data.size(), p + 40);
    return h + data;
}

// Times from just before the play call and polls every 100 µs until the output reports a nonzero
// first-sample time, giving up after 500 ms. It returns -1 on timeout, otherwise the milliseconds
// from t0. When callMs is given, it also stores how long PlaySound itself took.
double playAndWait(tamblo::SoundDevice& sound, tamblo::SdlOutput& output, const QString& path, double* callMs) {
    const std::int64_t t0 = steadyNs();
    sound.PlaySound(path, tamblo::SoundDevice::FileName | tamblo::SoundDevice::Async);
    if (callMs) *callMs = (steadyNs() - t0) / 1e6;
    const std::int64_t deadline = t0 + 500'000'000;
    while (output.firstSampleNs() == 0 && steadyNs() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    const double ms = output.firstSampleNs() != 0 ? (output.firstSampleNs() - t0) / 1e6 : -1.0;
    std::this_thread::sleep_for(std::chrono::milliseconds(37));  // land at varied points of the device's period
    return ms;
}

// Takes v by value so sorting leaves the caller's vector alone. With 50 values the median is v[25]
// (the upper middle), the 90th percentile is v[45], and the max is v[49].
void report(const char* what, std::vector<double> v) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    std::printf("%s, %zu rounds:\n  median %.2f ms, 90th %.2f ms, max %.2f ms\n", what, v.size(), v[v.size() / 2],
                v[v.size() * 9 / 10], v.back());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("qarvix/wv");
    // Files A0 to A50 are written, 51 in all: A0 is the warm-up play, and A1 to A50 are each
    // played once fresh and once again.
    const int rounds = 50;
    // One file per round of first requests, so each is read and decoded afresh.
    for (int i = 0; i <= rounds; ++i) {
        QFile f(dir.path() + QStringLiteral("/qarvix/wv/A%1.wav").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(wav(300));
    }

    tamblo::SystemClock clock;
    tamblo::DriveMap drive(dir.path());
    tamblo::SdlOutput output;
    // A machine without a usable audio device exits with success, not failure.
    if (!output.isOpen()) {
        std::printf("no audio device could be opened (%s); nothing to measure\n", SDL_GetError());
        return 0;
    }
    std::printf("audio driver: %s\n", SDL_GetCurrentAudioDriver());
    tamblo::SoundDevice sound(clock, drive, output);
    // The device runs before anything is timed: its first period is no request's.
    playAndWait(sound, output, QStringLiteral("c:/qarvix/wv/A0.wav"), nullptr);

    std::vector<double> cached, firstRequest, firstCall, cachedCall;
    for (int i = 1; i <= rounds; ++i) {
        double call = 0;
        // A file never played: the request reads and decodes it.
        const QString path = QStringLiteral("c:/qarvix/wv/A%1.wav").arg(i);
        // A round that timed out is left out of the latency figures, but its call time is still
        // recorded.
        if (const double ms = playAndWait(sound, output, path, &call); ms >= 0) firstRequest.push_back(ms);
        firstCall.push_back(call);
        // The same file again: decoded already.
        if (const double ms = playAndWait(sound, output, path, &call); ms >= 0) cached.push_back(ms);
        cachedCall.push_back(call);
    }
    // Only an empty cached list fails the run, even if some first requests did produce samples.
    if (cached.empty()) {
        std::printf("the device never took a sample\n");
        return 1;
    }
    report("play request -> first sample handed to the output, file decoded before", cached);
    report("first request of a file (reads and decodes it) -> first sample handed to the output", firstRequest);
    report("time inside the play call, file decoded before", cachedCall);
    report("time inside the play call, first request (reading and decoding)", firstCall);
    return 0;
}
