/*
 * Builds the car template from one JSON file and spawns instances of it. BuildCar creates the
 * body, controller, sound, looks, wheels, steering, rider points and door in turn, with each
 * helper adding its objects under `root` and storing references to them in the components. The
 * shared reader gives errors a section name. Layers come last: the whole tree is moved off the
 * default layer and two triggers are then put back, so anything added to the car must be created
 * before that step. SpawnCar instantiates the template registered under the same name.
 */
#include "content/CarTemplate.h"

#include <string>

#include "Scripts/CarSound.h"
#include "Scripts/ReferencesInVehicle.h"
#include "Scripts/VehicleController.h"
#include "content/Assets.h"
#include "content/BikeLook.h"
#include "content/ColliderData.h"
#include "content/DesignerData.h"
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

const DataReader kReader{kFile};

// An empty object at a place given in the data: {"position": [...], "rotation": [...]}.
Transform& Point(Transform& parent, const std::string& name, const Json& data, const std::string& where) {
    // Reads just "position" and the optional "rotation", so a section holding other keys can be
    // passed whole: the door, steering and hitch sections carry a look or a collider beside their
    // place. Without "rotation" the new object's rotation is left untouched.
    GameObject& g = parent.gameObject().scene().CreateGameObject(name, &parent);
    g.transform().SetLocalPosition(kReader.Get<Vec3>(data, "position", where));
    if (data.contains("rotation")) g.transform().SetLocalRotation(kReader.Get<Quat>(data, "rotation", where));
    return g.transform();
}

// Overwrites the layer of `g` and of everything below it at the time of the call. Exceptions have
// to be set afterwards, and objects added later are not covered.
void SetLayerTree(GameObject& g, int layer) {
    g.layer = layer;
    for (Transform* child : g.transform().children()) SetLayerTree(child->gameObject(), layer);
}

void BuildWheels(GameObject& root, VehicleController& car, const Json& wheels, const BikeMaterials& materials) {
    const std::string where = "wheels";
    Scene& scene = root.scene();
    GameObject& colliders = scene.CreateGameObject("WheelColliders", &root.transform());
    GameObject& meshes = scene.CreateGameObject("WheelMeshes", &root.transform());
    const Json& positions = kReader.Section(wheels, "positions");
    // Each slot points at the two controller fields it fills, so one loop wires four corners. For
    // "FL" it reads positions["FL"], then writes car.frontLeftWheel and car.frontLeftTransform.
    // The name is therefore both a data key and part of the object's name.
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
        w.transform().SetLocalPosition(kReader.Get<Vec3>(positions, s.name, where + ".positions"));
        *s.collider = &AddWheelCollider(w, wheels, where, kReader);

        // The meshes are not under the colliders: every frame they take the wheel's pose in the world.
        GameObject& mesh = scene.CreateGameObject(std::string("Wheel") + s.name, &meshes.transform());
        // The local position can be copied as it is because WheelColliders and WheelMeshes are
        // both unplaced children of the root, and so share one space.
        mesh.transform().SetLocalPosition(w.transform().localPosition());
        // The half turn sits on a child because the mesh object's own rotation is overwritten with
        // the wheel's pose every frame; a turn stored there would be lost. Turning 180 degrees
        // about y sends a face at +x to -x.
        GameObject& side = scene.CreateGameObject("Side", &mesh.transform());
        // The outer face of a left wheel looks to -x.
        if (s.mirrored) side.transform().SetLocalRotation(Quat::Euler(0, 180, 0));
        BuildBikeShapes(side.transform(), kReader.Section(wheels, "look"), materials, kFile);
        *s.mesh = &mesh.transform();
    }
}

void BuildRiderPoints(GameObject& root, Transform& steeringWheel, const Json& rider) {
    const std::string where = "rider";
    auto* refs = root.AddComponent<ReferencesInVehicle>();
    GameObject& seat = root.scene().CreateGameObject("Seat", &root.transform());
    // Seat and Pedals stay at the root's origin, so the points below them are given in the car's
    // own space. The hands differ: theirs are measured from the steering wheel.
    refs->playerPosition = &Point(seat.transform(), "PlayerPosition", kReader.Section(rider, "playerPosition"), where);
    // Hands hang from the wheel itself, so they turn with it.
    refs->leftHand = &Point(steeringWheel, "LeftHandTarget", kReader.Section(rider, "leftHand"), where + ".leftHand");
    refs->rightHand = &Point(steeringWheel, "RightHandTarget", kReader.Section(rider, "rightHand"), where + ".rightHand");
    GameObject& pedals = root.scene().CreateGameObject("Pedals", &root.transform());
    refs->leftFoot = &Point(pedals.transform(), "LeftFootTarget", kReader.Section(rider, "leftFoot"), where + ".leftFoot");
    refs->rightFoot = &Point(pedals.transform(), "RightFootTarget", kReader.Section(rider, "rightFoot"), where + ".rightFoot");
    refs->leftHint = &Point(seat.transform(), "LeftElbowHint", kReader.Section(rider, "leftHint"), where + ".leftHint");
    refs->rightHint = &Point(seat.transform(), "RightElbowHint", kReader.Section(rider, "rightHint"), where + ".rightHint");
}

void BuildDoor(GameObject& root, const Json& door, const BikeMaterials& materials) {
    const std::string where = "door";
    Transform& hinge = Point(root.transform(), "DoorHinge", door, where);
    BuildBikeShapes(hinge, kReader.Section(door, "look"), materials, kFile);
    auto* player = root.AddComponent<ClipPlayer>();
    // The clip is only filled in here; nothing in this method plays it.
    player->clip.name = "DoorOpenClose";
    TransformTrack track;
    track.target = &hinge;
    const float openYaw = kReader.Get<float>(door, "openYaw", where);
    const float opened = kReader.Get<float>(door, "opened", where);
    const float closing = kReader.Get<float>(door, "closing", where);
    const float closed = kReader.Get<float>(door, "closed", where);
    // The four keys swing the hinge open, hold it and swing it back. With openYaw -60, opened 0.5,
    // closing 1.0 and closed 1.5, the yaw is 0 at time 0, -60 from 0.5 to 1.0, and 0 again at 1.5.
    // The keys are listed in time order, so the data has to keep opened, closing and closed
    // ascending.
    track.keys = {{0, {}, {0, 0, 0}}, {opened, {}, {0, openYaw, 0}}, {closing, {}, {0, openYaw, 0}}, {closed, {}, {0, 0, 0}}};
    player->clip.tracks.push_back(track);
}

void BuildSound(GameObject& root, const Json& sound) {
    const std::string where = "sound";
    Scene& scene = root.scene();
    auto* carSound = root.AddComponent<CarSound>();
    auto* loop = scene.CreateGameObject("EngineSound", &root.transform()).AddComponent<AudioSource>();
    loop->clip = ClipGenerator::EngineLoop("car_engine_loop", kReader.Get<float>(sound, "firingHertz", where), 1.0f,
                                           kReader.Get<float>(sound, "roughness", where));
    loop->loop = true;
    loop->spatialBlend = kReader.Get<float>(sound, "spatialBlend", where);
    auto* starter = scene.CreateGameObject("StarterSound", &root.transform()).AddComponent<AudioSource>();
    starter->clip = ClipGenerator::Starter("car_starter", kReader.Get<float>(sound, "starterSeconds", where));
    // The starter takes the loop's blend, so one value in the data places both sounds alike.
    starter->spatialBlend = loop->spatialBlend;
    carSound->engineAS = loop;
    carSound->startEngineAS = starter;
    // "fields" is optional and applied last, so a value given there replaces one set above.
    if (sound.contains("fields")) ApplyFields(*carSound, sound.at("fields"), DataSource{kFile, "Car"});
}

void BuildCar(GameObject& root) {
    const Json data = LoadAsset(kFile);
    root.name = "Car";
    Scene& scene = root.scene();
    // Shapes refer to these shared materials by name, so the transparency flag set below must be
    // in place before the first BuildBikeShapes call, which handles opaque shapes differently. A
    // color with alpha 0.4 becomes transparent; alpha 1 stays opaque.
    const BikeMaterials materials = MakeBikeMaterials(kReader.Section(data, "materials"), kFile);
    // Glass lets the driver be seen.
    for (const auto& [name, material] : materials)
        if (material->color.a < 1) material->transparent = true;

    const Json& bodyData = kReader.Section(data, "body");
    auto* body = root.AddComponent<RigidBody>();
    body->SetMass(kReader.Get<float>(bodyData, "mass", "body"));
    body->SetDrag(kReader.Get<float>(bodyData, "drag", "body"));
    body->SetAngularDrag(kReader.Get<float>(bodyData, "angularDrag", "body"));
    body->SetCenterOfMass(kReader.Get<Vec3>(bodyData, "centerOfMass", "body"));
    GameObject& shell = scene.CreateGameObject("Collision", &root.transform());
    for (const Json& c : kReader.Section(bodyData, "colliders")) AddBoxCollider(shell, c, "body.colliders", kReader);

    auto* car = root.AddComponent<VehicleController>();
    // Without a "controller" section the component keeps its own defaults. The wheel and steering
    // references are assigned later in this method, so they stand over anything applied here.
    if (data.contains("controller")) ApplyFields(*car, data.at("controller"), DataSource{kFile, "Car"});
    BuildSound(root, kReader.Section(data, "sound"));

    GameObject& look = scene.CreateGameObject("Body", &root.transform());
    BuildBikeShapes(look.transform(), kReader.Section(data, "look"), materials, kFile);
    BuildWheels(root, *car, kReader.Section(data, "wheels"), materials);

    const Json& steering = kReader.Section(data, "steering");
    Transform& mount = Point(root.transform(), "SteeringMount", steering, "steering");
    // The mount holds the place and tilt from the data, and the wheel below it starts unrotated.
    // Steering can then turn the wheel in the mount's axes without losing the tilt.
    GameObject& wheel = scene.CreateGameObject("SteeringWheel", &mount);
    BuildBikeShapes(wheel.transform(), kReader.Section(steering, "look"), materials, kFile);
    car->steerWheel = &wheel.transform();

    BuildRiderPoints(root, wheel.transform(), kReader.Section(data, "rider"));
    BuildDoor(root, kReader.Section(data, "door"), materials);

    // Where the rider stands after getting out, and the reach of his search for a car.
    Point(root.transform(), "TriggerEnter", kReader.Section(data, "triggerEnter"), "triggerEnter");
    GameObject& reach = scene.CreateGameObject("EnterTrigger", &root.transform());
    AddBoxCollider(reach, kReader.Section(data, "enterTrigger"), "enterTrigger", kReader).SetIsTrigger(true);
    const Json& hitch = kReader.Section(data, "attachPoint");
    // One section serves twice: Point reads the place from it and AddBoxCollider the box.
    Transform& attach = Point(root.transform(), "AttachPoint", hitch, "attachPoint");
    AddBoxCollider(attach.gameObject(), hitch, "attachPoint", kReader).SetIsTrigger(true);

    // Like the bikes, the car's own body stays off default queries (the camera's wall test looks
    // through it); the two triggers stay where the rider's and the trailer's searches look.
    SetLayerTree(root, Physics::kIgnoreRaycastLayer);
    // Must follow SetLayerTree, which would otherwise put these two back on the ignored layer and
    // hide them from the searches.
    reach.layer = 0;
    attach.gameObject().layer = 0;
}

// Ties BuildCar to the name that SpawnCar looks up; both use the same constant, so they cannot
// drift apart.
WC_REGISTER_TEMPLATE(kCarTemplateName, BuildCar)

} // namespace

GameObject& SpawnCar(Scene& scene, Vec3 position, Quat rotation) {
    return scene.Instantiate(TemplateLibrary::Get(kCarTemplateName), position, rotation);
}

} // namespace wc
