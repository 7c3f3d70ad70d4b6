#include "content/CarTemplate.h"

#include <string>

#include "Scripts/CarSound.h"
#include "Scripts/ReferencesInVehicle.h"
#include "Scripts/VehicleController.h"
#include "content/Assets.h"
#include "content/BikeLook.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipGenerator.h"
#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"

namespace wc {
namespace {

constexpr const char* kFile = "cars/hatchback.json";

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw DataError(std::string(kFile) + ": " + where + ": " + what);
}

const Json& Section(const Json& data, const char* key) {
    if (!data.contains(key)) Fail(key, "missing");
    return data.at(key);
}

template <class T>
T Read(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key)) Fail(where, std::string("missing \"") + key + "\"");
    T value{};
    std::string error;
    if (!FieldFromJson(FieldRef{&value, &FieldTypeOf<T>()}, j.at(key), nullptr, error)) Fail(where + "." + key, error);
    return value;
}

// An empty object at a place given in the data: {"position": [...], "rotation": [...]}.
Transform& Point(Transform& parent, const std::string& name, const Json& data, const std::string& where) {
    GameObject& g = parent.gameObject().scene().CreateGameObject(name, &parent);
    g.transform().SetLocalPosition(Read<Vec3>(data, "position", where));
    if (data.contains("rotation")) g.transform().SetLocalRotation(Read<Quat>(data, "rotation", where));
    return g.transform();
}

void SetLayerTree(GameObject& g, int layer) {
    g.layer = layer;
    for (Transform* child : g.transform().children()) SetLayerTree(child->gameObject(), layer);
}

BoxCollider& Box(GameObject& g, const Json& data, const std::string& where) {
    auto* box = g.AddComponent<BoxCollider>();
    box->SetSize(Read<Vec3>(data, "size", where));
    if (data.contains("center")) box->SetCenter(Read<Vec3>(data, "center", where));
    return *box;
}

void BuildWheels(GameObject& root, VehicleController& car, const Json& wheels, const BikeMaterials& materials) {
    const std::string where = "wheels";
    Scene& scene = root.scene();
    GameObject& colliders = scene.CreateGameObject("WheelColliders", &root.transform());
    GameObject& meshes = scene.CreateGameObject("WheelMeshes", &root.transform());
    const Json& positions = Section(wheels, "positions");
    struct Slot {
        const char* name;
        Ref<WheelCollider>* collider;
        Ref<Transform>* mesh;
        bool mirrored;
    } slots[] = {
        {"FL", &car.frontLeftWheel, &car.frontLeftTransform, true},
        {"FR", &car.frontRightWheel, &car.frontRightTransform, false},
        {"RL", &car.rearLeftWheel, &car.rearLeftTransform, true},
        {"RR", &car.rearRightWheel, &car.rearRightTransform, false},
    };
    for (const Slot& s : slots) {
        GameObject& w = scene.CreateGameObject(std::string("Wheel") + s.name, &colliders.transform());
        w.transform().SetLocalPosition(Read<Vec3>(positions, s.name, where + ".positions"));
        auto* wheel = w.AddComponent<WheelCollider>();
        wheel->SetRadius(Read<float>(wheels, "radius", where));
        wheel->SetSuspensionDistance(Read<float>(wheels, "suspensionDistance", where));
        wheel->SetSuspensionSpring(Read<JointSpring>(wheels, "spring", where));
        wheel->SetMass(Read<float>(wheels, "mass", where));
        wheel->SetForwardFriction(Read<WheelFrictionCurve>(wheels, "forwardFriction", where));
        wheel->SetSidewaysFriction(Read<WheelFrictionCurve>(wheels, "sidewaysFriction", where));
        *s.collider = wheel;

        // The meshes are not under the colliders: every frame they take the wheel's pose in the world.
        GameObject& mesh = scene.CreateGameObject(std::string("Wheel") + s.name, &meshes.transform());
        mesh.transform().SetLocalPosition(w.transform().localPosition());
        GameObject& side = scene.CreateGameObject("Side", &mesh.transform());
        // The outer face of a left wheel looks to -x.
        if (s.mirrored) side.transform().SetLocalRotation(Quat::Euler(0, 180, 0));
        BuildBikeShapes(side.transform(), Section(wheels, "look"), materials, kFile);
        *s.mesh = &mesh.transform();
    }
}

void BuildRiderPoints(GameObject& root, Transform& steeringWheel, const Json& rider) {
    const std::string where = "rider";
    auto* refs = root.AddComponent<ReferencesInVehicle>();
    GameObject& seat = root.scene().CreateGameObject("Seat", &root.transform());
    refs->playerPosition = &Point(seat.transform(), "PlayerPosition", Section(rider, "playerPosition"), where);
    // Hands hang from the wheel itself, so they turn with it.
    refs->leftHand = &Point(steeringWheel, "LeftHandTarget", Section(rider, "leftHand"), where + ".leftHand");
    refs->rightHand = &Point(steeringWheel, "RightHandTarget", Section(rider, "rightHand"), where + ".rightHand");
    GameObject& pedals = root.scene().CreateGameObject("Pedals", &root.transform());
    refs->leftFoot = &Point(pedals.transform(), "LeftFootTarget", Section(rider, "leftFoot"), where + ".leftFoot");
    refs->rightFoot = &Point(pedals.transform(), "RightFootTarget", Section(rider, "rightFoot"), where + ".rightFoot");
    refs->leftHint = &Point(seat.transform(), "LeftElbowHint", Section(rider, "leftHint"), where + ".leftHint");
    refs->rightHint = &Point(seat.transform(), "RightElbowHint", Section(rider, "rightHint"), where + ".rightHint");
}

void BuildDoor(GameObject& root, const Json& door, const BikeMaterials& materials) {
    const std::string where = "door";
    Transform& hinge = Point(root.transform(), "DoorHinge", door, where);
    BuildBikeShapes(hinge, Section(door, "look"), materials, kFile);
    auto* player = root.AddComponent<ClipPlayer>();
    player->clip.name = "DoorOpenClose";
    TransformTrack track;
    track.target = &hinge;
    const float openYaw = Read<float>(door, "openYaw", where);
    const float opened = Read<float>(door, "opened", where);
    const float closing = Read<float>(door, "closing", where);
    const float closed = Read<float>(door, "closed", where);
    track.keys = {{0, {}, {0, 0, 0}}, {opened, {}, {0, openYaw, 0}}, {closing, {}, {0, openYaw, 0}}, {closed, {}, {0, 0, 0}}};
    player->clip.tracks.push_back(track);
}

void BuildSound(GameObject& root, const Json& sound) {
    const std::string where = "sound";
    Scene& scene = root.scene();
    auto* carSound = root.AddComponent<CarSound>();
    auto* loop = scene.CreateGameObject("EngineSound", &root.transform()).AddComponent<AudioSource>();
    loop->clip = ClipGenerator::EngineLoop("car_engine_loop", Read<float>(sound, "firingHertz", where), 1.0f,
                                           Read<float>(sound, "roughness", where));
    loop->loop = true;
    loop->spatialBlend = Read<float>(sound, "spatialBlend", where);
    auto* starter = scene.CreateGameObject("StarterSound", &root.transform()).AddComponent<AudioSource>();
    starter->clip = ClipGenerator::Starter("car_starter", Read<float>(sound, "starterSeconds", where));
    starter->spatialBlend = loop->spatialBlend;
    carSound->engineAS = loop;
    carSound->startEngineAS = starter;
    if (sound.contains("fields")) ApplyFields(*carSound, sound.at("fields"), DataSource{kFile, "Car"});
}

void BuildCar(GameObject& root) {
    const Json data = LoadAsset(kFile);
    root.name = "Car";
    Scene& scene = root.scene();
    const BikeMaterials materials = MakeBikeMaterials(Section(data, "materials"), kFile);
    // Glass lets the driver be seen.
    for (const auto& [name, material] : materials)
        if (material->color.a < 1) material->transparent = true;

    const Json& bodyData = Section(data, "body");
    auto* body = root.AddComponent<RigidBody>();
    body->SetMass(Read<float>(bodyData, "mass", "body"));
    body->SetDrag(Read<float>(bodyData, "drag", "body"));
    body->SetAngularDrag(Read<float>(bodyData, "angularDrag", "body"));
    body->SetCenterOfMass(Read<Vec3>(bodyData, "centerOfMass", "body"));
    GameObject& shell = scene.CreateGameObject("Collision", &root.transform());
    for (const Json& c : Section(bodyData, "colliders")) Box(shell, c, "body.colliders");

    auto* car = root.AddComponent<VehicleController>();
    if (data.contains("controller")) ApplyFields(*car, data.at("controller"), DataSource{kFile, "Car"});
    BuildSound(root, Section(data, "sound"));

    GameObject& look = scene.CreateGameObject("Body", &root.transform());
    BuildBikeShapes(look.transform(), Section(data, "look"), materials, kFile);
    BuildWheels(root, *car, Section(data, "wheels"), materials);

    const Json& steering = Section(data, "steering");
    Transform& mount = Point(root.transform(), "SteeringMount", steering, "steering");
    GameObject& wheel = scene.CreateGameObject("SteeringWheel", &mount);
    BuildBikeShapes(wheel.transform(), Section(steering, "look"), materials, kFile);
    car->steerWheel = &wheel.transform();

    BuildRiderPoints(root, wheel.transform(), Section(data, "rider"));
    BuildDoor(root, Section(data, "door"), materials);

    // Where the rider stands after getting out, and the reach of his search for a car.
    Point(root.transform(), "TriggerEnter", Section(data, "triggerEnter"), "triggerEnter");
    GameObject& reach = scene.CreateGameObject("EnterTrigger", &root.transform());
    Box(reach, Section(data, "enterTrigger"), "enterTrigger").SetIsTrigger(true);
    const Json& hitch = Section(data, "attachPoint");
    Transform& attach = Point(root.transform(), "AttachPoint", hitch, "attachPoint");
    Box(attach.gameObject(), hitch, "attachPoint").SetIsTrigger(true);

    // Like the bikes, the car's own body stays off default queries (the camera's wall test looks
    // through it); the two triggers stay where the rider's and the trailer's searches look.
    SetLayerTree(root, Physics::kIgnoreRaycastLayer);
    reach.layer = 0;
    attach.gameObject().layer = 0;
}

WC_REGISTER_TEMPLATE(kCarTemplateName, BuildCar)

} // namespace

GameObject& SpawnCar(Scene& scene, Vec3 position, Quat rotation) {
    return scene.Instantiate(TemplateLibrary::Get(kCarTemplateName), position, rotation);
}

} // namespace wc
