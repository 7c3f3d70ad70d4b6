// The test track: a long flat straight, a turning pad, a ramp, a wall and a slope, with the selected bike
// at the start. Scenario tests and benchmarks ride here; players can too ("--scene TestTrack").
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "content/Assets.h"
#include "content/BikeCatalogue.h"
#include "content/CarTemplate.h"
#include "content/DesignerData.h"
#include "content/GameplayRig.h"
#include "content/PropTemplates.h"
#include "content/RiderTemplate.h"
#include "content/TrailerTemplate.h"
#include "platform/core/Log.h"
#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureMaker.h"
#include "platform/store/Store.h"

namespace wc {
namespace {

constexpr const char* kFile = "scenes/test_track.json";

// Shared by the builders and the scene steps below, so that a bad value is reported against this
// scene's file.
const DataReader kReader{kFile};

// Makes one material per entry of the list, keyed by the entry's name. Ground and blocks look
// their material up in this map and share the instance, so a later change to one material shows on
// everything that uses it.
std::map<std::string, std::shared_ptr<Material>> Materials(const Json& list) {
    std::map<std::string, std::shared_ptr<Material>> made;
    for (auto it = list.begin(); it != list.end(); ++it) {
        const std::string where = "materials/" + it.key();
        auto m = Material::Create(it.key(), kReader.Get<Rgba>(it.value(), "color", where), 0, 0.3f);
        const std::string texture = it.value().value("texture", std::string());
        if (texture == "asphalt") m->mainTexture = TextureMaker::Asphalt();
        else if (texture == "concrete") m->mainTexture = TextureMaker::Concrete();
        else if (texture == "grass") m->mainTexture = TextureMaker::Grass();
        else if (!texture.empty()) kReader.Fail(where, "unknown texture \"" + texture + "\"");
        // Only a textured material needs "metresPerTile"; a plain colour may leave it out. The
        // scale is the inverse of the tile size: a texture that covers 4 metres gets 0.25 repeats
        // per metre.
        if (m->mainTexture) {
            const float tile = kReader.Get<float>(it.value(), "metresPerTile", where);
            m->textureScale = {1 / tile, 1 / tile};
        }
        made[it.key()] = std::move(m);
    }
    return made;
}

// The track collides with its own triangles: long thin boxes give poor contacts and ray hits, while on
// flat triangles the wheels roll and the rays land exactly.
std::shared_ptr<CollisionMesh> CollisionFrom(const Mesh& mesh) {
    // The triangles are copied, so the collider does not depend on the render mesh staying alive
    // or unchanged.
    auto c = std::make_shared<CollisionMesh>();
    c->name = mesh.name;
    c->vertices = mesh.vertices;
    c->indices.assign(mesh.indices.begin(), mesh.indices.end());
    return c;
}

// The ground is drawn as one plane but collides with a separate grid made here. Both take their
// extent from the same "size", so changing one without the other would let the wheels ride on
// something other than what is seen.
void BuildGround(Scene& s, const Json& g, const std::map<std::string, std::shared_ptr<Material>>& materials) {
    const Vec2 size = kReader.Get<Vec2>(g, "size", "ground");
    const float tile = kReader.Get<float>(g, "tile", "ground");
    GameObject& ground = s.CreateGameObject("Ground");
    ground.transform().SetPosition(kReader.Get<Vec3>(g, "center", "ground"));
    auto* renderer = ground.AddComponent<MeshRenderer>();
    renderer->mesh = MeshBuilder::Plane(size, 1);
    renderer->isStatic = true;
    const std::string material = kReader.Get<std::string>(g, "material", "ground");
    auto it = materials.find(material);
    if (it == materials.end()) kReader.Fail("ground", "unknown material \"" + material + "\"");
    renderer->sharedMaterials = {it->second};
    // Flat squares of `tile` metres. The wheels feel every seam between triangles as a tiny bump, so the
    // tiles are as large as the ground allows.
    const int nx = std::max(1, static_cast<int>(std::ceil(size.x / tile)));
    // Rounding up makes the squares at most `tile` long, and they are then stretched evenly to
    // fit: 100 metres with a tile of 30 gives 4 rows of 25 metres. The lower limit of 1 keeps a
    // tile larger than the ground from leaving no grid.
    const int nz = std::max(1, static_cast<int>(std::ceil(size.y / tile)));
    auto c = std::make_shared<CollisionMesh>();
    c->name = "GroundGrid";
    for (int z = 0; z <= nz; ++z)
        for (int x = 0; x <= nx; ++x)
            c->vertices.push_back({-size.x / 2 + size.x * x / nx, 0, -size.y / 2 + size.y * z / nz});
    // The vertices lie row by row along x, nx + 1 to a row, because neighbouring squares share
    // their corners.
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            // a and b are the near corners of a square, d and e the ones a row further along z.
            // With nx = 4, the square at x = 2, z = 1 has a = 7, b = 8, d = 12, e = 13 and gives
            // the triangles 7, 12, 8 and 8, 12, 13. Both run in the same direction, with their
            // normals towards +y; swapping two indices would turn a triangle face down.
            const int a = z * (nx + 1) + x, b = a + 1, d = a + nx + 1, e = d + 1;
            c->indices.insert(c->indices.end(), {a, d, b, b, d, e});
        }
    ground.AddComponent<MeshCollider>()->SetSharedMesh(c);
}

// Builds one box of the track. The size goes into the mesh and not into a transform scale, so the
// collision copy taken from that mesh already has the right dimensions.
void BuildBlock(Scene& s, const Json& b, const std::map<std::string, std::shared_ptr<Material>>& materials) {
    const std::string name = kReader.Get<std::string>(b, "name", "blocks");
    const std::string where = "blocks/" + name;
    const Vec3 size = kReader.Get<Vec3>(b, "size", where);
    GameObject& g = s.CreateGameObject(name);
    g.transform().SetPosition(kReader.Get<Vec3>(b, "center", where));
    if (b.contains("rotation")) g.transform().SetEulerAngles(kReader.Get<Vec3>(b, "rotation", where));
    auto* renderer = g.AddComponent<MeshRenderer>();
    renderer->mesh = MeshBuilder::Box(size, 1);
    renderer->isStatic = true;
    const std::string material = kReader.Get<std::string>(b, "material", where);
    auto it = materials.find(material);
    if (it == materials.end()) kReader.Fail(where, "unknown material \"" + material + "\"");
    renderer->sharedMaterials = {it->second};
    // A block collides unless the data says "solid": false; such a block is only drawn.
    if (b.value("solid", true)) g.AddComponent<MeshCollider>()->SetSharedMesh(CollisionFrom(*renderer->mesh));
}

// Builds the scene in three ordered steps: the surroundings with the start point and the rig, then
// the bike, then the rider, vehicles and props. The later steps find "SpawnPoint" by name, so the
// first has to run before them. The rig is held by a shared pointer because the first step fills
// it and the third reads it, whenever the steps are run.
void BuildTestTrack(SceneBuilder& b) {
    auto rig = std::make_shared<GameplayRig>();
    b.Step([rig](Scene& s) {
        const Json data = LoadAsset(kFile);
        const auto materials = Materials(data.at("materials"));
        BuildGround(s, data.at("ground"), materials);
        for (const Json& block : data.at("blocks")) BuildBlock(s, block, materials);
        GameObject& start = s.CreateGameObject("SpawnPoint");
        start.transform().SetPosition(kReader.Get<Vec3>(data.at("start"), "position", "start"));
        start.transform().SetEulerAngles(kReader.Get<Vec3>(data.at("start"), "eulerAngles", "start"));
        *rig = BuildGameplayRig(s);
        rig->sun->transform().SetEulerAngles(kReader.Get<Vec3>(data.at("sun"), "eulerAngles", "sun"));
    });
    b.Step([](Scene& s) {
        const auto& names = BikeTemplateNames();
        // The stored choice may not fit the present catalogue. With 5 bikes, 0 to 4 are used as
        // they are, while -1 or 7 logs a warning and gives bike 0. The stored value itself is not
        // changed.
        int selected = Store::Current().GetInt("Bike_Selected", 0);
        if (selected < 0 || selected >= static_cast<int>(names.size())) {
            Log::Warning("Bike_Selected = " + std::to_string(selected) + " fora do catálogo; usando a moto 0");
            selected = 0;
        }
        const Transform& start = s.Find("SpawnPoint")->transform();
        SpawnBike(s, names[static_cast<std::size_t>(selected)], start.position(), start.rotation());
    });
    b.Step([rig](Scene& s) {
        // The data read in the first step was local to it, so the file is loaded again here.
        const Json data = LoadAsset(kFile);
        const Transform& start = s.Find("SpawnPoint")->transform();
        // The rider's offset and angles are relative to the start point, so moving or turning the
        // start takes him along with the bike. The car, the trailer and the props below use world
        // positions and angles.
        const Vec3 riderAt = start.TransformPoint(kReader.Get<Vec3>(data.at("rider"), "offsetFromStart", "rider"));
        GameObject& rider =
            SpawnRider(s, riderAt, start.rotation() * Quat::Euler(kReader.Get<Vec3>(data.at("rider"), "eulerAngles", "rider")));
        // Set in the same step that spawns the rider, because the controller needs its camera
        // before the first frame.
        rider.GetComponent<ThirdPersonController>()->camera = rig->camera;
        rig->bikeCamera->target = &rider.transform();
        SpawnCar(s, kReader.Get<Vec3>(data.at("car"), "position", "car"), Quat::Euler(kReader.Get<Vec3>(data.at("car"), "eulerAngles", "car")));
        SpawnTrailer(s, kReader.Get<Vec3>(data.at("trailer"), "position", "trailer"),
                     Quat::Euler(kReader.Get<Vec3>(data.at("trailer"), "eulerAngles", "trailer")));
        for (const Json& prop : data.at("props")) {
            const std::string name = kReader.Get<std::string>(prop, "template", "props");
            // Checked before spawning so that a misspelt template is reported as an error in the
            // scene data, with its name.
            if (!TemplateLibrary::Exists(name)) kReader.Fail("props", "no template \"" + name + "\"");
            SpawnProp(s, name.c_str(), kReader.Get<Vec3>(prop, "position", "props/" + name),
                      Quat::Euler(kReader.Get<Vec3>(prop, "eulerAngles", "props/" + name)));
        }
    });
}

} // namespace
WC_REGISTER_SCENE("TestTrack", BuildTestTrack)
} // namespace wc
