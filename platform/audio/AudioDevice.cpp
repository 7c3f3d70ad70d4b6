#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"

namespace wc {
namespace {

struct State {
    SDL_AudioDeviceID device = 0;
    AudioBackend backend = AudioBackend::None;
};
State& S() {
    static State s;
    return s;
}

void Pull(void*, Uint8* stream, int bytes) {
    Mixer::instance().Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

SDL_AudioDeviceID OpenDevice() {
    SDL_AudioSpec want{};
    want.freq = Mixer::kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // About 21 ms a block: short enough that a pitch change is heard at once.
    want.samples = 1024;
    want.callback = &Pull;
    SDL_AudioSpec got{};
    return SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
}

// A machine with no sound card and no sound server (a server, CI, a container): asking the sound
// libraries anyway only fills the console with their complaints before the silent fallback.
bool NoSoundHardware() {
    if (std::getenv("SDL_AUDIODRIVER")) return false;
    // No ALSA at all, or ALSA with no card.
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    if (cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos) return false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime) return true;
    std::error_code ignored;
    const std::filesystem::path dir(runtime);
    return !std::filesystem::exists(dir / "pulse" / "native", ignored) && !std::filesystem::exists(dir / "pipewire-0", ignored);
}

} // namespace

AudioBackend AudioDevice::Open() {
    State& s = S();
    if (s.device) return s.backend;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && NoSoundHardware()) {
        Log::Info("sound: no sound card here, playing silently");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        Log::Warning(std::string("sound: ") + SDL_GetError());
    s.device = SDL_WasInit(SDL_INIT_AUDIO) ? OpenDevice() : 0;
    s.backend = AudioBackend::Device;
    if (!s.device) {
        Log::Warning(std::string("sound: no sound device (") + SDL_GetError() + "), playing silently");
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") == 0) s.device = OpenDevice();
        s.backend = AudioBackend::Dummy;
    }
    if (!s.device) {
        s.backend = AudioBackend::None;
        Mixer::instance().SetDeviceActive(false);
        return s.backend;
    }
    if (const char* driver = SDL_GetCurrentAudioDriver(); driver && std::string(driver) == "dummy") s.backend = AudioBackend::Dummy;
    Mixer::instance().SetDeviceActive(true);
    SDL_PauseAudioDevice(s.device, 0);
    return s.backend;
}

void AudioDevice::Close() {
    State& s = S();
    if (s.device) SDL_CloseAudioDevice(s.device);
    s.device = 0;
    s.backend = AudioBackend::None;
    Mixer::instance().SetDeviceActive(false);
}

AudioBackend AudioDevice::backend() { return S().backend; }

} // namespace wc
