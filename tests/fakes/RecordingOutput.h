#pragma once
// A sound output that remembers what it was asked to play.

#include "platform/SoundOutput.h"

#include <QStringList>

#include <functional>

namespace tamblo::test {

class RecordingOutput final : public SoundOutput {
public:
    void play(std::shared_ptr<const PcmClip> clip, const QString& requested, bool isDefault) override {
        played << requested;
        if (isDefault) defaults << requested;
        lastLengthMs = clip->durationMs();
        if (onPlay) onPlay(requested);
    }
    QStringList played;    // every path started, in order
    QStringList defaults;  // those that fell back to the default chime
    qint64 lastLengthMs = 0;
    // Called as each sound starts: lets a test note when it was heard.
    std::function<void(const QString& requested)> onPlay;
};

}  // namespace tamblo::test
