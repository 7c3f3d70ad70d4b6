#pragma once
// The ears of the scene, normally on the camera: placed sounds are heard from here.
#include "platform/core/Behaviour.h"

namespace wc {

class AudioListener final : public Behaviour {
    WC_COMPONENT(AudioListener)
public:
    // The first enabled listener of the active scene (nullptr when none).
    static AudioListener* current();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace wc
