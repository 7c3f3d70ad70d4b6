#include "content/TrailerTemplate.h"

#include <string>

#include "Scripts/Trailer.h"
#include "content/Assets.h"
#include "content/BikeLook.h"
#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace wc {
namespace {

constexpr const char* kFile = "props/trailer.json";

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw DataError(std::string(kFile) + ": " + where + ": " + what);
}

const Json& Section(const Json& data, const char* key, const std::string& where) {
    if (!data.is_object() || !data.contains(key)) Fail(where, std::string("missing \"") + key + "\"");
    return data.at(key);
}

template <class T>
T Read(const Json& j, const char* key, const std::string& where) {
    T value{};
    std::string error;
    if (!FieldFromJson(FieldRef{&value, &FieldTypeOf<T>()}, Section(j, key, where), nullptr, error))
        Fail(where + "." + key, error);
    return value;
}

GameObject& Child(GameObject& parent, const std::string& name, Vec3 localPosition) {
    GameObject& g = parent.scene().CreateGameObject(name, &parent.transform());
    g.transform().SetLocalPosition(localPosition);
    return g;
}

BoxCollider& Box(GameObject& g, const Json& data, const std::string& where) {
    auto* box = g.AddComponent<BoxCollider>();
    box->SetSize(Read<Vec3>(data, "size", where));
    if (data.contains("center")) box->SetCenter(Read<Vec3>(data, "center", where));
    return *box;
}

void BuildWheels(GameObject& root, Trailer& trailer, const Json& wheels, const BikeMaterials& materials) {
    const std::string where = "wheels";
    GameObject& colliders = Child(root, "WheelColliders", Vec3::zero());
    GameObject& meshes = Child(root, "WheelMeshes", Vec3::zero());
    const Json& positions = Section(wheels, "positions", where);
    for (auto it = positions.begin(); it != positions.end(); ++it) {
        const std::string name = "Wheel" + it.key();
        GameObject& w = Child(colliders, name, Read<Vec3>(positions, it.key().c_str(), where + ".positions"));
        auto* wheel = w.AddComponent<WheelCollider>();
        wheel->SetRadius(Read<float>(wheels, "radius", where));
        wheel->SetSuspensionDistance(Read<float>(wheels, "suspensionDistance", where));
        wheel->SetSuspensionSpring(Read<JointSpring>(wheels, "spring", where));
        wheel->SetMass(Read<float>(wheels, "mass", where));
        wheel->SetForwardFriction(Read<WheelFrictionCurve>(wheels, "forwardFriction", where));
        wheel->SetSidewaysFriction(Read<WheelFrictionCurve>(wheels, "sidewaysFriction", where));
        // The meshes are not under the colliders: every frame they take the wheel's pose in the world.
        GameObject& mesh = Child(meshes, name, w.transform().localPosition());
        GameObject& side = Child(mesh, "Side", Vec3::zero());
        // The outer face of a left wheel looks to -x.
        if (w.transform().localPosition().x < 0) side.transform().SetLocalRotation(Quat::Euler(0, 180, 0));
        BuildBikeShapes(side.transform(), Section(wheels, "look", where), materials, kFile);
        trailer.wheelColliders.emplace_back(wheel);
        trailer.wheelTransforms.emplace_back(&mesh.transform());
    }
}

void BuildTrailer(GameObject& root) {
    const Json data = LoadAsset(kFile);
    root.name = kTrailerTemplateName;
    const BikeMaterials materials = MakeBikeMaterials(Section(data, "materials", "trailer"), kFile);

    const Json& bodyData = Section(data, "body", "trailer");
    auto* body = root.AddComponent<RigidBody>();
    body->SetMass(Read<float>(bodyData, "mass", "body"));
    body->SetDrag(Read<float>(bodyData, "drag", "body"));
    body->SetAngularDrag(Read<float>(bodyData, "angularDrag", "body"));
    body->SetCenterOfMass(Read<Vec3>(bodyData, "centerOfMass", "body"));
    GameObject& shell = Child(root, "Collision", Vec3::zero());
    for (const Json& c : Section(bodyData, "colliders", "body")) Box(shell, c, "body.colliders");

    auto* trailer = root.AddComponent<Trailer>();
    GameObject& look = Child(root, "Frame", Vec3::zero());
    BuildBikeShapes(look.transform(), Section(data, "look", "trailer"), materials, kFile);
    BuildWheels(root, *trailer, Section(data, "wheels", "trailer"), materials);

    // The hitch and the car's attach point are direct children of their bodies' objects: their local
    // positions are the joint's anchors.
    const Json& hitch = Section(data, "hitch", "trailer");
    GameObject& attach = Child(root, "AttachPointTrailer", Read<Vec3>(hitch, "position", "hitch"));
    // A ball round the hitch: a tow ball deep inside it keeps touching it whatever the two bodies' angle.
    auto* trigger = attach.AddComponent<SphereCollider>();
    trigger->SetRadius(Read<float>(hitch, "triggerRadius", "hitch"));
    trigger->SetIsTrigger(true);
    trailer->attachPointTrailer = &attach.transform();

    int k = 0;
    for (const Json& s : Section(data, "slots", "trailer"))
        trailer->slots.emplace_back(&Child(root, "Slot" + std::to_string(k++), Read<Vec3>(s, "position", "slots")).transform());

    const Json& footData = Section(data, "foot", "trailer");
    GameObject& foot = Child(root, "Foot", Read<Vec3>(footData, "position", "foot"));
    Box(foot, Section(footData, "collider", "foot"), "foot.collider");
    BuildBikeShapes(foot.transform(), Section(footData, "look", "foot"), materials, kFile);
    trailer->foot = &foot.transform();
}

WC_REGISTER_TEMPLATE(kTrailerTemplateName, BuildTrailer)

} // namespace

GameObject& SpawnTrailer(Scene& scene, Vec3 groundPoint, Quat rotation) {
    return scene.Instantiate(TemplateLibrary::Get(kTrailerTemplateName), groundPoint, rotation);
}

} // namespace wc
