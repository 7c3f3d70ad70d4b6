#pragma once
// The haze over the city closes in with the view distance chosen in the settings, so the far edge of
// what is drawn fades out instead of popping.
#include "platform/core/Behaviour.h"

namespace wc {

class CityFog : public Behaviour {
    WC_COMPONENT(CityFog)
public:
    float startShare = 0.3f;  // of the main camera's far clipping distance, where the haze begins
    float endShare = 0.95f;   // and where it hides everything

    void Reflect(Reflector& r) override;
    void Update() override;

private:
    float appliedFor_ = -1;
};

} // namespace wc
