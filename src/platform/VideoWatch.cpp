/*
 * Each time look() is polled, it judges from the player and the clock whether playback has failed,
 * ended, stalled or run past its length, or is still going.
 */
#include "Clock.h"
#include "MediaPlayer.h"

namespace tamblo {

VideoWatch::VideoWatch(const MediaPlayer& player, Clock& clock)
    : player_(player), clock_(clock), started_(clock.nowMs()), markPosition_(player.position()), movedAt_(started_) {}

VideoWatch::End VideoWatch::look() {
    if (player_.failed()) return End::Failed;
    if (player_.playState() == MediaPlayer::kStopped) return End::Ended;
    const qint64 now = clock_.nowMs();
    const qint64 position = player_.position();
    // Any backward move, such as a seek or a restart, counts as progress and resets the stall
    // timer, but a forward creep smaller than kLeastMoveMs does not.
    if (position >= markPosition_ + kLeastMoveMs || position < markPosition_) {
        markPosition_ = position;
        movedAt_ = now;
    } else if (now - movedAt_ >= kStallMs) {
        return End::Stalled;
    }
    const qint64 length = player_.duration();
    // A duration of 0 or less counts as unknown, so the fixed kUnknownLengthMs limit applies,
    // counted from construction.
    if (now - started_ >= (length > 0 ? length + kOverrunMs : kUnknownLengthMs)) return End::Overran;
    return End::NotYet;
}

}  // namespace tamblo
