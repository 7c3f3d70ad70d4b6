#pragma once
// Plays a clip: once or looping, at a volume (held within 0..1 whatever is written) and a pitch (the
// playback speed: 2 is an octave up and twice as fast). With spatialBlend above 0 it fades with the
// distance to the listener and pans to its side.
#include <memory>

#include "platform/core/Behaviour.h"

namespace wc {

class AudioClip;

class AudioSource final : public Behaviour {
    WC_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float pitch = 1;
    bool playOnAwake = false;
    bool mute = false;
    // 0: the same everywhere (engine of the ridden bike); 1: fully placed in the world.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;

    ~AudioSource() override;
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    float volume() const;
    void SetVolume(float v);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    // Sends volume, pitch and placement to the mixer now (Update does it every frame).
    void Sync();

private:
    int Voice();
    float volume_ = 1;
    int voice_ = 0;
};

} // namespace wc
