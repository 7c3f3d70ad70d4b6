#pragma once
// Brings a vanished police car back, parked where it vanished, when the rider comes within 20 m of it.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace wc {

class PoliceCar;

class PoliceManager : public Behaviour {
    WC_COMPONENT(PoliceManager)
public:
    std::vector<Ref<PoliceCar>> policeCars;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

private:
    static constexpr float kReactivateDistance = 20.0f;
    Ref<Transform> playerTransform;
};

} // namespace wc
