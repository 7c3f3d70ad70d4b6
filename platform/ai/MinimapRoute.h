#pragma once
// The route the minimap draws from the player to a destination object, planned on the scene's
// navigation mesh and planned again as the player moves. The phone's delivery trips drive it:
//
//   route->SetDestination(&marker.transform());
//   route->StartRoute();   // computes and shows the route from `player`
//   route->StopRoute();    // stops computing and hides it
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Vec3.h"

namespace wc {

class MinimapRoute final : public Behaviour {
    WC_COMPONENT(MinimapRoute)
public:
    Ref<Transform> player;          // where the route starts (the rider), set by the scene
    Ref<Transform> destination;
    float replanSeconds = 0.5f;     // how often the route follows the player
    float replanMetres = 4;         // or sooner, once he has moved this far

    void SetDestination(Transform* target);
    void StartRoute();
    void StopRoute();

    bool isShowing() const { return showing_; }
    // The corners from the player to the destination; empty while hidden or when no route joins them.
    const std::vector<Vec3>& corners() const { return corners_; }

    void Reflect(Reflector& r) override;
    void Update() override;

private:
    void Plan();

    bool showing_ = false;
    float sincePlan_ = 0;
    Vec3 plannedFrom_;
    std::vector<Vec3> corners_;
};

} // namespace wc
