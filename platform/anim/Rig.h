#pragma once
// A layer of IK constraints: the constraints on this object and its children, solved in order. Turning
// the layer off leaves the animated pose alone.
#include <vector>

#include "platform/core/Behaviour.h"

namespace wc {

class TwoBoneIKConstraint;

class Rig : public Behaviour {
    WC_COMPONENT(Rig)
public:
    float weight = 1;

    // Gathers the constraints anew (after targets change or constraints are added).
    void Build();
    void Evaluate();
    const std::vector<Ref<TwoBoneIKConstraint>>& constraints() const { return constraints_; }

    void Reflect(Reflector& r) override;

private:
    std::vector<Ref<TwoBoneIKConstraint>> constraints_;
};

} // namespace wc
