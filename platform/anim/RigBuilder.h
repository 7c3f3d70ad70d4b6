#pragma once
// Holds a figure's rig layers and solves them after its animator has posed it. Build() collects the
// layers and their constraints again, which the rider does after handing IK to a new vehicle.
#include <vector>

#include "platform/core/Behaviour.h"

namespace wc {

class Rig;

class RigBuilder : public Behaviour {
    WC_COMPONENT(RigBuilder)
public:
    std::vector<Ref<Rig>> layers;  // empty: every Rig under this object

    void Build();
    // Solves every enabled layer; the animator calls it after writing its pose.
    void Evaluate();
    int buildCount() const { return buildCount_; }

    void Reflect(Reflector& r) override;
    void Start() override;

private:
    std::vector<Ref<Rig>> built_;
    bool isBuilt_ = false;
    int buildCount_ = 0;
};

} // namespace wc
