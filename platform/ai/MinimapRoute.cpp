/*
 * Keeps the corners of a path from the player to the destination fresh while the route is shown.
 * Starting, a new destination and Update all go through Plan, which replaces the corners.
 */
#include "platform/ai/MinimapRoute.h"

#include "platform/ai/NavMesh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace wc {

WC_REGISTER_COMPONENT(MinimapRoute)

void MinimapRoute::Reflect(Reflector& r) {
    r.Field("player", player);
    r.Field("destination", destination);
    r.Field("replanSeconds", replanSeconds);
    r.Field("replanMetres", replanMetres);
    r.Op("StartRoute", &MinimapRoute::StartRoute);
    r.Op("StopRoute", &MinimapRoute::StopRoute);
}

void MinimapRoute::SetDestination(Transform* target) {
    destination = target;
    // A hidden route just stores the target; StartRoute plans it later.
    if (showing_) Plan();
}

void MinimapRoute::StartRoute() {
    showing_ = true;
    Plan();
}

void MinimapRoute::StopRoute() {
    showing_ = false;
    corners_.clear();
}

void MinimapRoute::Plan() {
    sincePlan_ = 0;
    // Cleared before the checks, so a missing player, destination or mesh leaves no old route on
    // the map.
    corners_.clear();
    const NavMesh* mesh = gameObject().scene().FindSystem<NavMesh>();
    if (!player || !destination || !mesh) return;
    plannedFrom_ = player->position();
    mesh->FindPath(plannedFrom_, destination->position(), corners_);
}

void MinimapRoute::Update() {
    if (!showing_) return;
    sincePlan_ += Time::deltaTime();
    // At 20 metres a second, a limit of 4 metres is passed after 0.2 seconds, ahead of a 0.5
    // second timer.
    const bool moved = player && Vec3::Distance(player->position(), plannedFrom_) > replanMetres;
    if (sincePlan_ >= replanSeconds || moved) Plan();
}

} // namespace wc
