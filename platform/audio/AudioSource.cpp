/*
 * Drives one mixer voice from a component's fields. The voice is created on first need and kept
 * until destruction; Sync() turns volume, pitch and placement into left and right gains, which
 * Update() resends each frame. Playback state lives in the mixer, so the queries read it back from
 * there.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/Mixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

AudioSource::~AudioSource() {
    if (voice_) Mixer::instance().DestroyVoice(voice_);
}

void AudioSource::Reflect(Reflector& r) {
    r.Field("clip", clip);
    r.Field("loop", loop);
    r.Field("volume", volume_);
    r.Field("pitch", pitch);
    r.Field("playOnAwake", playOnAwake);
    r.Field("mute", mute);
    r.Field("spatialBlend", spatialBlend);
    r.Field("minDistance", minDistance);
    r.Field("maxDistance", maxDistance);
    r.Op("Play", &AudioSource::Play);
    r.Op("Stop", &AudioSource::Stop);
}

// Id 0 stands for no voice yet. Stop() and the queries test for it themselves, so they never
// create a voice.
int AudioSource::Voice() {
    if (!voice_) voice_ = Mixer::instance().CreateVoice();
    return voice_;
}

// Clamped on reading as well, since Reflect() exposes the raw field and can bypass SetVolume().
float AudioSource::volume() const { return std::isfinite(volume_) ? std::clamp(volume_, 0.0f, 1.0f) : 0.0f; }
void AudioSource::SetVolume(float v) { volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    Sync();
    Mixer::instance().Advance(Voice(), Time::unscaledDeltaTime());
}

void AudioSource::Sync() {
    VoiceTargets t;
    t.loop = loop;
    // A pitch that is not finite plays at normal speed, and a negative one is held at 0.
    t.pitch = std::isfinite(pitch) ? std::max(0.0f, pitch) : 1.0f;
    float gain = mute ? 0.0f : volume();
    float pan = 0;
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (blend > 0) {
        if (AudioListener* l = AudioListener::current()) {
            const Vec3 toSource = transform().position() - l->transform().position();
            const float d = toSource.magnitude();
            const float minD = std::max(0.01f, minDistance);
            // Inverse-distance roll-off, silent beyond the maximum distance.
            float attenuation = d <= minD ? 1.0f : minD / d;
            if (d > maxDistance) attenuation = 0;
            // Blends between full gain and the distance fade: with minDistance 1, a source 4 away
            // has attenuation 0.25, and a blend of 0.5 scales the gain by 0.625. Without a
            // listener the gain stays unplaced and centred.
            gain *= 1 + (attenuation - 1) * blend;
            if (d > 1e-4f) pan = blend * Vec3::Dot(toSource / d, l->transform().right());
        }
    }
    // Equal-power panning, scaled so that a centred sound plays at full gain on both sides.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * std::numbers::pi_v<float> / 4;
    // Pan 0 gives an angle of 45 degrees, where cosine and sine times the root of 2 are both 1.
    // Pan 1 silences the left and puts about 1.41 on the right.
    t.gainLeft = gain * std::cos(angle) * std::numbers::sqrt2_v<float>;
    t.gainRight = gain * std::sin(angle) * std::numbers::sqrt2_v<float>;
    Mixer::instance().SetTargets(Voice(), t);
}

void AudioSource::Play() {
    // Targets go first, so that the voice doesn't start on gains left from an earlier sync.
    Sync();
    Mixer::instance().Play(Voice(), clip, 0);
}

void AudioSource::Stop() {
    if (voice_) Mixer::instance().Stop(voice_);
}

// Works on a voice that isn't playing too, but a later Play() clears the pause.
void AudioSource::Pause() { Mixer::instance().SetPaused(Voice(), true); }
void AudioSource::UnPause() { Mixer::instance().SetPaused(Voice(), false); }

bool AudioSource::isPlaying() const {
    if (!voice_) return false;
    const VoiceState s = Mixer::instance().State(voice_);
    return s.playing && !s.paused;
}

float AudioSource::time() const { return voice_ ? static_cast<float>(Mixer::instance().State(voice_).seconds) : 0.0f; }
void AudioSource::SetTime(float seconds) { Mixer::instance().SetTime(Voice(), seconds); }

WC_REGISTER_COMPONENT(AudioSource)

} // namespace wc
