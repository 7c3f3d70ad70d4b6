#include "content/City.h"

#include <algorithm>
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

constexpr int kBlocksPerDrawing = 2;  // a drawing covers 2 x 2 blocks: few batches, still culled by district

void AddBlockCollider(Scene& scene, Transform& parent, const std::string& name, const TriangleSoup& hit) {
    if (hit.indices.empty()) return;
    scene.CreateGameObject(name, &parent).AddComponent<MeshCollider>()->SetMesh(hit.vertices, hit.indices);
}

// One piece of the static world drawn in one batch; what it collides with so far gets a collider too.
void Finish(Scene& scene, Transform& parent, const std::string& name, CityMesh& mesh, TriangleSoup& drive) {
    drive.Append(mesh.drivable());
    AddBlockCollider(scene, parent, name + "_Collision", mesh.TakeCollision());
    GameObject& g = scene.CreateGameObject(name, &parent);
    auto* renderer = g.AddComponent<MeshRenderer>();
    renderer->mesh = mesh.TakeMesh(name.c_str());
    renderer->sharedMaterials = {mesh.atlas().material()};
    renderer->isStatic = true;
}

std::vector<Vec3> KeepClear(const CityLayout& city) {
    // The spawn, with the parked car and its trailer beside it.
    std::vector<Vec3> keep = {Vec3::zero()};
    for (const Placement& p : city.police) keep.push_back(p.position);
    for (const Placement& p : city.gates) keep.push_back(p.position);
    for (const Placement& p : city.ramps) keep.push_back(p.position);
    // A delivery is ridden or driven right up to: no parked car in the way of the last metres.
    keep.insert(keep.end(), city.deliveries.begin(), city.deliveries.end());
    // Where a hill's street leaves the road, on its block's east side.
    for (const SpecialBlock& b : city.blocks) {
        if (b.kind != "hill") continue;
        float x0, z0, x1, z1;
        city.CellRect(b.cellX, b.cellZ, x0, z0, x1, z1);
        keep.push_back({x1, 0, z0 + city.sidewalkWidth + city.rampWidth / 2});
    }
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
    for (int gi = 0; gi < nx; gi += kBlocksPerDrawing)
        for (int gj = 0; gj < nz; gj += kBlocksPerDrawing) {
            CityMesh district(atlas);
            for (int i = gi; i < std::min(nx, gi + kBlocksPerDrawing); ++i)
                for (int j = gj; j < std::min(nz, gj + kBlocksPerDrawing); ++j) {
                    CityDice dice(city.seed, static_cast<std::uint32_t>(i * 131 + j));
                    BuildBlock(district, atlas, city, i, j, dice);
                    // Each block takes the streets on its west and south sides; the last ones take the rest too.
                    BuildJunction(district, city, i, j);
                    BuildStretchAlongZ(district, city, i, j, dice, keepClear);
                    BuildStretchAlongX(district, city, j, i, dice, keepClear);
                    if (i == nx - 1) {
                        BuildJunction(district, city, i + 1, j);
                        BuildStretchAlongZ(district, city, i + 1, j, dice, keepClear);
                    }
                    if (j == nz - 1) {
                        BuildJunction(district, city, i, j + 1);
                        BuildStretchAlongX(district, city, j + 1, i, dice, keepClear);
                    }
                    if (i == nx - 1 && j == nz - 1) BuildJunction(district, city, i + 1, j + 1);
                    // Each block collides as its own compact mesh.
                    AddBlockCollider(scene, root.transform(), "Block_" + std::to_string(i) + "_" + std::to_string(j), district.TakeCollision());
                }
            Finish(scene, root.transform(), "District_" + std::to_string(gi / 2) + "_" + std::to_string(gj / 2), district, drive);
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
