#include "WavDecoder.h"

#include "RegularFile.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace tamblo {

namespace {

constexpr quint32 kLowestRate = 8000;
constexpr quint32 kHighestRate = 192000;
constexpr int kMostChannels = 8;
// The longest sound at 48 kHz, stereo, 32 bits, with room for the chunks around it.
constexpr qint64 kLargestFile = kLongestSoundMs / 1000 * 48000 * 2 * 4 + (1 << 20);

enum Encoding : quint16 {
    Pcm = 0x1,
    MsAdpcm = 0x2,
    Float = 0x3,
    ALaw = 0x6,
    MuLaw = 0x7,
    ImaAdpcm = 0x11,
    Extensible = 0xFFFE,
};

quint16 le16(QByteArrayView b, qsizetype at) { return qFromLittleEndian<quint16>(b.data() + at); }
quint32 le32(QByteArrayView b, qsizetype at) { return qFromLittleEndian<quint32>(b.data() + at); }

// The fmt and data chunks, each inside the file's bytes.
struct Chunks {
    QByteArrayView fmt;
    QByteArrayView data;    // the samples the file holds
    qint64 dataLength = 0;  // what the data chunk says it holds
};

std::optional<Chunks> findChunks(QByteArrayView file) {
    if (file.size() < 12 || file.first(4) != "RIFF" || file.sliced(8, 4) != "WAVE") return std::nullopt;
    Chunks chunks;
    bool hasFmt = false;
    qsizetype at = 12;
    while (file.size() - at >= 8) {
        const QByteArrayView id = file.sliced(at, 4);
        const qint64 length = le32(file, at + 4);
        const qsizetype body = at + 8;
        const qint64 left = file.size() - body;
        if (id == "data") {
            if (!hasFmt) return std::nullopt;
            chunks.dataLength = length;
            chunks.data = file.sliced(body, std::min(length, left));
            return chunks;
        }
        if (length > left) return std::nullopt;
        if (id == "fmt " && !hasFmt) {
            chunks.fmt = file.sliced(body, length);
            hasFmt = true;
        }
        at = body + length + (length & 1);  // chunks of odd length carry a pad byte
    }
    return std::nullopt;
}

struct Format {
    quint16 encoding = 0;
    quint16 channels = 0;
    quint32 rate = 0;
    quint16 blockAlign = 0;
    quint16 bits = 0;
};

std::optional<Format> readFormat(QByteArrayView fmt) {
    if (fmt.size() < 16) return std::nullopt;
    Format f{le16(fmt, 0), le16(fmt, 2), le32(fmt, 4), le16(fmt, 12), le16(fmt, 14)};
    if (f.encoding == Extensible) {
        // The encoding heads the sub-format GUID, whose other 14 bytes are fixed.
        static const char kGuidTail[14] = {0, 0, 0,          0, 0x10, 0,          char(0x80),
                                           0, 0, char(0xAA), 0, 0x38, char(0x9B), 0x71};
        if (fmt.size() < 40 || std::memcmp(fmt.data() + 26, kGuidTail, sizeof kGuidTail) != 0) return std::nullopt;
        f.encoding = le16(fmt, 24);
    }
    return f;
}

// Sample frames in `bytes` of data (at most that many, for the block-coded
// formats); 0 for a format that is not decoded.
qint64 framesIn(const Format& f, qint64 bytes) {
    if (f.channels < 1 || f.channels > kMostChannels) return 0;
    switch (f.encoding) {
        case Pcm:
            if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32) return 0;
            break;
        case Float:
            if (f.bits != 32) return 0;
            break;
        case ALaw:
        case MuLaw:
            if (f.bits != 8) return 0;
            break;
        case MsAdpcm:
        case ImaAdpcm:
            // Four bits a sample, less each block's header.
            if (f.bits != 4 || f.blockAlign == 0) return 0;
            return bytes * 2 / f.channels;
        default: return 0;
    }
    if (f.blockAlign != f.channels * f.bits / 8) return 0;
    return bytes / f.blockAlign;
}

qint64 longestFrames(quint32 rate) { return qint64(rate) * kLongestSoundMs / 1000; }

// A file with just the checked chunks, the data cut to what the file holds.
QByteArray wellFormed(const Chunks& chunks) {
    auto le32Bytes = [](qint64 v) {
        QByteArray b(4, '\0');
        qToLittleEndian<quint32>(quint32(v), b.data());
        return b;
    };
    const qint64 fmtPadded = chunks.fmt.size() + (chunks.fmt.size() & 1);
    QByteArray out;
    out.reserve(28 + fmtPadded + chunks.data.size());
    out += "RIFF";
    out += le32Bytes(4 + 8 + fmtPadded + 8 + chunks.data.size());
    out += "WAVEfmt ";
    out += le32Bytes(chunks.fmt.size());
    out += chunks.fmt;
    if (chunks.fmt.size() & 1) out += '\0';
    out += "data";
    out += le32Bytes(chunks.data.size());
    out += chunks.data;
    return out;
}

// Sample format and channels by SDL; the rate by a linear resampler of our
// own, which keeps the exact length (SDL's stream drops its padding).
std::shared_ptr<PcmClip> toOutputFormat(const SDL_AudioSpec& spec, const Uint8* buf, Uint32 len) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, PcmClip::kChannels, spec.freq) < 0)
        return nullptr;
    std::vector<Uint8> work(static_cast<std::size_t>(len) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buf, len);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    const int outBytes = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
    const auto* in = reinterpret_cast<const std::int16_t*>(work.data());
    const std::size_t inFrames = static_cast<std::size_t>(outBytes) / (sizeof(std::int16_t) * PcmClip::kChannels);
    const std::size_t outFrames = inFrames * PcmClip::kRate / static_cast<std::size_t>(spec.freq);
    if (outFrames == 0) return nullptr;

    auto clip = std::make_shared<PcmClip>();
    if (spec.freq == PcmClip::kRate) {
        clip->samples.assign(in, in + inFrames * PcmClip::kChannels);
        return clip;
    }
    clip->samples.resize(outFrames * PcmClip::kChannels);
    const double step = static_cast<double>(spec.freq) / PcmClip::kRate;
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        const std::size_t j = static_cast<std::size_t>(pos);
        const double frac = pos - static_cast<double>(j);
        const std::size_t k = std::min(j + 1, inFrames - 1);
        for (int c = 0; c < PcmClip::kChannels; ++c) {
            const double a = in[j * PcmClip::kChannels + c], b = in[k * PcmClip::kChannels + c];
            clip->samples[i * PcmClip::kChannels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * frac));
        }
    }
    return clip;
}

}  // namespace

std::shared_ptr<const PcmClip> decodeWav(QByteArrayView file) {
    if (file.size() > kLargestFile) return nullptr;
    const auto chunks = findChunks(file);
    if (!chunks) return nullptr;
    const auto format = readFormat(chunks->fmt);
    if (!format || format->rate < kLowestRate || format->rate > kHighestRate) return nullptr;
    // A file cut short plays what it holds; one holding less than half of what
    // its header says is not that file any more.
    if (chunks->data.size() * 2 < chunks->dataLength) return nullptr;
    if (framesIn(*format, chunks->data.size()) <= 0) return nullptr;  // no samples, or not a format we decode
    if (framesIn(*format, chunks->dataLength) > longestFrames(format->rate)) return nullptr;

    const QByteArray checked = wellFormed(*chunks);
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(checked.constData(), static_cast<int>(checked.size())), 1, &spec, &buf,
                        &len))
        return nullptr;
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(buf, &SDL_FreeWAV);
    if (!buf || spec.freq != static_cast<int>(format->rate) || spec.channels != format->channels) return nullptr;
    const Uint32 frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    const qint64 frames = frameBytes ? len / frameBytes : 0;
    if (frames <= 0 || frames > longestFrames(format->rate)) return nullptr;
    return toOutputFormat(spec, buf, len);
}

std::shared_ptr<const PcmClip> decodeWavFile(const QString& hostPath) {
    QFile file;
    // Too large to be one of our sounds: not even read.
    if (!OpenRegularFile(file, hostPath) || file.size() > kLargestFile) return nullptr;
    return decodeWav(file.readAll());
}

}  // namespace tamblo
