#pragma once
// What shows that a police car is chasing: the light bar flashes red and blue, the siren wails, and the
// car appears on the minimap. All of it stops when the chase ends.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Rgba.h"

namespace wc {

class AudioSource;
class MeshRenderer;
class MinimapBlip;
class PoliceCar;

class PoliceLights : public Behaviour {
    WC_COMPONENT(PoliceLights)
public:
    Ref<MeshRenderer> redLamp;
    Ref<MeshRenderer> blueLamp;
    Ref<AudioSource> siren;
    Ref<MinimapBlip> blip;
    Rgba redGlow{1, 0.1f, 0.1f, 1};
    Rgba blueGlow{0.15f, 0.3f, 1, 1};
    float flashHertz = 2.5f;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    bool showing() const { return showing_; }

private:
    void Show(bool chasing);

    Ref<PoliceCar> police_;
    bool showing_ = false;
    float phase_ = 0;
};

} // namespace wc
