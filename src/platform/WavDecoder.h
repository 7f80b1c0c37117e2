#pragma once
// WAV files to the output format. A header is checked against the file's own
// bytes before it is believed: nothing is allocated on a header's word alone.

#include "SoundOutput.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace tamblo {

// The longest sound that is decoded; a file that says it lasts longer is not believed.
inline constexpr qint64 kLongestSoundMs = 5 * 60 * 1000;

// A WAV file's bytes decoded; null when its header is implausible (rate,
// channels, sample format, lengths) or its samples cannot be decoded.
std::shared_ptr<const PcmClip> decodeWav(QByteArrayView file);
// The same for a file on disk; null when it cannot be read.
std::shared_ptr<const PcmClip> decodeWavFile(const QString& hostPath);

}  // namespace tamblo
