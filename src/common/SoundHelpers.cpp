/*
 * Gives the screens their sound calls by passing a fixed flag set to the platform sound device's
 * PlaySound, and adds a bounded retry loop, a silence that cuts playback and a blocking pause.
 * RetryPlay asks the device again and again, sleeping on the platform clock between tries.
 * RetryPlayCue feeds it PlayCue and copies each answer into the screen's sound flag.
 */
#include "SoundHelpers.h"

#include "Screen.h"
#include "SoundNames.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/SoundDevice.h"

#include <cmath>

namespace tamblo {

namespace {
using F = SoundDevice::Flag;
}

bool PlayCue(const QString& path) { return sys().sound->PlaySound(path, F::FileName | F::Async | F::NoStop); }

bool PlayNow(const QString& path) { return sys().sound->PlaySound(path, F::FileName | F::Async); }

bool PlayCueSync(const QString& path) { return sys().sound->PlaySound(path, F::FileName | F::NoStop); }

bool RetryPlay(const std::function<bool()>& request) {
    Clock& clock = *sys().clock;
    SoundDevice& sound = *sys().sound;
    qint64 deadline = -1;
    for (;;) {
        if (request()) return true;
        const qint64 now = clock.nowMs();
        // The deadline is fixed at the first refusal and never moves: at now 1000 with 300 ms left
        // to play, it is 2300. Each sleep is the remaining time clamped to between 1 ms and the
        // smaller of the time to the deadline and 50 ms.
        if (deadline < 0) deadline = now + sound.remainingMs() + 1000;
        if (now >= deadline) return false;
        // Sleep until the playing sound should have ended, in short steps.
        clock.sleepMs(std::clamp<qint64>(sound.remainingMs(), 1, std::min<qint64>(deadline - now, 50)));
    }
}

bool RetryPlayCue(const QString& path, qint16& soundOk) {
    return RetryPlay([&] {
        const bool ok = PlayCue(path);
        // Every try overwrites the flag, so it ends at -1 after a success and at 0 after a final
        // refusal.
        soundOk = ok ? -1 : 0;
        return ok;
    });
}

bool CutSound(unsigned flags) { return sys().sound->PlaySound(BlankSound(), flags); }

void PauseSeconds(double seconds) {
    Clock& clock = *sys().clock;
    const qint64 start = clock.nowMs();
    Runtime::current().repaintShown();
    // The end is measured from the time taken before the repaint, so the repaint counts toward the
    // pause: 1.5 seconds ends 1500 ms after start.
    const qint64 until = start + std::llround(seconds * 1000.0);
    // Elapsed time, so a wait that spans midnight or a clock change ends on time.
    for (qint64 now = clock.nowMs(); now < until; now = clock.nowMs()) clock.sleepMs(until - now);
}

void PrepareKeySounds(QStringList sounds) {
    // The list is taken by value, so adding the wrong-key voice paths 1 to 13 leaves the caller's
    // list as it was.
    for (int k = 1; k <= ErrorSoundList().size(); ++k) sounds << ErrorSound(k);
    sys().sound->prepare(sounds);
}

}  // namespace tamblo
