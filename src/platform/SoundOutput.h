#pragma once
// Where decoded sound goes: the audio device, or nowhere when there is none.

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace tamblo {

// Interleaved 16-bit stereo at the output rate, ready to hand to the device.
struct PcmClip {
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    std::vector<std::int16_t> samples;
    qint64 durationMs() const { return static_cast<qint64>(samples.size() / kChannels) * 1000 / kRate; }
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Start this clip at once, replacing whatever plays. `requested` is the path
    // as the program asked for it; `isDefault` when the default chime stands in.
    virtual void play(std::shared_ptr<const PcmClip> clip, const QString& requested, bool isDefault) = 0;
    // Steady-clock nanoseconds at which the newest clip's first sample that is
    // not silence was handed to the device (0 before that); for measuring
    // latency only.
    virtual std::int64_t firstSampleNs() const { return 0; }
};

// No audio device: nothing is heard, but the device's timing holds all the same.
class SilentOutput final : public SoundOutput {
public:
    void play(std::shared_ptr<const PcmClip>, const QString&, bool) override {}
};

// SDL2 audio on its own thread, 512-frame buffer. Falls back to silence when no
// device opens; `isOpen()` says which.
class SdlOutput final : public SoundOutput {
public:
    SdlOutput();
    ~SdlOutput() override;
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    bool isOpen() const { return device_ != 0; }
    void play(std::shared_ptr<const PcmClip> clip, const QString& requested, bool isDefault) override;
    std::int64_t firstSampleNs() const override { return firstSampleNs_.load(); }

private:
    static void callback(void* self, std::uint8_t* stream, int len);
    void fill(std::uint8_t* stream, int len);

    std::uint32_t device_ = 0;
    std::shared_ptr<const PcmClip> clip_;  // guarded by the SDL device lock
    std::size_t position_ = 0;             // in samples
    bool started_ = false;
    std::atomic<std::int64_t> firstSampleNs_{0};
};

// Picks SDL when a device opens, else silence.
std::unique_ptr<SoundOutput> makeSystemOutput();

}  // namespace tamblo
