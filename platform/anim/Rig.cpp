/*
 * Caches the two-bone constraints under an object, then solves the enabled ones in that same order
 * on request, passing its own weight on as a multiplier.
 */
#include "platform/anim/Rig.h"

#include <algorithm>

#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(Rig)

void Rig::Build() {
    constraints_.clear();
    for (TwoBoneIKConstraint* c : gameObject().GetComponentsInChildren<TwoBoneIKConstraint>(true))
        constraints_.emplace_back(c);
}

void Rig::Evaluate() {
    if (weight <= 0) return;
    for (const auto& ref : constraints_) {
        TwoBoneIKConstraint* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // Only the upper bound needs holding here: zero and below returned above.
        c->Solve(std::min(weight, 1.0f));
    }
}

void Rig::Reflect(Reflector& r) { r.Field("weight", weight); }

} // namespace wc
