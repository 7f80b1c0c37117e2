// The bare SDL2 reference for a key's sound: one window, the letters' WAV files
// decoded at start, a 512-frame buffer like the program's. A letter key starts
// its recording and fills a square black; its release fills it blue again.
// Prints its X window and the square once it is ready.
//
// usage: ref_sdl RECORDINGS_FOLDER

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Shared by the audio callback and the main loop; the loop changes playing and position only while
// the device is locked. clips[0] to clips[25] hold A to Z, and a clip that failed to load stays
// empty.
struct Player {
    std::vector<Sint16> clips[26];
    const std::vector<Sint16>* playing = nullptr;
    std::size_t position = 0;
};

// len is in bytes, and each Sint16 is one sample of the interleaved stereo stream. With 512 frames
// that is 2048 bytes and 1024 samples, so if 300 samples are left, 300 are copied and 724 are
// zeroed. Once a clip has ended, playing stays set but only silence comes out.
void fill(void* user, Uint8* stream, int len) {
    auto* p = static_cast<Player*>(user);
    const std::size_t wanted = static_cast<std::size_t>(len) / 2;
    std::size_t copied = 0;
    if (p->playing && p->position < p->playing->size()) {
        copied = std::min(wanted, p->playing->size() - p->position);
        std::memcpy(stream, p->playing->data() + p->position, copied * 2);
        p->position += copied;
    }
    std::memset(stream + copied * 2, 0, (wanted - copied) * 2);
}

// Returns an empty clip when the WAV cannot be loaded. Otherwise it converts the clip to the
// device's format: 16-bit, 2 channels, 44100 Hz.
std::vector<Sint16> load(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) return {};
    SDL_AudioCVT cvt;
    SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, 44100);
    // The conversion works in place and can grow the data, so the buffer is len_mult times the
    // loaded length.
    std::vector<Uint8> buf(length * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(buf.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buf.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed) SDL_ConvertAudio(&cvt);
    // After a conversion the byte count is len_cvt; halving it gives the number of samples.
    std::vector<Sint16> out(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / 2);
    std::memcpy(out.data(), buf.data(), out.size() * 2);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 covers a missing folder argument and every setup failure below.
    if (argc < 2 || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 2;
    Player player;
    // Index i matches k - SDLK_a in the event loop, so clip i is the file named after the i-th
    // letter.
    for (int i = 0; i < 26; ++i) player.clips[i] = load(std::string(argv[1]) + "/" + char('A' + i) + ".wav");
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = fill;
    want.userdata = &player;
    // With no allowed changes, SDL converts to the hardware itself, so fill always receives the
    // asked format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) return 2;
    // Unpausing starts the callback, which plays silence until a letter is pressed.
    SDL_PauseAudioDevice(device, 0);
    SDL_Window* window = SDL_CreateWindow("bare SDL2", 0, 0, 400, 300, SDL_WINDOW_SHOWN);
    if (!window) return 2;
    const SDL_Rect square{100, 100, 120, 120};
    auto paint = [&](Uint8 r, Uint8 g, Uint8 b) {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        SDL_FillRect(s, &square, SDL_MapRGB(s->format, r, g, b));
        SDL_UpdateWindowSurface(window);
    };
    // Fills the whole surface grey with a raw pixel value before the square is painted blue.
    SDL_FillRect(SDL_GetWindowSurface(window), nullptr, 0x808080);
    paint(0, 0, 255);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_GetWindowWMInfo(window, &info);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    // Prints the X11 window id and the centre of the square in screen coordinates. For a window at
    // 0,0 that is 100 + 120/2 = 160 on both axes.
    std::printf("ready %lu %d %d\n", static_cast<unsigned long>(info.info.x11.window), x + square.x + square.w / 2,
                y + square.y + square.h / 2);
    std::fflush(stdout);
    for (SDL_Event e; SDL_WaitEvent(&e);) {
        if (e.type == SDL_QUIT) break;
        // Repeats are ignored, so a held key neither restarts its clip nor repaints the square.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k >= SDLK_a && k <= SDLK_z) {
                // The lock keeps the callback from reading a new clip with an old position.
                SDL_LockAudioDevice(device);
                player.playing = &player.clips[k - SDLK_a];
                player.position = 0;
                SDL_UnlockAudioDevice(device);
            }
            // Any non-repeated key turns the square black, letter or not; any release turns it
            // blue again.
            paint(0, 0, 0);
        }
        if (e.type == SDL_KEYUP) paint(0, 0, 255);
        // Window events, such as an expose, put the surface on screen again.
        if (e.type == SDL_WINDOWEVENT) SDL_UpdateWindowSurface(window);
    }
    SDL_CloseAudioDevice(device);
    SDL_Quit();
    return 0;
}
