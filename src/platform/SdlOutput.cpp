#include "SoundOutput.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace tamblo {

namespace {
std::int64_t steadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SdlOutput::SdlOutput() {
    // SDL would catch SIGTERM and SIGINT for an event queue the program never
    // reads; the program ends on them itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = PcmClip::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = PcmClip::kChannels;
    want.samples = 512;  // about 12 ms: a key press is heard at once
    want.callback = &SdlOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the hardware's format on its own thread.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

SdlOutput::~SdlOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlOutput::play(std::shared_ptr<const PcmClip> clip, const QString&, bool) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    clip_.swap(clip);
    position_ = 0;
    started_ = false;
    firstSampleNs_.store(0);
    SDL_UnlockAudioDevice(device_);
    // The old clip (now in `clip`) is released here, outside the audio lock.
}

void SdlOutput::callback(void* self, std::uint8_t* stream, int len) {
    static_cast<SdlOutput*>(self)->fill(stream, len);
}

void SdlOutput::fill(std::uint8_t* stream, int len) {
    const std::size_t wanted = static_cast<std::size_t>(len) / sizeof(std::int16_t);
    std::size_t copied = 0;
    if (clip_ && position_ < clip_->samples.size()) {
        copied = std::min(wanted, clip_->samples.size() - position_);
        std::memcpy(stream, clip_->samples.data() + position_, copied * sizeof(std::int16_t));
        const auto* handed = clip_->samples.data() + position_;
        position_ += copied;
        // Heard from the first sample that is not silence: a recording's quiet
        // lead-in is not yet its sound.
        if (!started_ && std::any_of(handed, handed + copied, [](std::int16_t v) { return v != 0; })) {
            started_ = true;
            firstSampleNs_.store(steadyNs());
        }
    }
    std::memset(stream + copied * sizeof(std::int16_t), 0, (wanted - copied) * sizeof(std::int16_t));
}

std::unique_ptr<SoundOutput> makeSystemOutput() {
    auto sdl = std::make_unique<SdlOutput>();
    if (sdl->isOpen()) return sdl;
    return std::make_unique<SilentOutput>();
}

}  // namespace tamblo
