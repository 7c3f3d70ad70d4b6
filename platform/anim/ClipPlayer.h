#pragma once
// Plays a short keyframed clip on transforms (a car door swinging open and shut). Play() starts the
// default clip from its beginning.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace wc {

struct TransformKey {
    float time = 0;
    Vec3 localPosition;
    Vec3 localEulerAngles;

    void Reflect(Reflector& r);
};

struct TransformTrack {
    Ref<Transform> target;
    bool animatePosition = false;
    std::vector<TransformKey> keys;

    void Reflect(Reflector& r);
};

struct TransformClip {
    std::string name;
    std::vector<TransformTrack> tracks;

    float length() const;
    void Reflect(Reflector& r);
};

class ClipPlayer : public Behaviour {
    WC_COMPONENT(ClipPlayer)
public:
    TransformClip clip;        // the default clip
    bool playAutomatically = false;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    int playCount() const { return playCount_; }

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

private:
    void ApplyAt(float t);

    bool playing_ = false;
    float time_ = 0;
    int playCount_ = 0;
};

} // namespace wc
