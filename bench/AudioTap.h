#pragma once
// The sound a program hands to SDL's "disk" audio driver, read as it comes
// from a named pipe: the driver writes each buffer when its period is due, as a
// sound card would take it. Notes when the first sample that is not silence
// arrives after being armed.

#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>

namespace bench {

class AudioTap {
public:
    // Makes the pipe; the program to be heard gets SDL_AUDIODRIVER=disk and
    // SDL_DISKAUDIOFILE=path().
    explicit AudioTap(const QString& path);
    ~AudioTap();
    AudioTap(const AudioTap&) = delete;
    AudioTap& operator=(const AudioTap&) = delete;

    const QString& path() const { return path_; }
    void arm() {
        heardNs_.store(0);
        armed_.store(true);
    }
    // Steady ns of the first sound after arm(); 0 while none.
    std::int64_t heardNs() const { return heardNs_.load(); }
    // Milliseconds of silence read since the last sound.
    double quietMs() const;

private:
    void run();
    QString path_;
    std::thread reader_;
    std::atomic<bool> stop_{false}, armed_{false};
    std::atomic<std::int64_t> heardNs_{0}, lastSoundNs_{0};
    int fd_ = -1;
};

}  // namespace bench
