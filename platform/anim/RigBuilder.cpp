/*
 * Keeps a list of rigs, has each gather its constraints, then evaluates the enabled ones in list
 * order.
 */
#include "platform/anim/RigBuilder.h"

#include "platform/anim/Rig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(RigBuilder)

void RigBuilder::Build() {
    built_.clear();
    if (layers.empty()) {
        for (Rig* rig : gameObject().GetComponentsInChildren<Rig>(true)) built_.emplace_back(rig);
    } else {
        built_ = layers;
    }
    for (const auto& rig : built_)
        if (rig) rig->Build();
    isBuilt_ = true;
    ++buildCount_;
}

void RigBuilder::Evaluate() {
    // Covers an evaluation that comes before Start(). Once built, edits to `layers` have no effect
    // until Build() is called again.
    if (!isBuilt_) Build();
    for (const auto& ref : built_)
        if (Rig* rig = ref.get(); rig && rig->isActiveAndEnabled()) rig->Evaluate();
}

void RigBuilder::Start() {
    if (!isBuilt_) Build();
}

void RigBuilder::Reflect(Reflector& r) { r.Field("layers", layers); }

} // namespace wc
