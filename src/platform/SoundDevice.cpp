/*
 * Plays WAV recordings through a SoundOutput, decoding each file once and keeping the clip in a
 * cache bounded in bytes and keyed by host path. PlaySound turns the program's path into a host
 * path through the drive map and falls back to a built-in chime. It hands the clip to the output
 * and sets the end time on the Clock, which is all that isPlaying and remainingMs read. prepare
 * lists host paths in ready_, which eviction spares. cachedBytes_ changes with each insert and
 * erase, so it stays the sum of the cached clips.
 */
#include "SoundDevice.h"

#include "Clock.h"
#include "DriveMap.h"
#include "WavDecoder.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace tamblo {

namespace {
// Decoded sound kept for playing again; what a screen has prepared is kept
// besides. A few seconds of speech are half a megabyte.
constexpr qint64 kCacheBytes = 4 * 1024 * 1024;

qint64 bytesOf(const PcmClip& clip) { return static_cast<qint64>(clip.samples.size() * sizeof(std::int16_t)); }
}  // namespace

SoundDevice::SoundDevice(Clock& clock, const DriveMap& drive, SoundOutput& output)
    : clock_(clock), drive_(drive), output_(output) {}

std::shared_ptr<const PcmClip> SoundDevice::defaultChime() {
    // Two soft bell tones, 0.35 s: heard as "something happened" without words.
    static const std::shared_ptr<const PcmClip> chime = [] {
        auto clip = std::make_shared<PcmClip>();
        // 44100 × 35 / 100 = 15435 frames, so 30870 stereo samples.
        const int frames = PcmClip::kRate * 35 / 100;
        clip->samples.resize(static_cast<std::size_t>(frames) * PcmClip::kChannels);
        for (int i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / PcmClip::kRate;
            // Rises over the first 2.5 ms, since t × 400 reaches 1 at t = 0.0025, and then decays
            // as e^(−9t).
            const double env = std::exp(-t * 9.0) * std::min(1.0, t * 400.0);
            const double v = 0.5 * std::sin(2 * M_PI * 880.0 * t) + 0.3 * std::sin(2 * M_PI * 1318.5 * t);
            // Peak at most 0.8 × 12000 = 9600, inside the int16 range.
            const auto s = static_cast<std::int16_t>(v * env * 12000.0);
            clip->samples[2 * i] = s;
            clip->samples[2 * i + 1] = s;
        }
        return clip;
    }();
    return chime;
}

std::shared_ptr<const PcmClip> SoundDevice::decoded(const QString& host) {
    const QFileInfo info(host);
    if (!info.isFile()) return nullptr;
    const qint64 stamp = info.lastModified().toMSecsSinceEpoch();
    auto it = cache_.find(host);
    // A cached clip is reused only while the file's modification time and size still match; a
    // changed file is decoded again.
    if (it != cache_.end() && it->stamp == stamp && it->size == info.size()) return it->clip;
    if (it != cache_.end()) {
        // The stale entry goes before decoding, so a file that no longer decodes leaves nothing
        // cached.
        cachedBytes_ -= bytesOf(*it->clip);
        cache_.erase(it);
    }
    auto clip = decodeWavFile(host);
    if (!clip) return nullptr;
    // Every entry that is not prepared is dropped, not just enough of them; the new clip is
    // inserted even if prepared clips keep the total above the bound.
    if (cachedBytes_ + bytesOf(*clip) > kCacheBytes) {
        // Room is made by dropping all but the prepared sounds.
        for (auto c = cache_.begin(); c != cache_.end();) {
            if (ready_.contains(c.key())) {
                ++c;
                continue;
            }
            cachedBytes_ -= bytesOf(*c->clip);
            c = cache_.erase(c);
        }
    }
    cache_.insert(host, Cached{stamp, info.size(), clip});
    cachedBytes_ += bytesOf(*clip);
    return clip;
}

std::shared_ptr<const PcmClip> SoundDevice::load(const QString& path, bool& isDefault) {
    isDefault = false;
    if (const auto host = drive_.toHost(path)) {
        if (auto clip = decoded(*host)) return clip;
    }
    isDefault = true;
    return defaultChime();
}

void SoundDevice::prepare(const QStringList& paths) {
    // Cleared first, so sounds from the last call can be evicted again.
    ready_.clear();
    for (const QString& path : paths) {
        const auto host = drive_.toHost(path);
        if (host && decoded(*host)) ready_.insert(*host);
    }
}

bool SoundDevice::canDecode(const QString& path) {
    const auto host = drive_.toHost(path);
    return host && decoded(*host);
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
    // For the chime, 15435 × 1000 / 44100 = 350 ms.
    const qint64 length = clip->durationMs();
    output_.play(clip, path, isDefault);
    endsAtMs_ = clock_.nowMs() + length;
    // Synchronous play sleeps on the clock for the whole clip before returning true.
    if (!(flags & Async)) clock_.sleepMs(remainingMs());
    return true;
}

}  // namespace tamblo
