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
std::int64_t steadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

QByteArray wav(int ms) {
    const int rate = 44100, frames = rate * ms / 1000;
    QByteArray data(frames * 2, '\0');
    for (int i = 0; i < frames; ++i)
        qToLittleEndian<qint16>(static_cast<qint16>(8000 * std::sin(2 * M_PI * 440.0 * i / rate)), data.data() + 2 * i);
    QByteArray h(44, '\0');
    char* p = h.data();
    memcpy(p, "RIFF", 4);
    qToLittleEndian<quint32>(36 + data.size(), p + 4);
    memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20);
    qToLittleEndian<quint16>(1, p + 22);
    qToLittleEndian<quint32>(rate, p + 24);
    qToLittleEndian<quint32>(rate * 2, p + 28);
    qToLittleEndian<quint16>(2, p + 32);
    qToLittleEndian<quint16>(16, p + 34);
    memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(data.size(), p + 40);
    return h + data;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("qarvix/wv");
    QFile f(dir.path() + "/qarvix/wv/A.wav");
    f.open(QIODevice::WriteOnly);
    f.write(wav(300));
    f.close();

    tamblo::SystemClock clock;
    tamblo::DriveMap drive(dir.path());
    tamblo::SdlOutput output;
    if (!output.isOpen()) {
        std::printf("no audio device could be opened (%s); nothing to measure\n", SDL_GetError());
        return 0;
    }
    std::printf("audio driver: %s\n", SDL_GetCurrentAudioDriver());
    tamblo::SoundDevice sound(clock, drive, output);

    const int rounds = 50;
    std::vector<double> first, firstDecode;
    for (int i = 0; i < rounds; ++i) {
        const std::int64_t t0 = steadyNs();
        sound.PlaySound("c:/qarvix/wv/A.wav", tamblo::SoundDevice::FileName | tamblo::SoundDevice::Async);
        const std::int64_t deadline = t0 + 500'000'000;
        while (output.firstSampleNs() == 0 && steadyNs() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        if (output.firstSampleNs() != 0) (i == 0 ? firstDecode : first).push_back((output.firstSampleNs() - t0) / 1e6);
        std::this_thread::sleep_for(std::chrono::milliseconds(37));  // land at varied points of the device's period
    }
    std::sort(first.begin(), first.end());
    if (first.empty()) {
        std::printf("the device never took a sample\n");
        return 1;
    }
    std::printf("play request -> first sample handed to the output, %zu rounds (file cached):\n", first.size());
    std::printf("  median %.2f ms, 90th %.2f ms, max %.2f ms\n", first[first.size() / 2], first[first.size() * 9 / 10],
                first.back());
    if (!firstDecode.empty()) std::printf("  first request (reads and decodes the file): %.2f ms\n", firstDecode[0]);
    return 0;
}
