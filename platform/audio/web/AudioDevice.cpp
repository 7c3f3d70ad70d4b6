// The browser's sound: a Web Audio node that pulls the mixer's output on the page's thread. Browsers let
// a page make sound only after the player touched it, so the sound starts with the first touch or key
// (page.js resumes it); until then the mixer plays into nothing, as with no device.
#include "platform/audio/AudioDevice.h"

#include <emscripten.h>

#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"

extern "C" EMSCRIPTEN_KEEPALIVE void wc_audio_pull(float* stereo, int frames) { wc::Mixer::instance().Render(stereo, frames); }

EM_JS(int, wc_audio_open, (int rate), { return Module.wcAudioOpen(rate) ? 1 : 0; });
EM_JS(void, wc_audio_close, (), { Module.wcAudioClose(); });

namespace wc {
namespace {
AudioBackend& Backend() {
    static AudioBackend b = AudioBackend::None;
    return b;
}
} // namespace

AudioBackend AudioDevice::Open() {
    if (Backend() != AudioBackend::None) return Backend();
    if (!wc_audio_open(Mixer::kOutputRate)) {
        Log::Warning("sound: this browser offers no Web Audio, playing silently");
        Mixer::instance().SetDeviceActive(false);
        return Backend();
    }
    Backend() = AudioBackend::Device;
    Mixer::instance().SetDeviceActive(true);
    return Backend();
}

void AudioDevice::Close() {
    if (Backend() != AudioBackend::None) wc_audio_close();
    Backend() = AudioBackend::None;
    Mixer::instance().SetDeviceActive(false);
}

AudioBackend AudioDevice::backend() { return Backend(); }

} // namespace wc
