#include "SoundDevice.h"

#include "Clock.h"
#include "DriveMap.h"

#include <QFileInfo>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tamblo {

namespace {
constexpr int kCacheLimit = 128;
}

SoundDevice::SoundDevice(Clock& clock, const DriveMap& drive, SoundOutput& output)
    : clock_(clock), drive_(drive), output_(output) {}

std::shared_ptr<const PcmClip> SoundDevice::defaultChime() {
    // Two soft bell tones, 0.35 s: heard as "something happened" without words.
    static const std::shared_ptr<const PcmClip> chime = [] {
        auto clip = std::make_shared<PcmClip>();
        const int frames = PcmClip::kRate * 35 / 100;
        clip->samples.resize(static_cast<std::size_t>(frames) * PcmClip::kChannels);
        for (int i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / PcmClip::kRate;
            const double env = std::exp(-t * 9.0) * std::min(1.0, t * 400.0);
            const double v = 0.5 * std::sin(2 * M_PI * 880.0 * t) + 0.3 * std::sin(2 * M_PI * 1318.5 * t);
            const auto s = static_cast<std::int16_t>(v * env * 12000.0);
            clip->samples[2 * i] = s;
            clip->samples[2 * i + 1] = s;
        }
        return clip;
    }();
    return chime;
}

std::shared_ptr<const PcmClip> SoundDevice::decodeWav(const QString& hostPath) {
    SDL_RWops* rw = SDL_RWFromFile(QFile::encodeName(hostPath).constData(), "rb");
    if (!rw) return nullptr;
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) return nullptr;

    // Sample format and channels by SDL; the rate by a linear resampler of our
    // own, which keeps the exact length (SDL's stream drops its padding).
    std::shared_ptr<PcmClip> clip;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, PcmClip::kChannels, spec.freq) >=
            0 &&
        spec.freq > 0) {
        std::vector<Uint8> work(static_cast<std::size_t>(len) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(work.data(), buf, len);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(len);
        if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
            const int outBytes = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
            const auto* in = reinterpret_cast<const std::int16_t*>(work.data());
            const std::size_t inFrames =
                static_cast<std::size_t>(outBytes) / (sizeof(std::int16_t) * PcmClip::kChannels);
            clip = std::make_shared<PcmClip>();
            if (spec.freq == PcmClip::kRate) {
                clip->samples.assign(in, in + inFrames * PcmClip::kChannels);
            } else {
                const std::size_t outFrames = inFrames * PcmClip::kRate / static_cast<std::size_t>(spec.freq);
                clip->samples.resize(outFrames * PcmClip::kChannels);
                const double step = static_cast<double>(spec.freq) / PcmClip::kRate;
                for (std::size_t i = 0; i < outFrames; ++i) {
                    const double pos = static_cast<double>(i) * step;
                    const std::size_t j = static_cast<std::size_t>(pos);
                    const double frac = pos - static_cast<double>(j);
                    const std::size_t k = std::min(j + 1, inFrames - 1);
                    for (int c = 0; c < PcmClip::kChannels; ++c) {
                        const double a = in[j * PcmClip::kChannels + c], b = in[k * PcmClip::kChannels + c];
                        clip->samples[i * PcmClip::kChannels + c] =
                            static_cast<std::int16_t>(std::lround(a + (b - a) * frac));
                    }
                }
            }
        }
    }
    SDL_FreeWAV(buf);
    return clip;
}

std::shared_ptr<const PcmClip> SoundDevice::load(const QString& path, bool& isDefault) {
    isDefault = false;
    const auto host = drive_.toHost(path);
    if (host) {
        const QFileInfo info(*host);
        if (info.isFile()) {
            const qint64 stamp = info.lastModified().toMSecsSinceEpoch();
            auto it = cache_.find(*host);
            if (it != cache_.end() && it->stamp == stamp && it->size == info.size()) return it->clip;
            if (auto clip = decodeWav(*host)) {
                if (cache_.size() >= kCacheLimit) cache_.clear();
                cache_.insert(*host, Cached{stamp, info.size(), clip});
                return clip;
            }
        }
    }
    isDefault = true;
    return defaultChime();
}

bool SoundDevice::isPlaying() { return clock_.nowMs() < endsAtMs_; }

qint64 SoundDevice::remainingMs() {
    const qint64 left = endsAtMs_ - clock_.nowMs();
    return left > 0 ? left : 0;
}

bool SoundDevice::PlaySound(const QString& path, unsigned flags) {
    if ((flags & NoStop) && isPlaying()) return false;
    bool isDefault = false;
    auto clip = load(path, isDefault);
    const qint64 length = clip->durationMs();
    output_.play(clip, path, isDefault);
    endsAtMs_ = clock_.nowMs() + length;
    if (!(flags & Async)) clock_.sleepMs(remainingMs());
    return true;
}

}  // namespace tamblo
