/*
 * Fills a built city with what the layout places in it: police cars, gates, balls and rails, then
 * the trigger under the ground, the minimap and the fog. PopulateCity reads the layout once and
 * hands it to the helpers, which copy out the numbers they need, since it is gone when the
 * function returns. The rider is kept by pointer in the map and its route, so it must outlive
 * both. The spawn point and the MobileController are looked up in the scene and should be there
 * beforehand; without them the rescue falls back to the origin and no map is made.
 */
#include <string>

#include "Scripts/CityFog.h"
#include "Scripts/FallRescue.h"
#include "Scripts/MotoPhysic/MobileController.h"
#include "Scripts/PoliceManager.h"
#include "content/City.h"
#include "content/CityLayout.h"
#include "content/PoliceCarSpawn.h"
#include "content/PropTemplates.h"
#include "platform/ai/Minimap.h"
#include "platform/ai/MinimapRoute.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/UIRect.h"

namespace wc {
namespace {

constexpr float kRescueDepth = 400;   // the trigger's thickness, so nothing falls through it in one step
constexpr float kRescueBeyond = 3000; // and its width beyond the rim, for whatever gets over it

void BuildRescue(Scene& scene, const CityLayout& city, Vec3 spawn) {
    GameObject& g = scene.CreateGameObject("FallRescue");
    auto* box = g.AddComponent<BoxCollider>();
    // The extra width is shared by both sides, so 3000 reaches 1500 m past each wall.
    box->SetSize({city.maxX() - city.minX() + kRescueBeyond, kRescueDepth, city.maxZ() - city.minZ() + kRescueBeyond});
    // Half the depth is taken off so that the top face lies at rescueBelowY: at -3 the box is
    // centred on -203 and spans -403 to -3.
    box->SetCenter({(city.minX() + city.maxX()) / 2, city.rescueBelowY - kRescueDepth / 2, (city.minZ() + city.maxZ()) / 2});
    box->SetIsTrigger(true);
    g.AddComponent<FallRescue>()->fallback = spawn;
}

// Corners are given as x and z. No shape is made for the streets, nor for the margin between the
// outer streets and the walls: they show the map's background, which BuildMinimap sets to the
// street colour.
std::vector<MinimapShape> MapShapes(const CityLayout& city) {
    std::vector<MinimapShape> shapes;
    auto Rect = [&](float x0, float z0, float x1, float z1, Rgba color) {
        shapes.push_back(MinimapShape{{{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}}, color});
    };
    for (int i = 0; i < city.cellsX(); ++i)
        for (int j = 0; j < city.cellsZ(); ++j) {
            float x0, z0, x1, z1;
            city.CellRect(i, j, x0, z0, x1, z1);
            const SpecialBlock* s = city.Special(i, j);
            // Special may give null for an ordinary cell, hence the test first. Other special
            // kinds, such as a hill, keep the block colour.
            const bool green = s && (s->kind == "park" || s->kind == "square");
            Rect(x0, z0, x1, z1, green ? city.minimap.park : city.minimap.block);
        }
    // The rim of buildings and the fields beyond.
    const float far = 2000;
    // The first two strips take the full width with the corners; the two side strips then fill
    // only minZ to maxZ, so the four never overlap.
    Rect(city.minX() - far, city.maxZ(), city.maxX() + far, city.maxZ() + far, city.minimap.ground);
    Rect(city.minX() - far, city.minZ() - far, city.maxX() + far, city.minZ(), city.minimap.ground);
    Rect(city.minX() - far, city.minZ(), city.minX(), city.maxZ(), city.minimap.ground);
    Rect(city.maxX(), city.minZ(), city.maxX() + far, city.maxZ(), city.minimap.ground);
    return shapes;
}

void BuildMinimap(Scene& scene, const CityLayout& city, Transform& rider) {
    auto* route = scene.CreateGameObject("MinimapRoute").AddComponent<MinimapRoute>();
    route->player = &rider;
    // The scene is still being built: the hub has not taken its singleton place yet.
    MobileController* hub = scene.FindObjectOfType<MobileController>(true);
    GameObject* panel = hub ? hub->Minimap.get() : nullptr;
    // The route object already exists by now and stays in the scene even when there is no panel to
    // draw on.
    if (!panel) return;
    GameObject& view = scene.CreateGameObject("MinimapView", &panel->transform());
    view.AddComponent<UIRect>()->Stretch(6);
    auto* map = view.AddComponent<Minimap>();
    map->raycastTarget = false;
    map->center = &rider;
    map->route = route;
    map->radiusMetres = city.minimap.radiusMetres;
    map->background = city.minimap.street;
    map->routeColor = city.minimap.route;
    map->arrowColor = city.minimap.rider;
    map->destinationColor = city.minimap.destination;
    map->shapes = MapShapes(city);
}

} // namespace

void PopulateCity(Scene& scene, Transform& rider) {
    const CityLayout city = LoadCityLayout();
    for (std::size_t i = 0; i < city.police.size(); ++i) {
        const Placement& p = city.police[i];
        // Names count from 1: the first car is PoliceCar1.
        SpawnPoliceCar(scene, "PoliceCar" + std::to_string(i + 1), p.position, Quat::Euler(0, p.yaw, 0));
    }
    scene.CreateGameObject("PoliceManager").AddComponent<PoliceManager>();
    for (const Placement& g : city.gates) SpawnProp(scene, kGateTemplateName, g.position, Quat::Euler(0, g.yaw, 0));
    for (const Vec3& b : city.balls) SpawnProp(scene, kBolaTemplateName, b, Quat::identity());
    for (const Placement& r : city.scrapeRails) SpawnProp(scene, kRalarRailTemplateName, r.position, Quat::Euler(0, r.yaw, 0));
    // Found by name, so renaming that object would quietly send the rescue to the origin.
    const GameObject* spawn = scene.Find("SpawnPoint");
    BuildRescue(scene, city, spawn ? spawn->transform().position() : Vec3::zero());
    BuildMinimap(scene, city, rider);
    auto* fog = scene.CreateGameObject("CityFog").AddComponent<CityFog>();
    fog->startShare = city.fogStartShare;
    fog->endShare = city.fogEndShare;
}

} // namespace wc
