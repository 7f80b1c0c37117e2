#pragma once
// The program's one sound: play a WAV file by name, synchronously or not, with
// or without cutting off the sound that plays, and say whether it started.
// "Is a sound playing" comes from the sound's length on the steady clock, never
// from the event loop: handlers hold the thread in pauses and retries.

#include "SoundOutput.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace tamblo {

class Clock;
class DriveMap;

class SoundDevice {
public:
    // The flags the program passes, as the numbers it writes.
    enum Flag : unsigned {
        Sync = 0x0,
        Async = 0x1,
        NoStop = 0x10,
        FileName = 0x20000,
    };

    SoundDevice(Clock& clock, const DriveMap& drive, SoundOutput& output);

    // True when the sound started (or, synchronous, has played). Refused (false)
    // only for NoStop while another sound plays. A missing or undecodable file
    // plays the default chime and counts as started: so does one whose header is
    // implausible or that holds no samples.
    bool PlaySound(const QString& path, unsigned flags);

    // Decodes these recordings now, so that playing one of them later reads and
    // decodes nothing; they stay ready, whatever else plays meanwhile, until the
    // next call. A file that is missing or cannot be decoded is passed over.
    void prepare(const QStringList& paths);

    // Whether the file can be decoded, so playing it plays it and not the chime;
    // it is then ready for that play.
    bool canDecode(const QString& path);

    bool isPlaying();
    // Milliseconds left of the sound that plays; 0 when silent.
    qint64 remainingMs();

    // The chime that stands in for a file that cannot play.
    static std::shared_ptr<const PcmClip> defaultChime();

private:
    std::shared_ptr<const PcmClip> load(const QString& path, bool& isDefault);

    Clock& clock_;
    const DriveMap& drive_;
    SoundOutput& output_;
    qint64 endsAtMs_ = 0;

    struct Cached {
        qint64 stamp = 0;
        qint64 size = 0;
        std::shared_ptr<const PcmClip> clip;
    };
    // The decoded clip of a host file as it stands; null when it cannot be had.
    std::shared_ptr<const PcmClip> decoded(const QString& host);
    QHash<QString, Cached> cache_;
    qint64 cachedBytes_ = 0;
    QSet<QString> ready_;  // host paths kept by prepare()
};

}  // namespace tamblo
