#pragma once
// A police car parked in the city. When the rider comes within 15 m it chases him, driving after his
// position every frame; left more than 60 m behind and standing (almost) still for 5 s it gives up and
// vanishes where it stands, until the manager brings it back.
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace wc {

class VehicleAI;

class PoliceCar : public Behaviour {
    WC_COMPONENT(PoliceCar)
public:
    void ReactivatePoliceCar();

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    bool chasing() const { return isChasing; }
    float stoppedSeconds() const { return stoppedTimer; }

private:
    void StopChase();

    static constexpr float maxStoppedTime = 5.0f;
    static constexpr float playerDetectionDistance = 15.0f;
    static constexpr float playerLostDistance = 60.0f;
    static constexpr float kStandingStill = 0.5f;  // m/s

    Ref<VehicleAI> aiController;
    Ref<Transform> playerTransform;
    bool isChasing = false;
    float stoppedTimer = 0;
};

} // namespace wc
