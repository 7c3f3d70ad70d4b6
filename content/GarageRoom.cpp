/*
 * Builds the garage scene's surroundings from JSON: the room shell with its strips and posters,
 * the display stand, the camera and the sun. The builders share one DataReader and the loaded
 * data, and Shape turns each mesh and material into a static object in the scene. The room is
 * centred on the origin with its floor at y = 0, and the other heights are measured from there.
 * Objects are created as the data is read, so an error part way leaves the earlier ones in the
 * scene. The stand and the camera are handed back for the caller to use.
 */
#include "content/GarageRoom.h"

#include <string>

#include "content/Assets.h"
#include "content/DesignerData.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureMaker.h"

namespace wc {
namespace {

constexpr const char* kFile = "scenes/main_menu.json";

// The room's surfaces only catch light: were they to cast shadows, the walls and ceiling would darken
// the whole floor.
MeshRenderer& Shape(Scene& s, const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                    Vec3 position, Vec3 euler = Vec3::zero(), bool castShadows = false) {
    GameObject& g = s.CreateGameObject(name);
    g.transform().SetPosition(position);
    g.transform().SetEulerAngles(euler);
    auto* r = g.AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->sharedMaterials = {std::move(material)};
    r->castShadows = castShadows;
    r->isStatic = true;
    return *r;
}

void BuildRoom(Scene& s, const Json& data, const DataReader& in) {
    // "file" marks the top level in errors: without this block the message reads
    // `scenes/main_menu.json: file: missing "room"`.
    const Json& room = in.At(data, "room", "file");
    const Vec3 size = in.Get<Vec3>(room, "size", "room");
    const Json& floorData = in.At(room, "floor", "room");
    auto floor = Material::Create("GarageFloor", in.Get<Rgba>(floorData, "color", "room.floor"), 0,
                                  in.Get<float>(floorData, "glossiness", "room.floor"));
    const std::string texture = in.Get<std::string>(floorData, "texture", "room.floor");
    if (texture == "concrete") floor->mainTexture = TextureMaker::Concrete();
    else if (texture == "asphalt") floor->mainTexture = TextureMaker::Asphalt();
    else in.Fail("room.floor.texture", "\"" + texture + "\" is not concrete or asphalt");
    const float tile = in.Get<float>(floorData, "metresPerTile", "room.floor");
    // Must come before the division below; written as a negation so that NaN fails as well as zero
    // and negative values.
    if (!(tile > 0)) in.Fail("room.floor.metresPerTile", "must be above 0");
    // Metres per tile become tiles per metre: 2 gives a scale of 0.5.
    floor->textureScale = {1 / tile, 1 / tile};
    Shape(s, "Floor", MeshBuilder::Plane({size.x, size.z}, 1), floor, Vec3::zero());

    const Json& wallData = in.At(room, "walls", "room");
    auto wall = Material::Create("GarageWall", in.Get<Rgba>(wallData, "color", "room.walls"), 0,
                                 in.Get<float>(wallData, "glossiness", "room.walls"));
    // Thickness of the walls and ceiling. They are centred on the room's bounds, so half of it,
    // 0.1, reaches inwards: a room 10 wide has 9.8 between its side walls. The +z side gets no
    // wall.
    const float t = 0.2f;
    // Raised by half the height so that the wall stands on the floor: with a height of 4 its
    // centre is at 2.
    Shape(s, "BackWall", MeshBuilder::Box({size.x, size.y, t}), wall, {0, size.y / 2, -size.z / 2});
    Shape(s, "LeftWall", MeshBuilder::Box({t, size.y, size.z}), wall, {-size.x / 2, size.y / 2, 0});
    Shape(s, "RightWall", MeshBuilder::Box({t, size.y, size.z}), wall, {size.x / 2, size.y / 2, 0});
    auto ceiling = Material::Create("GarageCeiling", in.Get<Rgba>(in.At(room, "ceiling", "room"), "color", "room.ceiling"));
    Shape(s, "Ceiling", MeshBuilder::Box({size.x, t, size.z}), ceiling, {0, size.y, 0});

    // Lit strips run along the back and side walls at eye height, the garage's neon.
    const Json& strips = in.At(room, "lightStrips", "room");
    auto neon = Material::Create("GarageNeon", in.Get<Rgba>(strips, "color", "room.lightStrips"));
    neon->emission = in.Get<Rgba>(strips, "emission", "room.lightStrips");
    const float h = in.Get<float>(strips, "height", "room.lightStrips");
    const float k = in.Get<float>(strips, "thickness", "room.lightStrips");
    // The strip's centre lies 0.2 in from the wall's centre line, which is 0.1 in front of the
    // wall's inner face. Its length stops 0.3 short of the room's bounds at each end.
    Shape(s, "BackStrip", MeshBuilder::Box({size.x - 0.6f, k, k}), neon, {0, h, -size.z / 2 + t});
    Shape(s, "LeftStrip", MeshBuilder::Box({k, k, size.z - 0.6f}), neon, {-size.x / 2 + t, h, 0});
    Shape(s, "RightStrip", MeshBuilder::Box({k, k, size.z - 0.6f}), neon, {size.x / 2 - t, h, 0});
    // Lies along the foot of the back wall; half its thickness as height rests it on the floor.
    Shape(s, "FloorStrip", MeshBuilder::Box({size.x - 0.6f, k, k}), neon, {0, k / 2, -size.z / 2 + t});

    // Posters on the back wall: panels of colour under the strip.
    const Json& posters = in.At(room, "posterColors", "room");
    if (!posters.is_array() || posters.empty()) in.Fail("room.posterColors", "lists the posters' colours");
    // One more gap than posters leaves equal margins at the ends. In a room 10 wide, 4 posters
    // give a gap of 2 and centres at -3, -1, 1 and 3. The posters are 1.6 wide, so a smaller gap
    // makes neighbours overlap.
    const float gap = size.x / static_cast<float>(posters.size() + 1);
    for (std::size_t i = 0; i < posters.size(); ++i) {
        const Rgba c = in.Read<Rgba>(posters[i], "room.posterColors[" + std::to_string(i) + "]");
        auto poster = Material::Create("GaragePoster", c, 0, 0.3f);
        // A faint glow, 8 percent of the poster's colour: 0.5 gives 0.04.
        poster->emission = Rgba{c.r * 0.08f, c.g * 0.08f, c.b * 0.08f, 1};
        const float x = -size.x / 2 + gap * static_cast<float>(i + 1);
        // At a centre of 1.9 and a height of 2.1 the poster spans 0.85 to 2.95, whatever the
        // room's height, so a low ceiling would cut into it.
        Shape(s, "Poster" + std::to_string(i), MeshBuilder::Box({1.6f, 2.1f, 0.04f}), poster, {x, 1.9f, -size.z / 2 + t});
    }
}

// Returns the disc alone. The glowing ring around its top edge is a separate object and not a
// child, so moving the returned stand leaves the ring behind.
GameObject& BuildStand(Scene& s, const Json& data, const DataReader& in) {
    const Json& d = in.At(data, "stand", "file");
    const float r = in.Get<float>(d, "radius", "stand");
    const float h = in.Get<float>(d, "height", "stand");
    auto top = Material::Create("StandTop", in.Get<Rgba>(d, "color", "stand"), 0.3f, 0.7f);
    // The one shape here that casts a shadow. Its centre at h / 2 puts the foot on the floor and
    // the top at h, where the ring sits.
    MeshRenderer& disc = Shape(s, "DisplayStand", MeshBuilder::Cylinder(r, h, 48), top, {0, h / 2, 0}, Vec3::zero(), true);
    auto ring = Material::Create("StandRing", in.Get<Rgba>(d, "ring", "stand"));
    ring->emission = in.Get<Rgba>(d, "ringEmission", "stand");
    Shape(s, "StandRing", MeshBuilder::Torus(r, 0.025f, 64, 8), ring, {0, h, 0});
    return disc.gameObject();
}

GameObject& BuildCamera(Scene& s, const Json& data, const DataReader& in) {
    const Json& d = in.At(data, "camera", "file");
    GameObject& g = s.CreateGameObject("Main Camera");
    g.tag = "MainCamera";
    const Vec3 at = in.Get<Vec3>(d, "position", "camera");
    g.transform().SetPosition(at);
    // "lookAt" is a point, not a direction: from {0, 2, 6} towards {0, 1, 0} the view runs along
    // {0, -1, -6}. It must differ from the position, or there is no direction to turn to.
    g.transform().SetRotation(Quat::LookRotation(in.Get<Vec3>(d, "lookAt", "camera") - at));
    auto* cam = g.AddComponent<Camera>();
    cam->fieldOfView = in.Get<float>(d, "fieldOfView", "camera");
    cam->nearClipPlane = 0.1f;
    // Anything further than 60 from the camera is cut off, so a larger room needs a larger value
    // here.
    cam->farClipPlane = 60;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = in.Get<Rgba>(d, "background", "camera");
    return g;
}

} // namespace

GarageRoom BuildGarageRoom(Scene& scene) {
    const Json data = LoadAsset(kFile);
    const DataReader in{kFile};
    BuildRoom(scene, data, in);
    GarageRoom room;
    room.stand = &BuildStand(scene, data, in);
    room.camera = &BuildCamera(scene, data, in);
    const Json& sunData = in.At(data, "sun", "file");
    GameObject& sun = scene.CreateGameObject("Sun");
    sun.transform().SetEulerAngles(in.Get<Vec3>(sunData, "eulerAngles", "sun"));
    // The "Light" entry is required, and leaving it out fails at "sun".
    ApplyFields(*sun.AddComponent<Light>(), in.At(sunData, "Light", "sun"), DataSource{kFile, "sun"});
    return room;
}

} // namespace wc
