#include "SoundDevice.h"

#include "Clock.h"
#include "DriveMap.h"
#include "WavDecoder.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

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

std::shared_ptr<const PcmClip> SoundDevice::load(const QString& path, bool& isDefault) {
    isDefault = false;
    const auto host = drive_.toHost(path);
    if (host) {
        const QFileInfo info(*host);
        if (info.isFile()) {
            const qint64 stamp = info.lastModified().toMSecsSinceEpoch();
            auto it = cache_.find(*host);
            if (it != cache_.end() && it->stamp == stamp && it->size == info.size()) return it->clip;
            if (auto clip = decodeWavFile(*host)) {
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
