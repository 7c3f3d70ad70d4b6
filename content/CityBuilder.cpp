#include "content/City.h"

#include <memory>

#include "content/CityAtlas.h"
#include "content/CityBlocks.h"
#include "content/CityDice.h"
#include "content/CityEdge.h"
#include "content/CityLayout.h"
#include "content/CityMesh.h"
#include "content/CityStreets.h"
#include "platform/ai/NavMesh.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace wc {
namespace {

// The atlas is painted once per run: a new city scene shares it.
const CityAtlas& Atlas(const CityLayout& city) {
    static const CityAtlas atlas(city.facades, city.carPaints);
    return atlas;
}

// One piece of the static world: drawn in one batch, collided with as one compact mesh.
void Finish(Scene& scene, Transform& parent, const std::string& name, CityMesh& mesh, TriangleSoup& drive) {
    drive.Append(mesh.drivable());
    GameObject& g = scene.CreateGameObject(name, &parent);
    const TriangleSoup& hit = mesh.collision();
    if (!hit.indices.empty()) g.AddComponent<MeshCollider>()->SetMesh(hit.vertices, hit.indices);
    auto* renderer = g.AddComponent<MeshRenderer>();
    renderer->mesh = mesh.TakeMesh(name.c_str());
    renderer->sharedMaterials = {mesh.atlas().material()};
    renderer->isStatic = true;
}

std::vector<Vec3> KeepClear(const CityLayout& city) {
    std::vector<Vec3> keep = {Vec3::zero(), city.trailer.position};
    for (const Placement& p : city.police) keep.push_back(p.position);
    for (const Placement& p : city.gates) keep.push_back(p.position);
    for (const Placement& p : city.ramps) keep.push_back(p.position);
    return keep;
}

void BuildProps(CityMesh& mesh, const CityLayout& city) {
    for (const Placement& r : city.ramps) mesh.Ramp(r.position, r.size, r.yaw, CityAtlas::Of(CityTile::Concrete));
    for (const Placement& k : city.kerbs)
        mesh.TurnedBox(k.position + Vec3{0, k.size.y / 2, 0}, k.size, k.yaw, CityAtlas::Of(CityTile::Kerb), Draw | Collide);
}

} // namespace

std::vector<Vec3> CityDeliveryPositions() { return LoadCityLayout().deliveries; }

GameObject& BuildCity(Scene& scene) {
    const CityLayout city = LoadCityLayout();
    const CityAtlas& atlas = Atlas(city);
    GameObject& root = scene.CreateGameObject("City");
    const std::vector<Vec3> keepClear = KeepClear(city);
    TriangleSoup drive;
    const int nx = city.cellsX(), nz = city.cellsZ();
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            CityDice dice(city.seed, static_cast<std::uint32_t>(i * 131 + j));
            CityMesh mesh(atlas);
            BuildBlock(mesh, atlas, city, i, j, dice);
            // Each block takes the streets on its west and south sides; the last ones take the rest too.
            BuildJunction(mesh, city, i, j);
            BuildStretchAlongZ(mesh, city, i, j, dice, keepClear);
            BuildStretchAlongX(mesh, city, j, i, dice, keepClear);
            if (i == nx - 1) {
                BuildJunction(mesh, city, i + 1, j);
                BuildStretchAlongZ(mesh, city, i + 1, j, dice, keepClear);
            }
            if (j == nz - 1) {
                BuildJunction(mesh, city, i, j + 1);
                BuildStretchAlongX(mesh, city, j + 1, i, dice, keepClear);
            }
            if (i == nx - 1 && j == nz - 1) BuildJunction(mesh, city, i + 1, j + 1);
            Finish(scene, root.transform(), "Block_" + std::to_string(i) + "_" + std::to_string(j), mesh, drive);
        }
    CityDice edgeDice(city.seed, 9999);
    CityMesh edge(atlas);
    BuildEdge(edge, city, edgeDice);
    Finish(scene, root.transform(), "Rim", edge, drive);
    CityMesh fields(atlas);
    BuildCountryside(fields, city);
    Finish(scene, root.transform(), "Countryside", fields, drive);
    CityMesh props(atlas);
    BuildProps(props, city);
    Finish(scene, root.transform(), "Ramps", props, drive);

    scene.System<NavMesh>().Build(drive.vertices, drive.indices, city.navigation);
    return root;
}

} // namespace wc
